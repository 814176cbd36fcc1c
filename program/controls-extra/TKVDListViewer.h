#pragma once
// A skinned, scrollable grid of equally sized cells that paints no cell itself: every visible cell
// goes to OnDrawItem with the bitmap to draw into and the cell's rectangle. It knows the cells'
// geometry, scrolls them, keeps the selection and handles mouse, keys, wheel, item hints and band
// (rubber-band) selection. Vertical: the cells flow left to right in rows under a vertical scroll
// bar. Horizontal: one row as high as the control under a horizontal bar, optionally framed by two
// big scroll buttons. The record (a "thumbnailbrowser" record, TKVDThumbnailBrowserData) gives the
// frame insets of the item area and the big buttons' sections.
//
// Items, layout and scrolling here; painting in TKVDListViewerPaint.cpp; mouse, keys, band and
// hints in TKVDListViewerInput.cpp.

#include "controls-extra/TKVDListItem.h"
#include "controls/TKVDOrientation.h"
#include "skin/TspSkinCustomControl.h"
#include "vcl/TList.h"

#include <cstdint>
#include <memory>
#include <vector>

class TCustomImageList;
class TKVDThumbnailBrowserData;
class TspSkinButton;
class TspSkinScrollBar;
class TTimer;

enum eAutoSizeType : std::uint8_t
{
    astNone = 0,     // cells and gaps as set
    astInterval = 1, // as many columns as fit; the free width shared by the gaps
    astWidth = 2,    // the columns that fit with the set gaps; the cells widened to fill the row
};

using TKVDSelectItemEvent = TClosure<void(TObject* Sender, TKVDListItem* Item, bool Selected)>;
using TKVDDrawItemEvent =
    TClosure<void(TObject* Sender, TBitmap* Bmp, TKVDListItem* Item, TRect DrawRect, bool& DefaultDraw)>;
using TKVDWMCharEvent = TClosure<void(TObject* Sender, TMessage& Msg)>;
using TKVDMouseWheelHandlerEvent = TClosure<void(TObject* Sender, bool& Acsept)>;

class TKVDListViewer : public TspSkinCustomControl
{
public:
    explicit TKVDListViewer(TComponent* AOwner);
    ~TKVDListViewer() override;

    bool MultySelect() const { return FMultySelect; }
    void SetMultySelect(bool Value);
    bool CanExistNoSelectItem() const { return FCanExistNoSelectItem; }
    void SetCanExistNoSelectItem(bool Value);
    // Kept for the OnDrawItem handler; the viewer itself does not use it.
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value) { FHideSelection = Value; }
    bool BigScrollButton() const { return FBigScrollButton; }
    void SetBigScrollButton(bool Value);
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int Value);
    TCustomImageList* ButtonImage() const { return FButtonImage; }
    void SetButtonImage(TCustomImageList* Value);
    // The cell size as the last layout set it.
    int ItemWidth() const { return FItemWidth; }
    void SetItemWidth(int Value);
    int ItemHeight() const { return FItemHeight; }
    // Only in Vertical orientation; the Horizontal row takes the item area's height.
    void SetItemHeight(int Value);
    int XBetweenItem() const { return FXBetweenItem; }
    void SetXBetweenItem(int Value);
    int YBetweenItem() const { return FYBetweenItem; }
    void SetYBetweenItem(int Value);
    TKVDOrientation Orientation() const { return FOrientation; }
    virtual void SetOrientation(TKVDOrientation Value);
    eAutoSizeType AutoSize() const { return FAutoSize; }
    void SetAutoSize(eAutoSizeType Value);
    // Read by the next layout only.
    bool SaveAspect() const { return FSaveAspect; }
    void SetSaveAspect(bool Value) { FSaveAspect = Value; }
    // The viewer starts automatic drags itself (after a 3-pixel move); the class library's own
    // drag on press is kept off.
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode Value) override { FDragMode = Value; }

    int Count() const { return static_cast<int>(FItems.size()); }
    // Null when Index is out of range.
    TKVDListItem* GetItem(int Index) const;
    virtual TKVDListItem* CreateItem();
    TKVDListItem* Add() { return Insert(Count()); }
    TKVDListItem* Insert(int Index);
    // Takes Item over; an Index at or past the end appends.
    void InsertItem(int Index, TKVDListItem* Item);
    // Frees the item; it stops being the hot or pressed item; no selection event.
    void Delete(int Index);
    void SetCount(int N);
    // Sorts with a list compare of two item pointers (nothing with none); no repaint.
    void Sort(TListSortCompare Compare);
    void Reindex();
    // The item whose cell holds a client point (left and top inclusive), or null.
    TKVDListItem* ItemAtPos(int X, int Y) const;
    TKVDListItem* FirstSelected() const;
    void SelectAll();
    void ClearSelection(bool Notify, TKVDListItem* Except);
    void SelectRange(int A, int B);
    TKVDListItem* FirstVisibleItem() const;
    TKVDListItem* LastVisibleItem() const;
    // Scrolls the item into view (null: the first selected one).
    void MakeVisible(TKVDListItem* Item);
    void UpdateLayout(int AItemWidth, int AItemHeight, int XBetween, int YBetween, bool WidthLeads);

    // The inner scroll bar (its position is the offset of all cells in pixels) and the big buttons
    // (null unless Horizontal with BigScrollButton).
    TspSkinScrollBar* ScrollBar() const { return FScrollBar; }
    TspSkinButton* LeftButton() const { return FLeftButton; }
    TspSkinButton* RightButton() const { return FRightButton; }
    // The item area as the last layout or paint left it.
    TRect ItemArea() const { return FItemArea; }
    // The rectangle of cell Index as drawing and hit tests use it (item-area coordinates with a
    // record, control coordinates without).
    TRect CellRect(int Index) const;
    // Input state, for the owner and for tests.
    TKVDListItem* HotItem() const { return FHotItem; }
    TKVDListItem* PressedItem() const { return FPressedItem; }
    TPoint BandAnchor() const { return FBandAnchor; }
    TPoint BandPoint() const { return FBandPoint; }
    bool BandActive() const { return FBandActive; }
    int ScrollDirection() const { return FScrollDirection; }
    TTimer* Timer() const { return FTimer.get(); }
    // One step of the big buttons' repeat and of the band's auto-scroll.
    void ScrollStep(TObject* Sender);

    TRect ClientRect() const override;
    void SetSkinData(TspSkinData* Value) override;
    void ChangeSkinData() override;
    void CalcSize(int& W, int& H) override;

    TNotifyEvent OnChangeSelection;
    TKVDSelectItemEvent OnSelectItem;
    TKVDDrawItemEvent OnDrawItem;
    TKVDWMCharEvent OnWMChar;
    TKVDMouseWheelHandlerEvent OnMouseWheelHandler;
    TNotifyEvent OnScroll;

