/*
 * Lays out a scrolling grid of owned items, tracks their selection and runs the scroll bar and the
 * two optional big scroll buttons. Changes of size, skin, item count or cell measures end in a
 * layout, and UpdateLayout decides the cell size, the gaps and whether the bar shows. Cell
 * rectangles are not stored: they are walked from FirstItemRect through NextItemRect, with the
 * bar's position already taken off. Selection changes run from the item's SetSelected through
 * OnChange to ItemChanged, which enforces single selection and tells the owner.
 */
#include "controls-extra/TKVDListViewer.h"

#include "controls/TKVDThumbnailBrowserData.h"
#include "gdi/GdiPlus.h"
#include "skin/SkinDraw.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinScrollBar.h"
#include "vcl/ComponentClasses.h"
#include "vcl/TCustomImageList.h"
#include "vcl/TTimer.h"
#include "win/Input.h"
#include "win/SystemMetrics.h"

#include <algorithm>

TKVDListViewer::TKVDListViewer(TComponent* AOwner) : TspSkinCustomControl(AOwner)
{
    Gdiplus::GdiplusStartupInput Input;
    Gdiplus::GdiplusStartup(&FGdiplusToken, &Input, nullptr);
    FScrollBar = new TspSkinScrollBar(this);
    FScrollBar->SetUseSkinSize(false);
    // The bar starts hidden; ShowBar brings it up when a layout finds more content than room.
    FScrollBar->SetVisible(false);
    FScrollBar->SetParent(this);
    FScrollBar->SetMin(0);
    FScrollBar->SetSmallChange(10);
    FScrollBar->SetLargeChange(100);
    FScrollBar->SetSkinData(SkinData());
    FScrollBar->OnChange = TNotifyEvent(this, &TKVDListViewer::ScrollBarChange);
    FTimer = std::make_unique<TTimer>(nullptr);
    FTimer->SetEnabled(false);
    SetTabStop(true);
    TControlStyle Style;
    Style << csCaptureMouse << csClickEvents << csDoubleClicks;
    SetControlStyle(Style);
    SetParentShowHint(true);
    SetDragCursor(-12);
    FDragMode = dmManual;
    // The orientation is set through its writer so that the bar is placed for it.
    FOrientation = Horizontal;
    SetOrientation(Vertical);
}

TKVDListViewer::~TKVDListViewer()
{
    // Set first, because Resize and ChangeSkinData return early on it and so do not lay out a
    // half-destroyed grid.
    FDestroying = true;
    FTimer->SetEnabled(false);
    FHotItem = FPressedItem = nullptr;
    for (TKVDListItem* Item : FItems)
        delete Item;
    FItems.clear();
    FreeBigButtons();
    delete FScrollBar;
    // BarVisible, ShowBar, HideBar and FirstItemRect test this pointer, so clearing it keeps late
    // calls off the freed bar.
    FScrollBar = nullptr;
    FTimer.reset();
    Gdiplus::GdiplusShutdown(FGdiplusToken);
}

bool TKVDListViewer::IsRecordOfKind(const TspDataSkinControl* Record) const
{
    // The viewer reads a thumbnail browser's record; a record of another kind counts as none.
    return dynamic_cast<const TKVDThumbnailBrowserData*>(Record) != nullptr;
}

const TKVDThumbnailBrowserData* TKVDListViewer::Record() const
{
    return SkinRecordAs<TKVDThumbnailBrowserData>();
}

void TKVDListViewer::CalcSize(int&, int&)
{
    // The grid takes the size its owner gives it, whatever the record's picture.
}

void TKVDListViewer::Notification(TComponent* AComponent, TOperation Operation)
{
    TspSkinCustomControl::Notification(AComponent, Operation);
    // Going through the setter also takes the dying list away from the two big buttons.
    if (Operation == opRemove && AComponent == FButtonImage)
        SetButtonImage(nullptr);
}

// ---- properties -------------------------------------------------------------------------

void TKVDListViewer::SetMultySelect(bool Value)
{
    if (Value == FMultySelect)
        return;
    FMultySelect = Value;
    // The whole selection goes, not all but one item, and OnSelectItem hears of each item that was
    // selected.
    if (!Value)
        ClearSelection(true, nullptr);
    Invalidate();
}

void TKVDListViewer::SetCanExistNoSelectItem(bool Value)
{
    if (Value == FCanExistNoSelectItem)
        return;
    FCanExistNoSelectItem = Value;
    Invalidate();
}

