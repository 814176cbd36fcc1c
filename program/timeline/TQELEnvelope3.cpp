/*
 * Keeps a list of curve points and turns it into values, pixel positions, hit results and edits.
 * Mouse edits are converted by PixelToLen and PointToEnvelope and end in SetValueX and SetValueY,
 * which mark the curve as changed through RedrawMe; SetValueX may move a point and leaves its
 * final index in LastSetPoint. Reading goes through GetCurrentValue, which uses a constant, a
 * straight segment or the pixel table made by CreateBezierArray. An edge drag runs as
 * BeginExternChange, then SetDrawRect for each new size, then EndExternChange, sharing
 * EdgeDirection and TrackedPoint. A mouse drag is closed by SendMouseEvent.
 */
#include "timeline/TQELEnvelope3.h"

#include "controls/TQELEnvelopeSkinData.h"
#include "skin/SkinRecordLookup.h"
#include "skin/TspSkinCustomControl.h"

#include <algorithm>
#include <cmath>

namespace
{
// Positions within this distance count as equal.
constexpr double EnvelopeEpsilon = 0.0001;

bool NearlyEqual(double A, double B)
{
    return std::fabs(A - B) < EnvelopeEpsilon;
}

// MulDiv with a zero divisor answering 0 instead of failing.
int SafeMulDiv(int A, int B, int C)
{
    if (C == 0)
        return 0;
    return static_cast<int>(std::lround(static_cast<double>(A) * B / C));
}
} // namespace

// No OnRedraw handler can be attached yet, so the RedrawMe calls here just set the flags.
TQELEnvelope3::TQELEnvelope3(TQELTLEnvelopeType AType)
{
    EnvType = AType == etConst ? etLine : etConst; // so that SetType sees a change
    RedrawMe(true);
    SetType(AType);
}

TQELEnvelope3::~TQELEnvelope3() = default;

double TQELEnvelope3::EnvelopeToPoint(double V) const
{
    const double Range = MaxY - MinY;
    if (Range == 0)
        return DrawRect.bottom;
    return (MinY - V) * (DrawRect.bottom - DrawRect.top) / Range + DrawRect.bottom;
}

// Inverse of EnvelopeToPoint: y 75 in an area from 0 to 100 gives 0.25 for values 0..1. The result
// is not clamped, so a y outside the area gives a value outside the range, which
// SetPointValueByCoordinate uses to detect an end point dragged too far.
double TQELEnvelope3::PointToEnvelope(double Y) const
{
    const int H = DrawRect.bottom - DrawRect.top;
    if (H == 0)
        return MinY;
    return MinY + (DrawRect.bottom - Y) * (MaxY - MinY) / H;
}

int TQELEnvelope3::EnvelopeLenToPointLen(double D) const
{
    return SafeMulDiv(static_cast<int>(D), DrawRect.bottom - DrawRect.top, static_cast<int>(MaxY - MinY));
}

int TQELEnvelope3::PointLenToEnvelopeLen(int N) const
{
    return SafeMulDiv(N, static_cast<int>(MaxY - MinY), DrawRect.bottom - DrawRect.top);
}

double TQELEnvelope3::LenToPixel(double Len) const
{
    return Param ? Param->Query(ipLenToPixel, Len) : Len;
}

double TQELEnvelope3::PixelToLen(double Px) const
{
    return Param ? Param->Query(ipPixelToLen, Px) : Px;
}

// An index out of range answers 0, which looks the same as a real point at 0, so callers that care
// must check against GetCountNew first.
double TQELEnvelope3::GetValueX(int I) const
{
    return I >= 0 && I < GetCountNew() ? Points[static_cast<size_t>(I)].x : 0;
}

double TQELEnvelope3::GetValueY(int I) const
{
    return I >= 0 && I < GetCountNew() ? Points[static_cast<size_t>(I)].y : 0;
}

TQELPoint TQELEnvelope3::GetValue(int I) const
{
    return TQELPoint(GetValueX(I), GetValueY(I));
}

// Clamps the index but does not check the order by x; the caller must pass a place that keeps
// Points sorted. TrackedPoint is not adjusted either.
void TQELEnvelope3::InsertPoint(int At, const TQELPoint& P)
{
    At = std::clamp(At, 0, GetCountNew());
    Points.insert(Points.begin() + At, P);
}

