#include "skin/TspSkinHint.h"

#include "skin/TspSkinHintWindow.h"
#include "vcl/TApplication.h"
#include "vcl/TTimer.h"
#include "win/Input.h"
#include "win/WindowLifetime.h"
#include "win/WindowPlacement.h"

namespace
{
// How often a shown text looks where the pointer is.
constexpr unsigned WatchIntervalMs = 100;
} // namespace

TspSkinHint::TspSkinHint(TComponent* AOwner) : TspSkinComponent(AOwner)
{
    Install();
}

TspSkinHint::~TspSkinHint()
{
    FWatch.reset();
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
    // Below the mouse pointer (above it at the screen's bottom), as the application places its
    // hints.
    FWindow->ActivateHint(THintWindow::PlaceAtPointer(P, Size), AHint);
    // The leave notice a window asks for can be lost or come late (a popup menu or a modal
    // dialog runs its own loop, a new window comes up under a pointer that does not move): the
    // text watches its window itself.
    FOwner = WindowFromPoint(POINT{P.x, P.y});
    if (!FWatch)
    {
        FWatch = std::make_unique<TTimer>(nullptr);
        FWatch->SetInterval(WatchIntervalMs);
        FWatch->SetOnTimer(TNotifyEvent(this, &TspSkinHint::WatchPointer));
    }
    FWatch->SetEnabled(true);
}

// The pointer is over the window the text was shown for, and that window takes input.
bool TspSkinHint::PointerStillOnOwner() const
{
    if (!FOwner || !IsWindow(FOwner) || !IsWindowVisible(FOwner))
        return false;
    const HWND Top = GetAncestor(FOwner, GA_ROOT);
    if (!IsWindowEnabled(FOwner) || (Top && !IsWindowEnabled(Top)))
        return false;
    POINT Cursor;
    GetCursorPos(&Cursor);
    return WindowFromPoint(Cursor) == FOwner;
}

void TspSkinHint::WatchPointer(TObject*)
{
    if (PointerStillOnOwner())
        return;
    HideHint();
    if (OnAutoHide)
        OnAutoHide(this);
}

void TspSkinHint::HideHint()
{
    FOwner = nullptr;
    if (FWatch)
        FWatch->SetEnabled(false);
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
