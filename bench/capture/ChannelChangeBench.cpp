// Channel change through the tuner control on the simulated air, as the program does it: request
// to the first decoded picture of the new channel (the player's picture shows that channel's test
// card), each request followed by `operation` polled every 20 ms. The clock is real time.
// - An analog channel: StopPreview, channelNum, StartPreview.
// - A digital service of the same multiplex: StopPreview, SetPreviewChannels and
//   SetCaptureChannels, StartPreview.
// Goal for both: at most one group of pictures (12, 480 ms at 25 pictures a second) + 150 ms.
// - A digital service of the other multiplex (StopPreview, network, ApplyTunerSettings, service,
//   StartPreview), printed for information: the retune waits for the service information.
#include "BenchNetworks.h"
#include "TunerBenchRig.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace capture_bench
{
namespace
{
// The two stations of Germany on the simulated air, received by the program-stream card.
constexpr LONG ChangeChannels[] = {5, 27};
constexpr double ChangeGoalMs = 12 * 40.0 + 150.0;

// What one change asks for: the step that tunes to the target, and the tint its card shows.
struct Target
{
    std::function<bool(TunerBenchRig&)> Tune;
    LONG Tint;
};

// Alternates between two targets, timing each change from the first request to the picture.
void ChangeBetween(benchmark::State& state, TunerBenchRig& rig, const Target (&targets)[2], const char* label,
                   double goalMs)
{
    rig.Request([](IHestan4* c) { return c->StartPreview(0); });
    if (!rig.WaitForChannel(targets[0].Tint, std::chrono::seconds(20)))
    {
        state.SkipWithError("no live picture");
        return;
    }
    std::size_t next = 1;
    double worst = 0.0, total = 0.0;
    int changes = 0;
    for (auto _ : state)
    {
        const Target& target = targets[next];
        const auto start = std::chrono::steady_clock::now();
        rig.Request([](IHestan4* c) { return c->StopPreview(); });
        if (!target.Tune(rig))
        {
            state.SkipWithError("the tuning step failed");
            return;
        }
        rig.Request([](IHestan4* c) { return c->StartPreview(0); });
        if (!rig.WaitForChannel(target.Tint, std::chrono::seconds(30)))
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
    if (goalMs > 0)
        std::printf("%s: mean %.0f ms, worst %.0f ms over %d changes; goal %.0f ms; worst/goal %.2f: %s\n", label,
                    total / changes, worst, changes, goalMs, worst / goalMs, worst <= goalMs ? "met" : "NOT met");
    else
        std::printf("%s (for information): mean %.0f ms, worst %.0f ms over %d changes; %.2f x the same-multiplex "
                    "goal of %.0f ms\n",
                    label, total / changes, worst, changes, total / changes / ChangeGoalMs, ChangeGoalMs);
}

void AnalogChannelChange(benchmark::State& state)
{
    TunerBenchRig rig;
    if (!rig.StartCard(ProgramStreamCard))
    {
        state.SkipWithError("the program-stream card is not listed or has no signal");
        return;
    }
    rig.Tuning()->put_channelNum(ChangeChannels[0]);
    auto channel = [](LONG number) {
        return [number](TunerBenchRig& r) { return SUCCEEDED(r.Tuning()->put_channelNum(number)); };
    };
    const Target targets[2] = {{channel(ChangeChannels[0]), ChangeChannels[0]},
                               {channel(ChangeChannels[1]), ChangeChannels[1]}};
    ChangeBetween(state, rig, targets, "analog channel change", ChangeGoalMs);
}
BENCHMARK(AnalogChannelChange)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void DigitalServiceChange(benchmark::State& state)
{
    TunerBenchRig rig;
    if (!rig.StartDigital(DvbtTuner, FirstNetwork, SpreeTv))
    {
        state.SkipWithError("the DVB-T tuner is not listed or does not tune");
        return;
    }
    auto service = [](LONG index) { return [index](TunerBenchRig& r) { return r.ChooseService(index); }; };
    const Target targets[2] = {{service(SpreeTv), SpreeTv}, {service(HavelTv), HavelTv}};
    ChangeBetween(state, rig, targets, "digital service change within the multiplex", ChangeGoalMs);
}
BENCHMARK(DigitalServiceChange)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void DigitalMultiplexChange(benchmark::State& state)
{
    TunerBenchRig rig;
    if (!rig.StartDigital(DvbtTuner, FirstNetwork, HavelTv))
    {
        state.SkipWithError("the DVB-T tuner is not listed or does not tune");
        return;
    }
    auto retune = [](LONG network, LONG index) {
        return [network, index](TunerBenchRig& r) { return r.TuneNetwork(network) && r.ChooseService(index); };
    };
    const Target targets[2] = {{retune(FirstNetwork, HavelTv), HavelTv}, {retune(OtherNetwork, StadtTv), StadtTv}};
    ChangeBetween(state, rig, targets, "digital service change to the other multiplex", 0.0);
}
BENCHMARK(DigitalMultiplexChange)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace capture_bench
