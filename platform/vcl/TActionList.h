#pragma once
// The action list component as forms place it.

#include "vcl/TCustomActionList.h"

class TActionList : public TCustomActionList
{
public:
    explicit TActionList(TComponent* AOwner) : TCustomActionList(AOwner) {}
};
