#pragma once
// Links a menu item to an action: caption, hint, shortcut, checked, enabled, visible, image and
// click follow the action.

#include "vcl/TBasicActionLink.h"

class TMenuItem;

class TMenuActionLink : public TBasicActionLink
{
public:
    explicit TMenuActionLink(TMenuItem* Client) : FClient(Client) {}
    void Change() override;

private:
    TMenuItem* FClient;
};
