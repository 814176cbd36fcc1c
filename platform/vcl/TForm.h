#pragma once
// The form class windows derive from.

#include "vcl/TCustomForm.h"

class TForm : public TCustomForm
{
public:
    explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};
