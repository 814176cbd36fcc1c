// Where a list view puts its header, items and scroll bars, and how it scrolls.

#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TCustomImageList.h"
#include "vcl/TCustomListView.h"
#include "vcl/TFont.h"
#include "vcl/TListColumns.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TListViewHeader.h"
#include "win/SystemMetrics.h"

#include <algorithm>

namespace
{
// Turns the view style, font, images, items and columns into client rectangles, and uses those for
// hit tests and scrolling. The measuring methods feed ItemArea, which settles which scroll bars
// take space. ItemsPerLine, ContentSize, ItemRect and ScrollBar build on its result, so ItemArea
// must not call them, or the calls would recurse without end. ItemRect subtracts FScrollX and
// FScrollY, which ScrollTo clamps and sets. UpdateLayout drops the cached column width, then
// refits the header and the scroll position. One system metric serves as the thickness of both
// bars.
int ScrollBarSize()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}
} // namespace

// Measures once and keeps the result with the font name, height and style it was measured for. A
// negative FTextHeight or a change in one of the three forces a new measurement.
int TCustomListView::TextHeight() const
{
    const TFont* F = Font();
    if (FTextHeight < 0 || F->Name() != FTextHeightFont || F->Height() != FTextHeightSize ||
        !(F->Style() == FTextHeightStyle))
    {
        FMeasure->Canvas()->Font()->Assign(Font());
        FTextHeight = FMeasure->Canvas()->TextHeight("Hg");
        FTextHeightFont = F->Name();
        FTextHeightSize = F->Height();
        FTextHeightStyle = F->Style();
    }
    return FTextHeight;
}

int TCustomListView::TextWidth(const String& Text) const
{
    FMeasure->Canvas()->Font()->Assign(Font());
    return FMeasure->Canvas()->TextWidth(Text);
}

TSize TCustomListView::SmallIconSize() const
{
    if (FSmallImages)
        return TSize(FSmallImages->Width(), FSmallImages->Height());
    return FViewStyle == vsSmallIcon ? TSize(16, 16) : TSize(0, 0);
}

TSize TCustomListView::LargeIconSize() const
{
    if (FLargeImages)
        return TSize(FLargeImages->Width(), FLargeImages->Height());
    return TSize(32, 32);
}

// The tallest of caption, icon and check box decides. With text 13 high, 16-pixel icons and check
// boxes this is max(17, 18, 16) = 18.
int TCustomListView::RowHeight() const
{
    return std::max({TextHeight() + 4, static_cast<int>(SmallIconSize().cy) + 2, FCheckboxes ? 16 : 0});
}

int TCustomListView::HeaderHeight() const
{
    return FViewStyle == vsReport && FShowColumnHeaders ? TextHeight() + 8 : 0;
}

TSize TCustomListView::IconCellSize() const
{
    const TSize Icon = LargeIconSize();
    return TSize(std::max<int>(Icon.cx + 44, 76), Icon.cy + 8 + 2 * TextHeight() + 6);
}

// Width of a column in the list view and of a cell in the small icon view, cached until
// UpdateLayout sets it to -1. ItemRect asks for it per item, so without the cache each item would
// cost a pass over all captions.
int TCustomListView::ListColumnWidth() const
{
    if (FListColumnWidth >= 0)
        return FListColumnWidth;
    int Widest = 40;
    for (int i = 0; i < FItems->Count(); ++i)
        Widest = std::max(Widest, TextWidth(FItems->Item(i)->Caption()));
    // The widest caption counts for 40 to 300 pixels, so one long caption can't stretch the
    // columns. A caption of 120 with 16-pixel icons gives 120 + 16 + 16 = 152 plus CheckWidth().
    FListColumnWidth = std::min(Widest, 300) + CheckWidth() + static_cast<int>(SmallIconSize().cx) + 16;
    return FListColumnWidth;
}

int TCustomListView::ColumnsWidth() const
{
    int Width = 0;
    for (int i = 0; i < FColumns->Count(); ++i)
        Width += FColumns->Items(i)->Width();
    return Width;
}