void TKVDListViewer::SetBigScrollButton(bool Value)
{
    if (Value == FBigScrollButton)
        return;
    FBigScrollButton = Value;
    // The big buttons exist in the horizontal layout alone, so a vertical grid just remembers the
    // value.
    if (FOrientation == Horizontal)
        Resize();
}

void TKVDListViewer::SetButtonWidth(int Value)
{
    if (Value == FButtonWidth || Value < 1)
        return;
    FButtonWidth = Value;
    if (FOrientation == Horizontal)
        Resize();
}

void TKVDListViewer::SetButtonImage(TCustomImageList* Value)
{
    if (Value == FButtonImage)
        return;
    // The old list no longer has to report its end to this control; the new one does, which is
    // what Notification relies on.
    if (FButtonImage)
        FButtonImage->RemoveFreeNotification(this);
    FButtonImage = Value;
    if (Value)
        Value->FreeNotification(this);
    for (TspSkinButton* Button : {FLeftButton, FRightButton})
        if (Button)
            Button->SetImageList(Value);
    if (FOrientation == Horizontal)
        Resize();
}

void TKVDListViewer::SetItemWidth(int Value)
{
    if (Value != FItemWidth)
        UpdateLayout(Value, FItemHeight, FXBetweenItem, FYBetweenItem, true);
}

void TKVDListViewer::SetItemHeight(int Value)
{
    // A horizontal grid derives the cell height from the height of its area, so a value set there
    // is ignored.
    if (FOrientation == Vertical && Value != FItemHeight)
        UpdateLayout(FItemWidth, Value, FXBetweenItem, FYBetweenItem, false);
}

void TKVDListViewer::SetXBetweenItem(int Value)
{
    if (Value != FXBetweenItem)
        UpdateLayout(FItemWidth, FItemHeight, Value, FYBetweenItem, true);
}

void TKVDListViewer::SetYBetweenItem(int Value)
{
    if (Value != FYBetweenItem)
        UpdateLayout(FItemWidth, FItemHeight, FXBetweenItem, Value, true);
}

void TKVDListViewer::SetOrientation(TKVDOrientation Value)
{
    if (Value == FOrientation)
        return;
    FOrientation = Value;
    Resize();
    if (FOrientation == Horizontal)
        LayoutCurrent();
}

void TKVDListViewer::SetAutoSize(eAutoSizeType Value)
{
    if (Value == FAutoSize)
        return;
    FAutoSize = Value;
    LayoutCurrent();
}

// ---- items --------------------------------------------------------------------------------

TKVDListItem* TKVDListViewer::GetItem(int Index) const
{
    // Callers such as Delete and LastVisibleItem lean on the null for an index out of range.
    if (Index < 0 || Index >= Count())
        return nullptr;
    return FItems[static_cast<std::size_t>(Index)];
}

TKVDListItem* TKVDListViewer::CreateItem()
{
    return new TKVDListItem();
}

TKVDListItem* TKVDListViewer::Insert(int Index)
{
    TKVDListItem* Item = CreateItem();
    InsertItem(Index, Item);
    return Item;
}

// Takes ownership: the item is deleted by Delete or by the destructor. An index outside the list
// appends, so with three items both -1 and 7 put the new one at index 3.
void TKVDListViewer::InsertItem(int Index, TKVDListItem* Item)
{
    if (Index >= 0 && Index < Count())
        FItems.insert(FItems.begin() + Index, Item);
    else
    {
        FItems.push_back(Item);
        Index = Count() - 1;
    }
    Item->Index = Index;
    Item->Owner = this;
    // Written directly and before OnChange is set, so an item that arrives selected is cleared
    // without a notice.
    Item->Selected = false;
    Item->OnChange = TKVDListItemChange(this, &TKVDListViewer::ItemChanged);
    // An item appended leaves the others' indices as they are.
    if (Index != Count() - 1)
        Reindex();
    LayoutCurrent();
}

void TKVDListViewer::Delete(int Index)
{
    TKVDListItem* Item = GetItem(Index);
    if (!Item)
        return;
    // The hover and press pointers must let go before the item is freed.
    if (FHotItem == Item)
        FHotItem = nullptr;
    if (FPressedItem == Item)
        FPressedItem = nullptr;
    FItems.erase(FItems.begin() + Index);
    delete Item;
    // The items behind the gap have moved down by one, and MakeVisible computes positions from
    // Index.
    Reindex();
    LayoutCurrent();
}