protected:
    virtual void ItemChanged(TKVDListItem* Item, int Kind, void* Unused, void* Value);
    virtual void DrawItem(TBitmap* Bmp, TKVDListItem* Item, const TRect& Rect);
    // The cell size changed in a layout; nothing here.
    virtual void ItemSizeChanged() {}

    bool IsRecordOfKind(const TspDataSkinControl* Record) const override;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DoEndDrag(TObject* Target, int X, int Y) override;
    void MouseWheelHandler(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;
    void CNKeyDown(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    const TKVDThumbnailBrowserData* Record() const;
    // Recomputes and caches the item area.
    void RefreshItemArea() { FItemArea = ClientRect(); }
    TRect FirstItemRect() const;
    TRect NextItemRect(const TRect& R) const;
    int UpdateVerticalRange(int W, int H, int X, int Y);
    void LayoutCurrent() { UpdateLayout(FItemWidth, FItemHeight, FXBetweenItem, FYBetweenItem, true); }
    // The bar's visible state and range; the position kept within 0..maximum - page.
    bool BarVisible() const;
    void SetScrollPosition(int Value);
    void ShowBar(int Maximum, int Page);
    void HideBar();
    void ScrollBarChange(TObject* Sender);
    void ScrollButtonClick(TObject* Sender);
    void ScrollButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ScrollButtonMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    TspSkinButton* MakeBigButton(int ImageIndex);
    void FreeBigButtons();
    String BigButtonSection(bool Left) const;
    // Painting (TKVDListViewerPaint.cpp).
    void DrawItems(TBitmap* B);
    void DrawBand(TBitmap* Layer);
    // Input (TKVDListViewerInput.cpp).
    void UpdateBandSelection();
    void HoverAt(int X, int Y);
    void HintTimer(TObject* Sender);
    void StopTimer();
    // The band rectangle in cell coordinates.
    TRect BandRect() const;

    std::vector<TKVDListItem*> FItems;
    TspSkinScrollBar* FScrollBar = nullptr;
    TspSkinButton* FLeftButton = nullptr;
    TspSkinButton* FRightButton = nullptr;
    std::unique_ptr<TTimer> FTimer;
    ULONG_PTR FGdiplusToken = 0;

    bool FMultySelect = true;
    bool FCanExistNoSelectItem = true;
    bool FHideSelection = false;
    bool FBigScrollButton = true;
    int FButtonWidth = 20;
    TCustomImageList* FButtonImage = nullptr;
    int FItemWidth = 90;
    int FItemHeight = 90;
    int FXBetweenItem = 10;
    int FYBetweenItem = 10;
    TKVDOrientation FOrientation = Vertical;
    eAutoSizeType FAutoSize = astNone;
    bool FSaveAspect = false;
    TDragMode FDragMode = dmManual;

    TRect FItemArea;
    TKVDListItem* FHotItem = nullptr;
    TKVDListItem* FPressedItem = nullptr;
    TPoint FMouseDownPos;
    int FButtonState = 0;
    int FScrollDirection = 0;
    bool FBandActive = false;
    TPoint FBandAnchor;
    TPoint FBandPoint;
    String FSavedHint;
    bool FDestroying = false;
};

namespace Kvdlistviewer
{
// Puts the list viewer on the palette page "KVDComponents".
void Register();
} // namespace Kvdlistviewer