void TQELEnvelope3::SetValueX(int I, double X)
{
    const int Count = GetCountNew();
    if (I < 0 || I >= Count)
        return;
    // An x equal to the left neighbour's is pushed one unit to the right, so the two do not
    // coincide. The order test below then works with the pushed value.
    if (I > 0 && X == Points[static_cast<size_t>(I - 1)].x)
        X += 1;
    int At = I;
    if ((I > 0 && X < Points[static_cast<size_t>(I - 1)].x) ||
        (I < Count - 1 && X > Points[static_cast<size_t>(I + 1)].x))
    {
        // The point is taken out before the search so that it is not compared with itself. With x
        // values 0, 10, 20, 30, moving index 1 to 25 leaves 0, 20, 30; FindIndex answers 2 and the
        // list becomes 0, 20, 25, 30. A TrackedPoint of 2 then drops to 1, where the point at 20
        // now is.
        const TQELPoint P = Points[static_cast<size_t>(I)];
        Points.erase(Points.begin() + I);
        At = FindIndex(true, X);
        InsertPoint(At, P);
        if (EdgeDirection != 0 && TrackedPoint >= 0)
        {
            // The tracked point keeps following the same point.
            if (I == TrackedPoint)
                TrackedPoint = At;
            else if (I > TrackedPoint && At <= TrackedPoint)
                ++TrackedPoint;
            else if (I < TrackedPoint && At >= TrackedPoint)
                --TrackedPoint;
        }
    }
    Points[static_cast<size_t>(At)].x = X;
    LastSetPoint = At;
    RedrawMe(true);
}

void TQELEnvelope3::SetValueY(int I, double Y)
{
    if (I < 0 || I >= GetCountNew())
        return;
    Points[static_cast<size_t>(I)].y = Y;
    RedrawMe(true);
}

// X goes first because it can reorder the list; the y is then written through LastSetPoint, not I.
void TQELEnvelope3::SetValue(int I, const TQELPoint& P)
{
    SetValueX(I, P.x);
    SetValueY(LastSetPoint, P.y);
}

int TQELEnvelope3::AddPoint(double X, double Y)
{
    if (GetCountNew() >= 2 && (EnvType == etConst || EnvType == etLine))
        return -1;
    // For an x that already exists, FindIndex answers the index of the existing point, so the new
    // one lands in front of it. BeginExternChange relies on this.
    const int At = FindIndex(true, X);
    InsertPoint(At, TQELPoint(X, Y));
    LastSetPoint = At;
    RedrawMe(true);
    return LastSetPoint;
}

void TQELEnvelope3::TellPoint(const TQELEnvelopePointEvent& Event, int I)
{
    if (Event)
        Event(nullptr, nullptr, nullptr, this, I);
}

void TQELEnvelope3::DeletePoint(int I)
{
    if (I < 0 || I >= GetCountNew())
        return;
    // The event is sent before the erase, so a handler can still read the point at index I.
    // TrackedPoint then shifts down if it lay behind the removed point, and so keeps naming the
    // same point.
    TellPoint(OnDeletePoint, I);
    if (I < TrackedPoint)
        --TrackedPoint;
    Points.erase(Points.begin() + I);
    RedrawMe(true);
}

void TQELEnvelope3::Clear()
{
    // The size test matters: with an empty list begin + 1 and end - 1 would not form a valid
    // range.
    if (Points.size() > 2)
        Points.erase(Points.begin() + 1, Points.end() - 1);
    // The middle of the value range (not half its width, which lies outside it unless MinY is 0).
    const double Middle = MinY + (MaxY - MinY) * 0.5;
    for (TQELPoint& P : Points)
        P.y = Middle;
}

void TQELEnvelope3::SetMinY(double Value)
{
    MinY = Value;
    RedrawMe(true);
}

void TQELEnvelope3::SetMaxY(double Value)
{
    MaxY = Value;
    RedrawMe(true);
}

void TQELEnvelope3::SetVisible(bool Value)
{
    if (Value == Visible)
        return;
    Visible = Value;
    RedrawMe(true);
}

