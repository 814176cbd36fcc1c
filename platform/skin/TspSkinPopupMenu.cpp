/*
 * Decides, each time a popup window is created, whether the menu appears skinned or plain.
 * FSkinLink holds the skin data, and component notifications are passed on to it after the base
 * class.
 */
#include "skin/TspSkinPopupMenu.h"

#include "skin/TspDataSkinMenuItem.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinPopupWindow.h"

// The menu reads its skin only while it shows, so skin changes need no handling.
TspSkinPopupMenu::TspSkinPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner), FSkinLink(this, nullptr, nullptr) {}

TspSkinPopupMenu::~TspSkinPopupMenu() = default;

void TspSkinPopupMenu::SetSkinData(TspSkinData* Value)
{
    FSkinLink.SetSkinData(Value);
}

std::unique_ptr<TPopupMenuWindow> TspSkinPopupMenu::CreatePopupWindow(TMenuItem* AItems, TCustomImageList* AImages)
{
    TspSkinData* Skin = SkinData();
    // A popup window object is not required: TspSkinPopupWindow draws a simple border without one.
    if (!Skin || Skin->Empty() || !Skin->MenuItem())
        return TPopupMenu::CreatePopupWindow(AItems, AImages);
    return std::make_unique<TspSkinPopupWindow>(AItems, AImages, Skin);
}

void TspSkinPopupMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TPopupMenu::Notification(AComponent, Operation);
    FSkinLink.Notification(AComponent, Operation);
}
