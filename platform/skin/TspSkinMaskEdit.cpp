/*
 * Gives the skinned mask edit its default record name, "edit".
 */
#include "skin/TspSkinMaskEdit.h"

TspSkinMaskEdit::TspSkinMaskEdit(TComponent* AOwner) : TspSkinEditControl(AOwner)
{
    FSkinDataName = "edit";
}