void TQELEnvelope3::SetEnabled(bool Value)
{
    if (Value == Enabled)
        return;
    Enabled = Value;
    // RedrawMe overwrites CurveChanged, so the current flag is passed back in. Passing false would
    // lose a rebuild of the Bezier table that is still due.
    RedrawMe(CurveChanged);
}

void TQELEnvelope3::SetSelected(bool Value)
{
    if (Value == Selected)
        return;
    Selected = Value;
    RedrawMe(CurveChanged);
}

void TQELEnvelope3::SetType(TQELTLEnvelopeType Value)
{
    if (Value == EnvType)
        return;
    // The points themselves survive a change of type. On a switch to etBezier the table is still
    // empty, and GetCurrentValue uses straight segments until Draw has built it.
    if (Value != etBezier)
        FreeBezier();
    EnvType = Value;
    RedrawMe(true);
}

void TQELEnvelope3::SetSkinName(const String& Value)
{
    if (Value == SkinName)
        return;
    SkinName = Value;
    RedrawMe(true);
}

// Widths below 1 are ignored, not raised to 1, so the previous width stays.
void TQELEnvelope3::SetLineWidth(int Value)
{
    if (Value < 1 || Value == LineWidth)
        return;
    LineWidth = Value;
    RedrawMe(CurveChanged);
}

void TQELEnvelope3::SetPointRadius(int Value)
{
    if (Value < 1 || Value == PointRadius)
        return;
    PointRadius = Value;
    RedrawMe(CurveChanged);
}

// SetSkinName does not look the record up again, so this must be called after a name change. While
// SkinData is null, Draw uses fixed colours.
void TQELEnvelope3::GetSkinData()
{
    const TspSkinData* Skin = Param && Param->Container ? Param->Container->SkinData() : nullptr;
    SkinData = skin_ctl::FindRecord<TQELEnvelopeSkinData>(Skin, SkinName);
}

// Must come before the SetDrawRect that brings the new size: the pending flag makes that call
// leave the points where they are. Draw clears the flag.
void TQELEnvelope3::Zoom()
{
    ZoomPending = true;
    CurveChanged = true;
}

void TQELEnvelope3::RedrawMe(bool Geometry)
{
    NeedRedraw = true;
    CurveChanged = Geometry;
    if (OnRedraw)
        OnRedraw(nullptr);
}

void TQELEnvelope3::StartReadEnv()
{
    Reading = true;
    ReadIndex = 0;
}

void TQELEnvelope3::EndReadEnv()
{
    Reading = false;
    ReadIndex = 0;
}

// Answers the index of the first point whose x is not less than X, which is also the place to
// insert X. For points at 0, 10, 20: X = 10 gives 1, 15 gives 2, and 25 gives 3, the count. So the
// segment around X runs from the answer minus 1 to the answer.
int TQELEnvelope3::FindIndex(bool ValueUnits, double X)
{
    const int Count = GetCountNew();
    if (Count == 0)
        return 0;
    if (!ValueUnits)
        X = PixelToLen(X);
    if (X <= Points[0].x)
        return 0;
    for (int I = 0; I + 1 < Count; ++I)
        if (Points[static_cast<size_t>(I)].x < X && X <= Points[static_cast<size_t>(I + 1)].x)
        {
            if (NearlyEqual(X, Points[static_cast<size_t>(I + 1)].x))
                GrowDirection = 0;
            return I + 1;
        }
    return Count;
}

