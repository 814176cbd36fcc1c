/*
 * Owns the storyboard's items and properties and turns a change of either into the work it calls
 * for: rebuilt strip bitmaps, a new scroll range, a redraw. Items report changes of their own
 * through ChangeItemEvent, which Insert attaches to them. Selection and hover are bare pointers
 * into the items, so they follow an item that moves in the list, and Delete has to move or clear
 * them before it frees one.
 */
#include "catalogue/StoryBoard.h"

#include "catalogue/TGellow3.h"
#include "controls/TKVDStoryBoardSkinData.h"
#include "skin/TspSkinScrollBar.h"
#include "vcl/ComponentClasses.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TTimer.h"

#include <algorithm>

StoryBoard::StoryBoard(TComponent* AOwner) : StoryBoard(AOwner, std::make_unique<TGellow3>()) {}

StoryBoard::StoryBoard(TComponent* AOwner, std::unique_ptr<TGellow3> Composer)
    : TspSkinCustomControl(AOwner), FTailItem(std::make_unique<SBItem>()), FComposer(std::move(Composer)),
      FTransImageEmpty(std::make_unique<TspPngImage>()), FTransImageA(std::make_unique<TspPngImage>()),
      FTransImageB(std::make_unique<TspPngImage>()), FEffectImage(std::make_unique<TspPngImage>()),
      FColorCorrectionImage(std::make_unique<TspPngImage>())
{
    SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks});
    FSkinDataName = "StoryBoard";
    // The tail item has no OnChange handler, so this asks for no redraw; MouseDown does not select
    // a disabled transition.
    FTailItem->Transition->SetEnabled(false);
    FScrollBar = new TspSkinScrollBar(this);
    FScrollBar->SetParent(this);
    FScrollBar->SetParams(0, 0, 0);
    FScrollBar->SetPageSize(0);
    FScrollBar->SetSmallChange(10);
    FScrollBar->SetLargeChange(100);
    FScrollBar->OnChange = TNotifyEvent(this, &StoryBoard::ScrollValueChange);
    FAnimTimer = new TTimer(this);
    FAnimTimer->SetEnabled(false);
    FAnimTimer->SetInterval(25);
    FAnimTimer->SetOnTimer(TNotifyEvent(this, &StoryBoard::OnTimer));
    // No interval is set here: MouseMove sets it each time it starts the wait for a hint.
    FHintTimer = new TTimer(this);
    FHintTimer->SetEnabled(false);
    FHintTimer->SetOnTimer(TNotifyEvent(this, &StoryBoard::OnHTimer));
    FDragScrollTimer = new TTimer(this);
    FDragScrollTimer->SetEnabled(false);
    FDragScrollTimer->SetInterval(100);
    FDragScrollTimer->SetOnTimer(TNotifyEvent(this, &StoryBoard::OnScrollTimer));
}

StoryBoard::~StoryBoard()
{
    // The timers and the scroll bar have this component as owner and outlast the items, so their
    // calls back into the storyboard are switched off first.
    FAnimTimer->SetEnabled(false);
    FHintTimer->SetEnabled(false);
    FDragScrollTimer->SetEnabled(false);
    FScrollBar->OnChange = nullptr;
    for (SBItem* Item : FItems)
        delete Item;
    FItems.clear();
}

void StoryBoard::ChangeItemEvent(TObject* /*Sender*/)
{
    Redraw(false);
}

void StoryBoard::ScrollValueChange(TObject* /*Sender*/)
{
    Redraw(false);
}

SBItem* StoryBoard::Insert(int Index, int Count)
{
    SBItem* Last = nullptr;
    for (int k = 0; k < Count; ++k)
    {
        auto* Item = new SBItem;
        Item->Frame->Item = Item;
        Item->Transition->Item = Item;
        Item->Frame->OnChange = TNotifyEvent(this, &StoryBoard::ChangeItemEvent);
        Item->Transition->OnChange = TNotifyEvent(this, &StoryBoard::ChangeItemEvent);
        // The count grows with each round, so both cases keep the new items in order: with 3
        // items, Insert(1, 2) puts them at 1 and 2, and Insert(3, 2) appends them at 3 and 4.
        if (Index < 0 || Index + k >= GetCount())
            FItems.push_back(Item);
        else
            FItems.insert(FItems.begin() + Index + k, Item);
        Last = Item;
    }
    // The Count test keeps a call that adds nothing to a one-item list from selecting again and
    // sending the event.
    if (GetCount() == 1 && Count > 0)
    {
        Select(FItems[0], FItems[0]->Frame, nullptr);
        if (OnSelectItem)
            OnSelectItem(this, FItems[0], sbiFrame);
    }
    SetScrollParam();
    Redraw(false);
    return Last;
}

