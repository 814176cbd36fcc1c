#pragma once
// The mask edit as placed on forms.

#include "vcl/TCustomMaskEdit.h"

class TMaskEdit : public TCustomMaskEdit
{
public:
    explicit TMaskEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {}
};
