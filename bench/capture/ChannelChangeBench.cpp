// Channel change through the tuner control on the simulated air, as the program does it: request
// to the first decoded picture of the new channel (the player's picture shows that channel's test
// card). An analog channel: StopPreview, channelNum, StartPreview, each request followed by
// `operation` polled every 20 ms. The clock is real time. Goal: at most one group of pictures
// (12, 480 ms at 25 pictures a second) + 150 ms.
#include "TunerBenchRig.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace capture_bench
{
namespace
{
// The two stations of Germany on the simulated air, received by the program-stream card.
constexpr LONG ChangeChannels[] = {5, 27};
constexpr double ChangeGoalMs = 12 * 40.0 + 150.0;

void AnalogChannelChange(benchmark::State& state)
{
    TunerBenchRig rig;
    if (!rig.StartCard(ProgramStreamCard))
    {
        state.SkipWithError("the program-stream card is not listed or has no signal");
        return;
    }
    rig.Tuning()->put_channelNum(ChangeChannels[0]);
    rig.Request([](IHestan4* c) { return c->StartPreview(0); });
    if (!rig.WaitForChannel(ChangeChannels[0], std::chrono::seconds(20)))
    {
        state.SkipWithError("no live picture");
        return;
    }
    std::size_t next = 1;
    double worst = 0.0, total = 0.0;
    int changes = 0;
    for (auto _ : state)
    {
        const LONG channel = ChangeChannels[next];
        const auto start = std::chrono::steady_clock::now();
        rig.Request([](IHestan4* c) { return c->StopPreview(); });
        rig.Tuning()->put_channelNum(channel);
        rig.Request([](IHestan4* c) { return c->StartPreview(0); });
        if (!rig.WaitForChannel(channel, std::chrono::seconds(30)))
        {
            state.SkipWithError("the new channel's picture did not come");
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
    std::printf("analog channel change: mean %.0f ms, worst %.0f ms over %d changes; goal %.0f ms: %s\n",
                total / changes, worst, changes, ChangeGoalMs, worst <= ChangeGoalMs ? "met" : "NOT met");
}
BENCHMARK(AnalogChannelChange)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace capture_bench