// A line is a row in the icon views but a column in the list view, which fills downwards first.
// The result is at least 1, so callers may divide by it.
int TCustomListView::ItemsPerLine() const
{
    const TRect Area = ItemArea();
    switch (FViewStyle)
    {
    case vsIcon:
    case vsSmallIcon:
    {
        // With AutoArrange off, the count fixed by UpdateLayout holds, so icons keep their places
        // when the list is resized.
        if (FArrangedPerLine > 0 && !FIconOptions->AutoArrange())
            return FArrangedPerLine;
        const int Cell = FViewStyle == vsIcon ? IconCellSize().cx : ListColumnWidth();
        return std::max(1, Area.Width() / std::max(1, Cell));
    }
    case vsList:
        return std::max(1, Area.Height() / RowHeight());
    case vsReport:
        return 1;
    }
    return 1;
}

TSize TCustomListView::ContentSize() const
{
    const int Count = FItems->Count();
    const int PerLine = ItemsPerLine();
    // Rounds up to count a partly filled last line: 10 items at 4 per line give 13 / 4 = 3.
    const int Lines = (Count + PerLine - 1) / PerLine;
    switch (FViewStyle)
    {
    case vsReport:
        return TSize(FColumns->Count() > 0 ? ColumnsWidth() : 0, Count * RowHeight());
    case vsList:
        return TSize(Lines * ListColumnWidth(), 0);
    // A line of icons wider than the area (a cell wider than the list) scrolls sideways too.
    case vsSmallIcon:
        return TSize(std::min(Count, PerLine) * ListColumnWidth(), Lines * RowHeight());
    case vsIcon:
        return TSize(std::min(Count, PerLine) * IconCellSize().cx, Lines * IconCellSize().cy);
    }
    return TSize(0, 0);
}

// The client area less the header and the scroll bars that the content needs.
TRect TCustomListView::ItemArea() const
{
    TRect Area = ClientRect();
    Area.top += HeaderHeight();
    const int Size = ScrollBarSize();
    // A bar that shows narrows the area, which may make the other one needed too.
    bool V = false;
    bool H = false;
    // The first pass tests the full area, the second the area less the bars found so far. In a
    // report with a 200 by 100 area, bars of 17 and content of 190 by 120, pass one finds just the
    // vertical bar; pass two has 183 pixels of width left, so the horizontal bar is needed too.
    for (int Pass = 0; Pass < 2; ++Pass)
    {
        TRect Try = Area;
        if (V)
            Try.right -= Size;
        if (H)
            Try.bottom -= Size;
        const int Count = FItems->Count();
        int NeedW = 0;
        int NeedH = 0;
        switch (FViewStyle)
        {
        case vsReport:
            NeedW = FColumns->Count() > 0 ? ColumnsWidth() : 0;
            NeedH = Count * RowHeight();
            break;
        case vsList:
        {
            const int PerColumn = std::max(1, Try.Height() / RowHeight());
            NeedW = (Count + PerColumn - 1) / PerColumn * ListColumnWidth();
            break;
        }
        case vsSmallIcon:
        case vsIcon:
        {
            const int CellW = FViewStyle == vsIcon ? IconCellSize().cx : ListColumnWidth();
            const int CellH = FViewStyle == vsIcon ? IconCellSize().cy : RowHeight();
            // Must follow the same rule as ItemsPerLine, or the bars would be chosen for a
            // different arrangement than the one drawn.
            const int PerLine = (FArrangedPerLine > 0 && !FIconOptions->AutoArrange())
                                    ? FArrangedPerLine
                                    : std::max(1, Try.Width() / std::max(1, CellW));
            NeedH = (Count + PerLine - 1) / PerLine * CellH;
            NeedW = std::min(Count, PerLine) * CellW;
            break;
        }
        }
        V = NeedH > Try.Height() && ShowsOwnScrollBar(true);
        H = NeedW > Try.Width() && ShowsOwnScrollBar(false);
    }
    if (V)
        Area.right -= Size;
    if (H)
        Area.bottom -= Size;
    // A control smaller than its header or bars gets an empty area instead of an inverted one, so
    // Width() and Height() can't go negative.
    if (Area.right < Area.left)
        Area.right = Area.left;
    if (Area.bottom < Area.top)
        Area.bottom = Area.top;
    return Area;
}