double TQELEnvelope3::LineValueBetweenPoint(int I, int J, bool ValueUnits, double X)
{
    const int Count = GetCountNew();
    if (Count == 0)
        return 0;
    auto Answer = [&](double V) { return ValueUnits ? V : EnvelopeToPoint(V); };
    if (J < I)
        std::swap(I, J);
    if (I < 0)
        return Answer(Points.front().y);
    if (J >= Count)
        return Answer(Points.back().y);
    if (!ValueUnits)
        X = PixelToLen(X);
    double X1 = Points[static_cast<size_t>(I)].x, Y1 = Points[static_cast<size_t>(I)].y;
    double X2 = Points[static_cast<size_t>(J)].x, Y2 = Points[static_cast<size_t>(J)].y;
    if (NearlyEqual(X, X1))
        return Answer(Y1);
    if (NearlyEqual(X, X2))
        return Answer(Y2);
    // A straight line follows its saved end while the clip's end edge drags that end along.
    if (EnvType == etLine && EdgeDirection == 1)
        X2 = EdgeSavedX, Y2 = EdgeSavedY;
    // Two points at the same x would divide by zero below, so the first one's y is used.
    // Otherwise, from (0, 0.2) to (10, 0.8), X = 5 gives (0.6 * 5 + 0.2 * 10 - 0) / 10 = 0.5.
    if (X2 == X1)
        return Answer(Y1);
    return Answer(((Y2 - Y1) * X + Y1 * X2 - X1 * Y2) / (X2 - X1));
}

// Searches the pixel table for the pair of entries around X and interpolates between them. The
// table is in pixels, so ruler units are converted first. An X that no searched pair encloses
// answers 0.
double TQELEnvelope3::BezierValueBetweenPoint(bool ValueUnits, double X)
{
    if (ValueUnits)
        X = LenToPixel(X);
    // While Reading is set the search starts at the pair found last, which spares a scan from the
    // beginning. X must therefore not go backwards between StartReadEnv and EndReadEnv, or its
    // pair is missed.
    const int Start = Reading ? std::clamp(ReadIndex, 0, BezierCount) : 0;
    for (int K = Start; K < BezierCount; ++K)
    {
        const double KX = BezierX[static_cast<size_t>(K)];
        double Y;
        if (NearlyEqual(X, KX))
            Y = BezierY[static_cast<size_t>(K)];
        else if (K > 0 && BezierX[static_cast<size_t>(K - 1)] < X && X < KX)
        {
            const double X0 = BezierX[static_cast<size_t>(K - 1)], Y0 = BezierY[static_cast<size_t>(K - 1)];
            Y = Y0 + (BezierY[static_cast<size_t>(K)] - Y0) * (X - X0) / (KX - X0);
            if (Reading)
                ReadIndex = K;
        }
        else
            continue;
        // In value units the height is first cut to a whole pixel, so results come in pixel steps:
        // in an area from 0 to 100 with values 0..1, y 74.6 becomes 74 and answers 0.26.
        return ValueUnits ? PointToEnvelope(std::trunc(Y)) : Y;
    }
    return 0;
}

double TQELEnvelope3::GetCurrentValue(double X, bool ValueUnits)
{
    const int Count = GetCountNew();
    if (Count == 0)
        return 0;
    switch (EnvType)
    {
    case etConst:
        return ValueUnits ? Points[0].y : EnvelopeToPoint(Points[0].y);
    case etLine:
        return LineValueBetweenPoint(0, 1, ValueUnits, X);
    default:
        break;
    }
    // With no table yet, or with fewer than three points, a Bezier curve falls through to the
    // straight segments below.
    if (EnvType == etBezier && Count > 2 && BezierCount > 0)
        return BezierValueBetweenPoint(ValueUnits, X);
    // During an edge drag the tracked point always lies on the curve (it is placed at the curve's
    // value), so the plain segment around X is right; skipping a point by GrowDirection would cut
    // the curve wrongly once the edge has passed an inner point.
    const int I = FindIndex(ValueUnits, X);
    return LineValueBetweenPoint(I - 1, I, ValueUnits, X);
}

void TQELEnvelope3::FreeBezier()
{
    BezierX.clear();
    BezierY.clear();
    BezierCount = 0;
}

