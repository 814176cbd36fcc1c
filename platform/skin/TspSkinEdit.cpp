/*
 * Sets the record name a skinned edit starts with.
 */
#include "skin/TspSkinEdit.h"

TspSkinEdit::TspSkinEdit(TComponent* AOwner) : TspSkinEditControl(AOwner)
{
    FSkinDataName = "edit";
}
