#include "skin/TspSkinBevel.h"

TspSkinBevel::TspSkinBevel(TComponent* AOwner) : TspSkinnedControl(AOwner)
{
    FSkinDataName = "bevel";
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