// Makes one cubic arc for each inner point, from the middle of the segment before it to the middle
// of the segment after it. Neighbouring arcs share such a middle, so they join. Three points at 32
// steps give 1 + 32 + 1 = 34 entries. The heights depend on DrawRect, so the table is stale once
// the area's height changes.
void TQELEnvelope3::CreateBezierArray()
{
    FreeBezier();
    const int Count = GetCountNew();
    // Fewer than three points have no inner point to bend around, and a single step would make the
    // divisor BezierSteps - 1 zero. The table stays empty in both cases.
    if (Count < 3 || BezierSteps < 2)
        return;
    std::vector<double> PX(static_cast<size_t>(Count)), PY(static_cast<size_t>(Count));
    for (int I = 0; I < Count; ++I)
    {
        PX[static_cast<size_t>(I)] = LenToPixel(Points[static_cast<size_t>(I)].x);
        PY[static_cast<size_t>(I)] = EnvelopeToPoint(Points[static_cast<size_t>(I)].y);
    }
    auto Lerp = [](double P, double Q, double T) { return P + (Q - P) * T; };
    BezierX.push_back(PX.front());
    BezierY.push_back(PY.front());
    for (int I = 1; I + 1 < Count; ++I)
    {
        const size_t U = static_cast<size_t>(I);
        // The inner point attracts the arc but does not lie on it in general. For pixel points (0,
        // 100), (100, 0), (200, 100) the arc runs from (50, 50) to (150, 50), and its height at T
        // = 0.5 is (50 + 6 * 0 + 50) / 8 = 12.5, not 0.
        const double AX = (PX[U - 1] + PX[U]) / 2, AY = (PY[U - 1] + PY[U]) / 2;
        const double CX = (PX[U] + PX[U + 1]) / 2, CY = (PY[U] + PY[U + 1]) / 2;
        for (int K = 0; K < BezierSteps; ++K)
        {
            const double T = static_cast<double>(K) / (BezierSteps - 1);
            // de Casteljau with the control points A, P1, P1, C.
            const double ABx = Lerp(AX, PX[U], T), ABy = Lerp(AY, PY[U], T);
            const double BBx = PX[U], BBy = PY[U];
            const double BCx = Lerp(PX[U], CX, T), BCy = Lerp(PY[U], CY, T);
            const double Q1x = Lerp(ABx, BBx, T), Q1y = Lerp(ABy, BBy, T);
            const double Q2x = Lerp(BBx, BCx, T), Q2y = Lerp(BBy, BCy, T);
            BezierX.push_back(Lerp(Q1x, Q2x, T));
            BezierY.push_back(Lerp(Q1y, Q2y, T));
        }
    }
    // The real ends are added as they are, so the curve is straight between each end and the
    // nearest segment middle.
    BezierX.push_back(PX.back());
    BezierY.push_back(PY.back());
    BezierCount = static_cast<int>(BezierX.size());
}

int TQELEnvelope3::HitTest(int X, int Y)
{
    const int Count = GetCountNew();
    if (!Visible || Count < 2)
        return -1;
    const int L = DrawRect.left, R = DrawRect.right;
    const int LineTol = std::max(LineWidth, 3);
    const int PointTol = PointRadius > 2 ? PointRadius : 3;
    // Points are compared in ruler units horizontally and in pixels vertically, so the horizontal
    // tolerance is converted as well.
    const double HorzTol = PixelToLen(PointRadius);
    const double PX = PixelToLen(X - L);
    double Level;
    if (EnvType == etConst)
        Level = EnvelopeToPoint(Points[0].y);
    else if (EnvType == etLine)
    {
        // Near either side of the area just the end point can be hit; the line itself is tested
        // between these zones.
        if (X - L <= PointTol || X >= R - PointTol)
        {
            CurrentPoint = X - L > PointTol ? 1 : 0;
            const double PY = EnvelopeToPoint(Points[static_cast<size_t>(CurrentPoint)].y);
            return std::fabs(Y - PY) <= PointTol ? 2003 : -1;
        }
        Level = GetCurrentValue(X - L, false);
    }
    else
    {
        bool Found = false;
        Level = 0;
        for (int I = 0; I < Count; ++I)
        {
            const TQELPoint& P = Points[static_cast<size_t>(I)];
            const double PY = EnvelopeToPoint(P.y);
            if (std::fabs(P.x - PX) <= HorzTol && std::fabs(PY - Y) <= PointTol)
            {
                CurrentPoint = I;
                return 2003;
            }
            // Two points at the same x form a vertical step, which has no single level to compare
            // with. Any y between the two heights, widened by the tolerance, counts as a hit on
            // the segment.
            if (I > 0 && NearlyEqual(P.x, Points[static_cast<size_t>(I - 1)].x) && std::fabs(P.x - PX) <= HorzTol)
            {
                const double PrevY = EnvelopeToPoint(Points[static_cast<size_t>(I - 1)].y);
                if (Y >= std::min(PY, PrevY) - PointTol && Y <= std::max(PY, PrevY) + PointTol)
                    return 2004;
            }
            // The first point to the right of X closes the segment under the mouse, so the search
            // stops here. If there is none, X lies at or past the last point and nothing is hit.
            if (P.x > PX)
            {
                Level = EnvType == etBezier && BezierCount > 0 ? BezierValueBetweenPoint(false, X - L)
                                                               : LineValueBetweenPoint(I - 1, I, false, X - L);
                Found = true;
                break;
            }
        }
        if (!Found)
            return -1;
    }
    return std::fabs(Y - Level) <= LineTol ? 2004 : -1;
}

