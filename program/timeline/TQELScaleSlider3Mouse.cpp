// The ruler's interaction: the hit test, the five kinds of left press (thumb drag with auto-scroll
// at the edges, marker drag, click on a fixed marker, click on the scale, zoom by dragging),
// marker hints, the position setter with its limits and events, zoom and scroll operations and
// the moving cursor a host drives.

#include "timeline/TQELScaleSlider3.h"

#include "controls/TQELScaleSliderSkinData3.h"
#include "vcl/TApplication.h"
#include "vcl/TTimer.h"
#include "win/Input.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr TCursor RulerHand = 15;
constexpr TCursor RulerGrab = 26;
constexpr TCursor RulerZoom = 31;
} // namespace

int TQELScaleSlider3::HitTest(int X, int Y)
{
    // Cleared first, so a thumb hit or a miss leaves no old marker index behind. The thumb is
    // tested before the markers and therefore wins where they overlap.
    FHitMarker = -1;
    const TQELScaleSliderSkinData3* Record = SkinRecord();
    if (FShowThumb)
    {
        const int P = PosToPixel(FSelectPos, false);
        const int W = GetThumbWidth();
        // Without a skin the thumb is eight pixels wide over the full height: centred on pixel 100
        // it takes X from 96 to 103.
        TRect Thumb(P - 4, 0, P + 4, Height());
        if (Record && FThumbType == ttCenter)
            Thumb = TRect(P - W / 2, 0, P + W / 2, Height());
        else if (Record)
        {
            const int H = Record->SmallCursorRect.bottom - Record->SmallCursorRect.top;
            const int Y0 = Record->YForSmallCursor - H / 2;
            Thumb = TRect(P - W / 2, Y0, P + W / 2, Y0 + H);
        }
        if (X >= Thumb.left && X < Thumb.right && Y >= Thumb.top && Y < Thumb.bottom)
            return HitThumb;
    }
    if (FMarkers)
        for (int I = 0; I < FMarkers->GetCount(); ++I)
        {
            const TQELMarker3* Marker = FMarkers->GetMarker(I);
            if (!Marker->Visible)
                continue;
            const int M = PosToPixel(Marker->Value, false);
            bool In;
            if (Record)
            {
                const int W = Record->MarkerRect.right - Record->MarkerRect.left;
                const int H = Record->MarkerRect.bottom - Record->MarkerRect.top;
                const int Y0 = Record->YForMarker - H / 2;
                In = X >= M - W / 2 && X < M + W / 2 && Y >= Y0 && Y < Y0 + H;
            }
            else
                In = M - 4 < X && X <= M + 4;
            if (In)
            {
                // Markers are tried in index order, so the lowest index wins where two overlap.
                FHitMarker = I;
                return Marker->Fixed ? HitFixedMarker : HitMarker;
            }
        }
    return HitNone;
}

void TQELScaleSlider3::ShowCursorNow(TCursor Cursor)
{
    SetCursor(Cursor);
    // The message makes the new shape appear at once; Windows sends no WM_SETCURSOR of its own
    // while the mouse is captured. HandleAllocated keeps this from creating a window just for a
    // cursor.
    if (HandleAllocated())
        Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(Handle()), HTCLIENT);
}

void TQELScaleSlider3::StartAutoScroll(int Direction)
{
    FScrollDirection = Direction;
    // The timer is stopped before it is reconfigured because it may still be waiting with the hint
    // handler; restarting also begins a fresh 150 ms wait.
    FTimer->SetEnabled(false);
    FTimer->SetInterval(150);
    FTimer->SetOnTimer(Bind(this, &TQELScaleSlider3::OnTimer));
    FTimer->SetEnabled(true);
}

void TQELScaleSlider3::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (TabStop() && CanFocus())
        SetFocus();
    if (Button == mbLeft)
    {
        // Drops changes made by code before the press, so that the release reports only what this
        // press did.
        FPositionChanged = false;
        // Capture keeps the moves coming when the pointer leaves the control, which the
        // auto-scroll depends on.
        SetMouseCapture(true);
        FPressKind = HitTest(X, Y);
        const int W = GetThumbWidth();
        switch (FPressKind)
        {
        case HitThumb:
            ShowCursorNow(RulerGrab);
            if (X <= W || X >= Width() - W)
                StartAutoScroll(X <= W ? -1 : 1);
            // A thumb at pixel 100 grabbed at 103 gives an offset of 3, so moving to 150 puts it
            // at 147.
            FDragOffset = X - PosToPixel(FSelectPos);
            break;
        case HitMarker:
            ShowCursorNow(RulerGrab);
            FDragOffset = X - PosToPixel(FMarkers->GetMarker(FHitMarker)->Value);
            break;
        default:
            FDragOffset = 0;
            if (ZoomByMouse)
            {
                FZoomUnitsPerPixel = Width() > 0 ? (FEndView - FStartView) / Width() : 0;
                FZoomAnchorX = X;
            }
            else
                FPressKind = -1;
            break;
        }
        Invalidate();
    }
    TspSkinCustomControl::MouseDown(Button, Shift, X, Y);
}

