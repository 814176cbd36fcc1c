/*
 * Runs the selection, focus, label editing, mouse and keyboard behaviour of a list of items.
 * Selection and focus changes go through SetItemState, which asks OnChanging, writes the item's
 * flags and only then raises OnChange and OnSelectItem. Mouse and keys are first turned into an
 * item index, which ClickItem or MoveFocusTo then translates into states according to Shift and
 * Ctrl. Changes that affect geometry call UpdateLayout and purely visual ones Invalidate; those
 * coming from items wait while an update is open. A non-null FEditItem means that the in-place
 * editor is at work.
 */
#include "vcl/TCustomListView.h"

#include "vcl/TBitmap.h"
#include "vcl/TChangeLink.h"
#include "vcl/TCustomImageList.h"
#include "vcl/TFont.h"
#include "vcl/TInPlaceTextEdit.h"
#include "vcl/TListColumns.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TListViewHeader.h"
#include "win/Input.h"

#include <algorithm>

TCustomListView::TCustomListView(TComponent* AOwner)
    : TCustomControl(AOwner), FColumns(std::make_unique<TListColumns>(this)),
      FItems(std::make_unique<TListItems>(this)),
      FIconOptions(std::make_unique<TIconOptions>([this] { UpdateLayout(); })),
      FImageChangeLink(std::make_unique<TChangeLink>()), FMeasure(std::make_unique<TBitmap>())
{
    SetBounds(0, 0, 250, 150);
    SetColor(clWindow);
    SetTabStop(true);
    SetDoubleBuffered(true);
    FImageChangeLink->OnChange = TNotifyEvent(this, &TCustomListView::ImagesChanged);
    FMeasure->SetWidth(1);
    FMeasure->SetHeight(1);
    FHeader = new TListViewHeader(this);
    FHeader->SetVisible(false);
    FHeader->SetParent(this);
}

TCustomListView::~TCustomListView()
{
    // Items go first, without notices to a view that is half gone.
    OnDeletion = nullptr;
    OnChange = nullptr;
    OnChanging = nullptr;
    OnSelectItem = nullptr;
    // With no edit item set, the Clear below cannot lead ItemDeleting into EndEditing, which would
    // touch the editor and the focus.
    FEditItem = nullptr;
    FFocusedItem = nullptr;
    FAnchorItem = nullptr;
    // A held count makes ItemsChanged and InvalidateItem return at once, so clearing the items
    // starts no layout or repaint.
    FUpdateCount = 1;
    FItems->Clear();
    // The change link is a member and dies after this body, so the lists must drop their pointers
    // to it first.
    if (FLargeImages)
        FLargeImages->UnRegisterChanges(FImageChangeLink.get());
    if (FSmallImages)
        FSmallImages->UnRegisterChanges(FImageChangeLink.get());
}

TListColumn* TCustomListView::Column(int Index) const
{
    return FColumns->Items(Index);
}

int TCustomListView::GetCount() const
{
    return FItems->Count();
}

TListItem* TCustomListView::CreateListItem()
{
    return new TListItem(FItems.get());
}

void TCustomListView::SetViewStyle(TViewStyle Value)
{
    if (FViewStyle == Value)
        return;
    // Typed text is accepted while the item is still where the editor was placed over it.
    EndEditing(true);
    FViewStyle = Value;
    // Offsets measured in the old arrangement mean nothing in the new one.
    FScrollX = FScrollY = 0;
    FArrangedPerLine = 0;
    UpdateLayout();
}

void TCustomListView::SetCheckboxes(bool Value)
{
    if (FCheckboxes == Value)
        return;
    FCheckboxes = Value;
    // Check boxes, like column headers, take up room and need a new layout; RowSelect,
    // HideSelection and OwnerDraw only need a repaint.
    UpdateLayout();
}

void TCustomListView::SetRowSelect(bool Value)
{
    if (FRowSelect == Value)
        return;
    FRowSelect = Value;
    Invalidate();
}

