/*
 * Draws a list view's header, selection and scroll bars from skin records and ties separate scroll
 * bar controls to its scrolling. The painting overrides look their records up at each call and
 * fall back to the base class when one is absent. Scrolling runs both ways: ScrollChanged pushes
 * the view's range and position into the attached bars, and a bar's change event comes back
 * through ScrollBarChange as a relative Scroll, with FUpdatingBars cutting the loop. The view does
 * not own the bars, so free notifications clear its pointers to them.
 */
#include "skin/TspSkinCustomListView.h"

#include "skin/SkinControlDraw.h"
#include "skin/SkinScrollBarDraw.h"
#include "skin/TspDataSkinButtonControl.h"
#include "skin/TspSkinScrollBar.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "vcl/TListColumn.h"
#include "vcl/TListColumns.h"
#include "vcl/TListItem.h"

#include <algorithm>

TspSkinCustomListView::TspSkinCustomListView(TComponent* AOwner)
    : TspSkinnedControl(AOwner), FDefaultFont(std::make_unique<TFont>())
{
    FSkinDataName = "listview";
    FDefaultFont->Assign(Font());
    SetColor(FDefaultColor);
}

// The bars can outlive the view, so the handler and the notification that point to it are taken
// off them here.
TspSkinCustomListView::~TspSkinCustomListView()
{
    for (TspSkinScrollBar* Bar : {FHScrollBar, FVScrollBar})
        if (Bar)
        {
            Bar->OnChange = nullptr;
            Bar->RemoveFreeNotification(this);
        }
}

void TspSkinCustomListView::SetScrollBarOf(bool Vertical, TspSkinScrollBar* Value)
{
    // A reference to the field itself, so that the assignment below changes the member and not a
    // local copy.
    TspSkinScrollBar*& Bar = Vertical ? FVScrollBar : FHScrollBar;
    if (Bar == Value)
        return;
    if (Bar)
    {
        Bar->OnChange = nullptr;
        Bar->RemoveFreeNotification(this);
    }
    Bar = Value;
    if (Bar)
    {
        Bar->FreeNotification(this);
        Bar->SetKind(Vertical ? sbVertical : sbHorizontal);
        Bar->OnChange = TNotifyEvent(this, &TspSkinCustomListView::ScrollBarChange);
    }
    // The view's own bar of that direction goes or comes back.
    ColumnsChanged();
}

bool TspSkinCustomListView::ShowsOwnScrollBar(bool Vertical) const
{
    return (Vertical ? FVScrollBar : FHScrollBar) == nullptr;
}

void TspSkinCustomListView::UpdateScrollBar(bool Vertical)
{
    TspSkinScrollBar* Bar = Vertical ? FVScrollBar : FHScrollBar;
    if (!Bar)
        return;
    int Content = 0, Page = 0, Position = 0;
    GetScrollRange(Vertical, Content, Page, Position);
    const bool Needed = Content > Page && Page > 0;
    // Setting up the bar may raise its change event; the flag makes ScrollBarChange ignore it, so
    // the view is not scrolled by its own update.
    FUpdatingBars = true;
    if (Needed)
    {
        // The page drops to 0 while the range changes, so the old page never meets the new range.
        // With Content 500 and Page 100 the range becomes 0 to 499.
        Bar->SetPageSize(0);
        Bar->SetParams(Position, 0, Content - 1);
        Bar->SetPageSize(Page);
        // Vertically a tenth of the page, but at least 1 so that the arrows still move a tiny
        // view: a page of 100 steps by 10, a page of 5 by 1.
        Bar->SetSmallChange(Vertical ? std::max(1, Page / 10) : 10);
        Bar->SetLargeChange(Page);
    }
    else
        Bar->SetParams(0, 0, 0);
    Bar->SetEnabled(Needed);
    FUpdatingBars = false;
}

void TspSkinCustomListView::ScrollChanged()
{
    UpdateScrollBar(false);
    UpdateScrollBar(true);
}

void TspSkinCustomListView::ScrollBarChange(TObject* Sender)
{
    if (FUpdatingBars)
        return;
    const bool Vertical = Sender == FVScrollBar;
    TspSkinScrollBar* Bar = Vertical ? FVScrollBar : FHScrollBar;
    int Content = 0, Page = 0, Position = 0;
    GetScrollRange(Vertical, Content, Page, Position);
    // Scroll takes a distance, not a position: a bar at 120 over a view at 100 scrolls by 20.
    if (Vertical)
        Scroll(0, Bar->Position() - Position);
    else
        Scroll(Bar->Position() - Position, 0);
}

void TspSkinCustomListView::Notification(TComponent* AComponent, TOperation Operation)
{
    TspSkinnedControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == FHScrollBar)
        FHScrollBar = nullptr;
    else if (AComponent == FVScrollBar)
        FVScrollBar = nullptr;
    else
        return;
    // The pointer is cleared by now, so ShowsOwnScrollBar reports the view's own bar again when
    // the layout is redone. A view being destroyed skips that work.
    if (!ComponentState().Contains(csDestroying))
        ColumnsChanged();
}

void TspSkinCustomListView::SetHeaderSkinDataName(const String& Value)
{
    if (FHeaderSkinDataName == Value)
        return;
    FHeaderSkinDataName = Value;
    ColumnsChanged();
}

