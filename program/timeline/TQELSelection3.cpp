/*
 * Keeps a time span with two fades and a list of envelopes consistent between positions, pixels
 * and the host's handlers. Changes by position enter SetViewRect, which may ask the changing
 * handler, keeps room for the fades and passes the result to SetDrawRect; changes by pixel enter
 * SetDrawRect and go on to SetViewRect. SetDrawRect clips the painted part, decides which cached
 * pictures can stay and lays out the envelopes. MouseState governs this flow: 0 means no drag, and
 * other values decide whether handlers are asked and whether a change is kept in PendingChange for
 * ReportChange.
 */
#include "timeline/TQELSelection3.h"

#include "controls/TQELSelectionSkinData.h"
#include "gdi/GdiPlus.h"
#include "skin/TspSkinCustomControl.h"
#include "timeline/TQELLine3.h"
#include "vcl/TFont.h"

#include <cmath>

namespace
{
// Positions within this distance count as equal.
constexpr double SpanEpsilon = 0.0001;

bool SameSpanPos(double A, double B)
{
    return B - SpanEpsilon <= A && A <= B + SpanEpsilon;
}
} // namespace

TQELSelection3::TQELSelection3()
{
    ItemType = 2;
    NeedRedraw = true;
    Enabled = true;
    DrawRect = TRect(0, -1, 0, -1);
    PaintRect = DrawRect;
    Font.reset(); // made on first use, from the line's font
    SkinName = "QELSelection";
}

TQELSelection3::~TQELSelection3()
{
    ClearEnvelope();
}

bool TQELSelection3::IsSkinRecordOfKind(const TspDataSkinControl* Record) const
{
    return dynamic_cast<const TQELSelectionSkinData*>(Record) != nullptr;
}

void TQELSelection3::SetStartPos(double Value)
{
    if (Value == StartPos)
        return;
    // The fades can hold the start back: with the end at 1000 and 300 units of fades, a start of
    // 900 becomes 700.
    SetViewRect(Value, EndPos, true);
    RedrawMe();
}

void TQELSelection3::SetEndPos(double Value)
{
    if (Value == EndPos)
        return;
    SetViewRect(StartPos, Value, true);
    RedrawMe();
}

void TQELSelection3::SetPos(double Start, double End)
{
    if (Start == StartPos && End == EndPos)
        return;
    SetViewRect(Start, End, true);
    RedrawMe();
}

void TQELSelection3::Move(double Start)
{
    SetViewRect(Start, Start + EndPos - StartPos, true);
    RedrawMe();
}

void TQELSelection3::SetFadeIn(double Value)
{
    // A fade that would run into the other one is ignored, not shortened: over 1000 units with
    // FadeOut 200, 800 is taken and 801 is dropped.
    if (Value < 0 || Value > EndPos - StartPos - FadeOut || Value == FadeIn)
        return;
    FadeIn = Value;
    FadeInPx = static_cast<int>(Ask(ipLenToPixel, Value));
    if (LinkedFades && !FadeGuard)
    {
        // Linked fades set each other. The guard ends that recursion after one step and leaves the
        // redraw to the outer call.
        FadeGuard = true;
        SetFadeOut(Value);
        FadeGuard = false;
    }
    if (!FadeGuard)
        RedrawMe();
}

void TQELSelection3::SetFadeOut(double Value)
{
    if (Value < 0 || Value > EndPos - StartPos - FadeIn || Value == FadeOut)
        return;
    FadeOut = Value;
    FadeOutPx = static_cast<int>(Ask(ipLenToPixel, Value));
    if (LinkedFades && !FadeGuard)
    {
        FadeGuard = true;
        SetFadeIn(Value);
        FadeGuard = false;
    }
    if (!FadeGuard)
        RedrawMe();
}

