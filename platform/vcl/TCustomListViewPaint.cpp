// How a list view draws itself: the background, each item through the custom-draw protocol,
// check boxes, its scroll bars and its column header.

#include "vcl/TCanvas.h"
#include "vcl/TCustomImageList.h"
#include "vcl/TCustomListView.h"
#include "vcl/TFont.h"
#include "vcl/TListColumn.h"
#include "vcl/TListColumns.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TStrings.h"

#include <algorithm>

// Fills the client area, draws the items that reach into both the item area and the clip
// rectangle, then puts the scroll bars over them. PaintItem resets the canvas for each item, lets
// a custom-draw handler change its colours or take over, and leaves the rest to the default
// drawing. The canvas's font and brush carry those colours from step to step, so a method that
// changes them for its own use has to mind what follows. PaintHeader works apart from this, on a
// canvas passed to it.
bool TCustomListView::SelectionShown() const
{
    return Focused() || !FHideSelection;
}

// A selected item gets cdsSelected even while the selection is hidden; cdsFocused needs focus on
// both the item and the view.
TCustomDrawState TCustomListView::ItemDrawState(TListItem* Item) const
{
    TCustomDrawState State;
    if (Item->Selected())
        State << cdsSelected;
    if (Item->Focused() && Focused())
        State << cdsFocused;
    if (Item->Checked())
        State << cdsChecked;
    if (!Enabled())
        State << cdsDisabled;
    return State;
}

// Tells PaintItem whether a handler is assigned for this step. Stages other than cdPrePaint, and
// targets other than items and sub-items, give false.
bool TCustomListView::IsCustomDrawn(TCustomDrawTarget Target, TCustomDrawStage Stage)
{
    if (Stage != cdPrePaint)
        return false;
    if (Target == dtItem)
        return static_cast<bool>(OnCustomDrawItem);
    if (Target == dtSubItem)
        return static_cast<bool>(OnCustomDrawSubItem);
    return false;
}

// DefaultDraw starts true, so without a handler the view draws the item itself; a handler that
// clears it takes over the drawing.
bool TCustomListView::CustomDrawItem(TListItem* Item, TCustomDrawState State, TCustomDrawStage Stage)
{
    bool DefaultDraw = true;
    if (Stage == cdPrePaint && OnCustomDrawItem)
        OnCustomDrawItem(this, Item, State, DefaultDraw);
    return DefaultDraw;
}

bool TCustomListView::CustomDrawSubItem(TListItem* Item, int SubItem, TCustomDrawState State, TCustomDrawStage Stage)
{
    bool DefaultDraw = true;
    if (Stage == cdPrePaint && OnCustomDrawSubItem)
        OnCustomDrawSubItem(this, Item, SubItem, State, DefaultDraw);
    return DefaultDraw;
}

void TCustomListView::Paint()
{
    TCanvas* C = Canvas();
    const TRect Area = ItemArea();
    // Items outside the part being repainted (UpdateItems repaints one) are not drawn.
    const TRect Clip = C->ClipRect();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color());
    C->FillRect(ClientRect());
    for (int i = 0; i < FItems->Count(); ++i)
    {
        const TRect Bounds = ItemRect(i, drBounds);
        if (Bounds.bottom <= Area.top || Bounds.top >= Area.bottom || Bounds.right <= Area.left ||
            Bounds.left >= Area.right)
            continue;
        // An empty clip rectangle is taken as no restriction, so it excludes no item.
        if (!Clip.IsEmpty() && (Bounds.bottom <= Clip.top || Bounds.top >= Clip.bottom || Bounds.right <= Clip.left ||
                                Bounds.left >= Clip.right))
            continue;
        PaintItem(FItems->Item(i));
    }
    // Items stop at the scroll bars and the header.
    PaintScrollBar(true);
    PaintScrollBar(false);
    const TRect Client = ClientRect();
    // With both bars showing, the square between them is covered by neither and would keep the
    // view's background colour.
    if (Area.right < Client.right && Area.bottom < Client.bottom)
    {
        C->Brush()->SetColor(clBtnFace);
        C->FillRect(TRect(Area.right, Area.bottom, Client.right, Client.bottom));
    }
}

