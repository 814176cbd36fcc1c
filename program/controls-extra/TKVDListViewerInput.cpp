// Input of the list viewer: selection by mouse, band (rubber-band) selection with auto-scroll,
// automatic drags, keyboard navigation, hover and item hints.

#include "controls-extra/TKVDListViewer.h"

#include "skin/TspSkinScrollBar.h"
#include "vcl/TApplication.h"
#include "vcl/TTimer.h"
#include "win/Input.h"

#include <algorithm>
#include <cstdlib>

// Turns mouse and key messages into selection, scrolling, drags and hints. A press records the
// item under the pointer and the button state; later moves read both to choose between hovering,
// an automatic drag and a band, and the release resets the button and band state. Key presses move
// the selection by an index offset from the current item. One timer serves both band auto-scroll
// and the hint delay, which is why a press stops it before possibly arming it again. Item hits and
// band tests use the same cell geometry as the layout.
void TKVDListViewer::StopTimer()
{
    FTimer->SetEnabled(false);
}

void TKVDListViewer::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (TabStop() && CanFocus())
        SetFocus();
    StopTimer();
    // Read before FPressedItem is overwritten: the item left by the last release or press is the
    // start of a Shift range. It is -1 when there was none.
    const int Previous = FPressedItem ? FPressedItem->Index : -1;
    FMouseDownPos = TPoint(X, Y);
    FPressedItem = ItemAtPos(X, Y);
    const bool ShiftOrCtrl = Shift.Contains(ssShift) || Shift.Contains(ssCtrl);
    // Pressing an item that is already selected clears nothing, so a group of selected items
    // survives the press and can be dragged together.
    if ((!FMultySelect || !ShiftOrCtrl) && FPressedItem && !FPressedItem->Selected)
        ClearSelection(true, nullptr);
    if (FPressedItem)
    {
        if (FMultySelect && Shift.Contains(ssShift))
            SelectRange(Previous, FPressedItem->Index);
        else if (Shift.Contains(ssCtrl))
            FPressedItem->SetSelected(!FPressedItem->Selected);
        else
            FPressedItem->SetSelected(true);
        if (OnChangeSelection)
            OnChangeSelection(this);
    }
    else if (FMultySelect)
    {
        // Both corners start at the press point. MouseMove leaves the items alone while they are
        // still equal, so a plain click on empty space selects nothing by band.
        FBandAnchor = FBandPoint = TPoint(X, Y);
        if (BarVisible())
        {
            FTimer->SetInterval(100);
            FTimer->SetOnTimer(TNotifyEvent(this, &TKVDListViewer::ScrollStep));
            FTimer->SetEnabled(true);
        }
    }
    // 1 allows an automatic drag, 2 does not; either value suspends hovering until it returns to
    // 0.
    FButtonState = Button == mbLeft ? 1 : 2;
    Invalidate();
    if (FDragMode == dmManual)
        TspSkinCustomControl::MouseDown(Button, Shift, X, Y);
}

void TKVDListViewer::MouseMove(TShiftState Shift, int X, int Y)
{
    // With a button down, a pressed item rules out the band. An automatic drag needs more than 3
    // pixels on one axis: from x = 50, moving to 53 is still a press, 54 starts the drag.
    if (FButtonState == 0)
        HoverAt(X, Y);
    else if (FButtonState == 1 && FPressedItem && FDragMode == dmAutomatic &&
             (std::abs(X - FMouseDownPos.x) > 3 || std::abs(Y - FMouseDownPos.y) > 3))
        BeginDrag(true);
    else if (!FPressedItem && Y >= 0 && Y <= Height())
    {
        const bool ShiftOrCtrl = Shift.Contains(ssShift) || Shift.Contains(ssCtrl);
        // Runs on the first move of a band only, since the flag is set just below.
        if (!FBandActive && !ShiftOrCtrl && (FCanExistNoSelectItem || FMultySelect))
            ClearSelection(true, nullptr);
        FBandActive = true;
        FBandPoint = TPoint(X, Y);
        if (FMultySelect && !(FBandPoint == FBandAnchor))
            UpdateBandSelection();
        Invalidate();
    }
    if (FDragMode == dmManual || FButtonState == 0)
        TspSkinCustomControl::MouseMove(Shift, X, Y);
}

void TKVDListViewer::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The item under the release point replaces the pressed one and so becomes the start of the
    // next Shift range.
    FPressedItem = ItemAtPos(X, Y);
    const bool ShiftOrCtrl = Shift.Contains(ssShift) || Shift.Contains(ssCtrl);
    // Must run before FBandActive is reset below, or releasing a multi-selection band over empty
    // space would clear what it had just selected.
    if (!FPressedItem && !(FBandActive && FMultySelect) && !(FMultySelect && ShiftOrCtrl) &&
        (FCanExistNoSelectItem || FMultySelect))
        ClearSelection(true, nullptr);
    StopTimer();
    FButtonState = 0;
    FBandActive = false;
    FBandPoint = FBandAnchor;
    if (FDragMode == dmManual)
        TspSkinCustomControl::MouseUp(Button, Shift, X, Y);
    Invalidate();
}

void TKVDListViewer::DoEndDrag(TObject* Target, int X, int Y)
{
    if (Target == this)
    {
        StopTimer();
        FButtonState = 0;
        FBandActive = false;
        FBandPoint = FBandAnchor;
    }
    TspSkinCustomControl::DoEndDrag(Target, X, Y);
}

