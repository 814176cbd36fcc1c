#include "skin/TspSkinTrayIcon.h"

#include "skin/TspSkinPopupMenu.h"

TspSkinPopupMenu* TspSkinTrayIcon::PopupMenu() const
{
    // Only skinned menus are ever set through this class.
    return static_cast<TspSkinPopupMenu*>(TTrayIcon::PopupMenu());
}

void TspSkinTrayIcon::SetPopupMenu(TspSkinPopupMenu* Value)
{
    TTrayIcon::SetPopupMenu(Value);
}