void TQELScaleSlider3::MouseMove(TShiftState Shift, int X, int Y)
{
    if (FMovingCursor != 1)
    {
        if (FPressKind == -1 || FPressKind == HitFixedMarker)
        {
            const int OldMarker = FHitMarker;
            const int H = HitTest(X, Y);
            ShowCursorNow(H == HitThumb || H == HitMarker ? RulerHand : H == HitFixedMarker ? crHandPoint : crDefault);
            // Leaving a fixed marker while it is pressed cancels the jump to that marker's
            // position.
            if (FPressKind == HitFixedMarker && H != HitFixedMarker)
                FPressKind = -1;
            // Acts only when another marker, or none, comes under the pointer; otherwise every
            // move would restart the hint delay.
            if (FHitMarker != OldMarker)
            {
                Application->CancelHint();
                const TQELMarker3* Marker = FMarkers ? FMarkers->GetMarker(FHitMarker) : nullptr;
                if ((H == HitMarker || H == HitFixedMarker) && FMarkers->ShowHints && Marker && !Marker->Hint.empty())
                {
                    // The ruler's own hint is kept only while no marker's hint stands in its place.
                    if (!FMarkerHintShown)
                        FSavedHint = Hint();
                    FMarkerHintShown = true;
                    SetHint(Marker->Hint);
                    FTimer->SetEnabled(false);
                    FTimer->SetInterval(static_cast<unsigned>(std::max(Application->HintPause(), 1)));
                    FTimer->SetOnTimer(Bind(this, &TQELScaleSlider3::OnHTimer));
                    FTimer->SetEnabled(true);
                }
                else if (FMarkerHintShown)
                {
                    FMarkerHintShown = false;
                    SetHint(FSavedHint);
                }
            }
        }
        else if (FPressKind == HitThumb)
        {
            bool Scrolls = false;
            if (X < 0 || X > Width())
            {
                // At the end of the range there is nothing left to scroll, so the thumb is then
                // positioned directly. Outside the control at any other view the timer takes over,
                // and coming back inside stops it.
                const bool AtStart = X <= 0 && std::abs(FStartView - FMinPos) <= 0.0001;
                const bool AtEnd = X >= Width() && std::abs(FEndView - FMaxPos) <= 0.0001;
                if (!AtStart && !AtEnd)
                {
                    StartAutoScroll(X <= 0 ? -1 : 1);
                    Scrolls = true;
                }
            }
            if (!Scrolls)
            {
                SetSelectPos(PixelToPos(X - FDragOffset, false));
                if (FTimer->Enabled())
                    FTimer->SetEnabled(false);
            }
            Invalidate();
        }
        else if (FPressKind == HitMarker)
        {
            if (TQELMarker3* Marker = FMarkers->GetMarker(FHitMarker))
            {
                double V = PixelToPos(X - FDragOffset, false);
                // The handler may change V before the marker takes it; OnMarkerPosChange follows
                // once, on release.
                if (OnMarkerPosChanging)
                    OnMarkerPosChanging(SenderOf(), FHitMarker, V);
                Marker->SetValue(V);
                FMarkerMoved = 1;
                if (OnChangeFullLine && Marker->FullDraw)
                    OnChangeFullLine(true);
            }
            Invalidate();
        }
        else if ((FPressKind == HitNone || FPressKind == PressZoom) && ZoomByMouse && std::abs(X - FZoomAnchorX) > 5 &&
                 X > 0)
        {
            // Small moves of up to five pixels stay a click, and X must be positive because it is
            // the divisor below.
            FPressKind = PressZoom;
            if (Cursor() != RulerZoom)
                ShowCursorNow(RulerZoom);
            // Dragging right lowers the units per pixel and zooms in, with the thumb position as
            // fixed point. For anchor 100, 10 units per pixel and X 200, U is 5; a view 0..9000
            // with the thumb at 3000 becomes 1500..6000.
            const double U = FZoomAnchorX * FZoomUnitsPerPixel / X;
            const double P = FSelectPos;
            const double LeftPart = P - FStartView;
            const double RightPart = FEndView - P;
            double Shift = 0;
            double S = FZoomUnitsPerPixel != 0 ? P - LeftPart * U / FZoomUnitsPerPixel : FStartView;
            if (S < FMinPos)
            {
                // What is cut off at the start is added at the end, to keep the computed width as
                // long as the range allows it.
                Shift = FMinPos - S;
                S = FMinPos;
            }
            double E = (FZoomUnitsPerPixel != 0 ? RightPart * U / FZoomUnitsPerPixel : RightPart) + P + Shift;
            if (E > FMaxPos)
            {
                if (Shift == 0)
                    S += FMaxPos - E;
                E = FMaxPos;
            }
            SetViewRange(std::ceil(S), std::ceil(E));
            FZoomUnitsPerPixel = U;
            FZoomAnchorX = X;
            Invalidate();
        }
        else
            Invalidate();
    }
    TspSkinCustomControl::MouseMove(Shift, X, Y);
}

