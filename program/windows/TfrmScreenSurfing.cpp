// The screen window's side of surfing: the info message when it starts, the info panel reset when
// it stops, and the stop at closing. The window has no view of several channels at once: surfing
// always steps through the favourites (the favourites window's work).

#include "windows/TfrmScreen.h"

#include "core/AppActions.h"
#include "core/AppStates.h"
#include "core/DataModule.h"

namespace
{
// How long the surfing message stays, ms.
constexpr unsigned SurfingMessageTime = 10000;
} // namespace

void TfrmScreen::OnSurfingStarted()
{
    ShowInfoMessage(4, Text("sInfoSerfing"), SurfingMessageTime, String());
}

void TfrmScreen::OnSurfingStopped()
{
    ResetInfoPanel();
}

void TfrmScreen::StopSurfingView()
{
    TAppActions* Actions = AppDataModule ? AppDataModule->Actions : nullptr;
    if (!Actions || !Actions->HasState(stSurfing))
        return;
    ResetInfoPanel();
    ClearOverlayPage();
    Actions->ExcludeState(stBusy, true);
    Actions->ExcludeState(stSurfing, true);
}
