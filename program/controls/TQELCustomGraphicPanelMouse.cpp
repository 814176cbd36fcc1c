// The graphic panel's mouse: item statuses (hot, pressed, selected) follow the mouse, the item
// pressed and released on is the one clicked, the cursor and the hint follow the item under the
// mouse. Statuses are set on a walk over all items first; OnChangeStatus fires afterwards for the
// items still there, so a handler may clear the items.

#include "controls/TQELCustomGraphicPanel.h"

#include "vcl/TApplication.h"
#include "vcl/TScreen.h"
#include "win/Cursors.h"
#include "win/Input.h"

// Right and bottom edges lie outside, so items that touch never share a pixel: with X = 10 and
// Width = 50, 10 to 59 hit and 60 misses. The mouse walks ask this for each item, so
// OnControlMouseEnter runs on every move inside the rectangle, not just on entry.
bool TQELCustomGraphicPanel::ControlContainsPoint(TQELGraphicControl* Item, int X, int Y)
{
    if (!Item || !Item->Visible() || !Item->Enabled())
        return false;
    const Gdiplus::RectF& R = Item->ItemRect();
    if (!(X >= R.X && X < R.X + R.Width && Y >= R.Y && Y < R.Y + R.Height))
        return false;
    bool MouseEnter = true;
    // MouseEnter goes in as true, so a handler that leaves it alone accepts the hit; setting it to
    // false makes the item count as not under the mouse.
    if (OnControlMouseEnter)
        OnControlMouseEnter(this, Item, X, Y, MouseEnter);
    return MouseEnter;
}

bool TQELCustomGraphicPanel::IsActiveControl(TQELGraphicControl* Item)
{
    POINT P{};
    GetCursorPos(&P);
    const TPoint C = ScreenToClient(TPoint(P.x, P.y));
    return ControlContainsPoint(Item, C.x, C.y);
}

void TQELCustomGraphicPanel::ChangeStatus(TQELGraphicControl* Item, TControlStatuses OldStatuses)
{
    if (OnChangeStatus)
        OnChangeStatus(this, Item, OldStatuses);
}

void TQELCustomGraphicPanel::ReportStatusChanges(const std::vector<TStatusChange>& Changes)
{
    // The local copy of the flag can still be read after a handler has destroyed the panel, when
    // FAlive itself cannot.
    const std::shared_ptr<bool> Alive = FAlive;
    for (const TStatusChange& Change : Changes)
    {
        if (!*Alive)
            return;
        // Looked up by ID because an earlier handler may have freed the item: if the handler for
        // ID 3 deletes item 5, the lookup gives null and the change of 5 is dropped.
        if (auto* Item = static_cast<TQELGraphicControl*>(FGraphicControls->FindItemID(Change.ID)))
            ChangeStatus(Item, Change.Old);
    }
}

// Where items overlap, each one hit turns hot, but only the last in the collection becomes
// FActiveControl. ctsPressed goes once the mouse leaves an item and does not come back before the
// next press.
void TQELCustomGraphicPanel::MouseMove(TShiftState Shift, int X, int Y)
{
    const std::shared_ptr<bool> Alive = FAlive;
    TBitmapGraphicControl::MouseMove(Shift, X, Y);
    if (!*Alive)
        return;
    std::vector<TStatusChange> Changes;
    TQELGraphicControl* LastHit = nullptr;
    for (int I = 0; I < FGraphicControls->Count(); ++I)
    {
        TQELGraphicControl* Item = FGraphicControls->GetGraphicControl(I);
        const TControlStatuses Old = Item->Statuses;
        if (ControlContainsPoint(Item, X, Y))
        {
            Item->Statuses << ctsHot;
            LastHit = Item;
        }
        else
            Item->Statuses >> ctsHot >> ctsPressed;
        if (Item->Statuses != Old)
            Changes.push_back(TStatusChange{Item->ID(), Old});
        if (!*Alive)
            return;
    }
    const bool ActiveChanged = LastHit != FActiveControl;
    FActiveControl = LastHit;
    if (ActiveChanged && Application)
        Application->CancelHint();
    ReportStatusChanges(Changes);
    // Windows sends WM_SETCURSOR ahead of the move, while FActiveControl is still the previous
    // item, so it is sent again now that the item is known.
    if (*Alive && HandleAllocated())
        Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(Handle()), HTCLIENT);
}