void TKVDListViewer::SetCount(int N)
{
    if (Count() < N)
    {
        // New items are appended together and laid out once.
        FItems.reserve(static_cast<std::size_t>(N));
        while (Count() < N)
        {
            TKVDListItem* Item = CreateItem();
            // Count() before the append is the index the item is about to get.
            Item->Index = Count();
            Item->Owner = this;
            Item->Selected = false;
            Item->OnChange = TKVDListItemChange(this, &TKVDListViewer::ItemChanged);
            FItems.push_back(Item);
        }
        LayoutCurrent();
    }
    // A negative N empties the list. Removing from the end spares the remaining items a move.
    while (Count() > std::max(N, 0))
        Delete(Count() - 1);
}

void TKVDListViewer::Sort(TListSortCompare Compare)
{
    if (!Compare)
        return;
    // Items that compare equal keep their order. The pointers move, not the items, so pointers
    // held elsewhere still name the same item.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [Compare](TKVDListItem* A, TKVDListItem* B) { return Compare(A, B) < 0; });
    Reindex();
}

void TKVDListViewer::Reindex()
{
    for (int I = 0; I < Count(); ++I)
        FItems[static_cast<std::size_t>(I)]->Index = I;
}

TKVDListItem* TKVDListViewer::FirstSelected() const
{
    for (TKVDListItem* Item : FItems)
        if (Item->Selected)
            return Item;
    return nullptr;
}

void TKVDListViewer::SelectAll()
{
    // Runs backwards. Without multiple selection each newly selected item clears the others, which
    // leaves the first item selected at the end.
    for (int I = Count() - 1; I >= 0; --I)
        GetItem(I)->SetSelected(true);
    if (OnChangeSelection)
        OnChangeSelection(this);
}

// Clears all items but Except, which may be null. The flags are written directly instead of
// through SetSelected, so ItemChanged is not entered again from here; OnSelectItem is called by
// hand when Notify asks for it. OnChangeSelection fires even if nothing was selected.
void TKVDListViewer::ClearSelection(bool Notify, TKVDListItem* Except)
{
    for (int I = Count() - 1; I >= 0; --I)
    {
        TKVDListItem* Item = GetItem(I);
        if (Item == Except)
            continue;
        const bool Was = Item->Selected;
        Item->Selected = false;
        if (Notify && Was && OnSelectItem)
            OnSelectItem(this, Item, false);
    }
    if (OnChangeSelection)
        OnChangeSelection(this);
}

void TKVDListViewer::SelectRange(int A, int B)
{
    // The ends may come in either order and lie outside the list: with five items, 7 and 2 select
    // 2 to 4. An empty list gives Hi -1 and the loop does not run. Items selected earlier stay so
    // when multiple selection is on.
    const int Lo = std::max(std::min(A, B), 0);
    const int Hi = std::min(std::max(A, B), Count() - 1);
    for (int I = Lo; I <= Hi; ++I)
        GetItem(I)->SetSelected(true);
    if (OnChangeSelection)
        OnChangeSelection(this);
}

void TKVDListViewer::ItemChanged(TKVDListItem* Item, int Kind, void*, void* Value)
{
    if (Kind == 0)
    {
        // Just a selection, not a deselection, clears the others. It does so before the item's own
        // notice, so the owner hears of the items that went off first.
        if (!FMultySelect && Value && *static_cast<std::int32_t*>(Value) != 0)
            ClearSelection(true, Item);
        if (OnSelectItem)
            OnSelectItem(this, Item, Item->Selected);
    }
    Invalidate();
}

// ---- geometry -----------------------------------------------------------------------------