void TCustomListView::SetHideSelection(bool Value)
{
    if (FHideSelection == Value)
        return;
    FHideSelection = Value;
    Invalidate();
}

void TCustomListView::SetShowColumnHeaders(bool Value)
{
    if (FShowColumnHeaders == Value)
        return;
    FShowColumnHeaders = Value;
    UpdateLayout();
}

void TCustomListView::SetMultiSelect(bool Value)
{
    if (FMultiSelect == Value)
        return;
    FMultiSelect = Value;
    if (!Value)
    {
        // Only the first selected item stays selected.
        TListItem* First = Selected();
        // Goes through SetItemState so that each item losing its selection is announced; passing
        // its own FFocused leaves the focus where it is.
        for (int i = 0; i < FItems->Count(); ++i)
            if (TListItem* Item = FItems->Item(i); Item != First && Item->FSelected)
                SetItemState(Item, false, Item->FFocused);
    }
}

void TCustomListView::SetOwnerDraw(bool Value)
{
    if (FOwnerDraw == Value)
        return;
    FOwnerDraw = Value;
    Invalidate();
}

void TCustomListView::SetLargeImages(TCustomImageList* Value)
{
    if (FLargeImages == Value)
        return;
    if (FLargeImages)
    {
        FLargeImages->UnRegisterChanges(FImageChangeLink.get());
        FLargeImages->RemoveFreeNotification(this);
    }
    FLargeImages = Value;
    if (FLargeImages)
    {
        FLargeImages->RegisterChanges(FImageChangeLink.get());
        // Makes the list report its destruction to Notification, which then forgets the pointer.
        FLargeImages->FreeNotification(this);
    }
    UpdateLayout();
}

void TCustomListView::SetSmallImages(TCustomImageList* Value)
{
    if (FSmallImages == Value)
        return;
    if (FSmallImages)
    {
        FSmallImages->UnRegisterChanges(FImageChangeLink.get());
        FSmallImages->RemoveFreeNotification(this);
    }
    FSmallImages = Value;
    if (FSmallImages)
    {
        FSmallImages->RegisterChanges(FImageChangeLink.get());
        FSmallImages->FreeNotification(this);
    }
    UpdateLayout();
}

void TCustomListView::ImagesChanged(TObject* /*Sender*/)
{
    UpdateLayout();
}

void TCustomListView::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // The image list is in its destruction (only its component part is left) and has already
    // let go of its change links: it is forgotten, not called.
    if (AComponent == FLargeImages)
    {
        FLargeImages = nullptr;
        UpdateLayout();
    }
    // Tested separately and not as an alternative, because one list may serve as both large and
    // small images.
    if (AComponent == FSmallImages)
    {
        FSmallImages = nullptr;
        UpdateLayout();
    }
}

// Selection and focus ------------------------------------------------------------------------

TListItem* TCustomListView::Selected() const
{
    // The selected item with the lowest index, which need not be the focused one or the last one
    // clicked.
    for (int i = 0; i < FItems->Count(); ++i)
        if (FItems->Item(i)->FSelected)
            return FItems->Item(i);
    return nullptr;
}

void TCustomListView::SetSelected(TListItem* Value)
{
    // The others are cleared even with MultiSelect on, so Value ends up as the only selected item;
    // null clears the whole selection.
    for (int i = 0; i < FItems->Count(); ++i)
        if (TListItem* Item = FItems->Item(i); Item != Value && Item->FSelected)
            SetItemState(Item, false, Item->FFocused);
    if (Value)
        SetItemState(Value, true, Value->FFocused);
}

void TCustomListView::SetItemFocused(TListItem* Value)
{
    // Null takes the focus away from whichever item has it; the selection is unchanged either way.
    if (Value)
        SetItemState(Value, Value->FSelected, true);
    else if (FFocusedItem)
        SetItemState(FFocusedItem, FFocusedItem->FSelected, false);
}

