/*
 * Hosts the tuner control on a headless form for tests and drives it against a simulated clock.
 * The constructor registers the server modules, builds the form and hooks the control's events,
 * which are stored under FLock and handed out as copies. Requests go through Run, which pumps
 * messages until the control is idle again; StartAnalog and StartDigital build on it, and
 * WaitForPicture and Pixel then look at what is shown. BandColour and Near give the expected
 * colour and the comparison, and ProbeFile examines a media file with ffprobe and ffmpeg.
 */
#include "HostedRig.h"

#include "DigitalTuning.h"
#include "ToolRunner.h"
#include "analog/IVantorATV.h"
#include "com/Apartment.h"
#include "com/Bstr.h"
#include "com/ClassObjects.h"
#include "com/ServerLibrary.h"
#include "display/Display.h"
#include "media/player/QELKessar.h"
#include "support/WithheldDeadline.h"
#include "vcl/TApplication.h"
#include "vcl/TForm.h"
#include "vcl/TPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace hosted_test
{
// The two numbers are the country code and the channel that StartAnalog sets.
const AnalogStation PsStation{"ProgramStream", "Vexo Encorder 250", "Vexo Encorder 250 MPEG Capture", 83, 5};
const AnalogStation TsStation{"TransportStream", "Lumatek TV-TS 7", "Lumatek TS Capture", 83, 27};

// The colour expected for a channel, with red in the lowest byte and blue in the third. Channel 5
// gives u = 96 + 57 - 128 = 25 and v = 96 + 9 - 128 = -23, so red is 1, green 46 and blue 88,
// which packs to 0x582E01. The clamp keeps a component from spilling into its neighbour's byte.
std::uint32_t BandColour(LONG channel)
{
    // BT.601 from the band's Y, U and V.
    const double y = 1.164 * (48 - 16);
    const double u = 96 + channel * 37 % 64 - 128.0;
    const double v = 96 + channel * 53 % 64 - 128.0;
    auto clamp = [](double c) { return static_cast<std::uint32_t>(std::lround(std::clamp(c, 0.0, 255.0))); };
    const std::uint32_t r = clamp(y + 1.596 * v), g = clamp(y - 0.392 * u - 0.813 * v), b = clamp(y + 2.017 * u);
    return (b << 16) | (g << 8) | r;
}

// Compares the three colour bytes one by one and ignores the top byte: 0x582E01 and 0x5A2E01 are
// near with tolerance 2 but not with 1.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

HostedRig::HostedRig(int realMsPerStep)
{
    // Display and sound are settled before the modules load and the form appears, so nothing opens
    // a real device first.
    display::UseHeadless();
    // The player's sound goes nowhere.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FInitialized = CoInitialize(nullptr) == S_OK;
    // The modules register themselves into the test's root.
    const std::vector<const char*> modules = {QEL_HESTAN4_MODULE, QEL_ANALOG_SERVER, QEL_DIGITAL_SERVER};
    // A module that fails to load is reported and skipped, and the loop goes on, so one run shows
    // the failures of all modules.
    for (const char* path : modules)
    {
        std::unique_ptr<ServerLibrary> module;
        std::string error;
        EXPECT_EQ(ServerLibrary::Load(path, module, error), S_OK) << error;
        if (module)
        {
            EXPECT_EQ(module->RegisterServer(), S_OK) << path;
        }
    }
    FTicker = std::make_unique<tuner_tests::ClockTicker>(FClock, 10, std::chrono::milliseconds(realMsPerStep));

    FForm = std::make_unique<TForm>(nullptr);
    FForm->SetBorderStyle(bsNone);
    FForm->SetBounds(50, 50, ControlLeft * 2 + ControlWidth, ControlTop * 2 + ControlHeight);
    FHost = new TCHestan4(FForm.get());
    FHost->SetParent(FForm.get());
    FHost->SetBounds(ControlLeft, ControlTop, ControlWidth, ControlHeight);
    // The panel is a sibling of the control, created after it, and covers its bottom right corner.
    FPanel = new TPanel(FForm.get());
    FPanel->SetParent(FForm.get());
    FPanel->SetBounds(ControlLeft + ControlWidth - PanelSize, ControlTop + ControlHeight - PanelSize, PanelSize,
                      PanelSize);
    FPanel->SetColor(clLime);
    // The handlers take the lock because events can also come on the control's operation thread.
    // Position and type go into one list and the name into another under a single lock, so equal
    // indexes belong to the same arrival.
    FHost->OnError = [this](TObject*, long number, const String& text) {
        std::lock_guard guard(FLock);
        FErrors.push_back({number, text});
    };
    FHost->OnTunerArrived = [this](TObject*, long position, long type, const String& name) {
        std::lock_guard guard(FLock);
        FArrived.push_back({position, type});
        FArrivedNames.push_back(name);
    };
    FHost->OnTunerRemoved = [this](TObject*, long position) {
        std::lock_guard guard(FLock);
        FRemoved.push_back(position);
    };
    FHost->OnLButtonDown = [this](TObject*, long x, long y) {
        std::lock_guard guard(FLock);
        FClicks.emplace_back(x, y);
    };
    FForm->Show();
    Pump();
}

// The order matters: the tuners are released while the form and the ticking clock still exist,
// then the form goes and takes the control and panel it owns with it. The ticker stops only after
// the last messages are pumped, and COM is closed last.
HostedRig::~HostedRig()
{
    if (FHost && Control())
        Control()->ReleaseTuners();
    FForm.reset();
    Pump();
    FTicker.reset();
    CoFreeUnusedLibraries();
    if (FInitialized)
        CoUninitialize();
}

void HostedRig::Pump()
{
    for (int i = 0; i < 3; ++i)
        Application->ProcessMessages();
}

// The condition is tested before the limit, so one that already holds succeeds even with no time
// left. Messages are pumped between tests, because this thread has to deliver what the condition
// waits for.
bool HostedRig::PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    testing_support::WithheldDeadline limit{std::chrono::milliseconds(timeoutMs)};
    while (!done())
    {
        if (limit.Passed())
            return false;
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// True means only that the request was accepted and the control became idle again, not that the
// operation succeeded; StartAnalog and StartDigital therefore check tunerStarted afterwards.
bool HostedRig::Run(const std::function<HRESULT(IHestan4*)>& request)
{
    if (FAILED(request(Control())))
        return false;
    return PumpUntil([this] { return LongOf(&IHestan4::get_operation) == TUNER_OP_NONE; });
}

// Waits for simulated time but gives up by a separate limit of ten times ms plus 10 seconds: 200
// ms may take up to 12000 ms.
bool HostedRig::RunClock(ULONGLONG ms)
{
    const ULONGLONG end = tuner_tests::ClockTicker::Now() + ms;
    return PumpUntil([end] { return tuner_tests::ClockTicker::Now() >= end; }, static_cast<int>(ms) * 10 + 10000);
}

// Selects each tuner to read its name and does not restore the former selection, so callers set
// tunerNum themselves. A failed count reads as -1, the loop is skipped and the result is -1.
LONG HostedRig::Find(const std::string& name)
{
    const LONG count = LongOf(&IHestan4::get_tunerCount);
    for (LONG i = 0; i < count; ++i)
    {
        Control()->put_tunerNum(i);
        BSTR listed = nullptr;
        Control()->get_tunerName(&listed);
        const bool match = com::BstrToString(listed) == name;
        SysFreeString(listed);
        if (match)
            return i;
    }
    return -1;
}

// The tuner has to be in the control's list already, as nothing here detects tuners. The result is
// whether a signal is present on the station's channel once country and channel are set.
bool HostedRig::StartAnalog(const AnalogStation& station)
{
    const LONG position = Find(station.Listed);
    if (position < 0)
        return false;
    Control()->put_tunerNum(position);
    if (!Run([](IHestan4* c) { return c->StartTuner(); }) || !Flag(&IHestan4::get_tunerStarted))
        return false;
    ComPtr<IUnknown> server;
    Control()->GetControlInterface(TUNER_CONTROL_ATV_SERVER, &server);
    ComPtr<IVantorATV> tuning;
    if (!server || FAILED(server.As(tuning)) || !tuning)
        return false;
    tuning->put_countryCodeNum(station.Country);
    Control()->ApplyTunerSettings();
    tuning->put_channelNum(station.Channel);
    VARIANT_BOOL signal = VARIANT_FALSE;
    tuning->IsSignalPresent(&signal);
    return signal != VARIANT_FALSE;
}

bool HostedRig::StartDigital(const std::string& name, LONG network, LONG service)
{
    const LONG position = Find(name);
    if (position < 0)
        return false;
    Control()->put_tunerNum(position);
    // Checked before the start, so a tuner of another type is turned down without being started.
    if (LongOf(&IHestan4::get_tunerType) != TUNER_TYPE_DTV)
        return false;
    if (!Run([](IHestan4* c) { return c->StartTuner(); }) || !Flag(&IHestan4::get_tunerStarted))
        return false;
    ComPtr<IUnknown> server;
    Control()->GetControlInterface(TUNER_CONTROL_DTV_SERVER, &server);
    if (!tuner_demo::ChooseDvbtNetwork(server.Get(), std::string(QEL_INSTALLED_APP_DIR) + "/DVBT_networks.xml",
                                       network))
        return false;
    // ChooseDvbtNetwork only set the values; this puts them in force, and ChooseService needs the
    // services found by it.
    Control()->ApplyTunerSettings();
    return ChooseService(service);
}

bool HostedRig::ChooseService(LONG service)
{
    ComPtr<IUnknown> stream;
    Control()->GetControlInterface(TUNER_CONTROL_TS_CONTROL, &stream);
    // With three services, position 2 passes and 3 fails. Without a stream control the count is 0,
    // so position 0 fails too.
    return tuner_demo::ServiceCount(stream.Get()) > service && tuner_demo::SelectService(stream.Get(), service);
}

// Only waits for a picture; the preview has to be started before. The extra time below runs even
// after a timeout and does not change the result.
bool HostedRig::WaitForPicture()
{
    ComPtr<IUnknown> object;
    Control()->GetControlInterface(TUNER_CONTROL_VIDEO_PLAYER, &object);
    ComPtr<IKessarCore> player;
    if (!object || FAILED(object.As(player)))
        return false;
    const bool shown = PumpUntil([&] {
        LONG has = 0;
        player->HasVideoFrame(&has);
        return has != 0;
    });
    // A picture or two more, painted.
    RunClock(200);
    Pump();
    return shown;
}

// Takes coordinates relative to the control and swaps red and blue, so that the value compares
// directly with BandColour: 0x012E58 becomes 0x582E01.
std::uint32_t HostedRig::Pixel(int x, int y)
{
    std::uint32_t rgb = 0;
    display::WindowPixel(FForm->Handle(), ControlLeft + x, ControlTop + y, rgb);
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

std::vector<HeardError> HostedRig::Errors()
{
    std::lock_guard guard(FLock);
    return FErrors;
}

std::vector<std::vector<long>> HostedRig::Arrived()
{
    std::lock_guard guard(FLock);
    return FArrived;
}

std::vector<std::string> HostedRig::ArrivedNames()
{
    std::lock_guard guard(FLock);
    return FArrivedNames;
}

std::vector<long> HostedRig::Removed()
{
    std::lock_guard guard(FLock);
    return FRemoved;
}

std::vector<std::pair<long, long>> HostedRig::Clicks()
{
    std::lock_guard guard(FLock);
    return FClicks;
}

// The -1 set beforehand stands for a getter that wrote nothing, so Run does not take such a
// reading for an idle control.
LONG HostedRig::LongOf(HRESULT (STDMETHODCALLTYPE IHestan4::*getter)(LONG*))
{
    LONG value = -1;
    (Control()->*getter)(&value);
    return value;
}

bool HostedRig::Flag(HRESULT (STDMETHODCALLTYPE IHestan4::*getter)(VARIANT_BOOL*))
{
    VARIANT_BOOL value = VARIANT_FALSE;
    (Control()->*getter)(&value);
    return value != VARIANT_FALSE;
}

Probe ProbeFile(const std::string& path)
{
    Probe probe;
    const auto codecs = testing_support::RunTool(
        {"ffprobe", "-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0", path});
    probe.Codecs = codecs.Out;
    const auto duration = testing_support::RunTool({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                                                    "default=noprint_wrappers=1:nokey=1", path});
    probe.Seconds = std::atof(duration.Out.c_str());
    const auto packets = testing_support::RunTool(
        {"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "packet=pts", "-of", "csv=p=0", path});
    // The lowest and highest time stamps are sought, because packets come in decoding order, where
    // the stamps may step back. Without a usable stamp first stays above last and the span is left
    // as it was.
    std::int64_t first = INT64_MAX, last = INT64_MIN;
    std::istringstream lines(packets.Out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line != "N/A")
        {
            const std::int64_t pts = std::stoll(line);
            first = std::min(first, pts);
            last = std::max(last, pts);
        }
    // Adds the length of the last frame, 40 ms at 90 ticks each, or 3600: 25 frames 3600 apart
    // span 24 * 3600 + 3600 = 90000 ticks, one second.
    if (first <= last)
        probe.VideoSpanTicks = last - first + 40 * 90;
    // Decodes the whole file and throws the output away, so the exit code tells whether ffmpeg got
    // through it; -nostdin keeps it off the test's input.
    const auto decode = testing_support::RunTool({"ffmpeg", "-v", "error", "-nostdin", "-i", path, "-f", "null", "-"});
    probe.Decodes = codecs.ExitCode == 0 && decode.ExitCode == 0;
    return probe;
}
} // namespace hosted_test
