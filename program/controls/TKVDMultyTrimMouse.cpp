// The track bar's mouse: pressing grabs the element under the mouse, moving drags it within its
// limits (or shows what can be grabbed), releasing ends the drag or, for a click, moves the value
// there. Every button acts alike, so a window can drive the bar with synthetic button messages.

#include "controls/TKVDMultyTrim.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// While something can be grabbed the open hand shows, and the closed one while it is held. The two
// border cursors serve both the selection's start and end and the two ends of the view.
constexpr TCursor SlotHand = 15;
constexpr TCursor SlotMoveRight = 23;
constexpr TCursor SlotMoveLeft = 24;
constexpr TCursor SlotCloseHand = 26;
constexpr TCursor SlotMoveLeftBorder = 27;
constexpr TCursor SlotMoveRightBorder = 28;
} // namespace

// HitTest returns a code whose size names the element and whose sign names the strip, positive for
// the main one. 1 is the thumb, 2 to 5 the selection's start, end, fade-in and fade-out, 6 to 8
// the view's start, end and window, 9 and 10 a marker. The code kept in FDragCode steers DragTo
// and MouseUp.
void TKVDMultyTrim::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // This copy stays readable even if a handler destroys the control; once it reads false no
    // member may be touched.
    const std::shared_ptr<bool> Alive = FAlive;
    if (MouseSupport)
    {
        int Index = 0;
        const int Code = HitTest(X, Y, Index);
        const int A = std::abs(Code);
        if (A >= 2 && A <= 5)
        {
            FDragIndex = Index;
            FDragCode = Code;
        }
        else if (A == 9)
        {
            // Pressing a marker selects it even when markers can't be dragged; DragTo and MouseUp
            // then find it through FSelectedMarker.
            SelectMarker(Index);
            if (MoveMarkerByMouse)
            {
                FDragCode = Code;
                ApplyCursor(SlotCloseHand);
            }
            else
                ApplyCursor(crHandPoint);
        }
        else if (A == 1)
        {
            FDragCode = Code;
            // Remembering where the thumb was gripped keeps it from jumping. With the thumb at 100
            // and a press at 103 the offset is 3, so moving to 110 asks for the value at 107.
            FGrabOffset = X - ThumbPixel(Code > 0);
            FDraggingThumb = true;
            ApplyCursor(SlotCloseHand);
            if (OnStartDragButton)
                OnStartDragButton(this);
            if (!*Alive)
                return;
        }
        else if (A == 8 && MoveZoomAreaByMouse)
        {
            FDragCode = Code;
            FGrabOffset = X - FViewWindow.left;
            ApplyCursor(SlotCloseHand);
        }
        else if (((Code == 6 || Code == 7) && MoveZoomAreaByMouse) || A == 10)
            FDragCode = Code;
        if (FCanFocused && CanFocus())
            SetFocus();
    }
    TspSkinCustomControl::MouseDown(Button, Shift, X, Y);
    if (!*Alive)
        return;
    Invalidate();
    // MouseUp compares against this value, so a press, drag and release report at most one
    // OnEndChangingValue.
    FValueAtPress = FValue;
}