int TCustomListView::SelCount() const
{
    int Count = 0;
    for (int i = 0; i < FItems->Count(); ++i)
        Count += FItems->Item(i)->FSelected ? 1 : 0;
    return Count;
}

void TCustomListView::ClearSelection()
{
    for (int i = 0; i < FItems->Count(); ++i)
        if (TListItem* Item = FItems->Item(i); Item->FSelected)
            SetItemState(Item, false, Item->FFocused);
}

void TCustomListView::SelectAll()
{
    if (!FMultiSelect)
        return;
    for (int i = 0; i < FItems->Count(); ++i)
        if (TListItem* Item = FItems->Item(i); !Item->FSelected)
            SetItemState(Item, true, Item->FFocused);
}

void TCustomListView::SetItemState(TListItem* Item, bool Selected, bool Focused)
{
    // An item of another view, or one that is not in the list (Index below 0), has no state to set
    // here.
    if (!Item || Item->ListView() != this || Item->Index() < 0)
        return;
    // Asking for the state an item already has raises no events, so callers need not check first.
    if (Item->FSelected == Selected && Item->FFocused == Focused)
        return;
    if (Selected && !Item->FSelected && !FMultiSelect)
    {
        // One selected item at most: the others give theirs up first.
        for (int i = 0; i < FItems->Count(); ++i)
            if (TListItem* Other = FItems->Item(i); Other != Item && Other->FSelected)
                SetItemState(Other, false, Other->FFocused);
    }
    // The old item gives up the focus in a call of its own and so gets its own events. These inner
    // calls never ask for a state the item lacks, so they start no further ones.
    if (Focused && !Item->FFocused && FFocusedItem && FFocusedItem != Item)
        SetItemState(FFocusedItem, FFocusedItem->FSelected, false);
    if (!CanChange(Item, ctState))
        return;
    // Kept because the flag is overwritten before the events that depend on the difference.
    const bool WasSelected = Item->FSelected;
    Item->FSelected = Selected;
    Item->FFocused = Focused;
    if (Focused)
        FFocusedItem = Item;
    else if (FFocusedItem == Item)
        FFocusedItem = nullptr;
    // Flags and FFocusedItem are already settled here, so the handlers below see the new state.
    InvalidateItem(Item);
    Change(Item, ctState);
    // OnChange also reports focus moves; OnSelectItem is raised only when the selection itself
    // changed.
    if (WasSelected != Selected)
        DoSelectItem(Item, Selected);
}

void TCustomListView::SetItemChecked(TListItem* Item, bool Checked)
{
    if (Item->FChecked == Checked)
        return;
    // Reported as ctState, the same kind as selection, so a handler must look at the item to tell
    // the two apart. Item must not be null.
    if (!CanChange(Item, ctState))
        return;
    Item->FChecked = Checked;
    InvalidateItem(Item);
    Change(Item, ctState);
}

bool TCustomListView::CanChange(TListItem* Item, TItemChange Change)
{
    // Without a handler every change is allowed.
    bool Allow = true;
    if (OnChanging)
        OnChanging(this, Item, Change, Allow);
    return Allow;
}

void TCustomListView::Change(TListItem* Item, TItemChange Change)
{
    if (OnChange)
        OnChange(this, Item, Change);
}

void TCustomListView::DoSelectItem(TListItem* Item, bool Selected)
{
    if (OnSelectItem)
        OnSelectItem(this, Item, Selected);
}

// Items coming and going ----------------------------------------------------------------------

void TCustomListView::ItemInserted(TListItem* Item)
{
    // Outside an update the layout is brought up to date first, so an OnInsert handler meets a
    // view that already counts the new item.
    ItemsChanged();
    InsertItem(Item);
}

void TCustomListView::InsertItem(TListItem* Item)
{
    if (OnInsert)
        OnInsert(this, Item);
}

