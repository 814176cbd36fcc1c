// The storyboard's geometry: the cells' rectangles, the hit test, the scroll bar's place and
// range, and which items are visible.

#include "catalogue/StoryBoard.h"

#include "controls/TKVDStoryBoardSkinData.h"
#include "skin/SkinRecordLookup.h"
#include "skin/TspDataSkinScrollBarControl.h"
#include "skin/TspSkinScrollBar.h"
#include "win/SystemMetrics.h"

#include <algorithm>

namespace
{
// The record's left-top offset of the strip, (0, 0) without a record.
TPoint SkinOffset(const TKVDStoryBoardSkinData* Record)
{
    return Record ? TPoint(Record->LTPoint.x, Record->LTPoint.y) : TPoint(0, 0);
}
} // namespace

TKVDStoryBoardSkinData* StoryBoard::StoryRecord() const
{
    return SkinRecordAs<TKVDStoryBoardSkinData>();
}

// The scroll value is taken off along the scrolling axis, while the skin's offset is added on
// both. With a gap of 10, a frame 100 wide, a scroll of 50 and no record, the first cell of a
// horizontal strip spans -40 to 60.
TRect StoryBoard::SetFirstItemRect() const
{
    const TPoint L = SkinOffset(StoryRecord());
    const int P = ScrollValue();
    if (FScrollType == Horizontal)
        return TRect(FXBetweenItem - P + L.x, FYBetweenItem + L.y, FXBetweenItem + FFrameWidth - P + L.x,
                     FYBetweenItem + FFrameHeight + L.y);
    return TRect(FXBetweenItem + L.x, FYBetweenItem - P + L.y, FXBetweenItem + FFrameWidth + L.x,
                 FYBetweenItem + FFrameHeight - P + L.y);
}

// The box is centred on the frame's height, caption left out: for a frame from 10 to 90 and a box
// 20 high, the top is (100 - 20) / 2 = 40 and the bottom is 60.
TRect StoryBoard::GetTransitionRect(const TRect& F) const
{
    return TRect(F.right + FXBetweenItem, (F.top + F.bottom - FTransHeight) / 2, F.right + FXBetweenItem + FTransWidth,
                 (F.top + F.bottom + FTransHeight) / 2);
}

// T is the transition box in front of the wanted cell, not the previous cell. That box is
// vertically centred, so the row's top comes from FRowTop instead; the caller must set it before a
// walk, and a wrap moves it down by one row.
TRect StoryBoard::GetNextItemRect(const TRect& T)
{
    // A cell stays in the row if its own transition box fits with it to the left of the scroll
    // bar; a sum that just reaches the bar wraps as well.
    if (FScrollType == Vertical && T.right + 2 * FXBetweenItem + FFrameWidth + FTransWidth >= FScrollBar->Left())
    {
        const int Left = FXBetweenItem + SkinOffset(StoryRecord()).x;
        const int Top = FRowTop + FFrameHeight + FYBetweenItem + FCaptionHeight + 5;
        FRowTop = Top;
        return TRect(Left, Top, Left + FFrameWidth, Top + FFrameHeight);
    }
    return TRect(T.right + FXBetweenItem, FRowTop, T.right + FXBetweenItem + FFrameWidth, FRowTop + FFrameHeight);
}

// Rect is walked from frame to transition box to next frame until one contains the point. On a hit
// it is left on the part found, for a frame without the caption band; on a miss Type stays sbiNone
// and the result is null.
SBItem* StoryBoard::GetObjectByCoordinate(int X, int Y, SBItemType& Type, TRect& Rect)
{
    Type = sbiNone;
    Rect = SetFirstItemRect();
    FRowTop = FYBetweenItem - (FScrollType == Vertical ? ScrollValue() : 0);
    const TPoint P(X, Y);
    // The caption and the gap of 5 above it count as part of the frame, so a click on the caption
    // finds the item.
    const int Band = FCaptionHeight + 5;
    for (SBItem* Item : FItems)
    {
        if (TRect(Rect.left, Rect.top, Rect.right, Rect.bottom + Band).Contains(P))
        {
            Type = sbiFrame;
            return Item;
        }
        Rect = GetTransitionRect(Rect);
        if (Rect.Contains(P))
        {
            Type = sbiTransition;
            return Item;
        }
        Rect = GetNextItemRect(Rect);
        if (Rect.left > Width() || Rect.top > Height())
            return nullptr;
    }
    // Past the last item stands the tail cell, which can be hit like the others although it is not
    // in FItems.
    if (Rect.left >= Width() || Rect.top >= Height())
        return nullptr;
    if (Rect.Contains(P))
    {
        Type = sbiFrame;
        return FTailItem.get();
    }
    Rect = GetTransitionRect(Rect);
    if (Rect.Contains(P))
    {
        Type = sbiTransition;
        return FTailItem.get();
    }
    return nullptr;
}

SBItem* StoryBoard::HitTest(int X, int Y, SBItemType& Type)
{
    TRect Rect;
    return GetObjectByCoordinate(X, Y, Type, Rect);
}

