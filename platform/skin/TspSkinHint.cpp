#include "skin/TspSkinHint.h"

#include "skin/TspSkinData.h"
#include "skin/TspSkinHintWindow.h"
#include "vcl/TApplication.h"

TspSkinHint::TspSkinHint(TComponent* AOwner) : TComponent(AOwner)
{
    Install();
}

TspSkinHint::~TspSkinHint()
{
    Uninstall();
    if (FSkinData)
        FSkinData->RemoveFreeNotification(this);
}

void TspSkinHint::SetSkinData(TspSkinData* Value)
{
    if (FSkinData == Value)
        return;
    if (FSkinData)
        FSkinData->RemoveFreeNotification(this);
    FSkinData = Value;
    if (FSkinData)
        FSkinData->FreeNotification(this);
    // A hint showing now was drawn from the old skin.
    if (FInstalled && Application)
        Application->CancelHint();
}

void TspSkinHint::SetActive(bool Value)
{
    if (FActive == Value)
        return;
    FActive = Value;
    if (FActive)
        Install();
    else
        Uninstall();
}

void TspSkinHint::Install()
{
    if (!FActive || FInstalled || !Application)
        return;
    Application->SetHintWindowClass([this] { return std::make_unique<TspSkinHintWindow>(nullptr, this); });
    FInstalled = true;
}

void TspSkinHint::Uninstall()
{
    if (!FInstalled)
        return;
    FInstalled = false;
    if (Application)
        Application->SetHintWindowClass(nullptr);
}

void TspSkinHint::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSkinData)
    {
        FSkinData = nullptr;
        if (FInstalled && Application)
            Application->CancelHint();
    }
}