void TQELSelection3::SetFadeInFromScr(int Px)
{
    // Unlike SetFadeIn this cuts the value to fit: in a width of 200 pixels with 50 taken by the
    // other fade, 180 becomes 150.
    if (Px < 0)
        Px = 0;
    if (Px > DrawRect.Width() - FadeOutPx)
        Px = DrawRect.Width() - FadeOutPx;
    if (Px == FadeInPx)
        return;
    double V = Ask(ipPixelToLen, Px);
    double S = StartPos, E = EndPos, FO = FadeOut;
    const int R = SendSelectionChanging(tscFadeIn, S, E, V, FO, 1);
    // A handler that supplied its own fade has had it applied already; the dragged value must not
    // overwrite it.
    if (!(R & ChangedFadeIn))
        SetFadeIn(V);
    PendingChange = tscFadeIn;
}

void TQELSelection3::SetFadeOutFromScr(int Px)
{
    if (Px < 0)
        Px = 0;
    if (Px > DrawRect.Width() - FadeInPx)
        Px = DrawRect.Width() - FadeInPx;
    if (Px == FadeOutPx)
        return;
    double V = Ask(ipPixelToLen, Px);
    double S = StartPos, E = EndPos, FI = FadeIn;
    const int R = SendSelectionChanging(tscFadeOut, S, E, FI, V, 2);
    if (!(R & ChangedFadeOut))
        SetFadeOut(V);
    PendingChange = tscFadeOut;
}

void TQELSelection3::SerFadeEnabled(bool Value)
{
    if (Value == FadeEnabled)
        return;
    FadeEnabled = Value;
    RedrawMe();
}

void TQELSelection3::SetHeaderWidth(int Value)
{
    if (Value != HeaderWidth)
        HeaderWidth = Value;
}

TQELEnvelope3* TQELSelection3::GetEnvelope(int I) const
{
    return I >= 0 && I < GetEnvelopeCount() ? Envelopes[static_cast<size_t>(I)].get() : nullptr;
}

TQELEnvelope3* TQELSelection3::AddEnvelope(TQELTLEnvelopeType Type, double StartValue, double EndValue)
{
    // The selection owns the envelope; the returned pointer is good only until DeleteEnvelope or
    // ClearEnvelope removes it.
    auto Owned = std::make_unique<TQELEnvelope3>(Type);
    TQELEnvelope3* Envelope = Owned.get();
    SetEvent(Envelope);
    Envelope->GetSkinData();
    // Point positions count from the selection's start: a span of 500..800 gets points at 0 and
    // 300.
    Envelope->Points = {TQELPoint(0, StartValue), TQELPoint(EndPos - StartPos, EndValue)};
    Envelopes.push_back(std::move(Owned));
    SetEnvelopeRect(0);
    SetActiveEnvelopeIndex(GetEnvelopeCount() - 1);
    return Envelope;
}

void TQELSelection3::DeleteEnvelope(int I)
{
    if (I < 0 || I >= GetEnvelopeCount())
        return;
    const bool WasActive = I == ActiveEnvelopeIndex;
    // Cleared before the erase, which destroys the object it points to.
    if (WasActive)
        ActiveEnvelope = nullptr;
    Envelopes.erase(Envelopes.begin() + I);
    if (WasActive)
    {
        if (MouseState == 3 || MouseState == 4)
            MouseState = 0;
        // The next envelope has slid into the same place, so the index stays; if the deleted one
        // was at the end of the list, the new last one takes over.
        if (I < GetEnvelopeCount())
            ActiveEnvelope = Envelopes[static_cast<size_t>(I)].get();
        else if (GetEnvelopeCount() == 0)
            ActiveEnvelopeIndex = -1;
        else
        {
            ActiveEnvelopeIndex = -1;
            SetActiveEnvelopeIndex(GetEnvelopeCount() - 1);
        }
    }
    else if (I < ActiveEnvelopeIndex)
        --ActiveEnvelopeIndex; // the active envelope moved down one place
    if (HitEnvelopeIndex >= GetEnvelopeCount())
        HitEnvelopeIndex = -1;
    RedrawMe();
}

void TQELSelection3::ClearEnvelope()
{
    ActiveEnvelope = nullptr;
    while (!Envelopes.empty())
        Envelopes.pop_back();
    ActiveEnvelopeIndex = -1;
    HitEnvelopeIndex = -1;
}