void StoryBoard::ChangeSize()
{
    const bool Vert = FScrollType == Vertical;
    FScrollBar->SetSkinDataName(Vert ? "vscrollbar" : "hscrollbar");
    FScrollBar->ChangeSkinData();
    const auto* Bar = skin_ctl::FindRecord<TspDataSkinScrollBarControl>(SkinData(), Vert ? "vscrollbar" : "hscrollbar");
    if (Vert)
    {
        const int W = Bar ? Bar->SkinRect.right - Bar->SkinRect.left : GetSystemMetrics(SM_CYVSCROLL);
        FScrollBar->SetKind(sbVertical);
        FScrollBar->SetBounds(Width() - W, 0, W, Height());
    }
    else
    {
        const int H = Bar ? Bar->SkinRect.bottom - Bar->SkinRect.top : GetSystemMetrics(SM_CYHSCROLL);
        FScrollBar->SetKind(sbHorizontal);
        FScrollBar->SetBounds(0, Height() - H, Width(), H);
    }
    // The bar needs its kind and bounds first, since SetScrollParam reads its width to work out
    // the cells per row.
    SetScrollParam();
    Redraw(false);
}

void StoryBoard::SetScrollParam()
{
    if (Width() == 0 || Height() == 0)
        return;
    const TKVDStoryBoardSkinData* Record = StoryRecord();
    const TPoint L = SkinOffset(Record);
    const int Cell = std::max(1, CellWidth());
    const int Count = GetCount();
    int Total = 0, Visible = 0;
    if (FScrollType == Horizontal)
    {
        Total = Cell * (Count + 1);
        Visible = Width();
    }
    else
    {
        const int BarWidth = FScrollBar->Width();
        const int PerRow = Record ? (Width() - L.x - BarWidth - 1) / Cell : (Width() - BarWidth) / Cell;
        // A control narrower than one cell still lays out one cell a row.
        FItemsPerRow = std::max(1, PerRow);
        // The division rounds up and counts one extra cell for the tail: 8 items at 4 a row give
        // (9 + 3) / 4 = 3 rows.
        const int Rows = (Count + 1 + FItemsPerRow - 1) / FItemsPerRow;
        Total = Rows * (FFrameHeight + FCaptionHeight + FYBetweenItem + 5);
        Visible = Record ? Height() - L.y - (Record->SkinRect.bottom - Record->SkinRect.top) + Record->RBPoint.y
                         : Height();
    }
    // In svAuto mode an exact fit already shows the bar.
    const bool Show = FShowScroll == svAlways || (FShowScroll == svAuto && Total >= Visible && Total > 0);
    FScrollBar->SetVisible(Show);
    if (Show)
    {
        if (Total < Visible)
        {
            FScrollBar->SetPageSize(0);
            FScrollBar->SetParams(0, 0, 0);
        }
        else
        {
            // When the content has shrunk, the old position is cut to the new total.
            FScrollBar->SetParams(std::min(FScrollBar->Position(), Total), 0, Total);
            FScrollBar->SetPageSize(Visible);
        }
    }
    else
        FScrollBar->SetPosition(0);
    if (FScrollBar->Max() < FScrollBar->Min())
    {
        FScrollBar->SetPageSize(0);
        FScrollBar->SetParams(FScrollBar->Min(), FScrollBar->Min(), FScrollBar->Min());
    }
}

bool StoryBoard::IsVisible(int Index) const
{
    if (!ScrollBarShown())
        return true;
    const int P = ScrollValue();
    if (FScrollType == Horizontal)
    {
        const int Left = Index * CellWidth(), Right = Left + CellWidth();
        return Left >= P + FXBetweenItem && Right < P + Width() - FXBetweenItem;
    }
    const int Row = FFrameHeight + FCaptionHeight + 5;
    // Integer division gives the row: index 9 at 4 a row is in row 2. FItemsPerRow is written by
    // SetScrollParam in vertical mode, and the lower bound of 1 keeps the division valid before
    // that.
    const int Top = Index / std::max(1, FItemsPerRow) * (FYBetweenItem + Row) + FYBetweenItem;
    return Top >= P + FYBetweenItem && Top + Row < P + Height() - FYBetweenItem;
}

void StoryBoard::MakeVisible(int Index)
{
    const int P = ScrollValue();
    if (FScrollType == Horizontal)
    {
        const int Left = Index * CellWidth(), Right = Left + CellWidth();
        if (Left < P + FXBetweenItem)
            SetScrollValue(Left);
        else if (Right > P + Width() - FXBetweenItem)
            SetScrollValue(Right + FXBetweenItem - Width());
        return;
    }
    const int Row = FFrameHeight + FCaptionHeight + 5;
    const int Top = Index / std::max(1, FItemsPerRow) * (FYBetweenItem + Row) + FYBetweenItem;
    // A row cut off at the bottom is scrolled just far enough to leave one gap below it. With Top
    // 240, Row 105, a gap of 10 and a height of 300, the new value is 345 + 10 - 300 = 55.
    if (Top < P + FYBetweenItem)
        SetScrollValue(Top);
    else if (Top + Row > P + Height() - FYBetweenItem)
        SetScrollValue(Top + Row + FYBetweenItem - Height());
}