TRect TKVDListViewer::ClientRect() const
{
    TRect R(0, 0, Width(), Height());
    if (const TKVDThumbnailBrowserData* Rec = Record())
    {
        R.left = Rec->LTPoint.x;
        R.top = Rec->LTPoint.y;
        // The skin picture's right margin is kept at any width: a picture 100 wide with RBPoint.x
        // at 95 leaves 5, so a control 300 wide ends at 295. The bottom works the same way.
        R.right = Width() - (skin_draw::RectWidth(Rec->SkinRect) - Rec->RBPoint.x);
        R.bottom = Height() - (skin_draw::RectHeight(Rec->SkinRect) - Rec->RBPoint.y);
    }
    const bool Bar = BarVisible();
    if (FOrientation == Vertical)
    {
        // A bar at 0 would leave no width at all, so it is disregarded.
        if (Bar && FScrollBar->Left() > 0)
            R.right = FScrollBar->Left();
    }
    else
    {
        if (Bar && FScrollBar->Top() > 0)
            R.bottom = FScrollBar->Top();
        if (FBigScrollButton)
        {
            // The big buttons cover the full height at both ends, so the cells keep clear of them.
            R.left += FButtonWidth;
            R.right -= FButtonWidth;
        }
    }
    return R;
}

TRect TKVDListViewer::FirstItemRect() const
{
    // HideBar sets the position to 0, so without a visible bar the cells start at their unscrolled
    // place.
    const int P = FScrollBar ? FScrollBar->Position() : 0;
    if (FOrientation == Vertical)
        return TRect(FXBetweenItem, FYBetweenItem - P, FXBetweenItem + FItemWidth, FYBetweenItem - P + FItemHeight);
    // A horizontal grid has one row whose cells fill the height of the area between the two gaps.
    return TRect(FXBetweenItem - P, FYBetweenItem, FXBetweenItem - P + FItemWidth, FItemArea.Height() - FYBetweenItem);
}

TRect TKVDListViewer::NextItemRect(const TRect& R) const
{
    // A further cell must fit with a gap on both sides. With gap 10, width 100 and area 340, a
    // cell ending at 220 gives 220 + 20 + 100 = 340 and the next one still fits; after the one
    // ending at 330 a new row begins. UpdateVerticalRange counts the same three columns.
    if (FOrientation == Vertical && R.right + 2 * FXBetweenItem + FItemWidth > FItemArea.Width())
        return TRect(FXBetweenItem, R.bottom + FYBetweenItem, FXBetweenItem + FItemWidth,
                     R.bottom + FYBetweenItem + FItemHeight);
    return TRect(R.right + FXBetweenItem, R.top, R.right + FXBetweenItem + FItemWidth, R.bottom);
}

TRect TKVDListViewer::CellRect(int Index) const
{
    // Walks cell by cell, so the cost grows with the index; a loop over all cells should carry the
    // rectangle along as ItemAtPos does.
    TRect R = FirstItemRect();
    for (int I = 1; I <= Index; ++I)
        R = NextItemRect(R);
    return R;
}

TKVDListItem* TKVDListViewer::ItemAtPos(int X, int Y) const
{
    if (Record())
    {
        X -= FItemArea.left;
        Y -= FItemArea.top;
    }
    TRect R;
    for (int I = 0; I < Count(); ++I)
    {
        R = I == 0 ? FirstItemRect() : NextItemRect(R);
        // Right and bottom edges are excluded, so cells that touch do not share a point. A point
        // in a gap finds no item.
        if (X >= R.left && X < R.right && Y >= R.top && Y < R.bottom)
            return GetItem(I);
    }
    return nullptr;
}

TKVDListItem* TKVDListViewer::FirstVisibleItem() const
{
    if (FItems.empty())
        return nullptr;
    if (!BarVisible())
        return GetItem(0);
    TRect R;
    for (int I = 0; I < Count(); ++I)
    {
        R = I == 0 ? FirstItemRect() : NextItemRect(R);
        // A cell counts as visible as soon as part of it reaches past the leading edge.
        if (FOrientation == Vertical ? R.bottom > 0 : R.right > 0)
            return GetItem(I);
    }
    return nullptr;
}

TKVDListItem* TKVDListViewer::LastVisibleItem() const
{
    if (FItems.empty())
        return nullptr;
    if (!BarVisible())
        return GetItem(Count() - 1);
    TRect R;
    for (int I = 0; I < Count(); ++I)
    {
        R = I == 0 ? FirstItemRect() : NextItemRect(R);
        // The first cell that starts beyond the far edge ends the search and the one before it is
        // the answer. If that is already cell 0, GetItem(-1) gives null.
        if (FOrientation == Vertical ? R.top >= Height() : R.left > Width())
            return GetItem(I - 1);
    }
    return GetItem(Count() - 1);
}

