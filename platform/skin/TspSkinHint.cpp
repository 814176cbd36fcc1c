#include "skin/TspSkinHint.h"

#include "skin/TspSkinHintWindow.h"
#include "vcl/TApplication.h"

TspSkinHint::TspSkinHint(TComponent* AOwner) : TspSkinComponent(AOwner)
{
    Install();
}

TspSkinHint::~TspSkinHint()
{
    Uninstall();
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

void TspSkinHint::ChangeSkinData()
{
    if (FInstalled && Application && !ComponentState().Contains(csDestroying))
        Application->CancelHint();
}