void TCustomListView::PaintItem(TListItem* Item)
{
    TCanvas* C = Canvas();
    const TRect Area = ItemArea();
    const TCustomDrawState State = ItemDrawState(Item);
    // Each item starts from the view's font and colours; a custom-draw handler may change them
    // for the view's own drawing that follows.
    C->Font()->Assign(Font());
    C->Font()->SetColor(Font()->Color());
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color());
    C->Pen()->SetColor(clWindowText);
    // Drawing stays inside the item area (not over the header or the scroll bars).
    TRect Clip = ItemRect(Item->Index(), drBounds);
    Clip.left = std::max(Clip.left, Area.left);
    Clip.top = std::max(Clip.top, Area.top);
    Clip.right = std::min(Clip.right, Area.right);
    Clip.bottom = std::min(Clip.bottom, Area.bottom);
    if (Clip.IsEmpty())
        return;
    bool Draw = true;
    // With FOwnerDraw set, CustomDrawItem is called even without a handler; the version here then
    // returns true and default drawing goes on.
    if (IsCustomDrawn(dtItem, cdPrePaint) || FOwnerDraw)
        Draw = CustomDrawItem(Item, State, cdPrePaint);
    if (!Draw)
        return;
    DefaultDrawItem(Item, State);
    if (FViewStyle == vsReport)
    {
        const bool SubItemsCustom = IsCustomDrawn(dtSubItem, cdPrePaint);
        // DefaultDrawItem has already drawn column 0, so sub-items start at 1.
        for (int Column = 1; Column < FColumns->Count(); ++Column)
        {
            // Saved so that colours set by a sub-item handler end with its own column and don't
            // run on into the next.
            const TColor Font = C->Font()->Color();
            const TColor Brush = C->Brush()->Color();
            if (!SubItemsCustom || CustomDrawSubItem(Item, Column, State, cdPrePaint))
                DefaultDrawSubItem(Item, Column, State);
            C->Font()->SetColor(Font);
            C->Brush()->SetColor(Brush);
        }
    }
    if (IsCustomDrawn(dtItem, cdPostPaint))
        CustomDrawItem(Item, State, cdPostPaint);
}

// Leaves brush and font alone for an item that isn't highlighted, so colours set by a custom-draw
// handler survive. A highlighted item in a view without focus, possible when FHideSelection is
// off, gets clBtnFace and clWindowText instead of the highlight pair.
void TCustomListView::SetItemColors(TListItem* Item, TCustomDrawState /*State*/, bool /*WholeRow*/)
{
    TCanvas* C = Canvas();
    if (Item->Selected() && SelectionShown())
    {
        C->Brush()->SetColor(Focused() ? clHighlight : clBtnFace);
        C->Font()->SetColor(Focused() ? clHighlightText : clWindowText);
    }
}

void TCustomListView::PaintCheckBox(const TRect& R, bool Checked)
{
    TCanvas* C = Canvas();
    const int Size = 13;
    // Centres the 13-pixel box: in a rectangle 16 wide and 18 high the offsets are 1 and 2.
    const TRect Box(R.left + (R.Width() - Size) / 2, R.top + (R.Height() - Size) / 2,
                    R.left + (R.Width() - Size) / 2 + Size, R.top + (R.Height() - Size) / 2 + Size);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Enabled() ? clWindow : clBtnFace);
    C->FillRect(Box);
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(Box);
    if (Checked)
    {
        C->Pen()->SetColor(clWindowText);
        C->Pen()->SetWidth(2);
        C->MoveTo(Box.left + 3, Box.top + 6);
        C->LineTo(Box.left + 5, Box.top + 9);
        C->LineTo(Box.left + 10, Box.top + 3);
        // The other strokes on this shared canvas don't set a width, so it has to go back to 1.
        C->Pen()->SetWidth(1);
    }
}