// Takes the wished cell size W by H and gaps X and Y, adjusts them to the area, aspect and
// auto-size settings, and stores the results at the end. WidthLeads says which side of the cell
// the other follows under SaveAspect. The area is refreshed repeatedly because showing or hiding
// the bar changes the room that the cells are fitted into.
void TKVDListViewer::UpdateLayout(int W, int H, int X, int Y, bool WidthLeads)
{
    const int OldWidth = FItemWidth;
    const int OldHeight = FItemHeight;
    // SaveAspect keeps the proportion of the cell before this layout. A zero side of that cell
    // gives no proportion: the size is then left as it is.
    auto KeepAspect = [&] {
        if (!FSaveAspect)
            return;
        // The multiplication comes first so that the integer division loses little: a cell of 100
        // by 80 widened to 150 gets 150 * 80 / 100 = 120.
        if (WidthLeads && OldWidth > 0)
            H = W * OldHeight / OldWidth;
        else if (!WidthLeads && OldHeight > 0)
            W = H * OldWidth / OldHeight;
    };
    RefreshItemArea();
    if (FOrientation == Horizontal)
    {
        auto RowHeight = [&] {
            H = FItemArea.Height() - 2 * Y;
            if (FSaveAspect && OldHeight > 0)
                W = H * OldWidth / OldHeight;
        };
        RowHeight();
        // The length of the whole row including the gap at both ends: five cells of 100 with gap
        // 10 take 560.
        const int L = Count() * (X + W) + X;
        const int AW = FItemArea.Width();
        if (AW < L && L > 0)
        {
            // The bar's range is the content length and its page the visible part, both in pixels,
            // so its position can be taken off cell coordinates directly.
            ShowBar(L, AW);
            for (TspSkinButton* Button : {FLeftButton, FRightButton})
                if (Button)
                    Button->SetEnabled(true);
        }
        else
        {
            HideBar();
            for (TspSkinButton* Button : {FLeftButton, FRightButton})
                if (Button)
                    Button->SetEnabled(false);
        }
        // The bar has just appeared or gone, which changes the height left for the row, so area
        // and cell height are taken again.
        RefreshItemArea();
        RowHeight();
    }
    else
    {
        KeepAspect();
        RefreshItemArea();
        // The first pass settles the bar, and so the width that the auto-sizing below has to work
        // with.
        int Columns = UpdateVerticalRange(W, H, X, Y);
        RefreshItemArea();
        const int AW = FItemArea.Width();
        if (FAutoSize == astInterval && W > 0)
        {
            Columns = AW / W;
            // Spreads the leftover width over the gaps, one more than there are columns: an area
            // of 350 with cells of 100 has 3 columns and gaps of 50 / 4 = 12.
            X = (AW - Columns * W) / (Columns + 1);
        }
        else if (FAutoSize == astWidth && Columns > 0)
        {
            // Keeps the gaps and stretches the cells instead: an area of 370 with 3 columns and
            // gap 10 gives (370 - 40) / 3 = 110.
            W = (AW - X * (Columns + 1)) / Columns;
            // The width is now the computed side, so the KeepAspect below must derive the height
            // from it.
            WidthLeads = true;
        }
        KeepAspect();
        // Cell size or gaps may have changed since the first pass, so rows and scroll range are
        // counted anew.
        UpdateVerticalRange(W, H, X, Y);
        RefreshItemArea();
    }
    FItemWidth = W;
    FItemHeight = H;
    FXBetweenItem = X;
    FYBetweenItem = Y;
    // The range may have shrunk below the old position, which would leave the view scrolled past
    // the last cells.
    if (BarVisible() && FScrollBar->Position() > FScrollBar->Max() - FScrollBar->PageSize())
        SetScrollPosition(FScrollBar->Max() - FScrollBar->PageSize());
    // Reported after the fields are stored, so that ItemSizeChanged reads the new size.
    if (FItemWidth != OldWidth || FItemHeight != OldHeight)
        ItemSizeChanged();
    Invalidate();
}

int TKVDListViewer::UpdateVerticalRange(int W, int H, int X, int Y)
{
    const int AW = FItemArea.Width();
    const int AH = FItemArea.Height();
    int Columns = W + X > 0 ? (AW - X) / (W + X) : 0;
    // At least one column, even in an area narrower than a cell; the division below depends on it.
    Columns = std::max(Columns, 1);
    // Rounds up so that a part-filled row counts: 10 items in 3 columns give 12 / 3 = 4 rows. With
    // height 80 and gap 10 the content is then 90 * 4 + 10 = 370 high.
    const int Rows = (Count() + Columns - 1) / Columns;
    const int T = (H + Y) * Rows + Y;
    if (AH > T || T <= 0)
        HideBar();
    else
        ShowBar(T, AH);
    return Columns;
}

