// The favourites window reading a long "favorites.xml" at the tuner start: the file read into the
// favourites (LoadChannels) and the window's list filled from them (FillList), for lists of about
// 2, 20 and 200 MB of DVB-T channels. The time per megabyte of a long list stays that of a short
// one (the load grows in proportion to the list); a file beyond what a channel list holds is
// refused at once. Peak resident memory is measured from before each load.

#include "WindowsBenchRig.h"

#include "core/DataModule.h"
#include "core/TFormMessageDlg.h"
#include "skin/TspSkinListView.h"
#include "vcl/TApplication.h"
#include "vcl/TListItems.h"
#include "vcl/TScreen.h"
#include "windows/TfrmFavorites.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace windows_bench
{
namespace
{
// Writes a favourites file of about Megabytes MB: one group of DVB-T channels (a long list in one
// group is the hardest case). Returns the number of channels.
long WriteLongFavourites(const std::string& Path, long Megabytes)
{
    const long long Wanted = Megabytes * 1024 * 1024;
    return WriteOneGroupFavourites(Path, 1, [Wanted](std::ostream& Out, long I) {
        if (static_cast<long long>(Out.tellp()) >= Wanted)
            return false;
        Out << "        <channel name=\"Service " << I << "\" num=\"" << I << "\" index=\"" << I
            << "\" provider=\"0\" network=\"" << I % 3 << "\" audioindex=\"0\" dtype=\"1\" protect=\"False\"/>\n";
        return true;
    });
}

struct Measure
{
    double Ms = 0;
    double PeakMb = 0;
    long Listed = 0;
    long Channels = 0;
};
std::map<long, Measure>& Measures()
{
    static std::map<long, Measure> Table;
    return Table;
}

void FavouritesLoad(benchmark::State& State)
{
    const long Megabytes = State.range(0);
    WindowsBenchRig Rig("Wavelet T");
    UseDvbtDevice();
    const long Channels = WriteLongFavourites(Rig.FavoritesPath(), Megabytes);
    frmFavorites = new TfrmFavorites(nullptr);
    // A refused file is told in a message box: answered at once, and noted.
    bool Refused = false;
    Application->OnIdle = [&](TObject*, bool& Done) {
        Done = false;
        for (int I = Screen->FormCount() - 1; I >= 0; --I)
            if (auto* Box = dynamic_cast<TFormMessageDlg*>(Screen->Forms(I)); Box && Box->Visible())
            {
                Refused = true;
                Box->SetModalResult(mrOk);
            }
    };
    Measure& M = Measures()[Megabytes];
    M.Channels = Channels;
    for (auto _ : State)
    {
        frmFavorites->DeviceChanged();
        Application->ProcessMessages();
        ResetPeakResident();
        const auto Start = std::chrono::steady_clock::now();
        frmFavorites->LoadChannels();
        frmFavorites->FillList(false, true);
        const double Ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
        State.SetIterationTime(Ms / 1000.0);
        M.Ms = Ms;
        M.PeakMb = static_cast<double>(PeakResidentBytes()) / (1024.0 * 1024.0);
        M.Listed = frmFavorites->lvChannels->Items()->Count();
    }
    Application->OnIdle = nullptr;
    State.counters["channels"] = static_cast<double>(Channels);
    State.counters["listed"] = static_cast<double>(M.Listed);
    State.counters["peak_mb"] = M.PeakMb;
    std::printf("%ld MB, %ld channels: %s, %ld listed in %.0f ms (%.1f ms per MB), peak resident %.0f MB\n", Megabytes,
                Channels, Refused ? "refused as too large" : "read", M.Listed, M.Ms,
                M.Ms / static_cast<double>(Megabytes), M.PeakMb);
    if (Megabytes > 2 && Measures().count(2) && Measures()[2].Listed > 0 && M.Listed > 0)
        std::printf("  time per channel against the 2 MB list: %.2f (1.00 is proportional)\n",
                    (M.Ms / static_cast<double>(M.Listed)) /
                        (Measures()[2].Ms / static_cast<double>(Measures()[2].Listed)));
}
BENCHMARK(FavouritesLoad)->Arg(2)->Arg(20)->Arg(200)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace windows_bench