void TQELEnvelope3::StartMoveLine(int X, int Y)
{
    const int Count = GetCountNew();
    if (Count < 2)
        return;
    // The clamp keeps both SegmentRight - 1 and SegmentRight valid, even when X lies before the
    // first point (index 0) or after the last one (index Count).
    SegmentRight = std::clamp(FindIndex(false, X - DrawRect.left), 1, Count - 1);
    SegmentY1 = static_cast<int>(EnvelopeToPoint(Points[static_cast<size_t>(SegmentRight - 1)].y));
    SegmentY2 = static_cast<int>(EnvelopeToPoint(Points[static_cast<size_t>(SegmentRight)].y));
    MouseStartY = Y;
    ChangedPoint1 = SegmentRight - 1;
    ChangedPoint2 = SegmentRight;
    DragState = 1;
}

// Both heights are computed from those saved by StartMoveLine, not from the previous move, so
// rounding does not add up during a drag.
void TQELEnvelope3::MoveLine(int, int Y)
{
    if (DragState == 0 || SegmentRight < 1 || SegmentRight >= GetCountNew())
        return;
    int Dy = Y - MouseStartY;
    const int Upper = std::min(SegmentY1, SegmentY2), Lower = std::max(SegmentY1, SegmentY2);
    // The shift is limited as a whole, which keeps the segment's slope. In an area from 0 to 100
    // with ends at 20 and 60, a drag by -30 is cut to -20 and gives 0 and 40.
    if (Upper + Dy < DrawRect.top)
        Dy = DrawRect.top - Upper;
    if (Lower + Dy > DrawRect.bottom)
        Dy = DrawRect.bottom - Lower;
    SetValueY(SegmentRight - 1, PointToEnvelope(SegmentY1 + Dy));
    SetValueY(SegmentRight, PointToEnvelope(SegmentY2 + Dy));
    DragState = 2;
}

int TQELEnvelope3::SetPointValueByCoordinate(int I, int X, int Y)
{
    const int Count = GetCountNew();
    if (I < 0 || I >= Count)
        return -1;
    // Set up front because etConst and etLine skip SetValueX below, and SetValueY still needs the
    // index.
    LastSetPoint = I;
    X -= DrawRect.left;
    const int AreaWidth = DrawRect.right - DrawRect.left;
    const bool EndPoint = I == 0 || I == Count - 1;
    double NewX;
    if (I == 0)
        NewX = 0;
    else if (I == Count - 1)
        NewX = PixelToLen(AreaWidth);
    else
    {
        NewX = PixelToLen(X);
        // An inner point stops one ruler unit short of its neighbour instead of passing it:
        // between 10 and 20, a drag to 25 gives 19. End points ignore the mouse x and stay at the
        // sides of the area.
        if (NewX <= Points[static_cast<size_t>(I - 1)].x)
            NewX = Points[static_cast<size_t>(I - 1)].x + 1;
        if (NewX >= Points[static_cast<size_t>(I + 1)].x)
            NewX = Points[static_cast<size_t>(I + 1)].x - 1;
    }
    double NewY = Y;
    if (!EndPoint)
    {
        // Inner points have a margin of 10 pixels. With the area from 0 to 100, y 110 is held at
        // 100, but y 111 deletes the point. The caller must drop its index on -1.
        if (Y > DrawRect.bottom && Y <= DrawRect.bottom + 10)
            NewY = DrawRect.bottom;
        else if (Y < DrawRect.top && Y >= std::min(0, static_cast<int>(DrawRect.top)) - 10)
            NewY = DrawRect.top;
        else if (Y > DrawRect.bottom || Y < DrawRect.top)
        {
            DeletePoint(I);
            return -1;
        }
        if (X < -10 || X > AreaWidth + 10)
        {
            DeletePoint(I);
            return -1;
        }
    }
    else
    {
        // End points are clamped, never removed: a curve keeps its two ends.
        if (PointToEnvelope(NewY) < std::min(MinY, MaxY))
            NewY = DrawRect.bottom;
        else if (PointToEnvelope(NewY) > std::max(MinY, MaxY))
            NewY = DrawRect.top;
    }
    if (EnvType == etPolyline || EnvType == etBezier)
        SetValueX(I, NewX);
    SetValueY(LastSetPoint, PointToEnvelope(NewY));
    // Remembers up to two different indexes for SendMouseEvent: the first one touched, and the
    // latest that differs from it.
    if (ChangedPoint1 == -1)
        ChangedPoint1 = LastSetPoint;
    else if (ChangedPoint1 != LastSetPoint)
        ChangedPoint2 = LastSetPoint;
    CurrentPoint = LastSetPoint;
    RedrawMe(true);
    return LastSetPoint;
}

