// A service change through the program's digital wrapper on the simulated DVB-T air:
// SelectServiceAndAudio to another service of the tuned multiplex, from the call to the first
// picture of the new service (the snapshot shows its test card). Goal: one group of pictures (12,
// 480 ms at 25 pictures a second) + 150 ms. Beside it, for information, a retune to the other
// multiplex (settings, ApplySettings, SelectServiceAndAudio), which waits for the service
// information of the new multiplex.
#include "DevicesBenchRig.h"

#include "devices/CDTVControlWrapper.h"
#include "digital/IVantorDTV.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace devices_bench
{
namespace
{
constexpr int DvbtTypeWord = 0x0302;
constexpr double GoalMs = 12 * 40.0 + 150.0;
// Services by position in their multiplex (their cards' tints follow it).
constexpr int SpreeTv = 0, HavelTv = 1; // first network
constexpr int StadtTv = 0;              // of the other multiplex
// The networks of the installation's file: the first (506000 kHz) and the third (570000 kHz).
constexpr int FirstNetwork = 0, OtherNetwork = 2;

struct Target
{
    std::function<void(CDTVControlWrapper&)> Select;
    unsigned Tint;
};

void Alternate(benchmark::State& state, const std::function<Target(int)>& targetOf, const char* label, bool goal)
{
    DevicesBenchRig rig;
    if (!rig.StartTuner("Tervane Wavelet T", DvbtTypeWord))
    {
        state.SkipWithError("the DVB-T tuner is not listed or does not start");
        return;
    }
    std::unique_ptr<CDTVControlWrapper> digital(rig.Wrapper().CreateDTVWrapper());
    IDVBTSettings* settings = digital ? digital->GetDVBTSettings() : nullptr;
    if (!settings)
    {
        state.SkipWithError("no digital wrapper");
        return;
    }
    settings->put_providerNum(0);
    settings->put_networkNum(0);
    digital->ApplySettings();
    const Target first = targetOf(0);
    first.Select(*digital);
    if (!rig.WaitForTint(first.Tint, std::chrono::seconds(20)))
    {
        state.SkipWithError("no live picture");
        return;
    }
    int next = 1;
    double worst = 0.0, total = 0.0;
    int changes = 0;
    for (auto _ : state)
    {
        const Target target = targetOf(next);
        const auto start = std::chrono::steady_clock::now();
        target.Select(*digital);
        if (!rig.WaitForTint(target.Tint, std::chrono::seconds(30)))
        {
            state.SkipWithError("the new service's picture did not come");
            return;
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
        total += ms;
        ++changes;
        next = 1 - next;
    }
    state.counters["worst_ms"] = worst;
    std::printf("%s: mean %.0f ms, worst %.0f ms over %d changes; goal %.0f ms, mean/goal %.2f, worst/goal %.2f%s\n",
                label, total / changes, worst, changes, GoalMs, total / changes / GoalMs, worst / GoalMs,
                goal ? (worst <= GoalMs ? ": met" : ": NOT met") : " (for information)");
}

void SelectServiceAndAudio(benchmark::State& state)
{
    Alternate(
        state,
        [](int which) {
            const int service = which == 0 ? SpreeTv : HavelTv;
            return Target{[service](CDTVControlWrapper& d) { d.SelectServiceAndAudio(service, 0); },
                          static_cast<unsigned>(service)};
        },
        "SelectServiceAndAudio within the multiplex", true);
}
BENCHMARK(SelectServiceAndAudio)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void RetuneToTheOtherMultiplex(benchmark::State& state)
{
    Alternate(
        state,
        [](int which) {
            const int network = which == 0 ? FirstNetwork : OtherNetwork;
            const int service = which == 0 ? HavelTv : StadtTv;
            return Target{[network, service](CDTVControlWrapper& d) {
                              d.GetDVBTSettings()->put_networkNum(network);
                              d.ApplySettings();
                              d.SelectServiceAndAudio(service, 0);
                          },
                          static_cast<unsigned>(service)};
        },
        "retune to the other multiplex", false);
}
BENCHMARK(RetuneToTheOtherMultiplex)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace devices_bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