void TCustomListView::DefaultDrawItem(TListItem* Item, TCustomDrawState State)
{
    TCanvas* C = Canvas();
    const int Index = Item->Index();
    const TRect Bounds = ItemRect(Index, drBounds);
    const TRect Icon = ItemRect(Index, drIcon);
    const TRect Label = ItemRect(Index, drLabel);
    // Taken before the check box and the highlight change the brush, since it may be a handler's
    // colour and is needed again below.
    const TColor Background = C->Brush()->Color();
    const bool Highlight = Item->Selected() && SelectionShown();

    // Row background in the item's colour (a handler may have set another than the view's).
    if (Background != Color())
    {
        C->Brush()->SetStyle(bsSolid);
        C->FillRect(FViewStyle == vsReport ? Bounds : ItemRect(Index, drSelectBounds));
    }
    if (FCheckboxes)
    {
        // These are the rectangles ItemAt tests; change both together, or clicks would miss the
        // drawn box.
        const TRect Check = FViewStyle == vsIcon ? TRect(Icon.left - 16, Icon.top, Icon.left, Icon.top + 16)
                                                 : TRect(Bounds.left + 2, Bounds.top, Bounds.left + 18, Bounds.bottom);
        PaintCheckBox(Check, Item->Checked());
        // PaintCheckBox leaves clBtnShadow in the brush; in a row-select report that would
        // otherwise reach the sub-item handlers.
        C->Brush()->SetColor(Background);
    }
    // An ImageIndex outside 0 to Count() - 1 draws no picture, though the layout still leaves room
    // for one.
    TCustomImageList* Images = FViewStyle == vsIcon ? FLargeImages : FSmallImages;
    if (Images && Item->ImageIndex() >= 0 && Item->ImageIndex() < Images->Count())
        Images->Draw(C, Icon.left, Icon.top, Item->ImageIndex(), Enabled());

    SetItemColors(Item, State, false);
    TRect Text = Label;
    TTextFormat Format{tfNoPrefix, tfEndEllipsis};
    TRect Fill = Label;
    if (FViewStyle == vsIcon)
    {
        Format << tfCenter << tfWordBreak;
        // The highlight hugs the wrapped caption.
        TRect Measure = Label;
        // tfCalcRect makes TextRect measure the wrapped caption instead of drawing it, leaving the
        // result in Measure.
        C->TextRect(Measure, Item->Caption(), TTextFormat{tfCenter, tfWordBreak, tfCalcRect, tfNoPrefix});
        const int Height = std::min(Measure.Height(), Label.Height());
        // Limited to the label, so the highlight of a long caption can't spill out of it. A
        // caption 40 wide in a 72-pixel label gives 44, so Fill runs from 14 to 58 within the
        // label.
        const int Width = std::min(Measure.Width() + 4, Label.Width());
        Fill = TRect(Label.left + (Label.Width() - Width) / 2, Label.top, Label.left + (Label.Width() + Width) / 2,
                     Label.top + Height);
    }
    else
    {
        Format << tfSingleLine << tfVerticalCenter;
        Text.left += 2;
        Text.right -= 2;
        if (FViewStyle == vsReport && FColumns->Count() > 0)
        {
            if (FColumns->Items(0)->Alignment() == taRightJustify)
                Format << tfRight;
            else if (FColumns->Items(0)->Alignment() == taCenter)
                Format << tfCenter;
        }
        // With row select the highlight runs from the label to the end of the row, leaving check
        // box and icon unfilled. Without it, the highlight ends 6 pixels past the caption's width
        // or at the label's edge, whichever comes first.
        if (FViewStyle == vsReport && FRowSelect)
            Fill = TRect(Label.left, Bounds.top, Bounds.right, Bounds.bottom);
        else if (FViewStyle == vsReport)
            Fill.right = std::min<int>(Label.right, Label.left + C->TextWidth(Item->Caption()) + 6);
    }
    if (Highlight)
    {
        C->Brush()->SetStyle(bsSolid);
        C->FillRect(Fill);
    }
    // A clear brush lets the text go over the highlight or a handler's background without painting
    // a box of its own.
    C->Brush()->SetStyle(bsClear);
    if (Text.right > Text.left)
        C->TextRect(Text, Item->Caption(), Format);
    C->Brush()->SetStyle(bsSolid);
    if (Item->Focused() && Focused())
        C->DrawFocusRect(Fill);
    // In a row-select report the highlight colours stay on the canvas, because the sub-items are
    // drawn next, over the same highlight.
    if (!(FViewStyle == vsReport && FRowSelect))
    {
        // Sub-items keep the row's own colours.
        C->Brush()->SetColor(Background);
        C->Font()->SetColor(Highlight ? Font()->Color() : C->Font()->Color());
    }
}

// Column 0 is the caption, so column n shows Strings(n - 1). An item with fewer strings leaves its
// remaining cells without text.
void TCustomListView::DefaultDrawSubItem(TListItem* Item, int SubItem, TCustomDrawState /*State*/)
{
    TCanvas* C = Canvas();
    const TRect Bounds = ItemRect(Item->Index(), drBounds);
    int Left = Bounds.left;
    for (int i = 0; i < SubItem; ++i)
        Left += FColumns->Items(i)->Width();
    TListColumn* Column = FColumns->Items(SubItem);
    const TRect Cell(Left, Bounds.top, Left + Column->Width(), Bounds.bottom);
    if (SubItem - 1 >= Item->SubItems()->Count())
        return;
    TRect Text(Cell.left + 6, Cell.top, Cell.right - 6, Cell.bottom);
    TTextFormat Format{tfNoPrefix, tfEndEllipsis, tfSingleLine, tfVerticalCenter};
    if (Column->Alignment() == taRightJustify)
        Format << tfRight;
    else if (Column->Alignment() == taCenter)
        Format << tfCenter;
    C->Brush()->SetStyle(bsClear);
    if (Text.right > Text.left)
        C->TextRect(Text, Item->SubItems()->Strings(SubItem - 1), Format);
    C->Brush()->SetStyle(bsSolid);
}

