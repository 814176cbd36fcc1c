#pragma once
// A strip of storyboard items: each cell is a frame (a picture box with a caption band under it)
// followed by a smaller transition box. The strip runs in one row with a horizontal scroll bar, or
// wraps into rows with a vertical one (ScrollType); after the last item one more cell, the
// trailing item, and empty placeholder cells fill the visible area. Frames and transitions are
// selected with the mouse and the keys, show their hints, and a hovered transition previews its
// effect from TransImageA to TransImageB, animated every 25 ms. Every event carries the item and
// the part (SBItemType) under the point. Drawn from a "storyboard" record (TKVDStoryBoardSkinData)
// or, without one, with frames in system colours.
//
// Structure, properties and items here; layout, hit test and scrolling in StoryBoardLayout.cpp;
// mouse, keys, hints and dragging in StoryBoardInput.cpp; painting in StoryBoardPaint.cpp.

#include "catalogue/SBFrame.h"
#include "catalogue/SBItem.h"
#include "catalogue/SBTransition.h"
#include "controls/TKVDOrientation.h"
#include "skin/TspPngImage.h"
#include "skin/TspSkinCustomControl.h"
#include "timeline/TQELTimelineTypes.h"

#include <functional>
#include <memory>
#include <vector>

class TBitmap;
class TGellow3;
class TKVDStoryBoardSkinData;
class TspSkinScrollBar;
class TTimer;

using TSBMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y,
                                         SBItem* Item, SBItemType Type)>;
using TSBMouseMoveEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int X, int Y, SBItem* Item, SBItemType Type)>;
using TSBItemEvent = std::function<void(TObject* Sender, SBItem* Item, SBItemType Type)>;
using TSBContextPopupEvent = std::function<void(TObject* Sender, TPoint& MousePos, SBItem* Item, SBItemType Type)>;
using TSBDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State,
                                            SBItem* Item, SBItemType Type, bool& Accept)>;
using TSBDragDropEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, SBItem* Item, SBItemType Type)>;
using TSBEndDragEvent =
    std::function<void(TObject* Sender, TObject* Target, int X, int Y, SBItem* Item, SBItemType Type)>;
using TSBWMCharEvent = std::function<void(TObject* Sender, TMessage& Msg)>;
using TSBDrawItemEvent =
    std::function<void(TObject* Sender, SBItem* Item, SBItemType Type, TCanvas* Cnv, const TRect& rc)>;

class StoryBoard : public TspSkinCustomControl
{
public:
    explicit StoryBoard(TComponent* AOwner);
    // Tests give a composer of their own (null: none).
    StoryBoard(TComponent* AOwner, std::unique_ptr<TGellow3> Composer);
    ~StoryBoard() override;

    // Items ---------------------------------------------------------------------------------------
    // Count new items at Index (appended when negative or past the end); the last new one. The
    // first item of an empty list becomes the selected frame (OnSelectItem).
    SBItem* Insert(int Index, int Count);
    // Count items from Index (cut to the list); a deleted current item moves the selection first.
    void Delete(int Index, int Count);
    void Clear();
    void Exchange(long Index1, long Index2);
    void MoveItem(long CurIndex, long NewIndex);
    int IndexOfI(const SBItem* Item) const;
    int IndexOfF(const SBFrame* Frame) const;
    int IndexOfT(const SBTransition* Transition) const;
    SBItem* GetItems(int Index) const;
    int GetCount() const { return static_cast<int>(FItems.size()); }
    SBItem* TailItem() const { return FTailItem.get(); }

    // Selection (no events) -------------------------------------------------------------------------
    SBItem* SelectedItem() const { return FSelectedItem; }
    SBFrame* SelectedFrame() const { return FSelectedFrame; }
    SBTransition* SelectedTransition() const { return FSelectedTransition; }
    void SetSelectedItem(SBItem* Value);
    void SetSelectedFrame(SBFrame* Value);
    void SetSelectedTransition(SBTransition* Value);
    SBFrame* HoverFrame() const { return FHoverFrame; }
    SBTransition* HoverTransition() const { return FHoverTransition; }