// A press also sets the selection: items hit gain ctsSelected and the others lose it, so a press
// on empty space clears it. The last item hit is kept in FPressedControl for LeftButtonUp to
// compare.
void TQELCustomGraphicPanel::LeftButtonDown(int X, int Y)
{
    FPressedControl = nullptr;
    std::vector<TStatusChange> Changes;
    TQELGraphicControl* LastHit = nullptr;
    for (int I = 0; I < FGraphicControls->Count(); ++I)
    {
        TQELGraphicControl* Item = FGraphicControls->GetGraphicControl(I);
        const TControlStatuses Old = Item->Statuses;
        if (ControlContainsPoint(Item, X, Y))
        {
            Item->Statuses << ctsPressed << ctsSelected << ctsHot;
            LastHit = Item;
        }
        else
            Item->Statuses >> ctsPressed >> ctsSelected >> ctsHot;
        if (Item->Statuses != Old)
            Changes.push_back(TStatusChange{Item->ID(), Old});
    }
    FPressedControl = LastHit;
    ReportStatusChanges(Changes);
}

void TQELCustomGraphicPanel::LeftButtonUp(int X, int Y)
{
    std::vector<TStatusChange> Changes;
    TQELGraphicControl* LastHit = nullptr;
    for (int I = 0; I < FGraphicControls->Count(); ++I)
    {
        TQELGraphicControl* Item = FGraphicControls->GetGraphicControl(I);
        const TControlStatuses Old = Item->Statuses;
        if (ControlContainsPoint(Item, X, Y))
        {
            Item->Statuses >> ctsPressed;
            Item->Statuses << ctsHot;
            LastHit = Item;
        }
        else
            Item->Statuses >> ctsPressed >> ctsHot;
        if (Item->Statuses != Old)
            Changes.push_back(TStatusChange{Item->ID(), Old});
    }
    // Pressed on A and released on B gives null, and so does a press on empty space released on A,
    // as FPressedControl is then null.
    FClickedControl = LastHit && LastHit == FPressedControl ? LastHit : nullptr;
    FPressedControl = nullptr;
    ReportStatusChanges(Changes);
}

// The selection and FPressedControl stay, so a press that leaves the panel, returns and is
// released on the same item is still a click.
void TQELCustomGraphicPanel::MouseLeft()
{
    std::vector<TStatusChange> Changes;
    for (int I = 0; I < FGraphicControls->Count(); ++I)
    {
        TQELGraphicControl* Item = FGraphicControls->GetGraphicControl(I);
        const TControlStatuses Old = Item->Statuses;
        Item->Statuses >> ctsHot >> ctsPressed;
        if (Item->Statuses != Old)
            Changes.push_back(TStatusChange{Item->ID(), Old});
    }
    ReportStatusChanges(Changes);
}

bool TQELCustomGraphicPanel::SetControlCursor(TQELGraphicControl* Item)
{
    if (!Item || !Visible() || ComponentState().Contains(csDesigning) || !Screen)
        return false;
    ::SetCursor(Screen->Cursors(Item->Cursor()));
    return true;
}

void TQELCustomGraphicPanel::Click()
{
    if (OnClick)
        OnClick(this, FClickedControl);
}

// LeftButtonDown does not touch FClickedControl, so this passes the item settled by the last
// release.
void TQELCustomGraphicPanel::DblClick()
{
    if (OnDblClick)
        OnDblClick(this, FClickedControl);
}

void TQELCustomGraphicPanel::Dispatch(TMessage& Message)
{
    const std::shared_ptr<bool> Alive = FAlive;
    switch (Message.Msg)
    {
    case WM_LBUTTONDOWN:
    // Windows sends this in place of the second button down; without it FPressedControl would
    // still be null from the first release and the second release would click nothing.
    case WM_LBUTTONDBLCLK:
        LeftButtonDown(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
        if (!*Alive)
            return;
        if (HandleAllocated())
            Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(Handle()), HTCLIENT);
        break;
    case WM_LBUTTONUP:
        LeftButtonUp(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
        if (!*Alive)
            return;
        if (HandleAllocated())
            Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(Handle()), HTCLIENT);
        break;
    case CM_MOUSELEAVE:
        MouseLeft();
        if (!*Alive)
            return;
        break;
    case WM_SETCURSOR:
        if (FActiveControl && FActiveControl->Cursor() != crDefault && SetControlCursor(FActiveControl))
        {
            Message.Result = 1;
            return;
        }
        break;
    case CM_HINTSHOW:
    {
        auto* Info = reinterpret_cast<THintInfo*>(Message.LParam);
        // No hint unless the item under the mouse (or, when asked, the panel) has one.
        Message.Result = 1;
        // A Result of 0 lets the hint appear. Over an item without a hint it stays 1, so the
        // panel's own hint is not shown there either.
        if (FActiveControl && FActiveControl->ShowHint && !FActiveControl->Hint.empty())
        {
            if (Info)
                Info->HintStr = FActiveControl->Hint;
            Message.Result = 0;
        }
        else if (!FActiveControl && !ShowOnlyControlsHint)
            Message.Result = 0;
        return;
    }
    default:
        break;
    }
    // The base class comes last, so the pressed and clicked items are settled before it handles
    // the message.
    TBitmapGraphicControl::Dispatch(Message);
}
