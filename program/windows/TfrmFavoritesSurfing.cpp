// Surfing: the favourites window tunes its favourites one after another, each shown for the
// channel-change delay + 5500 ms, until the user stops it. The steps are ordinary channel
// selections; SimplySerfingTimer paces them with Tag 118 (the same timer ends typed numbers with
// Tag 119, so a typed digit stops the steps).

#include "windows/TfrmFavorites.h"

#include "core/AppActions.h"
#include "core/AppEvents.h"
#include "core/AppStates.h"
#include "core/CEventsManager.h"
#include "core/DataModule.h"
#include "skin/TspSkinListView.h"
#include "vcl/TListItems.h"
#include "vcl/TTimer.h"

#include <algorithm>

namespace
{
// What each step adds to the channel-change delay, ms.
constexpr int SurfingShowTime = 5500;

unsigned SurfingInterval()
{
    const int Delay = AppDataModule ? AppDataModule->TuneChannelDelay : 0;
    return static_cast<unsigned>(std::max(0, Delay) + SurfingShowTime);
}
} // namespace

int TfrmFavorites::NextPosition()
{
    const int Selected = GetSelectedIndex();
    if (Selected < 0)
        return -1;
    return Selected + 1 < lvChannels->Items()->Count() ? Selected + 1 : 0;
}

void TfrmFavorites::StartSurfing()
{
    if (const int Next = NextPosition(); Next >= 0)
        SelectFavoriteChannel(Next, true);
    SimplySerfingTimer->Tag = SurfingStepTag;
    SimplySerfingTimer->SetInterval(SurfingInterval());
    SimplySerfingTimer->SetEnabled(true);
    if (AppDataModule)
    {
        TAppActions* Actions = AppDataModule->Actions;
        Actions->ExcludeState(stSurfingStarting, true);
        Actions->IncludeState(stSurfing);
        Actions->IncludeState(stBusy);
        AppDataModule->EventsManager->FireEvent(evSurfingStarted, 0, 0);
    }
}

void TfrmFavorites::SurfingStep()
{
    const int Next = NextPosition();
    if (Next < 0)
        return;
    SelectFavoriteChannel(Next, true);
    if (AppDataModule && AppDataModule->Actions->HasState(stSurfing))
        SimplySerfingTimer->SetEnabled(true);
}

void TfrmFavorites::StopSurfing()
{
    SimplySerfingTimer->Tag = 0;
    SimplySerfingTimer->SetEnabled(false);
    if (!AppDataModule)
        return;
    AppDataModule->EventsManager->FireEvent(evSurfingStopped, 0, 0);
    AppDataModule->Actions->ExcludeState(stSurfing, true);
    AppDataModule->Actions->ExcludeState(stBusy, true);
}
