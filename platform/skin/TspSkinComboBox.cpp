/*
 * Paints a combo box from its skin record, leaving items, text and drop-down behaviour to the base
 * class. Paint works from back to front: the box, the button, the focus bar if one is due, then
 * either an owner-drawn item or the edit text. When the skin cannot supply the box, the base class
 * paints the whole control instead.
 */
#include "skin/TspSkinComboBox.h"

#include "skin/SkinControlDraw.h"
#include "skin/SkinEditDraw.h"
#include "skin/TspSkinData.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"

#include <algorithm>

TspSkinComboBox::TspSkinComboBox(TComponent* AOwner) : TspSkinnedControl(AOwner)
{
    FSkinDataName = "combobox";
}

void TspSkinComboBox::CalcSize(int& W, int& H)
{
    (void)W;
    // Only the height is fitted to the record; the width stays as the caller gave it.
    skin_ctl::EditHeightFromRecord(SkinRecord(), H);
}

int TspSkinComboBox::HotAt(int X, int Y)
{
    return ButtonRect().Contains(TPoint(X, Y)) ? 1 : 0;
}

void TspSkinComboBox::PaintFocusBar(TCanvas* C, const TspDataSkinComboBox& Record, const TspSkinPicture* Picture,
                                    const TRect& Field)
{
    // The record's focus font colour belongs to its focus-item picture; without that picture the
    // bar and its text take the skin's selection colours, a pair made to be read together.
    if (Picture && !skin_draw::IsEmptyRect(Record.FocusItemRect))
    {
        skin_ctl::DrawPart(C, *Picture, Record.FocusItemRect, Field);
        C->Brush()->SetStyle(bsClear);
        C->Font()->SetColor(static_cast<TColor>(Record.FocusFontColor));
    }
    else
    {
        const TspSkinColors& Colors = SkinData()->SkinColors();
        C->Brush()->SetColor(static_cast<TColor>(Colors.cHighLight));
        C->FillRect(Field);
        C->Font()->SetColor(static_cast<TColor>(Colors.cHighLightText));
    }
}

void TspSkinComboBox::Paint()
{
    const TspDataSkinComboBox* Record = SkinRecord();
    TCanvas* C = Canvas();
    // The record is tested first because the call dereferences it.
    if (!Record ||
        !skin_ctl::PaintEditBox(C, this, SkinData(), *Record, Record->ActiveSkinRect, Focused(), ClientRect()))
    {
        TComboBox::Paint();
        return;
    }
    const TspSkinPicture* Picture = skin_ctl::RecordPicture(SkinData(), Record->PictureIndex);
    // The first state that both applies and has a picture wins, in the order disabled, dropped
    // down, hot, normal. A disabled box whose record has no disabled picture goes on to the later
    // tests.
    const RECT& ButtonLook = !Enabled() && !skin_draw::IsEmptyRect(Record->UnEnabledButtonRect)
                                 ? Record->UnEnabledButtonRect
                             : DroppedDown() && !skin_draw::IsEmptyRect(Record->DownButtonRect) ? Record->DownButtonRect
                             : Hot() == 1 && !skin_draw::IsEmptyRect(Record->ActiveButtonRect)
                                 ? Record->ActiveButtonRect
                                 : Record->ButtonRect;
    const TRect Button = ButtonRect();
    if (!skin_draw::IsEmptyRect(ButtonLook))
        skin_ctl::DrawPart(C, *Picture, ButtonLook, Button);

    TRect Field = skin_ctl::RecordClientArea(*Record, Width(), Height(), TRect(2, 2, Width() - 2, Height() - 2));
    // Text and focus bar must end where the button begins: a field from 2 to 118 with the button
    // at 103 is cut to 2 to 103.
    Field.right = std::min(Field.right, Button.left);
    // The two styles left out have an edit field, which shows focus by its own selection, and an
    // open list takes the bar away.
    const bool Highlight = Focused() && Style() != csDropDown && Style() != csSimple && !DroppedDown();
    C->Font()->Assign(Font());
    C->Font()->SetColor(static_cast<TColor>(Focused() ? Record->ActiveFontColor : Record->FontColor));
    // Behind the text stays the box's picture, or the focus bar, which leaves the brush it filled
    // with for an owner-drawn item's background.
    C->Brush()->SetStyle(bsClear);
    // This comes after the font colour is set, since the bar replaces that colour with its own.
    if (Highlight)
        PaintFocusBar(C, *Record, Picture, Field);
    if (Style() == csOwnerDrawFixed || Style() == csOwnerDrawVariable)
    {
        TOwnerDrawState State{odComboBoxEdit};
        if (Highlight)
            State << odSelected << odFocused;
        if (!Enabled())
            State << odDisabled;
        // With no item chosen, ItemIndex is -1 and the field shows just the box or the bar.
        if (ItemIndex() >= 0)
            DrawItemOn(C, ItemIndex(), Field, State, Field);
        return;
    }
    // The bar may have left a filled brush, which would paint over what lies behind the text.
    C->Brush()->SetStyle(bsClear);
    // The selection in the skin's selection colours.
    TColor Selection = clHighlight;
    // The system colours stand in when no skin is set.
    TColor SelectionText = clHighlightText;
    if (SkinData())
    {
        Selection = static_cast<TColor>(SkinData()->SkinColors().cHighLight);
        SelectionText = static_cast<TColor>(SkinData()->SkinColors().cHighLightText);
    }
    PaintEditText(C, TRect(Field.left + 2, Field.top, Field.right, Field.bottom), Selection, SelectionText);
    C->Brush()->SetStyle(bsSolid);
}