void TKVDListViewer::UpdateBandSelection()
{
    const TRect Band = BandRect();
    bool Changed = false;
    TRect R;
    for (int I = 0; I < Count(); ++I)
    {
        // Each rectangle is derived from the one before, so this step has to precede the skip
        // below.
        R = I == 0 ? FirstItemRect() : NextItemRect(R);
        TKVDListItem* Item = GetItem(I);
        if (Item == FPressedItem)
            continue;
        // Strict comparisons: a cell spanning 10 to 100 and a band starting at 100 only touch (100
        // < 100 fails), so the cell stays out.
        const bool Inside = std::max(R.left, Band.left) < std::min(R.right, Band.right) &&
                            std::max(R.top, Band.top) < std::min(R.bottom, Band.bottom);
        if (Item->Selected != Inside)
            Changed = true;
        Item->SetSelected(Inside);
    }
    if (Changed && OnChangeSelection)
        OnChangeSelection(this);
}

void TKVDListViewer::CNKeyDown(TMessage& Message)
{
    if (Width() == 0 || Height() == 0)
        return;
    TKVDListItem* Current = FirstSelected();
    if (!Current)
        Current = FirstVisibleItem();
    RefreshItemArea();
    const TRect R = FItemArea;
    const WORD Key = static_cast<WORD>(Message.WParam);
    const bool Vert = FOrientation == Vertical;
    bool Handled = false;
    int Delta = 0;
    if (Current)
    {
        // Spacings and cells of no size give no page or row to move by: such keys do nothing.
        const int RowStep = 2 * FYBetweenItem + FItemHeight;
        const int ColumnStep = 2 * FXBetweenItem + FItemWidth;
        const int LineStep = FXBetweenItem + FItemWidth;
        const int B = BarVisible() ? FScrollBar->Left() : Width();
        switch (Key)
        {
        case VK_PRIOR:
        case VK_NEXT:
            if (Vert && RowStep != 0 && ColumnStep != 0)
            {
                // Full rows times the width left of the bar, divided by the column step last to
                // limit rounding: 3 rows, width 500 and step 110 give 1500 / 110 = 13 items.
                Delta = (R.Height() / RowStep) * B / ColumnStep;
                if (Key == VK_PRIOR)
                    Delta = -Delta;
                Handled = true;
            }
            break;
        case VK_END:
            // One past the last item; the clamp below brings it back. With 5 items and index 1,
            // the delta is 4 and the target 5 becomes 4.
            Delta = Count() - Current->Index;
            Handled = true;
            break;
        case VK_HOME:
            Delta = -Current->Index;
            Handled = true;
            break;
        case VK_LEFT:
            Delta = -1;
            Handled = true;
            break;
        case VK_RIGHT:
            Delta = 1;
            Handled = true;
            break;
        case VK_UP:
        case VK_DOWN:
            if (Vert && LineStep != 0)
            {
                Delta = R.Width() / LineStep;
                if (Key == VK_UP)
                    Delta = -Delta;
                Handled = true;
            }
            break;
        default:
            break;
        }
    }
    if (Key == 'A' && GetKeyState(VK_CONTROL) < 0 && FMultySelect)
    {
        SelectAll();
        Handled = false;
    }
    else if (Handled)
    {
        // Handled is set only when Current exists, so there is at least one item and the upper
        // bound is not below 0.
        const int Target = std::clamp(Current->Index + Delta, 0, Count() - 1);
        if (Target != Current->Index)
        {
            ClearSelection(true, nullptr);
            TKVDListItem* Item = GetItem(Target);
            Item->SetSelected(true);
            MakeVisible(Item);
            if (OnChangeSelection)
                OnChangeSelection(this);
        }
    }
    // Called for handled and unhandled keys alike, after the selection has moved. For handled keys
    // the result is set afterwards and overrides the handler's.
    if (OnWMChar)
        OnWMChar(this, Message);
    if (Handled)
    {
        Message.Result = 1;
        Invalidate();
    }
    else
        TspSkinCustomControl::CNKeyDown(Message);
}

void TKVDListViewer::HoverAt(int X, int Y)
{
    TKVDListItem* Item = ItemAtPos(X, Y);
    if (Item == FHotItem)
        return;
    if (Application)
        Application->CancelHint();
    // The control's own hint is saved only when coming from empty space; between two items Hint()
    // already holds an item's text.
    if (FHotItem)
        FHotItem->Hot = false;
    else if (Item)
        FSavedHint = Hint();
    FHotItem = Item;
    if (Item)
    {
        Item->Hot = true;
        if (Item->ShowHint && !Item->Hint.empty())
        {
            FTimer->SetEnabled(false);
            FTimer->SetInterval(static_cast<unsigned>(Application ? Application->HintPause() : 500));
            FTimer->SetOnTimer(TNotifyEvent(this, &TKVDListViewer::HintTimer));
            SetHint(Item->Hint);
            FTimer->SetEnabled(true);
        }
        else
            SetHint("");
    }
    else
        SetHint(FSavedHint);
    Invalidate();
}

void TKVDListViewer::HintTimer(TObject*)
{
    // Stopped first so that the hint is shown once per hover rather than at every interval.
    StopTimer();
    POINT Cursor{};
    GetCursorPos(&Cursor);
    if (Application)
        Application->ActivateHint(TPoint(Cursor.x, Cursor.y));
}
