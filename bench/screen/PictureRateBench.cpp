// The pictures the program shows a second, the longest time its picture stands still and the
// processor time it takes, with the program on two cores of its own and a 1600 x 1000 virtual
// screen: the live simulated air in the screen window and in full screen, then a recording made in
// the run played back in the window and in full screen. Each case is sampled for 10 s, three
// times. Goals: 25 pictures a second and no still over 100 ms in every case, and full screen
// under half a core. The benchmarks run in their order here, on one program.

#include "ScreenBenchRig.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace screen_bench
{
namespace
{
constexpr auto SampleLength = std::chrono::seconds(10);
constexpr double PicturesGoal = 25.0 * 0.98; // a picture more or less at the sample's ends
constexpr double StillGoalMs = 100.0;
constexpr double FullScreenCoresGoal = 0.5;
// Long enough for the two playback cases: three samples in the window, full screen's entry and
// its bar's leaving, three samples there.
constexpr auto RecordingLength = std::chrono::seconds(90);
constexpr auto Patience = std::chrono::seconds(60);

std::unique_ptr<ScreenBenchRig> TheRig;
std::string StartError;

ScreenBenchRig* Rig(benchmark::State& State)
{
    if (!TheRig)
    {
        TheRig = std::make_unique<ScreenBenchRig>();
        StartError = TheRig->Error();
        if (StartError.empty() &&
            !(TheRig->LogShows("starting tuner is finished without errors", std::chrono::seconds(120)) &&
              TheRig->WaitForFullScreen(false, Patience)))
            StartError = "the program did not show the live picture";
        // The start's own work settles first.
        std::this_thread::sleep_for(std::chrono::seconds(3));
    }
    if (!StartError.empty())
    {
        State.SkipWithError(StartError.c_str());
        return nullptr;
    }
    return TheRig.get();
}

// Samples the case as many times as the benchmark runs and reports the mean rate and processor
// time and the longest still of all.
void Sample(benchmark::State& State, ScreenBenchRig& R, const char* Case, bool FullScreen)
{
    double Pictures = 0, Seconds = 0, Longest = 0, Program = 0, Server = 0;
    int Count = 0, Width = 0;
    for (auto _ : State)
    {
        const PictureRate Rate = R.Measure(SampleLength);
        if (Rate.Seconds <= 0)
        {
            State.SkipWithError("the card's picture is not on the screen");
            return;
        }
        State.SetIterationTime(Rate.Seconds);
        std::printf("  %s: %.1f pictures/s, longest still %.0f ms, program %.2f cores, X server %.2f cores\n", Case,
                    Rate.PerSecond(), Rate.LongestStillMs, Rate.ProgramCores, Rate.ServerCores);
        Pictures += Rate.Pictures;
        Seconds += Rate.Seconds;
        Longest = std::max(Longest, Rate.LongestStillMs);
        Program += Rate.ProgramCores;
        Server += Rate.ServerCores;
        Width = Rate.PictureWidth;
        ++Count;
    }
    const double PerSecond = Pictures / Seconds;
    State.counters["pictures_per_s"] = PerSecond;
    State.counters["longest_still_ms"] = Longest;
    State.counters["program_cores"] = Program / Count;
    State.counters["server_cores"] = Server / Count;
    const bool Met = PerSecond >= PicturesGoal && Longest <= StillGoalMs &&
                     (!FullScreen || Program / Count < FullScreenCoresGoal);
    std::printf("%s (picture %d px wide, program on cores %s): %.1f pictures/s (goal 25), longest still %.0f ms "
                "(goal %.0f), program %.2f cores%s, X server %.2f cores: %s\n",
                Case, Width, R.ProgramCpus().c_str(), PerSecond, Longest, StillGoalMs, Program / Count,
                FullScreen ? " (goal under 0.5)" : "", Server / Count, Met ? "met" : "NOT met");
}

bool EnterFullScreen(benchmark::State& State, ScreenBenchRig& R)
{
    R.ClickFullScreenButton();
    if (!R.WaitForFullScreen(true, Patience) || !R.WaitForBarGone(Patience))
    {
        State.SkipWithError("full screen did not come, or its bar did not go");
        return false;
    }
    return true;
}

void LiveWindow(benchmark::State& State)
{
    if (ScreenBenchRig* R = Rig(State))
        Sample(State, *R, "live, window", false);
}

void LiveFullScreen(benchmark::State& State)
{
    ScreenBenchRig* R = Rig(State);
    if (!R || !EnterFullScreen(State, *R))
        return;
    Sample(State, *R, "live, full screen", true);
    // Back to the window: a click on the picture, then Esc.
    R->Click(ScreenBenchRig::ScreenWidth / 2, ScreenBenchRig::ScreenHeight / 2);
    R->PressKey("Escape");
    if (!R->WaitForFullScreen(false, Patience))
        State.SkipWithError("Esc did not end full screen");
}

void PlaybackWindow(benchmark::State& State)
{
    ScreenBenchRig* R = Rig(State);
    if (!R)
        return;
    constexpr int Record = 0, Stop = 3, Play = 4;
    R->ClickPanelButton(Record);
    if (!R->RecordingGrows(true, Patience))
    {
        State.SkipWithError("no recording");
        return;
    }
    std::this_thread::sleep_for(RecordingLength);
    R->ClickPanelButton(Stop);
    if (!R->RecordingGrows(false, Patience))
    {
        State.SkipWithError("the recording did not stop");
        return;
    }
    R->ClickPanelButton(Play);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    Sample(State, *R, "playback, window", false);
}

void PlaybackFullScreen(benchmark::State& State)
{
    ScreenBenchRig* R = Rig(State);
    if (R && EnterFullScreen(State, *R))
        Sample(State, *R, "playback, full screen", true);
}

BENCHMARK(LiveWindow)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK(LiveFullScreen)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK(PlaybackWindow)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK(PlaybackFullScreen)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);
} // namespace
} // namespace screen_bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The program and its X server end with the rig.
    screen_bench::TheRig.reset();
    return 0;
}