void TQELScaleSlider3::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
    {
        if (FPressKind == HitThumb)
            ShowCursorNow(crDefault);
        if (FPressKind == HitFixedMarker)
        {
            // The press kind is still HitFixedMarker here, so SetSelectPos skips the alignment and
            // OnPosChanging.
            if (const TQELMarker3* Marker = FMarkers->GetMarker(FHitMarker))
                SetSelectPos(Marker->Value);
        }
        else if (FPressKind != HitMarker && FPressKind != PressZoom && !FTimer->Enabled())
        {
            // A plain click counts as a thumb drop: with this kind SetSelectPos aligns the
            // position and asks OnPosChanging. While the auto-scroll runs, the position of its
            // last tick stands.
            FPressKind = HitThumb;
            SetSelectPos(PixelToPos(X - FDragOffset, false));
        }
        if (FMarkers && FMarkerMoved >= 0 && OnMarkerPosChange)
            OnMarkerPosChange(SenderOf(), FHitMarker);
        FMarkerMoved = -1;
        SetMouseCapture(false);
        Invalidate();
    }
    if (FPositionChanged && OnPosChange)
        OnPosChange(SenderOf());
    FPositionChanged = false;
    FTimer->SetEnabled(false);
    FPressKind = -1;
    TspSkinCustomControl::MouseUp(Button, Shift, X, Y);
}

void TQELScaleSlider3::OnTimer(TObject*)
{
    // A tick moves four percent of the view, at least 1 unit: 9000 gives 360. The distance of the
    // pointer beyond the edge multiplies it in steps of three pixels, so 30 pixels outside the
    // right edge give 10 * 360 = 3600.
    double Step = std::trunc((FEndView - FStartView) * 0.04);
    if (Step == 0)
        Step = 1;
    BeginUpdate();
    POINT Screen{};
    GetCursorPos(&Screen);
    const int X = ScreenToClient(TPoint(Screen.x, Screen.y)).x;
    if (FScrollDirection > 0)
    {
        if (X != Width())
            Step = ((X - Width()) / 3) * Step;
        Scrolling(Step);
        // The thumb follows the edge of the new view, so the scroll must come first.
        SetSelectPos(FEndView);
    }
    else
    {
        if (X != 0)
            Step = ((-X) / 3) * Step;
        Scrolling(-Step);
        SetSelectPos(FStartView);
    }
    EndUpdate();
}

void TQELScaleSlider3::OnHTimer(TObject*)
{
    FTimer->SetEnabled(false);
    POINT Screen{};
    GetCursorPos(&Screen);
    Application->ActivateHint(TPoint(Screen.x, Screen.y));
}

void TQELScaleSlider3::CMHintShow(TMessage& Message)
{
    if (auto* Info = reinterpret_cast<THintInfo*>(Message.LParam); Info && FMarkers && FMarkers->ShowHints)
        if (TQELMarker3* Marker = FMarkers->GetMarker(FHitMarker); Marker && !Marker->Hint.empty())
            Info->HintData = Marker;
    TspSkinCustomControl::CMHintShow(Message);
}

// ---- the position and its limits ----