// Sets all three pointers together, so that a frame and a transition are not both selected;
// callers pass null for the other part. Redraw and events are left to the caller.
void StoryBoard::Select(SBItem* Item, SBFrame* Frame, SBTransition* Transition)
{
    FSelectedItem = Item;
    FSelectedFrame = Frame;
    FSelectedTransition = Transition;
}

void StoryBoard::MoveSelectionFrom(int Index)
{
    // The next item takes over, or the previous one when the last goes; an only item gives -1 and
    // clears the selection. The item at Index is still in the list here, so an OnSelectItem
    // handler can find it.
    const int Candidate = Index == GetCount() - 1 ? Index - 1 : Index + 1;
    if (Candidate < 0)
    {
        Select(nullptr, nullptr, nullptr);
        if (OnSelectItem)
            OnSelectItem(this, nullptr, sbiNone);
        return;
    }
    SBItem* Next = FItems[static_cast<std::size_t>(Candidate)];
    const bool OnFrame = FSelectedFrame != nullptr;
    Select(Next, OnFrame ? Next->Frame : nullptr, OnFrame ? nullptr : Next->Transition);
    if (OnSelectItem)
        OnSelectItem(this, Next, OnFrame ? sbiFrame : sbiTransition);
}

void StoryBoard::Delete(int Index, int Count)
{
    Index = std::max(Index, 0);
    // An Index past the end makes Count negative and the loop does not run: with 3 items,
    // Delete(5, 2) gives Count -2 and starts at i = 2, below 5.
    Count = std::min(Count, GetCount() - Index);
    // Going backwards keeps the lower indexes valid, and the part of the range above i is already
    // gone, so the selection lands behind the range. With 5 items and item 1 selected, Delete(1,
    // 2) removes 2 first and then selects the old item 3.
    for (int i = Index + Count - 1; i >= Index; --i)
    {
        SBItem* Item = FItems[static_cast<std::size_t>(i)];
        if (Item == FSelectedItem)
            MoveSelectionFrom(i);
        if (FHoverFrame == Item->Frame)
            FHoverFrame = nullptr;
        if (FHoverTransition == Item->Transition)
        {
            FHoverTransition = nullptr;
            FAnimTimer->SetEnabled(false);
        }
        FItems.erase(FItems.begin() + i);
        delete Item;
    }
    SetScrollParam();
    Redraw(false);
}

void StoryBoard::Clear()
{
    Delete(0, GetCount());
}

void StoryBoard::Exchange(long Index1, long Index2)
{
    if (Index1 < 0 || Index2 < 0 || Index1 >= GetCount() || Index2 >= GetCount())
        return;
    std::swap(FItems[static_cast<std::size_t>(Index1)], FItems[static_cast<std::size_t>(Index2)]);
    Redraw(false);
}

void StoryBoard::MoveItem(long CurIndex, long NewIndex)
{
    if (CurIndex < 0 || CurIndex >= GetCount())
        return;
    // NewIndex is the place in the finished list: moving 0 to 2 in A B C D gives B C A D. The
    // upper limit, count - 1, is the end of the list once the item is taken out, so the insert
    // stays in range.
    NewIndex = std::clamp<long>(NewIndex, 0, GetCount() - 1);
    SBItem* Item = FItems[static_cast<std::size_t>(CurIndex)];
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, Item);
    Redraw(false);
}

int StoryBoard::IndexOfI(const SBItem* Item) const
{
    const auto It = std::find(FItems.begin(), FItems.end(), Item);
    return It == FItems.end() ? -1 : static_cast<int>(It - FItems.begin());
}

int StoryBoard::IndexOfF(const SBFrame* Frame) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Frame == Frame)
            return static_cast<int>(i);
    return -1;
}

int StoryBoard::IndexOfT(const SBTransition* Transition) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Transition == Transition)
            return static_cast<int>(i);
    return -1;
}

SBItem* StoryBoard::GetItems(int Index) const
{
    return Index >= 0 && Index < GetCount() ? FItems[static_cast<std::size_t>(Index)] : nullptr;
}

void StoryBoard::SetSelectedItem(SBItem* Value)
{
    if (Value == FSelectedItem)
        return;
    Select(Value, nullptr, nullptr);
    Redraw(false);
}

void StoryBoard::SetSelectedFrame(SBFrame* Value)
{
    // Null does nothing if no frame is selected, so a selected transition stays; otherwise null
    // clears the whole selection.
    if (Value == FSelectedFrame)
        return;
    Select(Value ? Value->Item : nullptr, Value, nullptr);
    Redraw(false);
}

void StoryBoard::SetSelectedTransition(SBTransition* Value)
{
    if (Value == FSelectedTransition)
        return;
    Select(Value ? Value->Item : nullptr, nullptr, Value);
    Redraw(false);
}

void StoryBoard::PictureChanged(std::unique_ptr<TspPngImage>& Picture, TGraphic* Value)
{
    // The picture object stays and takes the new content, so pointers returned by the getters
    // remain valid.
    Picture->Assign(Value);
    Redraw(false);
}