    // Layout and scrolling (StoryBoardLayout.cpp) ------------------------------------------------------
    bool IsVisible(int Index) const;
    void MakeVisible(int Index);
    SBItem* GetObjectByCoordinate(int X, int Y, SBItemType& Type, TRect& Rect);
    TRect GetTransitionRect(const TRect& FrameRect) const;
    TRect GetNextItemRect(const TRect& TransitionRect);
    TRect SetFirstItemRect() const;
    void SetScrollParam();
    void ChangeSize();
    void Redraw(bool Now);
    void Invalidate() override;
    int CellWidth() const { return FFrameWidth + FTransWidth + 2 * FXBetweenItem; }
    int ItemsPerRow() const { return FItemsPerRow; }
    int CaptionHeight() const { return FCaptionHeight; }
    TspSkinScrollBar* ScrollBar() const { return FScrollBar; }
    bool ScrollBarShown() const;

    // Properties ----------------------------------------------------------------------------------
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode Value) override { FDragMode = Value; }
    TspPngImage* TransImageEmpty() const { return FTransImageEmpty.get(); }
    void SetTransImageEmpty(TGraphic* Value);
    TspPngImage* TransImageA() const { return FTransImageA.get(); }
    void SetTransImageA(TGraphic* Value);
    TspPngImage* TransImageB() const { return FTransImageB.get(); }
    void SetTransImageB(TGraphic* Value);
    TspPngImage* EffectImage() const { return FEffectImage.get(); }
    void SetEffectImage(TGraphic* Value);
    TspPngImage* ColorCorrectionImage() const { return FColorCorrectionImage.get(); }
    void SetColorCorrectionImage(TGraphic* Value);
    void SetSkinData(TspSkinData* Value) override;
    void SetParent(TWinControl* AParent) override;
    TKVDOrientation ScrollType() const { return FScrollType; }
    void SetScrollType(TKVDOrientation Value);
    TQELTLScrollVisible ShowScroll() const { return FShowScroll; }
    void SetShowScroll(TQELTLScrollVisible Value);
    int FrameWidth() const { return FFrameWidth; }
    void SetFrameWidth(int Value);
    int FrameHeight() const { return FFrameHeight; }
    void SetFrameHeight(int Value);
    int TransWidth() const { return FTransWidth; }
    void SetTransWidth(int Value);
    int TransHeight() const { return FTransHeight; }
    void SetTransHeight(int Value);
    int XBetweenItem() const { return FXBetweenItem; }
    void SetXBetweenItem(int Value);
    int YBetweenItem() const { return FYBetweenItem; }
    void SetYBetweenItem(int Value);
    int MaxScrollValue() const;
    int ScrollValue() const;
    void SetScrollValue(int Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    // Stored; the painting does not use them.
    TColor BackColor = clBtnFace;
    TColor ItemBorderColor = clBlue;
    TColor ItemSelectBorderColor = clBlue;
    TColor ItemDisableBorderColor = clGreen;
    TColor ItemBackColor = clWhite;
    TColor ItemActivedBorderColor = 0;

    // The hover animation's progress and one tick of it.
    double Phase() const { return FPhase; }
    void OnTimer(TObject* Sender);
    void OnHTimer(TObject* Sender);
    void OnScrollTimer(TObject* Sender);
    TTimer* AnimTimer() const { return FAnimTimer; }

    // Events --------------------------------------------------------------------------------------
    TSBMouseEvent OnMouseDown;
    TSBMouseMoveEvent OnMouseMove;
    TSBMouseEvent OnMouseUp;
    TSBItemEvent OnDblClick;
    TSBItemEvent OnSelectItem;
    TSBContextPopupEvent OnContextPopup;
    TSBDragOverEvent OnDragOver;
    TSBDragDropEvent OnDragDrop;
    TSBEndDragEvent OnEndDrag;
    TSBWMCharEvent OnOnWMChar;
    TSBDrawItemEvent OnDrawItem;

    // Input (StoryBoardInput.cpp), public for the tests' synthetic events.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void WMChar(TMessage& Message);

protected:
    bool IsRecordOfKind(const TspDataSkinControl* Record) const override;
    void Dispatch(TMessage& Message) override;
    void CNKeyDown(TMessage& Message) override;
    void CMMouseLeave(TMessage& Message) override;
    void CMHintShow(TMessage& Message) override;
    void WMContextMenu(TMessage& Message) override;
    void MouseWheelHandler(TMessage& Message) override;
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void DragDrop(TObject* Source, int X, int Y) override;
    void DoEndDrag(TObject* Target, int X, int Y) override;
    void Resize() override;
    void CreateWnd() override;

    // Painting (StoryBoardPaint.cpp).
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void GetSkinData() override;

public:
    void ChangeSkinData() override;
    void CenerateSkinBitmap();
    void CreateSkinBitmap(const TRect& SkinRect, const TPoint& LT, const TPoint& RB, TBitmap* Bitmap,
                          const TRect& Dest);
    void DrawInternalArea(TBitmap* B);
    void DrawItem(TBitmap* B, SBItem* Item, TRect& Rect);
    void DrawFrameArea(TCanvas* Canvas, const TRect& Content, SBFrame* Frame);
    void DrawFrameCaption(TBitmap* B, const TRect& FrameRect, SBFrame* Frame);
    void DrawTransArea(TCanvas* Canvas, const TRect& Content, SBTransition* Transition);
    static bool IsPict(TspPngImage* Picture);
    TKVDStoryBoardSkinData* StoryRecord() const;

private:
    void ChangeItemEvent(TObject* Sender);
    void ScrollValueChange(TObject* Sender);
    void CMUpdate();
    void PictureChanged(std::unique_ptr<TspPngImage>& Picture, TGraphic* Value);
    SBItem* HitTest(int X, int Y, SBItemType& Type);
    void Select(SBItem* Item, SBFrame* Frame, SBTransition* Transition);
    void MoveSelectionFrom(int Index);
    // The video frame of a PNG picture (alpha kept), or null.
    static IUnknown* PictureVideoData(TspPngImage* Picture);

    std::vector<SBItem*> FItems;
    std::unique_ptr<SBItem> FTailItem;
    TspSkinScrollBar* FScrollBar = nullptr;
    TTimer* FAnimTimer = nullptr;
    TTimer* FHintTimer = nullptr;
    TTimer* FDragScrollTimer = nullptr;
    std::unique_ptr<TGellow3> FComposer;
    std::unique_ptr<TspPngImage> FTransImageEmpty, FTransImageA, FTransImageB, FEffectImage, FColorCorrectionImage;
    std::unique_ptr<TBitmap> FFrameStrip, FTransStrip, FEmptyTransPicture;

    SBItem* FSelectedItem = nullptr;
    SBFrame* FSelectedFrame = nullptr;
    SBTransition* FSelectedTransition = nullptr;
    SBFrame* FHoverFrame = nullptr;
    SBTransition* FHoverTransition = nullptr;
    String FSavedHint;
    TPoint FMouseDownPoint;
    bool FMouseDownFlag = false;
    int FCaptionHeight = 14;
    int FItemsPerRow = 0;
    int FRowTop = 0;
    double FPhase = 0.4;
    double FPhaseStep = 0.02;
    TObject* FDragSource = nullptr;
    // While painting into the skin's inner bitmap: where that bitmap stands in the control.
    TPoint FDrawOffset;

    TDragMode FDragMode = dmManual;
    TKVDOrientation FScrollType = Horizontal;
    TQELTLScrollVisible FShowScroll = svAuto;
    int FFrameWidth = 40;
    int FFrameHeight = 40;
    int FTransWidth = 20;
    int FTransHeight = 20;
    int FXBetweenItem = 10;
    int FYBetweenItem = 10;
    bool FHideSelection = true;
};

namespace Storyboard
{
void Register();
}
