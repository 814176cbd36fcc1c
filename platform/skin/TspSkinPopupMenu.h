#pragma once
// A popup menu drawn from its skin: the menu window's frame and background from the skin's
// "POPUPWINDOW" object, the items from its "MENUITEM" object (normal and active pictures, divider,
// check, radio and submenu marks, fonts and item height). Without a skin, or when the skin lacks
// those objects, it is a plain popup menu. Keys and mouse work as in any popup menu.

#include "skin/TspSkinDataLink.h"
#include "vcl/TPopupMenu.h"

class TspSkinData;

class TspSkinPopupMenu : public TPopupMenu
{
public:
    explicit TspSkinPopupMenu(TComponent* AOwner);
    ~TspSkinPopupMenu() override;

    TspSkinData* SkinData() const { return FSkinLink.SkinData(); }
    void SetSkinData(TspSkinData* Value);

protected:
    std::unique_ptr<TPopupMenuWindow> CreatePopupWindow(TMenuItem* AItems, TCustomImageList* AImages) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TspSkinDataLink FSkinLink;
};
