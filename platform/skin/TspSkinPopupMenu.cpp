#include "skin/TspSkinPopupMenu.h"

#include "skin/TspDataSkinMenuItem.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinPopupWindow.h"

TspSkinPopupMenu::TspSkinPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner)
{
}

TspSkinPopupMenu::~TspSkinPopupMenu()
{
    if (FSkinData)
        FSkinData->RemoveFreeNotification(this);
}

void TspSkinPopupMenu::SetSkinData(TspSkinData* Value)
{
    if (FSkinData == Value)
        return;
    if (FSkinData)
        FSkinData->RemoveFreeNotification(this);
    FSkinData = Value;
    if (FSkinData)
        FSkinData->FreeNotification(this);
}

std::unique_ptr<TPopupMenuWindow> TspSkinPopupMenu::CreatePopupWindow(TMenuItem* AItems, TCustomImageList* AImages)
{
    if (!FSkinData || FSkinData->Empty() || !FSkinData->MenuItem())
        return TPopupMenu::CreatePopupWindow(AItems, AImages);
    return std::make_unique<TspSkinPopupWindow>(AItems, AImages, FSkinData);
}

void TspSkinPopupMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TPopupMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSkinData)
        FSkinData = nullptr;
}