// ---- scrolling ----------------------------------------------------------------------------

bool TKVDListViewer::BarVisible() const
{
    return FScrollBar && FScrollBar->Visible();
}

void TKVDListViewer::ShowBar(int Maximum, int Page)
{
    if (!FScrollBar)
        return;
    // The old position is fitted to the new range before it is handed over: position 200 with
    // maximum 370 and page 300 becomes 70.
    const int Position = std::clamp(FScrollBar->Position(), 0, std::max(Maximum - Page, 0));
    FScrollBar->SetParams(Position, 0, Maximum);
    FScrollBar->SetPageSize(Page);
    FScrollBar->SetVisible(true);
}

void TKVDListViewer::HideBar()
{
    if (!FScrollBar)
        return;
    // FirstItemRect takes off the position whether or not the bar shows, so a leftover value would
    // shift the cells.
    FScrollBar->SetPosition(0);
    FScrollBar->SetVisible(false);
}

// Last position is maximum less page, where the end of the content meets the end of the view. The
// bar must exist when this is called.
void TKVDListViewer::SetScrollPosition(int Value)
{
    const int Limit = std::max(FScrollBar->Max() - FScrollBar->PageSize(), 0);
    FScrollBar->SetPosition(std::clamp(Value, 0, Limit));
}

void TKVDListViewer::ScrollBarChange(TObject*)
{
    // The bar's own arrows may reach one past the last page; the cells stop at it.
    const int Limit = std::max(FScrollBar->Max() - FScrollBar->PageSize(), 0);
    if (FScrollBar->Visible() && FScrollBar->Position() > Limit)
    {
        FScrollBar->SetPosition(Limit);
        return;
    }
    if (OnScroll)
        OnScroll(this);
    Invalidate();
}

// Scrolls just far enough to bring a cell that is cut off back into view and leaves a fully
// visible one alone. Null stands for the first selected item; with none selected nothing happens.
void TKVDListViewer::MakeVisible(TKVDListItem* Item)
{
    if (FItems.empty() || !BarVisible())
        return;
    if (!Item)
        Item = FirstSelected();
    if (!Item)
        return;
    const int P = FScrollBar->Position();
    if (FOrientation == Vertical)
    {
        // A control narrower than one cell and its two gaps has no row to count by.
        const int Cell = 2 * FXBetweenItem + FItemWidth;
        const int PerRow = Cell > 0 ? Width() / Cell : 0;
        if (PerRow <= 0)
            return;
        const int Top = (Item->Index / PerRow) * (FYBetweenItem + FItemHeight) + FYBetweenItem;
        if (P + FYBetweenItem > Top)
            SetScrollPosition(Top);
        else if (P + Height() - FYBetweenItem < Top + FItemHeight)
            SetScrollPosition(Top + FItemHeight - Height() + FYBetweenItem);
    }
    else
    {
        // With gap 10 and width 100, item 4 starts at 4 * 110 + 10 = 450. In an area of 400 at
        // position 0 its end at 550 is cut off, so the position becomes 150.
        const int Left = Item->Index * (FXBetweenItem + FItemWidth) + FXBetweenItem;
        if (P > Left)
            SetScrollPosition(Left);
        else if (FItemArea.Width() + P < Left + FItemWidth)
            SetScrollPosition(Left + FItemWidth - FItemArea.Width());
    }
}

void TKVDListViewer::MouseWheelHandler(TMessage& Message)
{
    // Accepted unless a handler says otherwise; a refusal also keeps the message from the base
    // class.
    bool Acsept = true;
    if (OnMouseWheelHandler)
        OnMouseWheelHandler(this, Acsept);
    if (!Acsept)
        return;
    TspSkinCustomControl::MouseWheelHandler(Message);
    if (BarVisible())
    {
        const int Delta = GET_WHEEL_DELTA_WPARAM(Message.WParam);
        // A wheel notch is 120 and moves 10 pixels. Turning away from the user gives a positive
        // delta and so lowers the position.
        SetScrollPosition(FScrollBar->Position() - (Delta / 120) * 10);
    }
}

