#include "skin/TspSkinCustomListView.h"

#include "skin/SkinControlDraw.h"
#include "skin/SkinScrollBarDraw.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "vcl/TListItem.h"

TspSkinCustomListView::TspSkinCustomListView(TComponent* AOwner)
    : TspSkinnedControl(AOwner), FDefaultFont(std::make_unique<TFont>())
{
    FSkinDataName = "listview";
    FDefaultFont->Assign(Font());
    SetColor(FDefaultColor);
}

TspSkinCustomListView::~TspSkinCustomListView() = default;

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
