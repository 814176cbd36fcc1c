#pragma once
// A menu: the root item holding the menu's items, the image list its items draw from, and
// shortcut lookup.

#include "vcl/ControlTypes.h"
#include "vcl/TComponent.h"
#include "vcl/VclMessages.h"

#include <memory>

class TMenuItem;
class TCustomImageList;

class TMenu : public TComponent
{
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;

    TMenuItem* Items() const { return FItems.get(); }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);

    // Clicks the enabled, visible item with the key message's shortcut; true when one did.
    bool IsShortCut(const TMessage& Message);
    // Refreshes the items from their actions.
    void UpdateItems();

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::unique_ptr<TMenuItem> FItems;
    TCustomImageList* FImages = nullptr;
};