void TQELSelection3::SetActiveEnvelopeIndex(int I)
{
    if (I == ActiveEnvelopeIndex || I < 0 || I >= GetEnvelopeCount())
        return;
    // At most one envelope is marked at a time: the old one is unmarked before the new one takes
    // over the selection's own state.
    if (ActiveEnvelope)
        ActiveEnvelope->SetSelected(false);
    ActiveEnvelope = Envelopes[static_cast<size_t>(I)].get();
    ActiveEnvelopeIndex = I;
    ActiveEnvelope->SetSelected(Selected);
}

TQELEnvelope3* TQELSelection3::GetEnvelopeByCoordinate(int X, int Y, int& First, int& Second)
{
    First = Second = -1;
    const int Hit = HitTest(TPoint(X + DrawRect.left, Y + DrawRect.top));
    TQELEnvelope3* Envelope = GetEnvelope(HitEnvelopeIndex);
    if (!Envelope || (Hit != QELTLHit::Point && Hit != QELTLHit::Segment))
        return nullptr;
    if (Hit == QELTLHit::Point)
        First = Second = Envelope->CurrentPoint;
    else
    {
        // A segment is returned as two neighbouring points, so Second 3 gives First 2; a point hit
        // returns the same index twice.
        Second = Envelope->FindIndex(false, X);
        First = Second - 1;
    }
    return Envelope;
}

void TQELSelection3::SendMouseUpToEnv()
{
    if (ActiveEnvelope)
        ActiveEnvelope->SendMouseEvent();
}

int TQELSelection3::SendSelectionChanging(TQELTLSelChanging Kind, double& SPos, double& EPos, double& FIN, double& FOUT,
                                          int Type)
{
    if (!OnSelectionChangeing)
        return 0;
    // The handler works on copies, so its changes can be told from the caller's values. Fades it
    // changed are applied here and reported only in the result bits; FIN and FOUT are never
    // written back.
    double S = SPos, E = EPos, FI = FIN, FO = FOUT;
    OnSelectionChangeing(Param ? Param->Owner : nullptr, Kind, Line, this, S, E, FI, FO);
    int Result = 0;
    // With linked fades only one value can hold when the handler changed both, and Type picks it:
    // for Type 1, a fade-in changed to 150 and a fade-out changed to 180 end as 150 for both,
    // given enough length.
    if (!SameSpanPos(FI, FIN) && !(Type == 2 && !SameSpanPos(FOUT, FO) && LinkedFades))
    {
        SetFadeIn(FI);
        Result |= ChangedFadeIn;
        if (LinkedFades)
        {
            SetFadeOut(FI);
            Result |= ChangedFadeOut;
        }
    }
    if (!SameSpanPos(FO, FOUT) && !(Type == 1 && !SameSpanPos(FIN, FI) && LinkedFades))
    {
        SetFadeOut(FO);
        Result |= ChangedFadeOut;
        if (LinkedFades)
        {
            SetFadeIn(FO);
            Result |= ChangedFadeIn;
        }
    }
    if (SameSpanPos(S, SPos) && SameSpanPos(E, EPos))
        return Result;
    Result |= ChangedPositions;
    if (Kind == tscStart || Kind == tscEnd)
    {
        SPos = S;
        EPos = E;
    }
    else
    {
        // Applied here without asking the handler again.
        const TQELSelectionChangingEvent Handler = OnSelectionChangeing;
        OnSelectionChangeing = nullptr;
        SetViewRect(S, E, true);
        OnSelectionChangeing = Handler;
    }
    return Result;
}