// Gives one part of an item with scrolling applied, so the result may lie outside the item area.
// Painting, hit testing and MakeItemVisible share it, which keeps them in step. An index out of
// range yields a default TRect.
TRect TCustomListView::ItemRect(int Index, TDisplayCode Code) const
{
    if (Index < 0 || Index >= FItems->Count())
        return TRect();
    const TRect Area = ItemArea();
    TListItem* Item = FItems->Item(Index);
    const int RowH = RowHeight();
    const TSize Small = SmallIconSize();
    TRect Bounds;
    TRect Icon;
    TRect Label;
    switch (FViewStyle)
    {
    case vsReport:
    {
        const int Top = Area.top + Index * RowH - FScrollY;
        const int Left = Area.left - FScrollX;
        const int Col0 = FColumns->Count() > 0 ? FColumns->Items(0)->Width() : Area.Width();
        Bounds = TRect(Left, Top, Left + (FColumns->Count() > 0 ? ColumnsWidth() : Area.Width()), Top + RowH);
        const int IconLeft = Left + 2 + CheckWidth();
        Icon = TRect(IconLeft, Top + (RowH - Small.cy) / 2, IconLeft + Small.cx,
                     Top + (RowH - Small.cy) / 2 + Small.cy);
        Label = TRect(Icon.right + (Small.cx > 0 ? 2 : 0), Top, std::max<int>(Icon.right, Left + Col0), Top + RowH);
        break;
    }
    case vsList:
    case vsSmallIcon:
    {
        const int PerLine = ItemsPerLine();
        const int CellW = ListColumnWidth();
        // The list view fills columns downwards, the small icon view fills rows across. With 3 per
        // line, item 7 lands in column 2, row 1 in the first and in column 1, row 2 in the second.
        const int Column = FViewStyle == vsList ? Index / PerLine : Index % PerLine;
        const int Row = FViewStyle == vsList ? Index % PerLine : Index / PerLine;
        const int Left = Area.left + Column * CellW - FScrollX;
        const int Top = Area.top + Row * RowH - FScrollY;
        const int IconLeft = Left + 2 + CheckWidth();
        Icon = TRect(IconLeft, Top + (RowH - Small.cy) / 2, IconLeft + Small.cx,
                     Top + (RowH - Small.cy) / 2 + Small.cy);
        const int LabelRight = std::min(Left + CellW - 2, Icon.right + 2 + TextWidth(Item->Caption()) + 6);
        Label = TRect(Icon.right + 2, Top, std::max<int>(Icon.right + 2, LabelRight), Top + RowH);
        Bounds = TRect(Left, Top, Label.right, Top + RowH);
        break;
    }
    case vsIcon:
    {
        const int PerLine = ItemsPerLine();
        const TSize Cell = IconCellSize();
        const TSize Large = LargeIconSize();
        const int Left = Area.left + (Index % PerLine) * Cell.cx - FScrollX;
        const int Top = Area.top + (Index / PerLine) * Cell.cy - FScrollY;
        Bounds = TRect(Left, Top, Left + Cell.cx, Top + Cell.cy);
        Icon = TRect(Left + (Cell.cx - Large.cx) / 2, Top + 4, Left + (Cell.cx + Large.cx) / 2, Top + 4 + Large.cy);
        Label = TRect(Left + 2, Icon.bottom + 4, Left + Cell.cx - 2, Bounds.bottom - 2);
        break;
    }
    }
    switch (Code)
    {
    case drBounds:
        return Bounds;
    case drIcon:
        return Icon;
    case drLabel:
        return Label;
    // With row select the whole report row reacts; otherwise it is the box around icon and label,
    // so a click on a sub-item misses.
    case drSelectBounds:
        if (FViewStyle == vsReport && FRowSelect)
            return Bounds;
        return TRect(std::min(Icon.left, Label.left), std::min(Icon.top, Label.top), std::max(Icon.right, Label.right),
                     std::max(Icon.bottom, Label.bottom));
    }
    return Bounds;
}

int TCustomListView::ItemAt(const TPoint& P, bool& OnCheckBox) const
{
    OnCheckBox = false;
    const TRect Area = ItemArea();
    if (!Area.Contains(P))
        return -1;
    for (int i = 0; i < FItems->Count(); ++i)
    {
        const TRect Bounds = ItemRect(i, drBounds);
        if (P.y < Bounds.top || P.y >= Bounds.bottom)
            continue;
        // Tested before drSelectBounds, because without row select the check box lies outside
        // those bounds and with it the row would claim the click.
        if (FCheckboxes)
        {
            TRect Check;
            if (FViewStyle == vsIcon)
            {
                const TRect Icon = ItemRect(i, drIcon);
                Check = TRect(Icon.left - 16, Icon.top, Icon.left, Icon.top + 16);
            }
            else
                Check = TRect(Bounds.left + 2, Bounds.top, Bounds.left + 2 + 16, Bounds.bottom);
            if (Check.Contains(P))
            {
                OnCheckBox = true;
                return i;
            }
        }
        if (ItemRect(i, drSelectBounds).Contains(P))
            return i;
    }
    return -1;
}