void TCustomListView::ItemDeleting(TListItem* Item)
{
    // Cancelled and not accepted: the item is on its way out, so its caption is left alone.
    if (FEditItem == Item)
        EndEditing(false);
    Delete(Item);
    // Cleared after OnDeletion, so a handler that focuses the item once more leaves no pointer to
    // it behind.
    if (FFocusedItem == Item)
        FFocusedItem = nullptr;
    if (FAnchorItem == Item)
        FAnchorItem = nullptr;
}

void TCustomListView::Delete(TListItem* Item)
{
    if (OnDeletion)
        OnDeletion(this, Item);
}

void TCustomListView::BeginUpdate()
{
    // Raises the item list's own count, which UpdateItems, ItemsChanged and InvalidateItem test
    // next to FUpdateCount.
    FItems->BeginUpdate();
}

void TCustomListView::EndUpdate()
{
    FItems->EndUpdate();
}

void TCustomListView::UpdateItems(int FirstIndex, int LastIndex)
{
    if (FItems->UpdateCount() > 0 || FUpdateCount > 0 || !HandleAllocated())
        return;
    // Indexes are cut to the list: -5 to 100 with ten items repaints 0 to 9, and an empty list
    // ends at the test below.
    FirstIndex = std::max(FirstIndex, 0);
    LastIndex = std::min(LastIndex, FItems->Count() - 1);
    if (FirstIndex > LastIndex)
        return;
    TRect Area = ItemRect(FirstIndex, drBounds);
    for (int i = FirstIndex + 1; i <= LastIndex; ++i)
    {
        const TRect R = ItemRect(i, drBounds);
        // Grows one rectangle around all the items, so whatever lies between them is repainted
        // too.
        Area = TRect(std::min(Area.left, R.left), std::min(Area.top, R.top), std::max(Area.right, R.right),
                     std::max(Area.bottom, R.bottom));
    }
    InvalidateRect(Handle(), &Area, FALSE);
    // Paints at once instead of waiting for the next paint message.
    UpdateWindow(Handle());
}

void TCustomListView::ColumnsChanged()
{
    UpdateLayout();
    if (FHeader)
        FHeader->Invalidate();
}

void TCustomListView::ItemsChanged()
{
    if (FItems->UpdateCount() > 0 || FUpdateCount > 0)
        return;
    UpdateLayout();
}

void TCustomListView::InvalidateItem(TListItem* /*Item*/)
{
    if (FItems->UpdateCount() > 0 || FUpdateCount > 0)
        return;
    // The whole view is repainted, whichever item changed.
    Invalidate();
}

// Editing -------------------------------------------------------------------------------------

bool TCustomListView::CanEdit(TListItem* Item)
{
    // A read-only view refuses before OnEditing is raised, so a handler cannot allow editing
    // there.
    bool Allow = !FReadOnly;
    if (Allow && OnEditing)
        OnEditing(this, Item, Allow);
    return Allow;
}

void TCustomListView::Edit(TListItem* Item, String& S)
{
    // S is passed by reference: the handler may replace the text before EndEditing stores it as
    // the caption.
    if (OnEdited)
        OnEdited(this, Item, S);
}

bool TCustomListView::IsEditing() const
{
    return FEditItem != nullptr;
}

bool TCustomListView::StartEditing(TListItem* Item)
{
    if (!Item || Item->ListView() != this || Item->Index() < 0)
        return false;
    // The running edit is accepted before the new item is asked about, so it ends even when the
    // new one is refused.
    if (FEditItem)
        EndEditing(true);
    if (!CanEdit(Item))
        return false;
    // Must come before ItemRect below, whose result depends on the scroll position.
    MakeItemVisible(Item, false);
    // Made on first use and then kept; EndEditing only hides it.
    if (!FEditor)
    {
        FEditor = new TInPlaceTextEdit(this);
        FEditor->OnAccept = TNotifyEvent(this, &TCustomListView::EditorAccept);
        FEditor->OnCancel = TNotifyEvent(this, &TCustomListView::EditorCancel);
        FEditor->SetParent(this);
    }
    FEditItem = Item;
    TRect R = ItemRect(Item->Index(), drLabel);
    // Grows past the label when the text needs room and is centred on it: a label 14 high with
    // text 13 high gives an editor of 19, moved up by 2.
    const int Height = std::max(R.Height(), TextHeight() + 6);
    const int Width = std::max(R.Width(), TextWidth(Item->Caption()) + 16);
    FEditor->SetBounds(R.left, R.top + (R.Height() - Height) / 2, Width, Height);
    FEditor->Font()->Assign(Font());
    FEditor->SetEditText(Item->Caption());
    FEditor->SelectAll();
    FEditor->SetVisible(true);
    if (FEditor->CanFocus())
        FEditor->SetFocus();
    return true;
}