void TQELSelection3::SetViewRect(double Start, double End, bool Notify)
{
    if (SameSpanPos(Start, StartPos) && SameSpanPos(End, EndPos))
        return;
    // A change of both edges counts as a change of the start, as that is tested first. Outside a
    // drag nothing is left to report.
    if (MouseState == 0)
        PendingChange = tscNone;
    else if (Start != StartPos)
        PendingChange = tscStart;
    else if (End != EndPos)
        PendingChange = tscEnd;
    if (MouseState > 0 && MouseState != 5 && OnSelectionChangeing && (Start != StartPos || End != EndPos))
    {
        double FI = FadeIn, FO = FadeOut;
        // The handler's positions differ from the caller's, so the pixels must be computed again
        // even if the caller had set them.
        if (SendSelectionChanging(PendingChange, Start, End, FI, FO, 1) & ChangedPositions)
            Notify = true;
    }
    const double Fades = FadeIn + FadeOut;
    // A pure move keeps its length and skips this. Otherwise the edge that moved is held: fades of
    // 300 with the start fixed at 500 keep the end at 800 or later.
    if (!SameSpanPos(End - Start, EndPos - StartPos) && End - Start < Fades)
    {
        if (Start != StartPos && Start > End - Fades)
            Start = End - Fades;
        else if (End != EndPos && Start + Fades > End)
            End = Start + Fades;
    }
    StartPos = Start;
    EndPos = End;
    if (StartPos > EndPos - Fades)
        StartPos = EndPos - Fades;
    if (Notify)
        SetDrawRect(TRect(static_cast<int>(Ask(ipPosToPixel, StartPos)), DrawRect.top,
                          static_cast<int>(Ask(ipPosToPixel, EndPos)), DrawRect.bottom),
                    false);
}

void TQELSelection3::SetDrawRect(TRect R, bool FromScreen)
{
    if (R == DrawRect)
        return;
    int Direction = 0;
    if (R.Width() == Width && R.Height() == Height)
    {
        if (Line)
            Line->FullRepaint();
    }
    else
    {
        NeedRedraw = true;
        if (Line)
            Line->FullRepaint();
        if (R.Height() != Height)
            BackgroundCache.reset();
        // Tells the envelopes which edge moved: 100..300 changed to 120..300 gives -1, to 100..340
        // gives 1, and a change of height alone 0.
        const bool LeftOnly = R.left != DrawRect.left && R.right == DrawRect.right;
        Direction = LeftOnly ? -1 : (R.Width() != Width ? 1 : 0);
        Height = R.Height();
        Width = R.Width();
    }
    if (PictureCache && static_cast<int>(PictureCache->GetWidth()) != Width)
        NeedRedraw = true;
    double S = StartPos, E = EndPos;
    if (FromScreen)
    {
        // Only a moved edge is converted, otherwise rounding to pixels would shift the position of
        // the resting one.
        if (R.left != DrawRect.left)
            S = Ask(ipPixelToPos, R.left);
        if (R.right != DrawRect.right)
            E = Ask(ipPixelToPos, R.right);
    }
    DrawRect = R;
    const TRect OldPaint = PaintRect;
    // PaintRect is the part of DrawRect inside the view: -50..900 with the view ending at pixel
    // 600 gives 0..600.
    PaintRect = R;
    ViewRightPx = Ask(ipPosToPixel, Ask(ipScaleValue, 1));
    if (PaintRect.left < 0)
        PaintRect.left = 0;
    if (ViewRightPx > 0 && PaintRect.right > ViewRightPx)
        PaintRect.right = static_cast<int>(ViewRightPx);
    if (!(PaintRect == OldPaint) && !(PaintRect == DrawRect))
        NeedRedraw = true;
    // A background wider than needed is kept unless the scale has changed; a narrower one could
    // not fill the painted part.
    if (PaintRect.Width() != OldPaint.Width() && BackgroundCache &&
        ((Param && Param->ScaleChanged) || static_cast<int>(BackgroundCache->GetWidth()) < PaintRect.Width()))
        BackgroundCache.reset();
    if (FromScreen)
    {
        if (S == StartPos && E == EndPos)
            Direction = 0;
        SetViewRect(S, E, false);
    }
    else
        Direction = 0;
    SetEnvelopeRect(Direction);
}