// Counts whole rows, so a partly shown one is left out: a height of 100 with rows of 18 gives 5.
// Styles with several items per line return a number of items instead.
int TCustomListView::VisibleRowCount() const
{
    const TRect Area = ItemArea();
    switch (FViewStyle)
    {
    case vsReport:
        return std::max(0, Area.Height() / RowHeight());
    case vsList:
        return ItemsPerLine() * std::max(1, Area.Width() / ListColumnWidth());
    case vsSmallIcon:
        return ItemsPerLine() * std::max(0, Area.Height() / RowHeight());
    case vsIcon:
        return ItemsPerLine() * std::max(0, Area.Height() / IconCellSize().cy);
    }
    return 0;
}

void TCustomListView::ScrollTo(int X, int Y)
{
    const TRect Area = ItemArea();
    const TSize Content = ContentSize();
    // Content smaller than the area would give a negative limit; the max with 0 pins the position
    // at 0 and keeps the clamp bounds in order.
    X = std::clamp(X, 0, std::max(0, static_cast<int>(Content.cx) - Area.Width()));
    Y = std::clamp(Y, 0, std::max(0, static_cast<int>(Content.cy) - Area.Height()));
    if (X == FScrollX && Y == FScrollY)
        return;
    FScrollX = X;
    FScrollY = Y;
    if (FEditItem)
        EndEditing(true);
    if (FHeader)
        FHeader->Invalidate();
    Invalidate();
    ScrollChanged();
}

void TCustomListView::GetScrollRange(bool Vertical, int& Content, int& Page, int& Position) const
{
    const TRect Area = ItemArea();
    const TSize Size = ContentSize();
    Content = Vertical ? Size.cy : Size.cx;
    Page = Vertical ? Area.Height() : Area.Width();
    Position = Vertical ? FScrollY : FScrollX;
}

void TCustomListView::Scroll(int DX, int DY)
{
    ScrollTo(FScrollX + DX, FScrollY + DY);
}

void TCustomListView::MakeItemVisible(TListItem* Item, bool PartialOK)
{
    const int Index = Item ? Item->Index() : -1;
    if (Index < 0)
        return;
    const TRect Area = ItemArea();
    const TRect R = ItemRect(Index, drBounds);
    int DX = 0;
    int DY = 0;
    const bool VerticalFits = PartialOK ? (R.bottom > Area.top && R.top < Area.bottom)
                                        : (R.top >= Area.top && R.bottom <= Area.bottom);
    // The min keeps the start of an item taller than the area in view. For an area from 20 to 100,
    // a row from 95 to 115 moves by min(15, 75) = 15, while one from 30 to 150 moves by min(50,
    // 10) = 10.
    if (!VerticalFits)
        DY = R.top < Area.top ? R.top - Area.top : std::min(R.bottom - Area.bottom, R.top - Area.top);
    if (FViewStyle == vsList)
    {
        const bool HorizontalFits = PartialOK ? (R.right > Area.left && R.left < Area.right)
                                              : (R.left >= Area.left && R.right <= Area.right);
        if (!HorizontalFits)
            DX = R.left < Area.left ? R.left - Area.left : std::min(R.right - Area.right, R.left - Area.left);
    }
    if (DX || DY)
        Scroll(DX, DY);
}

void TCustomListView::PositionHeader()
{
    if (!FHeader)
        return;
    const bool Show = FViewStyle == vsReport && FShowColumnHeaders;
    if (Show)
    {
        const TRect Area = ItemArea();
        FHeader->Font()->Assign(Font());
        FHeader->SetBounds(0, 0, Area.right, HeaderHeight());
    }
    FHeader->SetVisible(Show);
}