void TCustomListView::EndEditing(bool Accept)
{
    TListItem* Item = FEditItem;
    if (!Item)
        return;
    // Cleared first: should hiding the editor or moving the focus lead back here, the second call
    // finds no item and returns.
    FEditItem = nullptr;
    String S = FEditor->EditText();
    // Read before hiding, since a hidden control does not keep the focus. The view takes the focus
    // back only if the editor had it.
    const bool HadFocus = FEditor->Focused();
    FEditor->SetVisible(false);
    if (HadFocus && CanFocus())
        SetFocus();
    // The item is looked up by pointer before it is used, as it may have left the list in the
    // meantime.
    if (Accept && FItems->IndexOf(Item) >= 0)
    {
        Edit(Item, S);
        Item->SetCaption(S);
    }
    Invalidate();
}

void TCustomListView::EditorAccept(TObject* /*Sender*/)
{
    EndEditing(true);
}

void TCustomListView::EditorCancel(TObject* /*Sender*/)
{
    EndEditing(false);
}

// Messages and input --------------------------------------------------------------------------

HWND TCustomListView::HeaderHandle()
{
    // Asks by message, so code inside gets the same answer from Dispatch as code outside: null
    // while the header is hidden.
    return static_cast<HWND>(reinterpret_cast<void*>(Perform(LVM_GETHEADER, 0, 0)));
}

void TCustomListView::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // Keeps the view's own painting off its child windows, the header and the editor.
    Params.Style |= WS_CLIPCHILDREN;
}

void TCustomListView::Dispatch(TMessage& Message)
{
    if (Message.Msg == LVM_GETHEADER)
    {
        Message.Result = FHeader && FHeader->Visible() ? reinterpret_cast<LRESULT>(FHeader->Handle()) : 0;
        return;
    }
    if (Message.Msg == CM_WANTSPECIALKEY)
    {
        const WPARAM Key = Message.WParam;
        // The range covers Page Up, Page Down, End, Home and the four arrows, whose key codes are
        // consecutive. Claiming them keeps them for WMKeyDown instead of moving between controls.
        Message.Result = (Key >= VK_PRIOR && Key <= VK_DOWN) ? 1 : 0;
        return;
    }
    TCustomControl::Dispatch(Message);
}

void TCustomListView::WMSetFocus(TMessage& Message)
{
    TCustomControl::WMSetFocus(Message);
    Invalidate();
}

void TCustomListView::WMKillFocus(TMessage& Message)
{
    TCustomControl::WMKillFocus(Message);
    Invalidate();
}

void TCustomListView::Resize()
{
    UpdateLayout();
    TCustomControl::Resize();
}

void TCustomListView::ToggleCheck(TListItem* Item)
{
    SetItemChecked(Item, !Item->FChecked);
}

void TCustomListView::SelectRange(int From, int To)
{
    if (From > To)
        std::swap(From, To);
    // Visits every item and not just the range, so those outside lose their selection. Items
    // already in the right state are skipped and raise no events.
    for (int i = 0; i < FItems->Count(); ++i)
    {
        TListItem* Item = FItems->Item(i);
        const bool In = i >= From && i <= To;
        if (Item->FSelected != In)
            SetItemState(Item, In, Item->FFocused);
    }
}