// Makes one scrolling step, either for a big button held down or for a selection band dragged past
// the edge. FScrollDirection 1 and 2 invent a point one small change beyond the left or right
// edge, while 0 takes the real cursor. The distance of that point beyond the edge then sets the
// speed.
void TKVDListViewer::ScrollStep(TObject*)
{
    TPoint Q;
    if (FScrollDirection == 1)
        Q = TPoint(-FScrollBar->SmallChange(), 0);
    else if (FScrollDirection == 2)
        Q = TPoint(FScrollBar->SmallChange() + Width(), 0);
    else
    {
        POINT Cursor{};
        GetCursorPos(&Cursor);
        Q = ScreenToClient(TPoint(Cursor.x, Cursor.y));
    }
    const bool Vert = FOrientation == Vertical;
    const int Along = Vert ? Q.y : Q.x;
    const int Across = Vert ? Q.x : Q.y;
    const int Extent = Vert ? Height() : Width();
    // Gives long lists a faster minimum: a range of 30000 moves at least 30 pixels a step.
    const int Thousandth = FScrollBar->Max() / 1000;
    int Step = 0;
    int Edge = 0;
    if (Along < 0)
    {
        // Step is the way the cells move on screen, opposite to the scroll position: a cursor 15
        // above the top yields 15 and lowers the position by 15.
        Step = std::max({-Along, 2, Thousandth});
        SetScrollPosition(FScrollBar->Position() - Step);
        Edge = 0;
    }
    else if (Along > Extent)
    {
        Step = -std::max({Along - Extent, 2, Thousandth});
        SetScrollPosition(FScrollBar->Position() - Step);
        Edge = Extent;
    }
    else
        return;
    // A held button has no band to adjust.
    if (FScrollDirection != 0)
        return;
    // The band's anchor moves with the cells; its free corner stays at the edge.
    (Vert ? FBandAnchor.y : FBandAnchor.x) += Step;
    FBandPoint = Vert ? TPoint(Across, Edge) : TPoint(Edge, Across);
    UpdateBandSelection();
}

void TKVDListViewer::ScrollButtonClick(TObject* Sender)
{
    ScrollStep(Sender);
}

void TKVDListViewer::ScrollButtonMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int)
{
    // ScrollStep reads the direction on each tick, so it is set before the timer starts. The timer
    // then repeats the step every 25 ms until the button is released.
    FScrollDirection = Sender == FLeftButton ? 1 : 2;
    FTimer->SetEnabled(false);
    FTimer->SetInterval(25);
    FTimer->SetOnTimer(TNotifyEvent(this, &TKVDListViewer::ScrollStep));
    FTimer->SetEnabled(true);
}

void TKVDListViewer::ScrollButtonMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    FTimer->SetEnabled(false);
    // Back to 0, so that ScrollStep follows the cursor again.
    FScrollDirection = 0;
}

// ---- scroll bar and big buttons -------------------------------------------------------------

String TKVDListViewer::BigButtonSection(bool Left) const
{
    if (const TKVDThumbnailBrowserData* Rec = Record())
        return Left ? Rec->LeftButtonSkinDataName : Rec->RightButtonSkinDataName;
    return "button";
}

// ImageIndex also tells the side: 0 is the left button and 1 the right, which picks both the
// picture and the skin section.
TspSkinButton* TKVDListViewer::MakeBigButton(int ImageIndex)
{
    auto* Button = new TspSkinButton(this);
    Button->SetUseSkinSize(false);
    Button->SetParent(this);
    Button->SetImageList(FButtonImage);
    Button->SetImageIndex(ImageIndex);
    Button->OnClick = TNotifyEvent(this, &TKVDListViewer::ScrollButtonClick);
    Button->OnMouseDown = TMouseEvent(this, &TKVDListViewer::ScrollButtonMouseDown);
    Button->OnMouseUp = TMouseEvent(this, &TKVDListViewer::ScrollButtonMouseUp);
    Button->SetSkinData(SkinData());
    Button->SetTabStop(false);
    Button->SetSkinDataName(BigButtonSection(ImageIndex == 0));
    return Button;
}

void TKVDListViewer::FreeBigButtons()
{
    // Clearing the pointers makes a repeated call harmless and lets Resize build the buttons
    // again.
    delete FLeftButton;
    FLeftButton = nullptr;
    delete FRightButton;
    FRightButton = nullptr;
}

