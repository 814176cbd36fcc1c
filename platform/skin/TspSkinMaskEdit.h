#pragma once
// A skinned mask edit (record kind "edit", record "edit" unless SkinDataName says otherwise): the
// class-library mask edit (EditMask, Text and EditText, SelStart/SelLength, key events) drawn
// from the skin.

#include "skin/TspDataSkinEditControl.h"
#include "skin/TspSkinEditControl.h"
#include "vcl/TCustomMaskEdit.h"

class TspSkinMaskEdit : public TspSkinEditControl<TCustomMaskEdit, TspDataSkinEditControl>
{
public:
    explicit TspSkinMaskEdit(TComponent* AOwner);
};
