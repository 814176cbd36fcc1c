#pragma once
// A list of items shown in one of four views: large icons (vsIcon), small icons (vsSmallIcon),
// a column-wise list (vsList) and a report with column headers (vsReport). Items are selected
// with the mouse (Ctrl and Shift extend the selection with MultiSelect) and the keyboard, may
// carry check boxes (click or Space), and their captions can be edited in place. Painting goes
// through the custom-draw protocol: IsCustomDrawn asks whether a stage is drawn by the program,
// CustomDrawItem/CustomDrawSubItem fire OnCustomDrawItem/OnCustomDrawSubItem and say whether the
// view still draws the item its own way. Scroll bars are drawn inside the client area.

#include "vcl/GraphicsTypes.h"
#include "vcl/ListViewTypes.h"
#include "vcl/TCustomControl.h"
#include "vcl/TIconOptions.h"

#include <memory>

class TListColumns;
class TListColumn;
class TListItems;
class TListItem;
class TCustomImageList;
class TChangeLink;
class TListViewHeader;
class TInPlaceTextEdit;
class TBitmap;

class TCustomListView : public TCustomControl
{
public:
    explicit TCustomListView(TComponent* AOwner);
    ~TCustomListView() override;

    TListColumns* Columns() const { return FColumns.get(); }
    TListColumn* Column(int Index) const;
    TListItems* Items() const { return FItems.get(); }
    // The number of items (Items()->Count()).
    virtual int GetCount() const;

    TViewStyle ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle Value);
    bool Checkboxes() const { return FCheckboxes; }
    void SetCheckboxes(bool Value);
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    bool ColumnClick() const { return FColumnClick; }
    void SetColumnClick(bool Value) { FColumnClick = Value; }
    bool ShowColumnHeaders() const { return FShowColumnHeaders; }
    void SetShowColumnHeaders(bool Value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool Value);
    TIconOptions* IconOptions() const { return FIconOptions.get(); }
    TCustomImageList* LargeImages() const { return FLargeImages; }
    virtual void SetLargeImages(TCustomImageList* Value);
    TCustomImageList* SmallImages() const { return FSmallImages; }
    virtual void SetSmallImages(TCustomImageList* Value);

    // The first selected item (null when none); setting it selects only that item.
    TListItem* Selected() const;
    void SetSelected(TListItem* Value);
    TListItem* ItemFocused() const { return FFocusedItem; }
    void SetItemFocused(TListItem* Value);
    int SelCount() const;
    void ClearSelection();
    void SelectAll();
    // The item whose icon, label or check box (the whole row with RowSelect) lies at a client
    // point, or null.
    TListItem* GetItemAt(int X, int Y) const;
    // The next item after StartItem (from the first with null) that has all of States.
    TListItem* GetNextItem(TListItem* StartItem, TSearchDirection Direction, TItemStates States) const;
    // The first item that shows at the top of the view.
    TListItem* TopItem() const;
    // How many rows fit (report and list views) or how many items fit (icon views).
    int VisibleRowCount() const;
    // Scrolls by DX, DY pixels.
    void Scroll(int DX, int DY);
    bool IsEditing() const;
    TListItem* EditingItem() const { return FEditItem; }
    // The in-place edit box while a caption is edited, else null.
    TInPlaceTextEdit* EditControl() const { return IsEditing() ? FEditor : nullptr; }
    // The column header's window (report view), or null.
    HWND HeaderHandle();

    void BeginUpdate();
    void EndUpdate();
    // Repaints the items FirstIndex..LastIndex at once (only their bounds; indexes outside the
    // list are left out). Nothing while an update is open.
    void UpdateItems(int FirstIndex, int LastIndex);

    TLVSelectItemEvent OnSelectItem;
    TLVChangeEvent OnChange;
    TLVChangingEvent OnChanging;
    TLVDeletedEvent OnInsert;
    TLVDeletedEvent OnDeletion;
    TLVEditingEvent OnEditing;
    TLVEditedEvent OnEdited;
    TLVColumnClickEvent OnColumnClick;
    TLVCustomDrawItemEvent OnCustomDrawItem;
    TLVCustomDrawSubItemEvent OnCustomDrawSubItem;

    // Used by the items, columns and header.
    void ColumnsChanged();
    void ItemsChanged();
    void ItemInserted(TListItem* Item);
    void ItemDeleting(TListItem* Item);
    void InvalidateItem(TListItem* Item);
    void SetItemState(TListItem* Item, bool Selected, bool Focused);
    void SetItemChecked(TListItem* Item, bool Checked);
    void MakeItemVisible(TListItem* Item, bool PartialOK);
    bool StartEditing(TListItem* Item);
    void EndEditing(bool Accept);
    TRect ItemRect(int Index, TDisplayCode Code) const;
    int HeaderHeight() const;
    int ScrollX() const { return FScrollX; }
    virtual bool CanChange(TListItem* Item, TItemChange Change);
    virtual void Change(TListItem* Item, TItemChange Change);
    virtual void ColClick(TListColumn* Column);