void TQELSelection3::SetEnvelopeRect(int Direction)
{
    // Envelopes are laid out relative to the painted part. With DrawRect -50..900 and PaintRect
    // starting at 0, the area runs from -50 to 900, so clipped points keep their places left of
    // the picture.
    const int Offset = PaintRect.left - DrawRect.left;
    const TRect Area(-Offset, 0, DrawRect.Width() - Offset, DrawRect.Height());
    for (const auto& Envelope : Envelopes)
    {
        // A zoom changes pixels but no positions, so the envelopes are not told of a change then.
        if (MouseState == 0 && Direction != 0 && !InZoom)
            Envelope->BeginExternChange(Direction == 1);
        Envelope->SetDrawRect(Area.left, Area.top + Envelope->PointRadius, Area.right,
                              Area.bottom - Envelope->PointRadius);
        if (MouseState == 0 && !InZoom)
            Envelope->EndExternChange();
    }
}

void TQELSelection3::Zoom()
{
    const int Left = static_cast<int>(Ask(ipPosToPixel, StartPos));
    const int Right = static_cast<int>(Ask(ipPosToPixel, EndPos));
    if (std::abs((Right - Left) - Width) > 1)
        for (const auto& Envelope : Envelopes)
            Envelope->Zoom();
    InZoom = true;
    const TRect OldPaint = PaintRect;
    SetDrawRect(TRect(Left, DrawRect.top, Right, DrawRect.bottom), false);
    if ((PaintRect.left != OldPaint.left || PaintRect.right != OldPaint.right) && IsVisible() &&
        (PaintRect.left != DrawRect.left || PaintRect.right != DrawRect.right))
        NeedRedraw = true;
    InZoom = false;
    // Fade lengths in units are unchanged, but their pixel widths belong to the old scale.
    FadeInPx = static_cast<int>(Ask(ipLenToPixel, FadeIn));
    FadeOutPx = static_cast<int>(Ask(ipLenToPixel, FadeOut));
    if (NeedRedraw && Line)
        Line->NeedRedraw = true;
}

void TQELSelection3::BeginExternChange(bool EndChanges)
{
    // -1 is neither idle nor a positive drag state: SetViewRect then notes the change in
    // PendingChange but does not ask the handler at each step. EndExternChange must follow to
    // return to 0.
    MouseState = -1;
    double S = StartPos, E = EndPos, FI = FadeIn, FO = FadeOut;
    SendSelectionChanging(tscBegin, S, E, FI, FO, 1);
    for (const auto& Envelope : Envelopes)
        Envelope->BeginExternChange(EndChanges);
    S = StartPos, E = EndPos, FI = FadeIn, FO = FadeOut;
    SendSelectionChanging(EndChanges ? tscEnd : tscStart, S, E, FI, FO, 1);
}

void TQELSelection3::ReportChange()
{
    if (PendingChange == tscBegin || PendingChange == tscNone)
        return;
    const TQELTLSelChanging Kind = PendingChange;
    // Cleared before the handler runs, so a nested call does not report the same change twice.
    PendingChange = tscNone;
    if (OnSelectionChange)
        OnSelectionChange(Param ? Param->Owner : nullptr, Kind, Line, this, StartPos, EndPos, FadeIn, FadeOut);
}

void TQELSelection3::EndExternChange()
{
    // Back to idle first, so that positions altered by the tscFinish handler are applied without
    // leaving another pending change.
    MouseState = 0;
    ReportChange();
    for (const auto& Envelope : Envelopes)
        Envelope->EndExternChange();
    double S = StartPos, E = EndPos, FI = FadeIn, FO = FadeOut;
    SendSelectionChanging(tscFinish, S, E, FI, FO, 1);
}

