// The list viewer's sample page: a grid of numbered cells in rows, two of them selected, and a
// horizontal strip with its big scroll buttons; the cells are painted by the page, as the viewer's
// owner does.

#include "GalleryPages.h"

#include "controls-extra/TKVDListViewer.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TWinControl.h"

#include <string>

namespace
{
// A cell: light blue, dark blue when selected, a frame while the mouse is over it, its number.
void DrawSampleCell(TObject*, TBitmap* Bmp, TKVDListItem* Item, TRect R, bool& DefaultDraw)
{
    DefaultDraw = false;
    TCanvas* C = Bmp->Canvas();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Item->Selected ? static_cast<TColor>(0x8A4A1B) : static_cast<TColor>(0xF0D8B0));
    C->Pen()->SetColor(Item->Hot ? clRed : static_cast<TColor>(0x808080));
    C->Rectangle(R.left, R.top, R.right, R.bottom);
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetColor(Item->Selected ? clWhite : clBlack);
    const std::string Text = std::to_string(Item->Index + 1);
    C->TextOut(R.left + 6, R.top + 4, Text);
}

void BuildListViewerPage(TComponent* Made, const TGalleryContext& Context)
{
    auto* Grid = static_cast<TKVDListViewer*>(Made);
    AddGalleryLabel(Context.Page, "Rows of cells: click, Shift/Ctrl-click, drag a band, use the keys and the wheel", 20,
                    20, 560);
    Grid->SetParent(Context.Page);
    Grid->SetBounds(20, 40, 440, 250);
    if (Context.Skin)
        Grid->SetSkinData(Context.Skin);
    Grid->OnDrawItem = DrawSampleCell;
    Grid->UpdateLayout(60, 50, 10, 10, true);
    Grid->SetCount(40);
    for (int I : {6, 7})
        Grid->GetItem(I)->SetSelected(true);
    Grid->GetItem(0)->ShowHint = true;
    Grid->GetItem(0)->Hint = "The first cell";
    Grid->SetShowHint(true);

    AddGalleryLabel(Context.Page, "One strip with big scroll buttons (hold one to scroll)", 20, 300, 560);
    auto* Strip = new TKVDListViewer(Context.Page);
    Strip->SetParent(Context.Page);
    Strip->SetBounds(20, 320, 440, 90);
    if (Context.Skin)
        Strip->SetSkinData(Context.Skin);
    Strip->SetOrientation(Horizontal);
    Strip->OnDrawItem = DrawSampleCell;
    Strip->SetItemWidth(60);
    Strip->SetCount(12);
    Strip->GetItem(2)->SetSelected(true);
}
} // namespace

void RegisterListViewerGallery()
{
    Kvdlistviewer::Register();
    RegisterGalleryPage("TKVDListViewer", BuildListViewerPage);
}
