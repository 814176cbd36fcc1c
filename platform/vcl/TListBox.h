#pragma once
// The list box as placed on forms.

#include "vcl/TCustomListBox.h"

class TListBox : public TCustomListBox
{
public:
    explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
};
