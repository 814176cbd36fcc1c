/*
 * Paints a popup menu's background and frame, then its visible items from top to bottom. Row
 * heights are taken from the skin once, at construction, and given to the base class, whose
 * ItemRect then supplies the place of each item. Each skin picture has a plain substitute, a
 * colour, a line or a text character, so a skin with only some of the pictures still gives a
 * usable menu. The skin data pointer must not be null, as it is used without a check.
 */
#include "skin/TspSkinPopupWindow.h"

#include "skin/SkinControlDraw.h"
#include "skin/TspDataSkinMenuItem.h"
#include "skin/TspDataSkinPopupWindow.h"
#include "skin/TspSkinData.h"
#include "vcl/ShortCuts.h"
#include "vcl/TCanvas.h"
#include "vcl/TCustomImageList.h"
#include "vcl/TMenuItem.h"

#include <algorithm>

namespace
{
// Width of the column at the left of each item that holds its image or check mark; captions start
// right after it.
constexpr int GutterWidth = 26;

int ItemHeightOf(const TspSkinData* SkinData)
{
    const TspDataSkinMenuItem* Record = SkinData->MenuItem();
    // A missing record or a height of 0 or less gives 22, so rows never collapse.
    return Record && Record->ItemHeight > 0 ? Record->ItemHeight : 22;
}

int LineHeightOf(const TspSkinData* SkinData)
{
    const TspDataSkinMenuItem* Record = SkinData->MenuItem();
    // A divider picture 1 pixel high still gets a row of 3; with no divider picture the row is 7
    // high.
    if (Record && !skin_draw::IsEmptyRect(Record->DividerRect))
        return std::max(3, static_cast<int>(Record->DividerRect.bottom - Record->DividerRect.top));
    return 7;
}

String WithoutAccelerators(const String& Caption)
{
    String Result;
    // Removes the accelerator marks, so "Sa&ve" is drawn as "Save".
    for (char Ch : Caption)
        if (Ch != '&')
            Result += Ch;
    return Result;
}
} // namespace

// The base class needs the heights before FSkinData is set, which is why the helpers are free
// functions taking the skin data as an argument.
TspSkinPopupWindow::TspSkinPopupWindow(TMenuItem* Items, TCustomImageList* Images, TspSkinData* SkinData)
    : TPopupMenuWindow(Items, Images, ItemHeightOf(SkinData), LineHeightOf(SkinData)), FSkinData(SkinData)
{}

