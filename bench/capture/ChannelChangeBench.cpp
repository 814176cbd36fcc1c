// Channel change through the tuner control on the simulated air, as the program does it: request
// to the first decoded picture of the new channel (the player's picture shows that channel's test
// card). An analog channel: StopPreview, channelNum, StartPreview, polling `operation` every 20 ms.
// The control sits on a headless form over the capture servers registered in the build's
// installation root; the clock is real time. Goal: at most one group of pictures (12) + 150 ms.
#include <benchmark/benchmark.h>

#include "analog/IVantorATV.h"
#include "com/Apartment.h"
#include "com/Bstr.h"
#include "display/Display.h"
#include "media/core/QELOstrel3.h"
#include "media/player/QELKessar.h"
#include "tuner/host/TCHestan4.h"
#include "vcl/TApplication.h"
#include "vcl/TForm.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr ULONG Country = 83;              // Germany: two stations on the simulated air
constexpr LONG Channels[] = {5, 27};       // received by every analog card there
constexpr const char* Card = "Vexo PVR-250"; // the program-stream card (12-picture groups)
constexpr double GoalMs = 12 * 40.0 + 150.0;

void Pump()
{
    for (int i = 0; i < 3; ++i)
        Application->ProcessMessages();
}

// The lower band of a channel's test card (BT.601 from its Y, U and V), as B, G, R.
std::array<int, 3> BandColour(LONG channel)
{
    const double y = 1.164 * (48 - 16);
    const double u = 96 + channel * 37 % 64 - 128.0;
    const double v = 96 + channel * 53 % 64 - 128.0;
    auto clamp = [](double c) { return static_cast<int>(std::lround(std::clamp(c, 0.0, 255.0))); };
    return {clamp(y + 2.017 * u), clamp(y - 0.392 * u - 0.813 * v), clamp(y + 1.596 * v)};
}

// The control on a form, the card's tuner started and its live picture on the first channel.
class ChangeRig
{
public:
    ChangeRig()
    {
        display::UseHeadless();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        CoInitialize(nullptr);
        FForm = std::make_unique<TForm>(nullptr);
        FForm->SetBounds(0, 0, 340, 260);
        FHost = new TCHestan4(FForm.get());
        FHost->SetParent(FForm.get());
        FHost->SetBounds(10, 10, 320, 240);
        FForm->Show();
        Pump();
        Request([](IHestan4* c) { return c->DetectTuners(TUNER_MASK_ATV); });
        LONG count = 0;
        Control()->get_tunerCount(&count);
        for (LONG i = 0; i < count && !FFound; ++i)
        {
            Control()->put_tunerNum(i);
            BSTR name = nullptr;
            Control()->get_tunerName(&name);
            FFound = com::BstrToString(name) == Card;
            SysFreeString(name);
        }
        if (!FFound)
            return;
        Request([](IHestan4* c) { return c->StartTuner(); });
        ComPtr<IUnknown> server;
        Control()->GetControlInterface(TUNER_CONTROL_ATV_SERVER, &server);
        ComPtr<IUnknown> player;
        Control()->GetControlInterface(TUNER_CONTROL_VIDEO_PLAYER, &player);
        if (!server || !player || FAILED(server.As(FTuning)) || FAILED(player.As(FPlayer)))
        {
            FFound = false;
            return;
        }
        FTuning->put_countryCodeNum(Country);
        Control()->ApplyTunerSettings();
        FTuning->put_channelNum(Channels[0]);
        Request([](IHestan4* c) { return c->StartPreview(0); });
        FFound = WaitForChannel(Channels[0], std::chrono::seconds(20));
    }
    ~ChangeRig()
    {
        FTuning = nullptr;
        FPlayer = nullptr;
        if (Control())
            Control()->ReleaseTuners();
        FForm.reset();
        Pump();
        CoUninitialize();
    }