void TCustomListView::UpdateLayout()
{
    // Must come first: the cell count, item area and scroll limits below may use ListColumnWidth,
    // which would otherwise return the old value.
    FListColumnWidth = -1;
    if (FViewStyle == vsIcon || FViewStyle == vsSmallIcon)
    {
        // With AutoArrange on, the count is renewed at each layout. With it off, it is taken while
        // still 0 and then kept.
        if (FIconOptions->AutoArrange() || FArrangedPerLine == 0)
        {
            const int Cell = FViewStyle == vsIcon ? IconCellSize().cx : ListColumnWidth();
            FArrangedPerLine = 0;
            FArrangedPerLine = std::max(1, ItemArea().Width() / std::max(1, Cell));
        }
    }
    PositionHeader();
    // Keep the scroll position inside the new content.
    ScrollTo(FScrollX, FScrollY);
    // ScrollTo returns early when the position stands, yet the layout may have changed all the
    // same.
    Invalidate();
    ScrollChanged();
}

TCustomListView::TScrollBarGeometry TCustomListView::ScrollBar(bool Vertical) const
{
    TScrollBarGeometry G;
    const TRect Client = ClientRect();
    const TRect Area = ItemArea();
    const TSize Content = ContentSize();
    const int Size = ScrollBarSize();
    if (Vertical)
    {
        G.Visible = Area.right < Client.right;
        if (!G.Visible)
            return G;
        G.Bar = TRect(Area.right, Client.top, Client.right, Area.bottom);
        G.Back = TRect(G.Bar.left, G.Bar.top, G.Bar.right, G.Bar.top + Size);
        G.Forward = TRect(G.Bar.left, G.Bar.bottom - Size, G.Bar.right, G.Bar.bottom);
        const int Track = std::max(0, G.Forward.top - G.Back.bottom);
        const int Total = std::max<int>(Content.cy, 1);
        // The thumb is to the track as the area is to the content, with a minimum of 10 unless the
        // track is shorter. A bar 200 high with buttons of 17 has a track of 166; content of 800
        // in an area of 200 gives 166 * 200 / 800 = 41.
        const int Thumb = std::clamp(Track * Area.Height() / Total, std::min(Track, 10), Track);
        // The largest scroll position, at least 1 because the next line divides by it. In the same
        // example Range is 600, and position 300 puts the thumb at 17 + 125 * 300 / 600 = 79.
        const int Range = std::max<int>(1, Content.cy - Area.Height());
        const int Top = G.Back.bottom + (Track - Thumb) * FScrollY / Range;
        G.Thumb = TRect(G.Bar.left, Top, G.Bar.right, Top + Thumb);
    }
    else
    {
        G.Visible = Area.bottom < Client.bottom;
        if (!G.Visible)
            return G;
        // Stops at Area.right, so the corner between two visible bars belongs to neither; Paint
        // fills it.
        G.Bar = TRect(Client.left, Area.bottom, Area.right, Client.bottom);
        G.Back = TRect(G.Bar.left, G.Bar.top, G.Bar.left + Size, G.Bar.bottom);
        G.Forward = TRect(G.Bar.right - Size, G.Bar.top, G.Bar.right, G.Bar.bottom);
        const int Track = std::max(0, G.Forward.left - G.Back.right);
        const int Total = std::max<int>(Content.cx, 1);
        const int Thumb = std::clamp(Track * Area.Width() / Total, std::min(Track, 10), Track);
        const int Range = std::max<int>(1, Content.cx - Area.Width());
        const int Left = G.Back.right + (Track - Thumb) * FScrollX / Range;
        G.Thumb = TRect(Left, G.Bar.top, Left + Thumb, G.Bar.bottom);
    }
    return G;
}

// The buttons are tested before the thumb, so they win if a very short bar makes the parts
// overlap. The rest of the bar pages towards the side that was hit.
TCustomListView::TScrollPart TCustomListView::ScrollPartAt(bool Vertical, const TPoint& P) const
{
    const TScrollBarGeometry G = ScrollBar(Vertical);
    if (!G.Visible || !G.Bar.Contains(P))
        return TScrollPart::None;
    if (G.Back.Contains(P))
        return TScrollPart::LineBack;
    if (G.Forward.Contains(P))
        return TScrollPart::LineForward;
    if (G.Thumb.Contains(P))
        return TScrollPart::Thumb;
    const bool Before = Vertical ? P.y < G.Thumb.top : P.x < G.Thumb.left;
    return Before ? TScrollPart::PageBack : TScrollPart::PageForward;
}
