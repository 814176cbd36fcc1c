// The favourites taking over the settings dialog's channel list on OK
// (TfrmFavorites::SyncWithChannelList), for 10 000, 20 000 and 40 000 favourite DVB-T channels in
// one group, the dialog's list holding the same channels (every 7th unmarked) and a twentieth
// more, marked, that are not yet favourites. Services are numbered alike on many networks, as a
// long scan finds them. The time per channel of a long list stays that of a short one (the
// take-over grows in proportion to the list); each size runs five times and the fastest run is
// compared, which a busy machine disturbs least.

#include "WindowsBenchRig.h"

#include "core/DataModule.h"
#include "devices/CChannelList.h"
#include "devices/_tagDTVChannel.h"
#include "windows/TfrmFavorites.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace windows_bench
{
namespace
{
void WriteFavourites(const std::string& Path, long Channels)
{
    WriteOneGroupFavourites(Path, 1101, [Channels](std::ostream& Out, long I) {
        if (I >= Channels)
            return false;
        Out << "<channel name=\"Service " << I << "\" num=\"" << I % 50 << "\" index=\"" << I
            << "\" provider=\"0\" network=\"" << I / 50 << "\"/>\n";
        return true;
    });
}

// The dialog's list: the favourites' channels, every 7th unmarked, and Channels / 20 new ones.
void FillDialogList(CChannelList& List, long Channels)
{
    List.SetDevice(AppDataModule->DeviceInfo.Name, AppDataModule->DeviceInfo.TypeWord);
    List.SelectGroup(1101);
    for (long I = 0; I < Channels + Channels / 20; ++I)
    {
        auto* Record = static_cast<_tagDTVChannel*>(List.NewChannel());
        Record->name = "Found " + std::to_string(I);
        Record->num = static_cast<int>(I % 50);
        Record->provider = 0;
        Record->network = static_cast<int>(I < Channels ? I / 50 : 100000 + I / 50);
        Record->favourite = I >= Channels || I % 7 != 3;
    }
}

std::map<long, double>& MsPerChannel()
{
    static std::map<long, double> Table;
    return Table;
}

void FavouritesTakeOver(benchmark::State& State)
{
    const long Channels = State.range(0);
    WindowsBenchRig Rig("Wavelet T");
    UseDvbtDevice();
    WriteFavourites(Rig.FavoritesPath(), Channels);
    frmFavorites = new TfrmFavorites(nullptr);
    frmFavorites->DeviceChanged();
    double Fastest = 0;
    long Kept = 0;
    for (auto _ : State)
    {
        frmFavorites->LoadChannels();
        CChannelList Dialog;
        FillDialogList(Dialog, Channels);
        const auto Start = std::chrono::steady_clock::now();
        frmFavorites->SyncWithChannelList(&Dialog);
        const double Ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
        State.SetIterationTime(Ms / 1000.0);
        Fastest = Fastest == 0 ? Ms : std::min(Fastest, Ms);
        CChannelList* Favourites = frmFavorites->GetChannelList();
        Favourites->SelectAllGroups();
        Kept = Favourites->Count();
    }
    MsPerChannel()[Channels] = Fastest / static_cast<double>(Channels);
    State.counters["channels"] = static_cast<double>(Channels);
    State.counters["favourites_after"] = static_cast<double>(Kept);
    std::printf("%ld favourites, %ld in the dialog's list: %ld favourites after, taken over in %.1f ms (fastest)\n",
                Channels, Channels + Channels / 20, Kept, Fastest);
    const auto Shortest = MsPerChannel().begin();
    if (Shortest->first < Channels)
        std::printf("  time per channel against the %ld-channel list: %.2f (1.00 is proportional)\n", Shortest->first,
                    MsPerChannel()[Channels] / Shortest->second);
}
BENCHMARK(FavouritesTakeOver)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
} // namespace
} // namespace windows_bench
