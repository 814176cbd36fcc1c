// A channel change through the favourites window with the program's windows on the simulated air
// in real time: GoToChannel, from the call to the first picture of the new channel (the tuner's
// snapshot shows its test card). Goals: within a DVB-T multiplex and for an analog channel, one
// group of pictures (12, 480 ms at 25 pictures a second) + 150 ms; across DVB-T multiplexes
// 2.7 s (the digital server's wait for the new multiplex's service information, at least 2 s,
// + one group of pictures + 150 ms).

#include "WindowsBenchRig.h"

#include "analog/IVantorATV.h"
#include "broadcast/ChannelPlan.h"
#include "core/DataModule.h"
#include "devices/CATVControlWrapper.h"
#include "devices/CChannelList.h"
#include "devices/CHestanWrapper.h"
#include "devices/_tagTVChannel.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmScreen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace windows_bench
{
namespace
{
constexpr double GopGoalMs = 12 * 40.0 + 150.0;
constexpr double AcrossGoalMs = 2700.0;

// Two German stations as the analog tuner's favourites, on the input, mode and standard it uses.
bool AddAnalogFavourites()
{
    CHestanWrapper* Wrapper = frmScreen->HestanWrapper();
    CATVControlWrapper* Analog = Wrapper ? Wrapper->CreateATVWrapper() : nullptr;
    if (!Analog)
        return false;
    ULONG Standard = 0;
    (*Analog)->get_appliedVideoStandardNum(&Standard);
    CChannelList* List = frmFavorites->GetChannelList();
    List->SelectGroup(1);
    for (const int Number : {5, 27})
        if (auto* Channel = dynamic_cast<_tagTVChannel*>(List->NewChannel()))
        {
            Channel->name = "Channel " + std::to_string(Number);
            Channel->num = Number;
            Channel->input = Analog->GetAppliedTunerInputNum();
            Channel->videosource = Analog->GetTunerInputMode();
            // Germany in the analog server's country table.
            Channel->country = 83;
            Channel->videostandard = static_cast<std::int32_t>(Standard);
            Channel->videofrequency = static_cast<std::int32_t>(broadcast::ChannelPlan::VideoFrequencyHz(49, Number));
        }
    delete Analog;
    frmFavorites->FillList(false, true);
    return frmFavorites->lvChannels != nullptr;
}

struct Change
{
    int Position;
    unsigned Tint;
};

// Alternates between two favourites and times each change to the new channel's first picture.
void Alternate(benchmark::State& State, WindowsBenchRig& Rig, const Change (&Changes)[2], const char* Label,
               double GoalMs)
{
    (void)Rig;
    frmFavorites->GoToChannel(Changes[0].Position);
    WindowsBenchRig::WaitForSelection();
    if (!WindowsBenchRig::WaitForTint(Changes[0].Tint, std::chrono::seconds(20)))
    {
        State.SkipWithError("no live picture of the first channel");
        return;
    }
    int Next = 1;
    double Worst = 0.0, Total = 0.0;
    int Count = 0;
    for (auto _ : State)
    {
        const Change& Target = Changes[Next];
        const auto Begin = std::chrono::steady_clock::now();
        frmFavorites->GoToChannel(Target.Position);
        if (!WindowsBenchRig::WaitForTint(Target.Tint, std::chrono::seconds(30)))
        {
            State.SkipWithError("the new channel's picture did not come");
            return;
        }
        const double Ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Begin).count();
        State.SetIterationTime(Ms / 1000.0);
        Worst = std::max(Worst, Ms);
        Total += Ms;
        ++Count;
        WindowsBenchRig::WaitForSelection();
        Next = 1 - Next;
    }
    State.counters["worst_ms"] = Worst;
    std::printf("%s: mean %.0f ms, worst %.0f ms over %d changes; goal %.0f ms, mean/goal %.2f, worst/goal %.2f: %s\n",
                Label, Total / Count, Worst, Count, GoalMs, Total / Count / GoalMs, Worst / GoalMs,
                Worst <= GoalMs ? "met" : "NOT met");
}

void DvbtChange(benchmark::State& State, const Change (&Changes)[2], const char* Label, double GoalMs)
{
    WindowsBenchRig Rig("Wavelet T");
    WriteDvbtFavourites(Rig.FavoritesPath());
    if (!Rig.Start(std::chrono::seconds(60)))
    {
        State.SkipWithError("the DVB-T tuner did not start with a picture");
        return;
    }
    Alternate(State, Rig, Changes, Label, GoalMs);
}

void WithinMultiplex(benchmark::State& State)
{
    const Change Changes[2] = {{0, 0}, {1, 1}};
    DvbtChange(State, Changes, "GoToChannel within a DVB-T multiplex", GopGoalMs);
}
BENCHMARK(WithinMultiplex)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void AcrossMultiplexes(benchmark::State& State)
{
    const Change Changes[2] = {{1, 1}, {2, 0}};
    DvbtChange(State, Changes, "GoToChannel across DVB-T multiplexes", AcrossGoalMs);
}
BENCHMARK(AcrossMultiplexes)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

void AnalogChannel(benchmark::State& State)
{
    WindowsBenchRig Rig("Encorder 250");
    if (!Rig.Start(std::chrono::seconds(60)) || !AddAnalogFavourites())
    {
        State.SkipWithError("the analog tuner did not start with a picture");
        return;
    }
    const Change Changes[2] = {{0, 5}, {1, 27}};
    Alternate(State, Rig, Changes, "GoToChannel to an analog channel", GopGoalMs);
}
BENCHMARK(AnalogChannel)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace windows_bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