void TKVDListViewer::Resize()
{
    TspSkinCustomControl::Resize();
    // There is nothing to place before the constructor has made the bar or once destruction has
    // begun.
    if (!FScrollBar || FDestroying)
        return;
    if (FOrientation == Vertical)
    {
        FScrollBar->SetKind(sbVertical);
        FScrollBar->SetSkinDataName("vscrollbar");
        const int W = GetSystemMetrics(SM_CYVSCROLL);
        FScrollBar->SetBounds(Width() - W, 0, W, Height());
        FreeBigButtons();
    }
    else
    {
        FScrollBar->SetKind(sbHorizontal);
        FScrollBar->SetSkinDataName("hscrollbar");
        const int H = GetSystemMetrics(SM_CYHSCROLL);
        const int Top = Height() - H;
        if (FBigScrollButton)
        {
            // Existing buttons are kept and just moved, since this runs on every change of size.
            if (!FLeftButton)
                FLeftButton = MakeBigButton(0);
            if (!FRightButton)
                FRightButton = MakeBigButton(1);
            FLeftButton->SetBounds(0, 0, FButtonWidth, Height());
            FRightButton->SetBounds(Width() - FButtonWidth, 0, FButtonWidth, Height());
            // The bar's own arrows lie under the big buttons.
            int LeftArrow = H, RightArrow = H;
            // A skinned bar has arrows of its own size, which replace the system's measure.
            if (const TspDataSkinScrollBarControl* Bar = FScrollBar->SkinRecord())
            {
                LeftArrow = skin_draw::RectWidth(Bar->UpButtonRect);
                RightArrow = skin_draw::RectWidth(Bar->DownButtonRect);
            }
            // The bar reaches under both buttons by the width of its arrows, so that its track
            // alone shows. With width 400, buttons of 30 and arrows of 17 it starts at 13 and is
            // 17 + 340 + 17 = 374 wide.
            FScrollBar->SetBounds(FButtonWidth - LeftArrow, Top, LeftArrow + (Width() - 2 * FButtonWidth) + RightArrow,
                                  H);
        }
        else
        {
            FreeBigButtons();
            FScrollBar->SetBounds(0, Top, Width(), H);
        }
    }
    // Comes after the bar is placed, because ClientRect ends at the bar's Left or Top.
    LayoutCurrent();
    Invalidate();
}

void TKVDListViewer::CreateParams(TCreateParams& Params)
{
    TspSkinCustomControl::CreateParams(Params);
    // Keeps the grid's painting off the bar and the buttons, which are child windows.
    Params.Style |= WS_CLIPCHILDREN;
}

void TKVDListViewer::CreateWnd()
{
    TspSkinCustomControl::CreateWnd();
    // Places the bar and buttons again now that the window exists.
    Resize();
}

void TKVDListViewer::SetSkinData(TspSkinData* Value)
{
    TspSkinCustomControl::SetSkinData(Value);
    // The bar and the buttons hold a skin of their own and have to be told of the change.
    if (FScrollBar)
        FScrollBar->SetSkinData(Value);
    for (TspSkinButton* Button : {FLeftButton, FRightButton})
        if (Button)
            Button->SetSkinData(Value);
}

void TKVDListViewer::ChangeSkinData()
{
    TspSkinCustomControl::ChangeSkinData();
    if (FDestroying || ComponentState().Contains(csDestroying))
        return;
    // The section names come from the skin record, so a new skin may name others.
    if (FLeftButton)
        FLeftButton->SetSkinDataName(BigButtonSection(true));
    if (FRightButton)
        FRightButton->SetSkinDataName(BigButtonSection(false));
    Resize();
}

void TKVDListViewer::Dispatch(TMessage& Message)
{
    switch (Message.Msg)
    {
    case WM_ERASEBKGND:
        // Reports the background as erased without erasing it, which avoids a flash before the
        // grid is painted.
        Message.Result = 1;
        break;
    case WM_LBUTTONDBLCLK:
        // A double click does nothing but tell the owner.
        DblClick();
        break;
    default:
        TspSkinCustomControl::Dispatch(Message);
        break;
    }
}

namespace Kvdlistviewer
{
void Register()
{
    RegisterComponents("KVDComponents", {ComponentClassOf<TKVDListViewer>("TKVDListViewer")});
}
} // namespace Kvdlistviewer