int TQELEnvelope3::AddPointByCoordinate(int X, int Y)
{
    return InternalAddPointByCoordinate(X + DrawRect.left, Y + DrawRect.top);
}

int TQELEnvelope3::InternalAddPointByCoordinate(int X, int Y)
{
    const int Count = GetCountNew();
    if (Count >= 2 && (EnvType == etConst || EnvType == etLine))
        return -1;
    const int T = std::max(LineWidth, 3);
    if (Y <= DrawRect.top - T || Y >= DrawRect.bottom + T || X < DrawRect.left || X > DrawRect.right)
        return -1;
    // The new point starts at the last point's x, so the list is sorted before SetValueX moves it
    // into place. With points at 0 and 100, adding at 40 goes through 0, 100, 100 to 0, 40, 100,
    // and LastSetPoint is 1.
    Points.emplace_back(Count > 0 ? Points.back().x : 0, 0);
    SetValueX(Count, PixelToLen(X - DrawRect.left));
    SetValueY(LastSetPoint, PointToEnvelope(Y));
    CurrentPoint = LastSetPoint;
    RedrawMe(true);
    // Sent after both coordinates are set, so a handler sees the final index and values. Clearing
    // the changed points afterwards keeps the addition from being reported again as a change.
    TellPoint(OnAddPoint, CurrentPoint);
    ChangedPoint1 = ChangedPoint2 = -1;
    DragState = 0;
    return CurrentPoint;
}

void TQELEnvelope3::SendMouseEvent()
{
    // A segment that was grabbed but not moved reports nothing. State 0 does report, since
    // dragging a point does not set DragState.
    if (DragState != 1)
    {
        for (int P : {ChangedPoint1, ChangedPoint2})
            if (P >= 0 && P < GetCountNew())
                TellPoint(OnChangePoint, P);
    }
    ChangedPoint1 = ChangedPoint2 = -1;
    DragState = 0;
}

void TQELEnvelope3::BeginExternChange(bool EndSide)
{
    EdgeDirection = EndSide ? 1 : -1;
    const int Count = GetCountNew();
    if (Count < 2)
        return;
    if (EndSide)
    {
        TrackedPoint = Count - 1;
        EdgeSavedY = Points.back().y;
        EdgeSavedX = static_cast<int>(Points.back().x);
        // The copy takes the old last index, in front of the original, so TrackedPoint names the
        // copy. A two-point etConst or etLine curve refuses the addition, and its last point is
        // tracked directly.
        AddPoint(Points.back().x, Points.back().y);
        TellPoint(OnAddPoint, GetCountNew() - 1);
    }
    else
    {
        EdgeSavedY = Points.front().y;
        EdgeSavedX = static_cast<int>(Points.front().x);
        if (EnvType == etConst || EnvType == etLine)
            TrackedPoint = 0; // no copy: the first point itself follows the edge
        else
        {
            TrackedPoint = 1;
            InsertPoint(1, Points.front());
            RedrawMe(true);
        }
        TellPoint(OnAddPoint, TrackedPoint);
    }
}