protected:
    // The view clips its header window: repainting the items leaves the header as drawn.
    void CreateParams(TCreateParams& Params) override;
    friend class TListItems;
    friend class TListViewHeader;
    virtual TListItem* CreateListItem();
    virtual void DoSelectItem(TListItem* Item, bool Selected);
    virtual void InsertItem(TListItem* Item);
    virtual void Delete(TListItem* Item);
    virtual bool CanEdit(TListItem* Item);
    virtual void Edit(TListItem* Item, String& S);
    // Whether the program draws a target at a stage (an assigned OnCustomDrawItem or
    // OnCustomDrawSubItem asks for the pre-paint stage of items or sub-items).
    virtual bool IsCustomDrawn(TCustomDrawTarget Target, TCustomDrawStage Stage);
    // Fire the custom-draw events; true when the view is still to draw the item (sub-item).
    virtual bool CustomDrawItem(TListItem* Item, TCustomDrawState State, TCustomDrawStage Stage);
    virtual bool CustomDrawSubItem(TListItem* Item, int SubItem, TCustomDrawState State, TCustomDrawStage Stage);
    // The view's own drawing of an item and of one report column of it.
    virtual void DefaultDrawItem(TListItem* Item, TCustomDrawState State);
    virtual void DefaultDrawSubItem(TListItem* Item, int SubItem, TCustomDrawState State);

    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void Dispatch(TMessage& Message) override;
    void WMKeyDown(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Whether the selection shows now (the view has the focus, or HideSelection is off).
    bool SelectionShown() const;
    TCustomDrawState ItemDrawState(TListItem* Item) const;

    enum class TScrollPart
    {
        None,
        LineBack,
        LineForward,
        PageBack,
        PageForward,
        Thumb
    };
    // A built-in scroll bar: the bar, its two arrow buttons and the thumb (client coordinates).
    struct TScrollBarGeometry
    {
        bool Visible = false;
        TRect Bar;
        TRect Back;
        TRect Forward;
        TRect Thumb;
    };

    TScrollBarGeometry ScrollBar(bool Vertical) const;
    // Whether the view shows its built-in scroll bar of a direction when the content needs one
    // (a subclass that scrolls through scroll bars of its own answers false).
    virtual bool ShowsOwnScrollBar(bool Vertical) const { return (void)Vertical, true; }
    // The content's extent, the visible part of it and the scroll position along a direction.
    void GetScrollRange(bool Vertical, int& Content, int& Page, int& Position) const;
    // Called after the scroll position or the content's layout changed.
    virtual void ScrollChanged() {}
    // Draws a built-in scroll bar.
    virtual void PaintScrollBar(bool Vertical);
    // Sets the canvas colours of an item about to be drawn (the selection colours).
    virtual void SetItemColors(TListItem* Item, TCustomDrawState State, bool WholeRow);
    // Draws the column header onto its canvas (Rect its client area; PressedColumn the column
    // held down, or -1): the plain look has the captions between raised dividers.
    virtual void PaintHeader(TCanvas* Canvas, const TRect& Rect, int PressedColumn);

private:
    // Layout (TCustomListViewLayout.cpp).
    int TextHeight() const;
    int TextWidth(const String& Text) const;
    int RowHeight() const;
    TSize SmallIconSize() const;
    TSize LargeIconSize() const;
    TSize IconCellSize() const;
    int ListColumnWidth() const;
    int CheckWidth() const { return FCheckboxes ? 16 : 0; }
    int ColumnsWidth() const;
    TRect ItemArea() const;
    TSize ContentSize() const;
    int ItemsPerLine() const;
    void UpdateLayout();
    TScrollPart ScrollPartAt(bool Vertical, const TPoint& P) const;
    void ScrollTo(int X, int Y);
    int ItemAt(const TPoint& P, bool& OnCheckBox) const;
    void PositionHeader();

    // Painting (TCustomListViewPaint.cpp).
    void PaintItem(TListItem* Item);
    void PaintCheckBox(const TRect& R, bool Checked);

    // Input.
    void ClickItem(int Index, TShiftState Shift);
    void MoveFocusTo(int Index, TShiftState Shift);
    int NeighbourIndex(int From, WORD Key) const;
    void SelectRange(int From, int To);
    void ToggleCheck(TListItem* Item);
    void ImagesChanged(TObject* Sender);
    void EditorAccept(TObject* Sender);
    void EditorCancel(TObject* Sender);

    std::unique_ptr<TListColumns> FColumns;
    std::unique_ptr<TListItems> FItems;
    std::unique_ptr<TIconOptions> FIconOptions;
    std::unique_ptr<TChangeLink> FImageChangeLink;
    std::unique_ptr<TBitmap> FMeasure;
    TListViewHeader* FHeader = nullptr;
    TInPlaceTextEdit* FEditor = nullptr;
    TViewStyle FViewStyle = vsIcon;
    bool FCheckboxes = false;
    bool FRowSelect = false;
    bool FHideSelection = true;
    bool FColumnClick = true;
    bool FShowColumnHeaders = true;
    bool FMultiSelect = false;
    bool FReadOnly = false;
    bool FOwnerDraw = false;
    TCustomImageList* FLargeImages = nullptr;
    TCustomImageList* FSmallImages = nullptr;
    TListItem* FFocusedItem = nullptr;
    TListItem* FAnchorItem = nullptr;
    TListItem* FEditItem = nullptr;
    int FScrollX = 0;
    int FScrollY = 0;
    int FArrangedPerLine = 0;
    TScrollPart FScrollDrag = TScrollPart::None;
    bool FScrollDragVertical = true;
    int FScrollDragOffset = 0;
    int FUpdateCount = 0;
    mutable int FListColumnWidth = -1;
    // The line height of the font last measured (every item rectangle needs it; measuring text
    // is costly): the font's name, height and style it was measured for.
    mutable int FTextHeight = -1;
    mutable String FTextHeightFont;
    mutable int FTextHeightSize = 0;
    mutable TFontStyles FTextHeightStyle;
};
