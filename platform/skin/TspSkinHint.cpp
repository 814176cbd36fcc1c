#include "skin/TspSkinHint.h"

#include "skin/TspSkinHintWindow.h"
#include "vcl/TApplication.h"

TspSkinHint::TspSkinHint(TComponent* AOwner) : TspSkinComponent(AOwner)
{
    Install();
}

TspSkinHint::~TspSkinHint()
{
    FWindow.reset();
    Uninstall();
}

void TspSkinHint::ActivateHint(const TPoint& P, const String& AHint)
{
    if (AHint.empty())
    {
        HideHint();
        return;
    }
    if (!FWindow)
        FWindow = std::make_unique<TspSkinHintWindow>(nullptr, this);
    const TRect Size = FWindow->CalcHintRect(300, AHint);
    // Below the mouse pointer, as the application places its hints.
    const TRect R(P.x, P.y + 20, P.x + Size.Width(), P.y + 20 + Size.Height());
    FWindow->ActivateHint(R, AHint);
}

void TspSkinHint::HideHint()
{
    if (!FWindow)
        return;
    FWindow->SetVisible(false);
    FWindow->ReleaseHandle();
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
    if (ComponentState().Contains(csDestroying))
        return;
    HideHint();
    if (FInstalled && Application)
        Application->CancelHint();
}
