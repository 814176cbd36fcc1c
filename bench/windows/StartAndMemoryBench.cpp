// The program's start and the memory of its two long-running actions, with the program's windows
// on the simulated DVB-T air in real time.
// - Start: from the making of the data module to the first picture of the saved favourite in the
//   live picture. Goal 1.5 s.
// - Peak resident memory over 60 s of recording, and over 60 s of time shift (20 s live, 20 s
//   paused, 20 s resumed): goal 200 MB each (the program never runs both at once).

#include "WindowsBenchRig.h"

#include "core/AppActions.h"
#include "core/AppStates.h"
#include "core/DataModule.h"
#include "vcl/TApplication.h"
#include "windows/AppWindowTargets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace windows_bench
{
namespace
{
constexpr double StartGoalMs = 1500.0;
constexpr double MemoryGoalMb = 200.0;

bool Has(int State)
{
    return AppDataModule && AppDataModule->Actions->HasState(State);
}

// Handles messages for Ms of real time.
void RunFor(std::chrono::milliseconds Ms)
{
    const auto End = std::chrono::steady_clock::now() + Ms;
    while (std::chrono::steady_clock::now() < End)
    {
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void ProgramStart(benchmark::State& State)
{
    double Worst = 0.0, Total = 0.0;
    int Count = 0;
    for (auto _ : State)
    {
        WindowsBenchRig Rig("Wavelet T");
        WriteDvbtFavourites(Rig.FavoritesPath());
        if (!Rig.Start(std::chrono::seconds(60)) || !WindowsBenchRig::WaitForTint(0, std::chrono::seconds(30)))
        {
            State.SkipWithError("the DVB-T tuner did not start with the favourite's picture");
            return;
        }
        const double Ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Rig.StartedAt()).count();
        State.SetIterationTime(Ms / 1000.0);
        Worst = std::max(Worst, Ms);
        Total += Ms;
        ++Count;
    }
    State.counters["worst_ms"] = Worst;
    std::printf("start to the first live picture: mean %.0f ms, worst %.0f ms over %d starts; goal %.0f ms, "
                "mean/goal %.2f, worst/goal %.2f: %s\n",
                Total / Count, Worst, Count, StartGoalMs, Total / Count / StartGoalMs, Worst / StartGoalMs,
                Worst <= StartGoalMs ? "met" : "NOT met");
}
BENCHMARK(ProgramStart)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Starts the DVB-T tuner on its favourite and sets the peak back to what the started program holds.
bool StartForMemory(WindowsBenchRig& Rig, benchmark::State& State)
{
    WriteDvbtFavourites(Rig.FavoritesPath());
    if (!Rig.Start(std::chrono::seconds(60)) || !WindowsBenchRig::WaitForTint(0, std::chrono::seconds(30)))
    {
        State.SkipWithError("the DVB-T tuner did not start with the favourite's picture");
        return false;
    }
    // Past the first-start question, which the record action would ask first.
    AppDataModule->WindowTargets->WriteFirstStart(false);
    ResetPeakResident();
    return true;
}

void Report(benchmark::State& State, const char* Label, bool Ran)
{
    const double PeakMb = static_cast<double>(PeakResidentBytes()) / (1024.0 * 1024.0);
    State.counters["peak_MB"] = PeakMb;
    std::printf("%s: peak resident %.1f MB; goal %.0f MB, peak/goal %.2f: %s\n", Label, PeakMb, MemoryGoalMb,
                PeakMb / MemoryGoalMb,
                !Ran                     ? "NOT measured (the action did not run)"
                : PeakMb <= MemoryGoalMb ? "met"
                                         : "NOT met");
}

void RecordingMemory(benchmark::State& State)
{
    WindowsBenchRig Rig("Wavelet T");
    if (!StartForMemory(Rig, State))
        return;
    bool Ran = false;
    for (auto _ : State)
    {
        TAppActions* Actions = AppDataModule->Actions;
        Actions->actRecordExecute(nullptr);
        Ran = Has(stRecording);
        RunFor(std::chrono::seconds(60));
        Ran = Ran && Has(stRecording);
        Actions->actStopExecute(nullptr);
    }
    Report(State, "60 s of recording", Ran);
}
BENCHMARK(RecordingMemory)->Iterations(1)->Unit(benchmark::kSecond);

void TimeshiftMemory(benchmark::State& State)
{
    WindowsBenchRig Rig("Wavelet T");
    if (!StartForMemory(Rig, State))
        return;
    bool Ran = false;
    for (auto _ : State)
    {
        TAppActions* Actions = AppDataModule->Actions;
        Actions->actTimeshiftExecute(nullptr);
        Ran = Has(stTimeshift);
        RunFor(std::chrono::seconds(20));
        Actions->actPauseExecute(nullptr);
        Ran = Ran && Has(stPaused);
        RunFor(std::chrono::seconds(20));
        Actions->actPauseExecute(nullptr);
        RunFor(std::chrono::seconds(20));
        Ran = Ran && Has(stTimeshift) && !Has(stPaused);
        Actions->actStopExecute(nullptr);
    }
    Report(State, "60 s of time shift (live, paused, resumed)", Ran);
}
BENCHMARK(TimeshiftMemory)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace
} // namespace windows_bench
