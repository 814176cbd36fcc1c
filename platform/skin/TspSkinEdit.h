#pragma once
// A skinned edit (record kind "edit", record "edit" unless SkinDataName says otherwise).

#include "skin/TspDataSkinEditControl.h"
#include "skin/TspSkinEditControl.h"
#include "vcl/TCustomEdit.h"

class TspSkinEdit : public TspSkinEditControl<TCustomEdit, TspDataSkinEditControl>
{
public:
    explicit TspSkinEdit(TComponent* AOwner);
};