void TQELScaleSlider3::SetSelectPos(double V)
{
    // Positions count as equal when they round up to the same unit, so 10.2 leaves a thumb at 11.
    // With a range of 0..9000 and an upper cursor limit of 5000, a request for 6000 gives 5000 but
    // one for 9500 is ignored.
    if (std::ceil(V) == std::ceil(FSelectPos) || V < FMinPos || V > FMaxPos)
        return;
    bool Accept = true;
    if (FMaxCursorPos >= 0 && V > FMaxCursorPos)
        V = FMaxCursorPos;
    // Applied after the upper limit, so the lower one wins if they cross.
    if (FMinCursorPos >= 0 && V < FMinCursorPos)
        V = FMinCursorPos;
    if (OnParentParam && FPressKind == HitThumb)
        V = OnParentParam(ipFindAlign, V);
    if (std::ceil(V) == std::ceil(FSelectPos))
        return;
    if (FPressKind == HitThumb && OnPosChanging)
    {
        OnPosChanging(this, V, Accept);
        if (!Accept)
            return;
    }
    FPositionChanged = true;
    FSelectPos = std::ceil(V);
    if (OnChangeFullLine && OnParentParam)
        OnChangeFullLine(true);
    Invalidate();
}

void TQELScaleSlider3::SetMaxCursorPos(double V)
{
    if (std::ceil(V) == std::ceil(FMaxCursorPos))
        return;
    FMaxCursorPos = V;
    // Pulls the thumb back to the new limit, which is stored first because SetSelectPos clamps to
    // the stored one.
    if (V > 0 && V < FSelectPos)
        SetSelectPos(V);
    if (OnChangeArea)
        OnChangeArea(true);
    Invalidate();
}

void TQELScaleSlider3::SetMinCursorPos(double V)
{
    if (std::ceil(V) == std::ceil(FMinCursorPos))
        return;
    FMinCursorPos = V;
    if (V > 0 && V > FSelectPos)
        SetSelectPos(V);
    if (OnChangeArea)
        OnChangeArea(true);
    Invalidate();
}

// ---- zoom and scroll ----

void TQELScaleSlider3::Zoomed(int Kind)
{
    double Half = std::trunc((FEndView - FStartView) * 0.5);
    if (Half == 0)
        Half = 1;
    switch (Kind)
    {
    case 0:
    {
        // A quarter of the view on each side of the thumb halves the width: 0..9000 with the thumb
        // at 3000 becomes 750..5250. A view of fewer than four units goes down to one unit.
        const double Q = std::abs(std::trunc((FEndView - FStartView) * 0.25));
        if (Q != 0)
            SetViewRange(FSelectPos - Q, FSelectPos + Q);
        else
            SetViewRange(FSelectPos, FSelectPos + 1);
        break;
    }
    case 1:
        SetViewRange(FStartView - Half, FEndView + Half);
        break;
    case 2:
        SetViewRange(FMinPos, FMaxPos);
        break;
    default:
        break;
    }
}

void TQELScaleSlider3::Scrolling(double Delta)
{
    double D = std::trunc(Delta);
    // The step is shortened rather than the view: 8000..8900 moved by 500 in a range ending at
    // 9000 goes only 100.
    if (FEndView + D > FMaxPos)
        D = std::trunc(FMaxPos - FEndView);
    if (FStartView + D < FMinPos)
        D = std::trunc(FMinPos - FStartView);
    SetViewRange(FStartView + D, FEndView + D);
}

// ---- the moving cursor ----

void TQELScaleSlider3::BeginMoveCursor()
{
    FMovingCursor = 1;
    if (Cursor() != crDefault)
        SetCursor(crDefault);
    if (OnParentParam)
        OnParentParam(ipCommand, 2);
}

void TQELScaleSlider3::DrawMoveCursor(double P)
{
    // Pages forward when the cursor runs past the end: with a view of 0..3000 and P = 3100 the
    // next view is 3000..6000. A cursor left of the view does not move it.
    if (P > FEndView)
    {
        const double Span = std::trunc(FEndView - FStartView);
        if (FStartView + Span < FMaxPos)
            SetViewRange(FEndView, FEndView + Span);
        else
            SetViewRange(FMaxPos - Span, FMaxPos);
    }
    FMoveCursorPos = P;
    if (OnParentParam)
        OnParentParam(ipCommand, 6);
    // Repaint draws immediately, where Invalidate would wait for the next paint message.
    if (Visible())
        Repaint();
}

void TQELScaleSlider3::EndMoveCursor()
{
    FMovingCursor = 0;
    Repaint();
    if (OnParentParam)
        OnParentParam(ipCommand, 3);
}

void TQELScaleSlider3::Click()
{
    if (Enabled() && OnClick)
        OnClick(SenderOf());
}

void TQELScaleSlider3::WndProc(TMessage& Message)
{
    // Swallows the double click even without a handler or when disabled, so the base class cannot
    // turn its second press into another MouseDown.
    if (Message.Msg == WM_LBUTTONDBLCLK)
    {
        if (OnDblClick && Enabled())
            OnDblClick(SenderOf());
        return;
    }
    TspSkinCustomControl::WndProc(Message);
}