void TspSkinPopupWindow::Paint()
{
    const TspDataSkinMenuItem* Item = FSkinData->MenuItem();
    if (!Item)
    {
        TPopupMenuWindow::Paint();
        return;
    }
    TCanvas* C = Canvas();
    const TRect Client = ClientRect();
    const TspDataSkinPopupWindow* Frame = FSkinData->PopupWindow();
    C->Brush()->SetColor(static_cast<TColor>(Frame ? Frame->BGColor : FSkinData->SkinColors().cWindow));
    C->FillRect(Client);
    const TspSkinPicture* FramePicture = Frame ? skin_ctl::RecordPicture(FSkinData, Frame->PictureIndex) : nullptr;
    // The background is already filled with a plain colour, so without a frame picture only the
    // outline has to be added.
    if (FramePicture && !skin_draw::IsEmptyRect(Frame->SkinRect))
        skin_ctl::DrawControlImageFrom(C, *Frame, *FramePicture, Frame->SkinRect, Client);
    else
    {
        C->Brush()->SetColor(static_cast<TColor>(FSkinData->SkinColors().cBtnShadow));
        C->FrameRect(Client);
    }

    const TspSkinPicture* Picture = skin_ctl::RecordPicture(FSkinData, Item->PictureIndex);
    const auto& Items = VisibleItems();
    for (size_t I = 0; I < Items.size(); ++I)
    {
        TMenuItem* MenuItem = Items[I];
        const TRect R = ItemRect(static_cast<int>(I));
        if (MenuItem->IsLine())
        {
            if (Picture && !skin_draw::IsEmptyRect(Item->DividerRect))
                skin_ctl::DrawPart(C, *Picture, Item->DividerRect, R);
            else
            {
                C->Pen()->SetColor(static_cast<TColor>(FSkinData->SkinColors().cBtnShadow));
                // The substitute line starts where captions do and runs through the middle of the
                // row.
                C->MoveTo(R.left + GutterWidth, R.top + R.Height() / 2);
                C->LineTo(R.right - 4, R.top + R.Height() / 2);
            }
            continue;
        }
        // A disabled item can be the selected one, but it is then still drawn with the normal
        // picture.
        const bool Active = static_cast<int>(I) == Selected() && MenuItem->Enabled();
        const RECT& Look = Active ? Item->ActiveSkinRect : Item->SkinRect;
        // An inactive item without a picture draws nothing here and leaves the menu background
        // showing.
        if (Picture && !skin_draw::IsEmptyRect(Look))
            skin_ctl::DrawControlImageFrom(C, *Item, *Picture, Look, R);
        else if (Active)
        {
            C->Brush()->SetColor(static_cast<TColor>(FSkinData->SkinColors().cHighLight));
            C->FillRect(R);
        }
        // Disabled is tested first, so its colour wins even for the selected item.
        const int Color = !MenuItem->Enabled() ? Item->UnEnabledFontColor
                          : Active             ? Item->ActiveFontColor
                                               : Item->FontColor;
        skin_draw::AssignSkinFont(C->Font(), Item->FontName, Item->FontHeight, Item->FontStyle, Color);
        C->Brush()->SetStyle(bsClear);
        // Measuring a fixed sample instead of the caption puts all texts of a row at the same
        // height, whatever letters they contain.
        const int TextTop = R.top + (R.Height() - C->TextHeight("Wg")) / 2;
        // An image takes the place of the mark: a checked item with a valid image index shows only
        // its image. An index outside the list counts as no image.
        if (Images() && MenuItem->ImageIndex() >= 0 && MenuItem->ImageIndex() < Images()->Count())
            Images()->Draw(C, R.left + 4, R.top + (R.Height() - Images()->Height()) / 2, MenuItem->ImageIndex(),
                           MenuItem->Enabled());
        else if (MenuItem->Checked())
        {
            const RECT& Mark = MenuItem->RadioItem() ? Item->RadioImageRect : Item->CheckImageRect;
            const int W = Mark.right - Mark.left, H = Mark.bottom - Mark.top;
            // The mark keeps its own size and is centred in the gutter. A 10 x 10 mark in a row 22
            // high lands 8 pixels from the left and 6 from the top.
            if (Picture && !skin_draw::IsEmptyRect(Mark))
                skin_ctl::DrawPart(C, *Picture, Mark,
                                   TRect(R.left + (GutterWidth - W) / 2, R.top + (R.Height() - H) / 2,
                                         R.left + (GutterWidth - W) / 2 + W, R.top + (R.Height() - H) / 2 + H));
            else
                C->TextOut(R.left + 8, TextTop, MenuItem->RadioItem() ? "\xE2\x80\xA2" : "\xE2\x9C\x93");
        }
        C->TextOut(R.left + GutterWidth, TextTop, WithoutAccelerators(MenuItem->Caption()));
        const String Keys = ShortCutToText(MenuItem->ShortCut());
        // Shortcut texts are right-aligned, each ending 8 pixels before the row's edge.
        if (!Keys.empty())
            C->TextOut(R.right - 8 - C->TextWidth(Keys), TextTop, Keys);
        if (MenuItem->Count() > 0)
        {
            const RECT& Arrow = Item->ArrowImageRect;
            const int W = Arrow.right - Arrow.left, H = Arrow.bottom - Arrow.top;
            // The submenu arrow is also drawn unscaled, centred vertically, with its right side 4
            // pixels inside the row.
            if (Picture && !skin_draw::IsEmptyRect(Arrow))
                skin_ctl::DrawPart(C, *Picture, Arrow,
                                   TRect(R.right - 4 - W, R.top + (R.Height() - H) / 2, R.right - 4,
                                         R.top + (R.Height() - H) / 2 + H));
            else
                C->TextOut(R.right - 12, TextTop, "\xE2\x96\xB8");
        }
        // Text needs the clear brush, but the next item's highlight is a fill, so the solid style
        // is put back at the end of each item.
        C->Brush()->SetStyle(bsSolid);
    }
}