void TCustomListView::ClickItem(int Index, TShiftState Shift)
{
    if (Index < 0)
    {
        // A click on empty space clears the selection, except with Ctrl in multiple selection,
        // where the user is still collecting items.
        if (!(FMultiSelect && Shift.Contains(ssCtrl)))
            ClearSelection();
        return;
    }
    TListItem* Item = FItems->Item(Index);
    if (FMultiSelect && Shift.Contains(ssShift))
    {
        // FAnchorItem is not moved, so further Shift clicks stretch from the same start. Without
        // an anchor the range is the clicked item alone.
        const int Anchor = FAnchorItem ? FAnchorItem->Index() : Index;
        SelectRange(Anchor, Index);
        SetItemState(Item, Item->FSelected, true);
        return;
    }
    if (FMultiSelect && Shift.Contains(ssCtrl))
    {
        SetItemState(Item, !Item->FSelected, true);
        FAnchorItem = Item;
        return;
    }
    // Needed with MultiSelect on, where SetItemState does not clear the others by itself.
    for (int i = 0; i < FItems->Count(); ++i)
        if (TListItem* Other = FItems->Item(i); Other != Item && Other->FSelected)
            SetItemState(Other, false, Other->FFocused);
    SetItemState(Item, true, true);
    FAnchorItem = Item;
}

