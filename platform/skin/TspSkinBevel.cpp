/*
 * Takes a bevel line's thickness and the bevel's two colours from the skin record, and falls back
 * to the class library's colours and the given size when there is no record.
 */
#include "skin/TspSkinBevel.h"

#include "skin/SkinDraw.h"

TspSkinBevel::TspSkinBevel(TComponent* AOwner) : TspSkinnedControl(AOwner)
{
    FSkinDataName = "bevel";
}

void TspSkinBevel::CalcSize(int& W, int& H)
{
    const TspDataSkinBevel* Record = SkinRecord();
    if (!Record || skin_draw::IsEmptyRect(Record->SkinRect))
        return;
    if (Shape() == bsTopLine || Shape() == bsBottomLine)
        H = skin_draw::RectHeight(Record->SkinRect);
    else if (Shape() == bsLeftLine || Shape() == bsRightLine)
        W = skin_draw::RectWidth(Record->SkinRect);
}

void TspSkinBevel::GetBevelColors(TColor& Dark, TColor& Light) const
{
    const TspDataSkinBevel* Record = SkinRecord();
    if (!Record)
    {
        TBevel::GetBevelColors(Dark, Light);
        return;
    }
    const bool Lowered = Style() == bsLowered;
    Dark = static_cast<TColor>(Lowered ? Record->DarkColor : Record->LightColor);
    Light = static_cast<TColor>(Lowered ? Record->LightColor : Record->DarkColor);
}
