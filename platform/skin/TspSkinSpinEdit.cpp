/*
 * Lays skinned buttons over a spin edit that its base class has already painted. The button
 * pictures come from a second record, the up-down record named by the spin edit's own, and if
 * either record or the picture is not found the base's painting stays as it is. Hover and press
 * share one code, 1 for the upper button and -1 for the lower, which lets Paint treat both buttons
 * in one loop.
 */
#include "skin/TspSkinSpinEdit.h"

#include "skin/SkinControlDraw.h"
#include "skin/TspDataSkinUpDownControl.h"

TspSkinSpinEdit::TspSkinSpinEdit(TComponent* AOwner) : TspSkinEditControl(AOwner)
{
    FSkinDataName = "spinedit";
}

int TspSkinSpinEdit::HotAt(int X, int Y)
{
    const TPoint P(X, Y);
    return ButtonRect(true).Contains(P) ? 1 : ButtonRect(false).Contains(P) ? -1 : 0;
}

void TspSkinSpinEdit::Paint()
{
    TspSkinEditControl::Paint();
    const TspDataSkinSpinEditControl* Record = SkinRecord();
    if (!Record)
        return;
    const auto* UpDown = skin_ctl::FindRecord<TspDataSkinUpDownControl>(SkinData(), Record->UpDownName);
    const TspSkinPicture* Picture = UpDown ? skin_ctl::RecordPicture(SkinData(), UpDown->PictureIndex) : nullptr;
    if (!Picture)
        return;
    for (bool Up : {true, false})
    {
        const bool Down = PressedButton() == (Up ? 1 : -1);
        const RECT& Pressed = Up ? UpDown->DownUpButtonRect : UpDown->DownDownButtonRect;
        const RECT& Active = Up ? UpDown->ActiveUpButtonRect : UpDown->ActiveDownButtonRect;
        const RECT& Normal = Up ? UpDown->UpButtonRect : UpDown->DownButtonRect;
        const bool Hot = this->Hot() == (Up ? 1 : -1);
        // Pressed goes before hover, and an empty rectangle falls through to the next look: a held
        // button without a pressed picture shows the active one if the mouse is over it, else the
        // normal one.
        const RECT& Look = Down && !skin_draw::IsEmptyRect(Pressed) ? Pressed
                           : Hot && !skin_draw::IsEmptyRect(Active) ? Active
                                                                    : Normal;
        if (!skin_draw::IsEmptyRect(Look))
            skin_ctl::DrawPart(Canvas(), *Picture, Look, ButtonRect(Up));
    }
}