void TCustomListView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Done before any hit test, since storing the new caption may alter the layout.
    if (FEditItem)
        EndEditing(true);
    if (CanFocus() && !Focused())
        SetFocus();
    const TPoint P(X, Y);
    const bool Vertical = ScrollPartAt(true, P) != TScrollPart::None;
    const TScrollPart Part = Vertical ? ScrollPartAt(true, P) : ScrollPartAt(false, P);
    if (Part != TScrollPart::None && Button == mbLeft)
    {
        // Sideways, the list style moves by a whole column and the other styles by 20 pixels.
        const int Line = Vertical ? RowHeight() : (FViewStyle == vsList ? ListColumnWidth() : 20);
        // A page is one line short of the visible area, so a line of the old view stays in sight;
        // it never drops below one line.
        const int Page = Vertical ? std::max(Line, ItemArea().Height() - Line)
                                  : std::max(Line, ItemArea().Width() - Line);
        const int Step = Part == TScrollPart::LineBack      ? -Line
                         : Part == TScrollPart::LineForward ? Line
                         : Part == TScrollPart::PageBack    ? -Page
                         : Part == TScrollPart::PageForward ? Page
                                                            : 0;
        if (Part == TScrollPart::Thumb)
        {
            FScrollDrag = Part;
            FScrollDragVertical = Vertical;
            const TScrollBarGeometry G = ScrollBar(Vertical);
            // Where inside the thumb the button went down. MouseMove subtracts it, so the thumb
            // does not jump to the pointer.
            FScrollDragOffset = Vertical ? Y - G.Thumb.top : X - G.Thumb.left;
        }
        else if (Vertical)
            Scroll(0, Step);
        else
            Scroll(Step, 0);
        // A press on a scroll bar ends here and leaves the selection alone.
        TCustomControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    if (Button == mbLeft || Button == mbRight)
    {
        bool OnCheckBox = false;
        const int Index = ItemAt(P, OnCheckBox);
        // The second press of a double click does not toggle the box again but counts as a click
        // on the item. A right click on a selected item keeps the whole selection, so that a menu
        // can act on all of it.
        if (OnCheckBox && Button == mbLeft && !Shift.Contains(ssDouble))
            ToggleCheck(FItems->Item(Index));
        else if (Button == mbLeft || Index < 0 || !FItems->Item(Index)->FSelected)
            ClickItem(Index, Shift);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomListView::MouseMove(TShiftState Shift, int X, int Y)
{
    // As the system's list view does for its hot item and tips: the window hears of the pointer
    // leaving it (WM_MOUSELEAVE), and so does whoever watches its messages.
    if (HandleAllocated())
    {
        TRACKMOUSEEVENT Track;
        Track.dwFlags = TME_LEAVE;
        Track.hwndTrack = Handle();
        TrackMouseEvent(&Track);
    }
    if (FScrollDrag == TScrollPart::Thumb)
    {
        const TScrollBarGeometry G = ScrollBar(FScrollDragVertical);
        const TSize Content = ContentSize();
        const TRect Area = ItemArea();
        if (FScrollDragVertical)
        {
            // Track is how far the thumb can travel and Range how far the content can scroll. With
            // a travel of 100 and content of 1000 in an area of 300, a thumb 25 pixels down
            // scrolls to 25 * 700 / 100 = 175.
            const int Track = G.Forward.top - G.Back.bottom - G.Thumb.Height();
            const int Range = Content.cy - Area.Height();
            // A thumb without room to travel would otherwise divide by zero.
            if (Track > 0)
                ScrollTo(FScrollX, (Y - FScrollDragOffset - G.Back.bottom) * Range / Track);
        }
        else
        {
            const int Track = G.Forward.left - G.Back.right - G.Thumb.Width();
            const int Range = Content.cx - Area.Width();
            if (Track > 0)
                ScrollTo((X - FScrollDragOffset - G.Back.right) * Range / Track, FScrollY);
        }
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomListView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FScrollDrag = TScrollPart::None;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

bool TCustomListView::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos))
        return true;
    // A notch of 120 towards the user gives 3 lines down. The list style scrolls sideways, where
    // the division by 3 makes a notch one column.
    const int Lines = -WheelDelta / 120 * 3;
    if (FViewStyle == vsList)
        Scroll(Lines * ListColumnWidth() / 3, 0);
    else
        Scroll(0, Lines * RowHeight());
    return true;
}

void TCustomListView::MoveFocusTo(int Index, TShiftState Shift)
{
    if (Index < 0 || Index >= FItems->Count())
        return;
    TListItem* Item = FItems->Item(Index);
    if (FMultiSelect && Shift.Contains(ssShift))
    {
        // Like a Shift click, this reselects from the anchor and leaves the anchor where it is.
        // With Ctrl only the focus moves, so Ctrl and Space can then pick single items.
        SelectRange(FAnchorItem ? FAnchorItem->Index() : Index, Index);
        SetItemState(Item, Item->FSelected, true);
    }
    else if (FMultiSelect && Shift.Contains(ssCtrl))
        SetItemState(Item, Item->FSelected, true);
    else
        ClickItem(Index, TShiftState());
    MakeItemVisible(Item, false);
}

void TCustomListView::WMKeyDown(TMessage& Message)
{
    // True means the key has been dealt with, and the view does nothing more with it.
    if (DoKeyDown(Message))
        return;
    const WORD Key = static_cast<WORD>(Message.WParam);
    const TShiftState Shift = KeyboardStateToShiftState();
    const int Count = FItems->Count();
    const int Current = FFocusedItem ? FFocusedItem->Index() : -1;
    switch (Key)
    {
    case VK_SPACE:
        if (FFocusedItem)
        {
            // Ctrl toggles the selection and comes before the check box, so both can be reached by
            // keyboard in a view that has both.
            if (FMultiSelect && Shift.Contains(ssCtrl))
                SetItemState(FFocusedItem, !FFocusedItem->FSelected, true);
            else if (FCheckboxes)
                ToggleCheck(FFocusedItem);
            else if (!FFocusedItem->FSelected)
                SetItemState(FFocusedItem, true, true);
        }
        else if (Count > 0)
            MoveFocusTo(0, Shift);
        return;
    case VK_HOME:
        MoveFocusTo(0, Shift);
        return;
    case VK_END:
        MoveFocusTo(Count - 1, Shift);
        return;
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_PRIOR:
    case VK_NEXT:
        // With no focused item, any of these keys starts at the first one.
        if (Count > 0)
            MoveFocusTo(Current < 0 ? 0 : NeighbourIndex(Current, Key), Shift);
        return;
    default:
        DefaultHandler(Message);
        return;
    }
}

int TCustomListView::NeighbourIndex(int From, WORD Key) const
{
    const int Count = FItems->Count();
    const int PerLine = ItemsPerLine();
    // The report style pages by one row less than it shows, so a row of the old page stays in
    // view.
    const int Page = std::max(1, VisibleRowCount() - (FViewStyle == vsReport ? 1 : 0));
    int To = From;
    // In the report view rows go down; in the list view items go down columns; in the icon
    // views items go across lines.
    const bool Across = FViewStyle == vsIcon || FViewStyle == vsSmallIcon;
    switch (Key)
    {
    case VK_UP:
        To = Across ? From - PerLine : From - 1;
        break;
    case VK_DOWN:
        To = Across ? From + PerLine : From + 1;
        break;
    case VK_LEFT:
        To = FViewStyle == vsReport ? From : (Across ? From - 1 : From - PerLine);
        break;
    case VK_RIGHT:
        To = FViewStyle == vsReport ? From : (Across ? From + 1 : From + PerLine);
        break;
    case VK_PRIOR:
        // Outside the report style a page is a whole number of lines, which keeps the position
        // within the line: with PerLine 4 and Page 10 it moves 4 * 2 = 8 items.
        To = From - (FViewStyle == vsReport ? Page : PerLine * std::max(1, Page / PerLine));
        break;
    case VK_NEXT:
        To = From + (FViewStyle == vsReport ? Page : PerLine * std::max(1, Page / PerLine));
        break;
    default:
        break;
    }
    // A step past either end is dropped, while a page step stops at the end item. From item 2 with
    // PerLine 4 in an icon style, Up gives -2 and stays at 2, but Page Up goes to 0.
    if (To < 0)
        To = (Key == VK_PRIOR) ? 0 : From;
    if (To >= Count)
        To = (Key == VK_NEXT) ? Count - 1 : From;
    return To;
}

// Queries --------------------------------------------------------------------------------------

TListItem* TCustomListView::GetItemAt(int X, int Y) const
{
    bool OnCheckBox = false;
    const int Index = ItemAt(TPoint(X, Y), OnCheckBox);
    return Index >= 0 ? FItems->Item(Index) : nullptr;
}

TListItem* TCustomListView::GetNextItem(TListItem* StartItem, TSearchDirection /*Direction*/, TItemStates States) const
{
    // Starts behind StartItem, so passing each result back in walks all matches. Null starts at
    // the first item.
    const int Start = StartItem ? StartItem->Index() + 1 : 0;
    for (int i = std::max(0, Start); i < FItems->Count(); ++i)
    {
        TListItem* Item = FItems->Item(i);
        // The tests add up: with both states asked for, an item must be selected and focused, and
        // with none the next item matches.
        if (States.Contains(isSelected) && !Item->FSelected)
            continue;
        if (States.Contains(isFocused) && !Item->FFocused)
            continue;
        return Item;
    }
    return nullptr;
}

TListItem* TCustomListView::TopItem() const
{
    // The icon styles are judged by height alone: the first item reaching below the area's top
    // edge counts, even if partly hidden.
    if (FViewStyle != vsReport && FViewStyle != vsList)
    {
        const TRect Area = ItemArea();
        for (int i = 0; i < FItems->Count(); ++i)
            if (ItemRect(i, drBounds).bottom > Area.top)
                return FItems->Item(i);
        return nullptr;
    }
    const TRect Area = ItemArea();
    for (int i = 0; i < FItems->Count(); ++i)
    {
        const TRect R = ItemRect(i, drBounds);
        // The list style scrolls sideways, so an item must also reach past the left edge to count
        // as visible.
        if (R.bottom > Area.top && R.right > Area.left)
            return FItems->Item(i);
    }
    return nullptr;
}

void TCustomListView::ColClick(TListColumn* Column)
{
    // FColumnClick switches the event off without the handler having to be removed.
    if (FColumnClick && OnColumnClick)
        OnColumnClick(this, Column);
}
