#pragma once
// Links a control to an action: caption, hint, enabled, visible and click follow the action.

#include "vcl/TBasicActionLink.h"

class TControl;

class TControlActionLink : public TBasicActionLink
{
public:
    explicit TControlActionLink(TControl* Client) : FClient(Client) {}
    void Change() override;

private:
    TControl* FClient;
};
