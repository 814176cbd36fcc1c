/*
 * Drives the tuner control through a hidden form and judges the result by the colour of the
 * player's picture. A start method detects the tuners, selects one by its listed name, starts it
 * and tunes it; Request pumps messages until the control reports no operation under way.
 * WaitForChannel then compares a pixel of the player's snapshot with the colour computed for the
 * expected channel. Everything runs on the thread that built the rig, so waiting always means
 * handling messages. StartCard or StartDigital must succeed before channels, networks or services
 * are changed.
 */
#include "TunerBenchRig.h"

#include "BenchNetworks.h"
#include "com/Apartment.h"
#include "com/Bstr.h"
#include "display/Display.h"
#include "media/core/QELOstrel3.h"
#include "media/player/QELKessar.h"
#include "vcl/TApplication.h"
#include "vcl/TForm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace capture_bench
{
// The extern declarations in the header give these constants external linkage; a const at
// namespace scope would otherwise be local to this file. The name must equal the control's
// tunerName exactly.
const AnalogCard ProgramStreamCard{"Vexo Encorder 250", 83, 5};
const AnalogCard RawCard{"Kestrel Analog TV", 229, 23};

namespace
{
void Pump()
{
    for (int i = 0; i < 3; ++i)
        Application->ProcessMessages();
}

// The lower band of a channel's test card (BT.601 from its Y, U and V), as B, G, R.
std::array<int, 3> BandColour(LONG channel)
{
    // Y is 48 for every channel; only U and V vary, each from 96 to 159. Channel 5 has U 153 and V
    // 105, which gives B 88, G 46, R 1; channel 27 gives 51, 42, 23.
    const double y = 1.164 * (48 - 16);
    const double u = 96 + channel * 37 % 64 - 128.0;
    const double v = 96 + channel * 53 % 64 - 128.0;
    auto clamp = [](double c) { return static_cast<int>(std::lround(std::clamp(c, 0.0, 255.0))); };
    return {clamp(y + 2.017 * u), clamp(y - 0.392 * u - 0.813 * v), clamp(y + 1.596 * v)};
}
} // namespace

TunerBenchRig::TunerBenchRig()
{
    display::UseHeadless();
    // Set before the control exists, so that SDL picks its dummy driver when sound is first
    // opened.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    CoInitialize(nullptr);
    FForm = std::make_unique<TForm>(nullptr);
    FForm->SetBounds(0, 0, 340, 260);
    // The form owns the control and deletes it, so FHost is a plain pointer that is valid only as
    // long as FForm.
    FHost = new TCHestan4(FForm.get());
    FHost->SetParent(FForm.get());
    FHost->SetBounds(10, 10, 320, 240);
    FHost->OnError = [](TObject*, long number, const String& text) {
        std::fprintf(stderr, "tuner control error %ld: %s\n", number, text.c_str());
    };
    FForm->Show();
    Pump();
    ComPtr<IUnknown> player;
    Control()->GetControlInterface(TUNER_CONTROL_VIDEO_PLAYER, &player);
    if (player)
        player.As(FPlayer);
}

TunerBenchRig::~TunerBenchRig()
{
    // Both interfaces are let go here because the members' own destructors would run only after
    // CoUninitialize.
    FTuning = nullptr;
    FPlayer = nullptr;
    Control()->ReleaseTuners();
    FForm.reset();
    Pump();
    CoUninitialize();
}

IHestan4* TunerBenchRig::Control() const
{
    return FHost->DefaultInterface();
}

// Takes a plain function pointer, so only lambdas without captures fit. The request's own HRESULT
// is not passed on.
void TunerBenchRig::Request(HRESULT (*request)(IHestan4*))
{
    request(Control());
    for (;;)
    {
        // Messages are handled and the operation is read before the first sleep, so a request that
        // is finished by then costs no 20 ms.
        Pump();
        LONG operation = 0;
        Control()->get_operation(&operation);
        if (operation == TUNER_OP_NONE)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// May overrun ms by a pass, so callers that compute rates measure the elapsed time themselves.
void TunerBenchRig::PumpFor(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end)
    {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Also returns false when the tuning interface is not available or the station gives no signal.
bool TunerBenchRig::StartCard(const AnalogCard& card)
{
    Request([](IHestan4* c) { return c->DetectTuners(TUNER_MASK_ATV); });
    LONG count = 0;
    Control()->get_tunerCount(&count);
    bool found = false;
    // The loop stops at the match, which leaves tunerNum on that card for StartTuner.
    for (LONG i = 0; i < count && !found; ++i)
    {
        Control()->put_tunerNum(i);
        BSTR name = nullptr;
        Control()->get_tunerName(&name);
        found = com::BstrToString(name) == card.Listed;
        SysFreeString(name);
    }
    if (!found)
        return false;
    Request([](IHestan4* c) { return c->StartTuner(); });
    ComPtr<IUnknown> server;
    Control()->GetControlInterface(TUNER_CONTROL_ATV_SERVER, &server);
    // Cleared first, so that a failure below does not leave the interface of an earlier card.
    FTuning = nullptr;
    if (!server || FAILED(server.As(FTuning)) || !FTuning)
        return false;
    FTuning->put_countryCodeNum(card.Country);
    Control()->ApplyTunerSettings();
    FTuning->put_channelNum(card.Channel);
    VARIANT_BOOL signal = VARIANT_FALSE;
    FTuning->IsSignalPresent(&signal);
    return signal != VARIANT_FALSE;
}

// Does not set FTuning, which belongs to the analog server; Tuning() is of use only after
// StartCard.
bool TunerBenchRig::StartDigital(const char* listed, LONG network, LONG service)
{
    Request([](IHestan4* c) { return c->DetectTuners(TUNER_MASK_ATV | TUNER_MASK_DTV); });
    LONG count = 0;
    Control()->get_tunerCount(&count);
    bool found = false;
    for (LONG i = 0; i < count && !found; ++i)
    {
        Control()->put_tunerNum(i);
        BSTR name = nullptr;
        Control()->get_tunerName(&name);
        LONG type = 0;
        Control()->get_tunerType(&type);
        // Analog tuners are in this list too, so the type must match as well as the name.
        found = com::BstrToString(name) == listed && type == TUNER_TYPE_DTV;
        SysFreeString(name);
    }
    if (!found)
        return false;
    Request([](IHestan4* c) { return c->StartTuner(); });
    return TuneNetwork(network) && ChooseService(service);
}

// False means that the network could not be chosen from the file. Whether the services have
// arrived shows only in ChooseService.
bool TunerBenchRig::TuneNetwork(LONG network)
{
    ComPtr<IUnknown> server;
    Control()->GetControlInterface(TUNER_CONTROL_DTV_SERVER, &server);
    if (!tuner_demo::ChooseDvbtNetwork(server.Get(), std::string(QEL_INSTALLED_APP_DIR) + "/DVBT_networks.xml",
                                       network))
        return false;
    Control()->ApplyTunerSettings();
    return true;
}

bool TunerBenchRig::ChooseService(LONG service)
{
    ComPtr<IUnknown> stream;
    Control()->GetControlInterface(TUNER_CONTROL_TS_CONTROL, &stream);
    // Positions count from 0, so service 1 needs a count of at least 2; otherwise SelectService is
    // not called.
    return ServiceCount(stream.Get()) > service && SelectService(stream.Get(), service);
}

// A single look at the current picture without waiting; no frame yet, or no usable snapshot,
// counts as not shown.
bool TunerBenchRig::Shows(LONG channel)
{
    LONG has = 0;
    if (!FPlayer || FAILED(FPlayer->HasVideoFrame(&has)) || !has)
        return false;
    VARIANT value;
    VariantInit(&value);
    BSTR key = com::StringToBstr("GetSnapShot");
    const HRESULT hr = FPlayer->GetAdditionalParam(key, &value);
    SysFreeString(key);
    ComPtr<IQELUncompressedVideoFrame> frame;
    if (SUCCEEDED(hr) && value.vt == VT_UNKNOWN && value.punkVal)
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
    // Either way the line is near the lower edge, inside the band: bottom-up pictures store their
    // lowest line first. For a 320 x 240 top-down picture this is row 232, column 304, at 4 bytes
    // a pixel.
    const LONG row = (space & QEL_CS_BOTTOM_UP) ? 8 : height - 8;
    const BYTE* p = pixels + row * stride + (width - 16) * 4;
    const std::array<int, 3> expected = BandColour(channel);
    for (int c = 0; c < 3; ++c)
        if (std::abs(p[c] - expected[static_cast<std::size_t>(c)]) > 24)
            return false;
    return true;
}

bool TunerBenchRig::WaitForChannel(LONG channel, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The picture is checked before the clock, so one that is already there succeeds whatever the
    // timeout. A picture left over from the previous channel fails on its colour.
    while (!Shows(channel))
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        Pump();
        // A short pause, since it adds directly to the measured channel change times.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
} // namespace capture_bench