void StoryBoard::SetTransImageEmpty(TGraphic* Value)
{
    PictureChanged(FTransImageEmpty, Value);
}

void StoryBoard::SetTransImageA(TGraphic* Value)
{
    PictureChanged(FTransImageA, Value);
}

void StoryBoard::SetTransImageB(TGraphic* Value)
{
    PictureChanged(FTransImageB, Value);
}

void StoryBoard::SetEffectImage(TGraphic* Value)
{
    PictureChanged(FEffectImage, Value);
}

void StoryBoard::SetColorCorrectionImage(TGraphic* Value)
{
    PictureChanged(FColorCorrectionImage, Value);
}

void StoryBoard::SetSkinData(TspSkinData* Value)
{
    if (Value == SkinData())
        return;
    FScrollBar->SetSkinData(Value);
    TspSkinCustomControl::SetSkinData(Value);
    CenerateSkinBitmap();
    ChangeSize();
}

void StoryBoard::SetScrollType(TKVDOrientation Value)
{
    if (Value == FScrollType)
        return;
    FScrollType = Value;
    ChangeSize();
    Redraw(false);
}

void StoryBoard::SetShowScroll(TQELTLScrollVisible Value)
{
    if (Value == FShowScroll)
        return;
    FShowScroll = Value;
    ChangeSize();
}

void StoryBoard::SetFrameWidth(int Value)
{
    if (Value == FFrameWidth)
        return;
    FFrameWidth = Value;
    CenerateSkinBitmap();
    SetScrollParam();
    Redraw(false);
}

void StoryBoard::SetFrameHeight(int Value)
{
    if (Value == FFrameHeight)
        return;
    FFrameHeight = Value;
    CenerateSkinBitmap();
    CMUpdate();
    // Heights count for the scroll range only when the strip wraps into rows.
    if (FScrollType == Vertical)
        SetScrollParam();
    Redraw(false);
}

void StoryBoard::SetTransWidth(int Value)
{
    if (Value == FTransWidth)
        return;
    FTransWidth = Value;
    CenerateSkinBitmap();
    SetScrollParam();
    Redraw(false);
}

void StoryBoard::SetTransHeight(int Value)
{
    if (Value == FTransHeight)
        return;
    FTransHeight = Value;
    CenerateSkinBitmap();
    if (FScrollType == Vertical)
        SetScrollParam();
    Redraw(false);
}

void StoryBoard::SetXBetweenItem(int Value)
{
    if (Value == FXBetweenItem)
        return;
    FXBetweenItem = Value;
    SetScrollParam();
    Redraw(false);
}

void StoryBoard::SetYBetweenItem(int Value)
{
    if (Value == FYBetweenItem)
        return;
    FYBetweenItem = Value;
    if (FScrollType == Vertical)
        SetScrollParam();
    Redraw(false);
}

void StoryBoard::SetHideSelection(bool Value)
{
    if (Value == FHideSelection)
        return;
    FHideSelection = Value;
    Redraw(false);
}

bool StoryBoard::ScrollBarShown() const
{
    return FScrollBar->Visible();
}

int StoryBoard::MaxScrollValue() const
{
    return ScrollBarShown() ? FScrollBar->Max() : 0;
}

int StoryBoard::ScrollValue() const
{
    // A hidden scroll bar counts as position 0, whatever position it still holds.
    return ScrollBarShown() ? FScrollBar->Position() : 0;
}

void StoryBoard::SetScrollValue(int Value)
{
    if (ScrollBarShown())
        FScrollBar->SetPosition(Value);
}

void StoryBoard::CMUpdate()
{
    // Without a parent there is no window to measure in. SetParent calls this again; until then
    // the caption height keeps its value, 14 at first.
    if (!Parent())
        return;
    Canvas()->Font()->Assign(Font());
    FCaptionHeight = Canvas()->TextHeight("tyfl1q");
    Redraw(false);
}

void StoryBoard::SetParent(TWinControl* AParent)
{
    TspSkinCustomControl::SetParent(AParent);
    CMUpdate();
}

void StoryBoard::CreateWnd()
{
    TspSkinCustomControl::CreateWnd();
    ChangeSize();
}

void StoryBoard::Resize()
{
    TspSkinCustomControl::Resize();
    ChangeSize();
}

void StoryBoard::Redraw(bool Now)
{
    // The base Invalidate is named in full because the override below calls Redraw(false): a plain
    // call would recurse without end.
    if (Now)
        Repaint();
    else
        TspSkinCustomControl::Invalidate();
}

void StoryBoard::Invalidate()
{
    Redraw(false);
}

namespace Storyboard
{
void Register()
{
    RegisterComponents("KVDComponents", {ComponentClassOf<StoryBoard>("StoryBoard")});
}
} // namespace Storyboard
