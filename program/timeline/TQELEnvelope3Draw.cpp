// Drawing of an envelope: the curve clipped to the visible part of its area, and the point marks
// of a selected envelope (half discs at the ends).

#include "timeline/TQELEnvelope3.h"

#include "controls/TQELEnvelopeSkinData.h"
#include "gdi/GdiPlus.h"
#include "vcl/GraphicsTypes.h"

#include <vector>

namespace
{
// A TColor holds red in its lowest byte, so 0x008000 is green 128 and 0x0000FF is red. ColorToRGB
// first resolves system colours such as clBtnFace, which are not plain RGB values.
Gdiplus::Color OpaqueColor(TColor C)
{
    const int Rgb = ColorToRGB(C);
    return Gdiplus::Color(static_cast<BYTE>(Rgb & 0xFF), static_cast<BYTE>((Rgb >> 8) & 0xFF),
                          static_cast<BYTE>((Rgb >> 16) & 0xFF));
}
} // namespace

void TQELEnvelope3::Draw(Gdiplus::Graphics* Graphics, int)
{
    const int Count = GetCountNew();
    if (!Visible || !Graphics || Count < 2)
        return;
    TColor LineColor, PointColor;
    // Disabled wins over selected, so a disabled envelope that is selected gets the disabled
    // colours but still shows its marks.
    if (!Enabled)
    {
        LineColor = SkinData ? static_cast<TColor>(SkinData->DisabledLineColor) : clBtnFace;
        PointColor = SkinData ? static_cast<TColor>(SkinData->DisabledPointColor) : clBtnFace;
    }
    else if (Selected)
    {
        LineColor = SkinData ? static_cast<TColor>(SkinData->SelectedLineColor) : static_cast<TColor>(0x0000FF);
        PointColor = SkinData ? static_cast<TColor>(SkinData->SelectedPointColor) : static_cast<TColor>(0x0000FF);
    }
    else
    {
        LineColor = SkinData ? static_cast<TColor>(SkinData->LineColor) : static_cast<TColor>(0x008000);
        PointColor = SkinData ? static_cast<TColor>(SkinData->PointColor) : static_cast<TColor>(0x008000);
    }
    Gdiplus::Pen Pen(OpaqueColor(LineColor), static_cast<Gdiplus::REAL>(LineWidth));
    Gdiplus::SolidBrush Brush(OpaqueColor(PointColor));

    // From here on, a width change during an edge drag moves the tracked point again.
    ZoomPending = false;
    const int Last = Count - 1;
    // While the end edge is inside the old end, the tracked point is not last and the old table is
    // kept; VisibleRight cuts it off. Rebuilding would bend the curve around the tracked point.
    if (EnvType == etBezier && Count > 2 && (CurveChanged || BezierCount == 0) &&
        (EdgeDirection == 0 || TrackedPoint == Last || EdgeDirection == -1))
        CreateBezierArray();
    // During a drag of the start edge, the points before the tracked one lie outside the clip and
    // are left out.
    const int First = EdgeDirection == -1 && TrackedPoint >= 0 && TrackedPoint < Count ? TrackedPoint : 0;
    const double L = DrawRect.left;
    std::vector<Gdiplus::PointF> Line;
    auto Add = [&](double X, double Y) {
        Line.emplace_back(static_cast<Gdiplus::REAL>(L + X), static_cast<Gdiplus::REAL>(Y));
    };

    if (EnvType == etBezier && BezierCount > 0 && Count > 2)
    {
        for (int K = 0; K < BezierCount; ++K)
        {
            const double X = BezierX[static_cast<size_t>(K)];
            if (X < VisibleLeft)
                continue;
            // The curve began left of the visible part, so it is entered at the edge itself. With
            // VisibleLeft 30 and entries at 20 and 40, the first is skipped and a point at 30 is
            // computed before 40 is added.
            if (Line.empty() && K > 0)
                Add(VisibleLeft, GetCurrentValue(VisibleLeft, false));
            if (X > VisibleRight)
            {
                Add(VisibleRight, GetCurrentValue(VisibleRight, false));
                break;
            }
            Add(X, BezierY[static_cast<size_t>(K)]);
        }
        CurveChanged = false;
    }
    else
    {
        for (int I = First; I < Count; ++I)
        {
            const double X = LenToPixel(Points[static_cast<size_t>(I)].x);
            const double Y = EnvelopeToPoint(Points[static_cast<size_t>(I)].y);
            if (X < VisibleLeft)
                continue;
            if (Line.empty() && I > First)
                Add(VisibleLeft, GetCurrentValue(VisibleLeft, false));
            // A point up to PointRadius past the right edge is pulled onto the edge with its own
            // height. One further out ends the line with the curve's value at the edge.
            if (X > VisibleRight + PointRadius)
            {
                Add(VisibleRight, GetCurrentValue(VisibleRight, false));
                break;
            }
            Add(X > VisibleRight ? VisibleRight : X, Y);
        }
        // A constant curve is drawn at the first point's height, whatever y the other points hold,
        // which matches GetCurrentValue.
        if (EnvType == etConst && Line.size() >= 2)
            for (Gdiplus::PointF& P : Line)
                P.Y = static_cast<Gdiplus::REAL>(EnvelopeToPoint(Points[0].y));
    }
    if (Line.size() >= 2)
        Graphics->DrawLines(&Pen, Line.data(), static_cast<INT>(Line.size()));

    if (!Selected)
        return;
    const auto R = static_cast<Gdiplus::REAL>(PointRadius);
    for (int I = First; I < Count; ++I)
    {
        double X = LenToPixel(Points[static_cast<size_t>(I)].x);
        if (X < VisibleLeft)
            continue;
        if (X > VisibleRight + PointRadius)
            break;
        if (X > VisibleRight)
            X = VisibleRight;
        const auto CX = static_cast<Gdiplus::REAL>(L + X);
        const auto CY = static_cast<Gdiplus::REAL>(EnvelopeToPoint(Points[static_cast<size_t>(I)].y));
        // Angles run clockwise from the right, so 90 is the bottom. A sweep of -180 passes through
        // the right side and fills the right half; +180 fills the left half. Both end marks thus
        // point into the curve.
        if (I == First)
            Graphics->FillPie(&Brush, CX - R, CY - R, 2 * R, 2 * R, 90, -180);
        else if (I == Last)
            Graphics->FillPie(&Brush, CX - R, CY - R, 2 * R, 2 * R, 90, 180);
        else
            Graphics->FillEllipse(&Brush, CX - R, CY - R, 2 * R, 2 * R);
    }
}