void TCustomListView::PaintScrollBar(bool Vertical)
{
    const TScrollBarGeometry G = ScrollBar(Vertical);
    if (!G.Visible)
        return;
    TCanvas* C = Canvas();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clScrollBar);
    C->FillRect(G.Bar);
    // Light left and top edges with dark right and bottom ones give a raised look. Brush and pen
    // colours are changed here, so the arrows set theirs afterwards.
    auto Button = [C](const TRect& R) {
        C->Brush()->SetColor(clBtnFace);
        C->FillRect(R);
        C->Pen()->SetColor(clBtnHighlight);
        C->MoveTo(R.left, R.bottom - 1);
        C->LineTo(R.left, R.top);
        C->LineTo(R.right - 1, R.top);
        C->Pen()->SetColor(clBtnShadow);
        C->LineTo(R.right - 1, R.bottom - 1);
        C->LineTo(R.left, R.bottom - 1);
    };
    Button(G.Back);
    Button(G.Forward);
    if (!G.Thumb.IsEmpty())
        Button(G.Thumb);
    // Arrows.
    C->Brush()->SetColor(clBtnText);
    C->Pen()->SetColor(clBtnText);
    // A button from 0 to 17 has its centre at 8, so the arrow's base spans 4 to 12.
    const TPoint B((G.Back.left + G.Back.right) / 2, (G.Back.top + G.Back.bottom) / 2);
    const TPoint F((G.Forward.left + G.Forward.right) / 2, (G.Forward.top + G.Forward.bottom) / 2);
    if (Vertical)
    {
        C->Polygon({TPoint(B.x - 4, B.y + 2), TPoint(B.x + 4, B.y + 2), TPoint(B.x, B.y - 2)});
        C->Polygon({TPoint(F.x - 4, F.y - 2), TPoint(F.x + 4, F.y - 2), TPoint(F.x, F.y + 2)});
    }
    else
    {
        C->Polygon({TPoint(B.x + 2, B.y - 4), TPoint(B.x + 2, B.y + 4), TPoint(B.x - 2, B.y)});
        C->Polygon({TPoint(F.x - 2, F.y - 4), TPoint(F.x - 2, F.y + 4), TPoint(F.x + 2, F.y)});
    }
}

// Cells are laid out from the top left of the canvas passed in. A PressedColumn that matches no
// index leaves the captions unshifted.
void TCustomListView::PaintHeader(TCanvas* C, const TRect& R, int PressedColumn)
{
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(R);
    C->Font()->Assign(Font());
    C->Font()->SetColor(clBtnText);
    // Starts left of the origin by the scroll position, so titles stay above their columns.
    int Left = -ScrollX();
    for (int i = 0; i < Columns()->Count(); ++i)
    {
        TListColumn* Column = Columns()->Items(i);
        const TRect Cell(Left, 0, Left + Column->Width(), R.bottom);
        TRect Text(Cell.left + 6, Cell.top, Cell.right - 6, Cell.bottom);
        if (i == PressedColumn)
            Text.left += 1, Text.top += 1;
        TTextFormat Format{tfSingleLine, tfVerticalCenter, tfEndEllipsis, tfNoPrefix};
        if (Column->Alignment() == taRightJustify)
            Format << tfRight;
        else if (Column->Alignment() == taCenter)
            Format << tfCenter;
        C->Brush()->SetStyle(bsClear);
        if (Text.right > Text.left)
            C->TextRect(Text, Column->Caption(), Format);
        C->Brush()->SetStyle(bsSolid);
        C->Pen()->SetColor(clBtnShadow);
        C->MoveTo(Cell.right - 1, 2);
        C->LineTo(Cell.right - 1, Cell.bottom - 2);
        C->Pen()->SetColor(clBtnHighlight);
        // The light line directly right of the dark one makes the divider look grooved.
        C->MoveTo(Cell.right, 2);
        C->LineTo(Cell.right, Cell.bottom - 2);
        Left = Cell.right;
    }
    C->Pen()->SetColor(clBtnShadow);
    C->MoveTo(R.left, R.bottom - 1);
    C->LineTo(R.right, R.bottom - 1);
}
