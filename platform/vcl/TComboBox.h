#pragma once
// The combo box as placed on forms.

#include "vcl/TCustomComboBox.h"

class TComboBox : public TCustomComboBox
{
public:
    explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
};
