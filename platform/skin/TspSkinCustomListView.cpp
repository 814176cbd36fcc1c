#include "skin/TspSkinCustomListView.h"

#include "skin/SkinControlDraw.h"
#include "skin/SkinScrollBarDraw.h"
#include "skin/TspSkinScrollBar.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "vcl/TListItem.h"

#include <algorithm>

TspSkinCustomListView::TspSkinCustomListView(TComponent* AOwner)
    : TspSkinnedControl(AOwner), FDefaultFont(std::make_unique<TFont>())
{
    FSkinDataName = "listview";
    FDefaultFont->Assign(Font());
    SetColor(FDefaultColor);
}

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
    FUpdatingBars = true;
    if (Needed)
    {
        Bar->SetPageSize(0);
        Bar->SetParams(Position, 0, Content - 1);
        Bar->SetPageSize(Page);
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
    if (!ComponentState().Contains(csDestroying))
        ColumnsChanged();
}

void TspSkinCustomListView::SetDefaultFont(TFont* Value)
{
    FDefaultFont->Assign(Value);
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
    if (!Record || !UseSkinFont())
        Font()->Assign(FDefaultFont.get());
}

void TspSkinCustomListView::ApplySkinFont(const TspDataSkinListView& Record)
{
    skin_draw::AssignSkinFont(Font(), Record.FontName, Record.FontHeight, Record.FontStyle, Record.FontColor);
}

void TspSkinCustomListView::SetItemColors(TListItem* Item, TCustomDrawState State, bool WholeRow)
{
    const TspDataSkinListView* Record = SkinRecord();
    if (!Record)
    {
        TCustomListView::SetItemColors(Item, State, WholeRow);
        return;
    }
    if (Item->Selected() && SelectionShown())
    {
        Canvas()->Brush()->SetColor(static_cast<TColor>(Record->ActiveColor));
        Canvas()->Font()->SetColor(static_cast<TColor>(Record->ActiveFontColor));
    }
}

void TspSkinCustomListView::PaintScrollBar(bool Vertical)
{
    const TspDataSkinListView* Record = SkinRecord();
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