    bool Ready() const { return FFound; }
    IHestan4* Control() const { return FHost ? FHost->DefaultInterface() : nullptr; }

    // A request, then `operation` polled every 20 ms (messages handled meanwhile).
    void Request(HRESULT (*request)(IHestan4*))
    {
        request(Control());
        for (;;)
        {
            Pump();
            LONG operation = 0;
            Control()->get_operation(&operation);
            if (operation == TUNER_OP_NONE)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // The analog channel change of the program; ms until the new channel's picture is shown.
    double Change(LONG channel)
    {
        const auto start = Clock::now();
        Request([](IHestan4* c) { return c->StopPreview(); });
        FTuning->put_channelNum(channel);
        Request([](IHestan4* c) { return c->StartPreview(0); });
        if (!WaitForChannel(channel, std::chrono::seconds(10)))
            return -1.0;
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

private:
    // True once the player's picture shows the channel's band.
    bool Shows(LONG channel)
    {
        LONG has = 0;
        FPlayer->HasVideoFrame(&has);
        if (!has)
            return false;
        VARIANT value;
        VariantInit(&value);
        BSTR key = com::StringToBstr("GetSnapShot");
        const HRESULT hr = FPlayer->GetAdditionalParam(key, &value);
        SysFreeString(key);
        if (FAILED(hr) || value.vt != VT_UNKNOWN || !value.punkVal)
        {
            VariantClear(&value);
            return false;
        }
        ComPtr<IQELUncompressedVideoFrame> frame;
        value.punkVal->QueryInterface(IID_PPV_ARGS(&frame));
        VariantClear(&value);
        if (!frame)
            return false;
        LONG width = 0, height = 0, stride = 0, space = 0;
        frame->get_Width(&width);
        frame->get_Height(&height);
        frame->get_Stride(0, &stride);
        frame->get_ColorSpace(&space);
        BYTE* pixels = nullptr;
        frame->get_Buffer(&pixels);
        if (!pixels || width <= 16 || height <= 16)
            return false;
        const LONG row = (space & QEL_CS_BOTTOM_UP) ? 8 : height - 8;
        const BYTE* p = pixels + row * stride + (width - 16) * 4;
        const std::array<int, 3> expected = BandColour(channel);
        for (int c = 0; c < 3; ++c)
            if (std::abs(p[c] - expected[static_cast<std::size_t>(c)]) > 24)
                return false;
        return true;
    }

    bool WaitForChannel(LONG channel, std::chrono::seconds timeout)
    {
        const auto end = Clock::now() + timeout;
        while (!Shows(channel))
        {
            if (Clock::now() > end)
                return false;
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    std::unique_ptr<TForm> FForm;
    TCHestan4* FHost = nullptr;
    ComPtr<IVantorATV> FTuning;
    ComPtr<IKessarCore> FPlayer;
    bool FFound = false;
};

void AnalogChannelChange(benchmark::State& state)
{
    ChangeRig rig;
    if (!rig.Ready())
    {
        state.SkipWithError("no live picture of the analog card");
        return;
    }
    std::size_t next = 1;
    double worst = 0.0, total = 0.0;
    int changes = 0;
    for (auto _ : state)
    {
        const double ms = rig.Change(Channels[next]);
        if (ms < 0)
        {
            state.SkipWithError("the new channel's picture did not come");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
        total += ms;
        ++changes;
        next = 1 - next;
    }
    state.counters["worst_ms"] = worst;
    state.counters["goal_ms"] = GoalMs;
    std::printf("analog channel change: mean %.0f ms, worst %.0f ms over %d changes; goal %.0f ms (%s)\n",
                total / changes, worst, changes, GoalMs, worst <= GoalMs ? "met" : "not met");
}
BENCHMARK(AnalogChannelChange)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    display::Start();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
#ifndef QEL_DIGITAL_SERVER
    std::printf("digital service change: not measured, the digital server is not in the tree\n");
#endif
    return 0;
}