void TQELSelection3::SetEvent(TQELEnvelope3* Envelope)
{
    // Each envelope holds its own copy of this pointer, so SetEvents has to run again when Param
    // changes.
    Envelope->Param = Param;
    Envelope->OnRedraw = TQELItemEvent(this, &TQELSelection3::DrawEnvelope);
    Envelope->OnAddPoint = TQELEnvelopePointEvent(this, &TQELSelection3::EnvAddPoint);
    Envelope->OnDeletePoint = TQELEnvelopePointEvent(this, &TQELSelection3::EnvDeletePoint);
    Envelope->OnChangePoint = TQELEnvelopePointEvent(this, &TQELSelection3::EnvChangePoint);
}

void TQELSelection3::SetEvents()
{
    for (const auto& Envelope : Envelopes)
        SetEvent(Envelope.get());
}

void TQELSelection3::DrawEnvelope(TQELDrawItem3*)
{
    RedrawMe();
}

void TQELSelection3::EnvAddPoint(TObject*, TQELLine3*, TQELSelection3*, TQELEnvelope3* Envelope, int PointIndex)
{
    if (OnAddEnvelopePoint)
        OnAddEnvelopePoint(Param ? Param->Owner : nullptr, Line, this, Envelope, PointIndex);
}

void TQELSelection3::EnvDeletePoint(TObject*, TQELLine3*, TQELSelection3*, TQELEnvelope3* Envelope, int PointIndex)
{
    if (OnDeleteEnvelopePoint)
        OnDeleteEnvelopePoint(Param ? Param->Owner : nullptr, Line, this, Envelope, PointIndex);
}

void TQELSelection3::EnvChangePoint(TObject*, TQELLine3*, TQELSelection3*, TQELEnvelope3* Envelope, int PointIndex)
{
    if (OnChangeEnvelopePoint)
        OnChangeEnvelopePoint(Param ? Param->Owner : nullptr, Line, this, Envelope, PointIndex);
}

void TQELSelection3::GetSkinData()
{
    TQELDrawItem3::GetSkinData();
    for (const auto& Envelope : Envelopes)
        Envelope->GetSkinData();
}

TFont* TQELSelection3::GetFont()
{
    if (!Font)
    {
        // A one-time copy: later changes to the line's font do not reach it.
        Font = std::make_unique<TFont>();
        if (Line)
            Font->Assign(Line->GetFont());
    }
    return Font.get();
}

void TQELSelection3::SetFont(TFont* Value)
{
    if (!Font)
        Font = std::make_unique<TFont>();
    if (!Value || Value == Font.get())
        return;
    Font->Assign(Value);
    RedrawMe();
}

void TQELSelection3::SetSelected(bool Value)
{
    if (Value == Selected)
        return;
    if (ActiveEnvelope)
        ActiveEnvelope->SetSelected(Value);
    TQELDrawItem3::SetSelected(Value);
}

void TQELSelection3::SetEnabled(bool Value)
{
    if (Value == Enabled)
        return;
    TQELDrawItem3::SetEnabled(Value);
    for (const auto& Envelope : Envelopes)
        Envelope->SetEnabled(Value);
}

bool TQELSelection3::IsVisible()
{
    if (!Visible || !Line || !Line->IsVisible() || DrawRect.right <= 0)
        return false;
    // With a line width of 800 and a head of 100, a left edge up to pixel 700 still counts as
    // visible.
    return PaintRect.left <= Line->Width - (Param ? Param->HeadWidth : 0);
}

TRect TQELSelection3::GetRectForPaint()
{
    TRect R = PaintRect;
    R.left += HeaderWidth;
    R.right += HeaderWidth;
    return R;
}

TRect TQELSelection3::GetItemRect(bool Whole)
{
    TRect R = Whole ? DrawRect : PaintRect;
    if (!Line)
        return R;
    const int Top = Param && Param->Container ? Param->Container->Top() : 0;
    // Vertically the line's place and the container's top are added, since the item's own
    // rectangle knows neither: line top 40, offset 2 and container top 10 give 52.
    R.top = Line->DrawRect.top + Line->TopSelectionOffset + Top;
    R.bottom = Line->DrawRect.bottom - Line->BottomSelectionOffset + Top;
    const int Shift = Line->OffsetX + HeaderWidth;
    R.left += Shift;
    R.right += Shift;
    return R;
}