void TspSkinCustomListView::PaintHeader(TCanvas* C, const TRect& R, int PressedColumn)
{
    const auto* Button = skin_ctl::FindRecord<TspDataSkinButtonControl>(SkinData(), FHeaderSkinDataName);
    const TspSkinPicture* Picture = Button ? skin_ctl::RecordPicture(SkinData(), Button->PictureIndex) : nullptr;
    if (!Picture || skin_draw::IsEmptyRect(Button->SkinRect))
    {
        TCustomListView::PaintHeader(C, R, PressedColumn);
        return;
    }
    // The face colour goes down first so that transparent parts of the button picture have
    // something behind them.
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(static_cast<TColor>(SkinData()->SkinColors().cBtnFace));
    C->FillRect(R);
    if (UseSkinFont())
        skin_draw::AssignSkinFont(C->Font(), Button->FontName, Button->FontHeight, Button->FontStyle,
                                  Button->FontColor);
    else
        C->Font()->Assign(Font());
    // The cells follow the horizontal scroll: with ScrollX 30 and a first column 100 wide, the
    // first cell runs from -30 to 70.
    int Left = -ScrollX();
    for (int I = 0; I < Columns()->Count(); ++I)
    {
        TListColumn* Column = Columns()->Items(I);
        const TRect Cell(Left, R.top, Left + Column->Width(), R.bottom);
        Left = Cell.right;
        const bool Pressed = I == PressedColumn;
        // A record without a pressed picture keeps the normal one while the column is held down.
        const RECT& Look = Pressed && !skin_draw::IsEmptyRect(Button->DownSkinRect) ? Button->DownSkinRect
                                                                                    : Button->SkinRect;
        skin_ctl::DrawControlImageFrom(C, *Button, *Picture, Look, Cell);
        TRect Text(Cell.left + 6, Cell.top, Cell.right - 6, Cell.bottom);
        // A column 12 pixels wide or less has no room between the margins: it keeps its button but
        // gets no text.
        if (Text.right <= Text.left)
            continue;
        TTextFormat Format{tfSingleLine, tfVerticalCenter, tfEndEllipsis, tfNoPrefix};
        if (Column->Alignment() == taRightJustify)
            Format << tfRight;
        else if (Column->Alignment() == taCenter)
            Format << tfCenter;
        // Set again for each cell, since a pressed column before it leaves its own colour in the
        // font.
        if (UseSkinFont())
            C->Font()->SetColor(static_cast<TColor>(Pressed ? Button->DownFontColor : Button->FontColor));
        // A clear brush keeps the text output from filling over the button picture; solid is
        // restored for the next cell.
        C->Brush()->SetStyle(bsClear);
        C->TextRect(Text, Column->Caption(), Format);
        C->Brush()->SetStyle(bsSolid);
    }
    // The row right of the last column: an empty button.
    if (Left < R.right)
        skin_ctl::DrawControlImageFrom(C, *Button, *Picture, Button->SkinRect, TRect(Left, R.top, R.right, R.bottom));
}

void TspSkinCustomListView::SetDefaultFont(TFont* Value)
{
    FDefaultFont->Assign(Value);
    // The font in use changes at once only when the skin does not govern it; otherwise the new
    // default waits until ChangeSkinData needs it.
    if (!Skinned() || !UseSkinFont())
        Font()->Assign(FDefaultFont.get());
}

void TspSkinCustomListView::SetDefaultColor(TColor Value)
{
    FDefaultColor = Value;
    if (!Skinned())
        SetColor(Value);
}

void TspSkinCustomListView::ChangeSkinData()
{
    TspSkinnedControl::ChangeSkinData();
    if (ComponentState().Contains(csDestroying))
        return;
    const TspDataSkinListView* Record = SkinRecord();
    SetColor(Record ? static_cast<TColor>(Record->BGColor) : FDefaultColor);
    // With a record and UseSkinFont set, the font is left alone here.
    if (!Record || !UseSkinFont())
        Font()->Assign(FDefaultFont.get());
    // The header record may have come or gone with the skin.
    ColumnsChanged();
}

void TspSkinCustomListView::SetItemColors(TListItem* Item, TCustomDrawState State, bool WholeRow)
{
    const TspDataSkinListView* Record = SkinRecord();
    if (!Record)
    {
        TCustomListView::SetItemColors(Item, State, WholeRow);
        return;
    }
    // With a record, items that are not selected, or whose selection is not shown, keep the
    // colours the canvas already has.
    if (Item->Selected() && SelectionShown())
    {
        Canvas()->Brush()->SetColor(static_cast<TColor>(Record->ActiveColor));
        Canvas()->Font()->SetColor(static_cast<TColor>(Record->ActiveFontColor));
    }
}

void TspSkinCustomListView::PaintScrollBar(bool Vertical)
{
    const TspDataSkinListView* Record = SkinRecord();
    // Two lookups: the list view record gives a name, and the name gives the bar's record. A miss
    // at either step, or a bar record without a picture, ends in the plain bar.
    const auto* Bar = Record ? skin_ctl::FindRecord<TspDataSkinScrollBarControl>(
                                   SkinData(), Vertical ? Record->VScrollBarName : Record->HScrollBarName)
                             : nullptr;
    const TspSkinPicture* Picture = Bar ? skin_ctl::RecordPicture(SkinData(), Bar->PictureIndex) : nullptr;
    if (!Picture)
    {
        TCustomListView::PaintScrollBar(Vertical);
        return;
    }
    const TScrollBarGeometry G = ScrollBar(Vertical);
    if (!G.Visible)
        return;
    TCanvas* C = Canvas();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(static_cast<TColor>(SkinData()->SkinColors().cBtnFace));
    C->FillRect(G.Bar);
    skin_ctl::TScrollBarParts Parts;
    Parts.Horizontal = !Vertical;
    Parts.Bar = G.Bar;
    Parts.First = G.Back;
    Parts.Last = G.Forward;
    Parts.Thumb = G.Thumb;
    skin_ctl::PaintSkinScrollBar(C, *Bar, *Picture, Parts);
}
