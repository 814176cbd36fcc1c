#pragma once
// The skinned tray icon: a tray icon whose right-click menu is a skinned popup menu, so the menu
// shown from the notification area looks like the program's own menus.

#include "vcl/TTrayIcon.h"

class TspSkinPopupMenu;

class TspSkinTrayIcon : public TTrayIcon
{
public:
    explicit TspSkinTrayIcon(TComponent* AOwner) : TTrayIcon(AOwner) {}

    TspSkinPopupMenu* PopupMenu() const;
    void SetPopupMenu(TspSkinPopupMenu* Value);
};
