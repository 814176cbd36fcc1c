#pragma once
// Links a control to an action: caption, hint, enabled, visible and click follow the action. A
// caption the control was given after the link (one that differs from the action's caption last
// applied) stays: the action's later changes leave it alone.

#include "vcl/System.h"
#include "vcl/TBasicActionLink.h"

class TControl;

class TControlActionLink : public TBasicActionLink
{
public:
    explicit TControlActionLink(TControl* Client) : FClient(Client) {}
    void Change() override;

private:
    TControl* FClient;
    String FLinkedCaption;
    bool FCaptionApplied = false;
};
