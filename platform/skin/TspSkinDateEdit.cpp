/*
 * Paints the drop-down button on top of what the shared skinned edit has drawn, and adds nothing
 * when there is no record.
 */
#include "skin/TspSkinDateEdit.h"

#include "skin/SkinControlDraw.h"

TspSkinDateEdit::TspSkinDateEdit(TComponent* AOwner) : TspSkinEditControl(AOwner)
{
    FSkinDataName = "edit";
}

void TspSkinDateEdit::Paint()
{
    TspSkinEditControl::Paint();
    const TspDataSkinEditControl* Record = SkinRecord();
    if (!Record)
        return;
    const TspSkinPicture* Picture = skin_ctl::RecordPicture(SkinData(), Record->PictureIndex);
    // Disabled wins over dropped down, and a state whose picture is empty in the record falls back
    // to the normal button.
    const RECT& Look = !Enabled() && !skin_draw::IsEmptyRect(Record->UnEnabledButtonRect) ? Record->UnEnabledButtonRect
                       : DroppedDown() && !skin_draw::IsEmptyRect(Record->DownButtonRect) ? Record->DownButtonRect
                                                                                          : Record->ButtonRect;
    if (Picture && !skin_draw::IsEmptyRect(Look))
        skin_ctl::DrawPart(Canvas(), *Picture, Look, ButtonRect());
}
