#pragma once
// The action component as forms place it.

#include "vcl/TCustomAction.h"

class TAction : public TCustomAction
{
public:
    explicit TAction(TComponent* AOwner) : TCustomAction(AOwner) {}
};