// Moves one edge of the selection FDragIndex to V after clamping it. A handler that clears Acept
// leaves both the selection and the bar's value as they were.
void TKVDMultyTrim::DragSelection(int Code, int V, bool& Acept)
{
    TKVDMTSelection* S = FSelections->GetSelection(FDragIndex);
    if (!S)
        return;
    const TKVDMTSelection* Prev = FSelections->GetSelection(FDragIndex - 1);
    const TKVDMTSelection* Next = FSelections->GetSelection(FDragIndex + 1);
    // Neighbours in index order bound the edge, so selections can touch but not overlap; the first
    // and last are bounded by the bar's range.
    const int Floor = Prev ? Prev->End() : FMinValue;
    const int Ceiling = Next ? Next->Start() : FMaxValue;
    switch (Code)
    {
    case 4:
        // The clamps keep Start <= FadeIn <= FadeOut. With Start 10 and FadeOut 40, a V of 55
        // becomes 40 and a V of 3 becomes 10.
        V = std::max(std::min(std::max(V, Floor), S->FadeOut()), S->Start());
        // An unchanged edge leaves before FDragged is set, so a press that moves nothing still
        // counts as a click in MouseUp.
        if (V == S->FadeIn())
            return;
        FDragged = true;
        if (OnChangingSelection)
            OnChangingSelection(this, FDragIndex, tscFadeIn, S->Start(), S->End(), V, S->FadeOut(), Acept);
        if (Acept)
            S->SetFadeIn(V);
        break;
    case 5:
        V = std::min(std::max(std::min(V, Ceiling), S->FadeIn()), S->End());
        if (V == S->FadeOut())
            return;
        FDragged = true;
        if (OnChangingSelection)
            OnChangingSelection(this, FDragIndex, tscFadeOut, S->Start(), S->End(), S->FadeIn(), V, Acept);
        if (Acept)
            S->SetFadeOut(V);
        break;
    case 2:
    {
        // Without fades the start stops one short of the end, so the selection can't shrink to
        // nothing.
        V = std::min(std::max(V, Floor), FUseFade ? S->FadeOut() : S->End() - 1);
        if (V == S->Start())
            return;
        FDragged = true;
        // The fade-in ramp keeps its length.
        const int D = S->FadeIn() - S->Start();
        // Start 10, FadeIn 20 and FadeOut 50 give D = 10. Dragging to 45 would put the fade-in at
        // 55, so V falls back to 40 and the fade-in lands on 50.
        if (V + D > S->FadeOut())
            V = S->FadeOut() - D;
        if (OnChangingSelection)
            OnChangingSelection(this, FDragIndex, tscStart, V, S->End(), V + D, S->FadeOut(), Acept);
        if (Acept)
        {
            S->SetFadeIn(V + D);
            S->SetStart(V);
        }
        break;
    }
    case 3:
    {
        V = std::max(std::min(V, Ceiling), FUseFade ? S->FadeIn() : S->Start() + 1);
        if (V == S->End())
            return;
        FDragged = true;
        // D is zero or negative here. End 60 and FadeOut 50 give -10; dragging to 25 with FadeIn
        // 20 would put the fade-out at 15, so V becomes 30 and the fade-out 20.
        const int D = S->FadeOut() - S->End();
        if (V + D < S->FadeIn())
            V = S->FadeIn() - D;
        if (OnChangingSelection)
            OnChangingSelection(this, FDragIndex, tscEnd, S->Start(), V, S->FadeIn(), V + D, Acept);
        if (Acept)
        {
            S->SetFadeOut(V + D);
            S->SetEnd(V);
        }
        break;
    }
    default:
        return;
    }
    if (MoveThumbIfMoveSelection && Acept)
        SetValue(V);
}

void TKVDMultyTrim::DragTo(int X)
{
    const bool Main = FDragCode > 0;
    const int Lo = Main ? FMinValue : FStartView, Hi = Main ? FMaxValue : FEndView;
    // Only X follows the mouse. The fixed row makes ValueAt read the strip where the drag began,
    // even after the mouse has left it.
    const int YOfRange = Main ? 1 : Height() - 1;
    auto Fit = [&](int V) { return std::max(Lo, std::min(Hi, V)); };
    const int V = Fit(ValueAt(X, YOfRange, true));
    bool Acept = true;
    switch (std::abs(FDragCode))
    {
    case 1:
        SetValue(Fit(ValueAt(X - FGrabOffset, YOfRange, true)));
        Invalidate();
        break;
    case 2:
    case 3:
    case 4:
    case 5:
        DragSelection(std::abs(FDragCode), V, Acept);
        break;
    case 9:
        if (MoveMarkerByMouse)
        {
            // Whatever NewValue holds after the handler goes to the marker and, if wanted, to the
            // thumb, without another clamp.
            int NewValue = V;
            if (OnChangingMarker)
                OnChangingMarker(this, FSelectedMarker, NewValue);
            if (TKVDMTMarker* M = FMarkers->GetMarker(FSelectedMarker))
                M->SetValue(NewValue);
            // For a marker FDragIndex is just a flag that it moved; MouseUp raises OnChangeMarker
            // only when it is above 0.
            FDragIndex = 1;
            if (MoveThumbIfMoveMarker)
                SetValue(NewValue);
            FDragged = true;
        }
        break;
    case 6:
    case 7:
        if (MoveZoomAreaByMouse)
        {
            if (std::abs(FDragCode) == 6)
                SetStartView(ValueAt(X, 0, true));
            else
                SetEndView(ValueAt(X, 0, true));
            FDragged = true;
        }
        break;
    case 8:
        if (MoveZoomAreaByMouse)
        {
            const int NewLeft = X - FGrabOffset;
            const int W = FViewWindow.Width();
            // A step past the track is refused and the grip taken anew. With the window at
            // 300..380, the track ending at 400 and an offset of 20, a mouse at 350 would need
            // 330..410; the offset becomes 50, so moving back to 349 shifts the window at once.
            if (NewLeft < FTrackRect.left || NewLeft + W > FTrackRect.right)
                FGrabOffset = X - FViewWindow.left;
            else
            {
                FViewWindow = TRect(NewLeft, FViewWindow.top, NewLeft + W, FViewWindow.bottom);
                FStartView = ValueAt(FViewWindow.left, 0, true);
                FEndView = ValueAt(FViewWindow.right, 0, true);
                Invalidate();
            }
        }
        break;
    default:
        break;
    }
}

