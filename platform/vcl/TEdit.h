#pragma once
// The plain single-line edit.

#include "vcl/TCustomEdit.h"

class TEdit : public TCustomEdit
{
public:
    explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};