void TQELEnvelope3::EndExternChange()
{
    if (EdgeDirection == 1)
    {
        // Points behind the tracked one lie outside the shortened clip. If the clip grew past its
        // old end, the tracked point is already last, nothing is removed, and the old end remains
        // as an inner point.
        while (GetCountNew() > TrackedPoint + 1 && TrackedPoint >= 0)
            DeletePoint(GetCountNew() - 1);
    }
    else if (EdgeDirection == -1)
    {
        // Each DeletePoint(0) also lowers TrackedPoint by one, which ends the loop with the
        // tracked point at the front.
        while (TrackedPoint > 0 && GetCountNew() > 0)
            DeletePoint(0);
        if (!Points.empty())
            Points.front().x = 0;
    }
    if (EdgeDirection != 0)
        TellPoint(OnChangePoint, TrackedPoint);
    EdgeDirection = 0;
    GrowDirection = 0;
}

void TQELEnvelope3::SetDrawRect(int L, int T, int R, int B)
{
    // The visible part of the area, relative to its left: the picture starts at x 0.
    VisibleLeft = std::max(0, -L);
    VisibleRight = std::max(VisibleLeft, static_cast<double>(R - L));
    const int OldW = DrawRect.right - DrawRect.left, OldH = DrawRect.bottom - DrawRect.top;
    const int NewW = R - L, NewH = B - T;
    // A pure shift leaves the points alone: their x values count from the clip's start.
    if (OldW == NewW && OldH == NewH)
    {
        DrawRect = TRect(L, T, R, B);
        return;
    }
    NeedRedraw = true;
    DrawRect = TRect(L, T, R, B);
    if (OldW == NewW)
    {
        CurveChanged = true;
        return;
    }
    if (ZoomPending || Points.empty())
        return;
    const int Last = GetCountNew() - 1;
    if (EdgeDirection == 1 && TrackedPoint >= 0 && TrackedPoint <= Last)
    {
        // N is the clip's new end. Past the old end the curve is held at the old end's height;
        // inside, it takes the curve's value at N. With the old end at 100, growing to 150 keeps
        // its y, while shrinking to 60 reads the curve at 60.
        const double N = PixelToLen(NewW);
        GrowDirection = NewW > OldW ? 1 : -1;
        double Y;
        if (TrackedPoint != Last)
            Y = N >= Points[static_cast<size_t>(Last)].x ? Points[static_cast<size_t>(Last)].y
                                                         : GetCurrentValue(N, true);
        else if (EnvType == etConst || EnvType == etLine || Last == 0)
            Y = N >= EdgeSavedX ? EdgeSavedY : GetCurrentValue(N, true);
        else
            Y = N >= Points[static_cast<size_t>(Last - 1)].x ? Points[static_cast<size_t>(Last - 1)].y
                                                             : GetCurrentValue(N, true);
        // Y is written first because SetValueX may move the point to another index.
        SetValueY(TrackedPoint, Y);
        SetValueX(TrackedPoint, N);
    }
    else if (EdgeDirection == -1 && TrackedPoint >= 0 && TrackedPoint <= Last)
    {
        // S is where the new start lies, measured from the old one; it is negative when the clip
        // grows to the left. For points at 0, 0, 100 and a start 30 units later, the tracked copy
        // goes to 30, and subtracting S gives -30, 0, 70: the new start is 0 and the others keep
        // their place in time.
        const double S = PixelToLen(OldW - NewW);
        double Y;
        if (S <= Points[0].x)
            Y = TrackedPoint == 0 ? EdgeSavedY : Points[0].y;
        else
            Y = GetCurrentValue(S, true);
        SetValueY(TrackedPoint, Y);
        SetValueX(TrackedPoint, S);
        for (TQELPoint& P : Points)
            P.x -= S;
    }
    else
    {
        // A width change outside an edge drag moves no points; just the pixel table has to be
        // rebuilt.
        CurveChanged = true;
        return;
    }
    GrowDirection = 0;
    TrackedPoint = LastSetPoint;
}