void TKVDMultyTrim::MouseMove(TShiftState Shift, int X, int Y)
{
    const std::shared_ptr<bool> Alive = FAlive;
    // One below the minimum means that no edge is hovered, and DrawStrip then leaves out the hover
    // line.
    FHoverValue = FMinValue - 1;
    // Code 10 is set by mere hovering and is not a drag, so it must not reach DragTo.
    if (FDragCode != 0 && std::abs(FDragCode) != 10)
        DragTo(X);
    else if (MouseSupport)
    {
        int Index = 0;
        const int A = std::abs(HitTest(X, Y, Index));
        const TKVDMTSelection* S = FSelections->GetSelection(Index);
        if (A == 1 || (A == 8 && MoveZoomAreaByMouse) || (A == 9 && MoveMarkerByMouse))
            ApplyCursor(SlotHand);
        else if (A == 9 || A == 10)
        {
            ApplyCursor(crHandPoint);
            if (A == 10)
                FDragCode = 10;
        }
        else if (A >= 2 && A <= 5 && S)
        {
            // Both arrays follow the order of codes 2 to 5, hence the index A - 2; MouseUp relies
            // on the same order.
            const int Hover[] = {S->Start(), S->End(), S->FadeIn(), S->FadeOut()};
            const TCursor Cursors[] = {SlotMoveLeftBorder, SlotMoveRightBorder, SlotMoveRight, SlotMoveLeft};
            FHoverValue = Hover[A - 2];
            ApplyCursor(Cursors[A - 2]);
        }
        else if ((A == 6 || A == 7) && MoveZoomAreaByMouse)
            ApplyCursor(A == 6 ? SlotMoveLeftBorder : SlotMoveRightBorder);
        else
        {
            if (FDragCode == 10)
                FDragCode = 0;
            ApplyCursor(crDefault);
        }
    }
    if (!*Alive)
        return;
    Invalidate();
    TspSkinCustomControl::MouseMove(Shift, X, Y);
}

void TKVDMultyTrim::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const std::shared_ptr<bool> Alive = FAlive;
    const int C = std::abs(FDragCode);
    // The drag state is cleared before any handler runs; C keeps what was held for the rest of the
    // method.
    FDragCode = 0;
    FDraggingThumb = false;
    FGrabOffset = 0;
    if (C == 1 && MouseSupport)
    {
        if (OnLastChange)
            OnLastChange(this);
        if (!*Alive)
            return;
    }
    else
    {
        // Moving the view window doesn't set FDragged, so code 8 has to be excluded by itself.
        if (MouseSupport && JumpWhenClick && C != 8 && !FDragged)
        {
            const TKVDMTSelection* S = FSelections->GetSelection(FDragIndex);
            const TKVDMTMarker* Selected = FMarkers->GetMarker(FSelectedMarker);
            int Target = ValueAt(X, Y, true);
            if (C >= 2 && C <= 5 && S)
            {
                // A click on an edge takes the edge's exact value instead of the one under the
                // mouse pixel.
                const int Edges[] = {S->Start(), S->End(), S->FadeIn(), S->FadeOut()};
                Target = Edges[C - 2];
            }
            else if (C == 9 && MoveMarkerByMouse && Selected)
                Target = Selected->Value();
            else if (C == 9 || C == 10)
            {
                int Index = 0;
                const int Hit = std::abs(HitTest(X, Y, Index));
                if (Hit == 9 || Hit == 10)
                    Target = FMarkers->GetMarker(Index)->Value();
            }
            SetValue(Target);
            if (!*Alive)
                return;
        }
        if (C >= 2 && C <= 5)
        {
            // The index is saved before the reset because the handler needs it. OnChangeSelection
            // also follows a plain click on an edge.
            const int Index = FDragIndex;
            FDragIndex = 0;
            if (OnChangeSelection)
                OnChangeSelection(this, Index);
        }
        else if (C == 9 && FDragIndex > 0)
        {
            FDragIndex = 0;
            if (OnChangeMarker)
                OnChangeMarker(this, FSelectedMarker);
        }
        if (!*Alive)
            return;
    }
    FDragged = false;
    TspSkinCustomControl::MouseUp(Button, Shift, X, Y);
    if (!*Alive)
        return;
    Invalidate();
    // The comparison comes last, so it also covers a value changed by the click itself.
    if (FValue != FValueAtPress && OnEndChangingValue)
        OnEndChangingValue(this);
}
