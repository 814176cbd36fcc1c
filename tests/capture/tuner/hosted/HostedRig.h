#pragma once
// The tuner control on a headless form, as the program hosts it, over the real capture servers on
// the simulated cards: the control's module and the servers' modules registered into a fresh
// root, the test clock moved on in real time by a ticker, a sibling panel over the control's
// lower right corner, and the control's events written down.

#include "ClockTicker.h"
#include "support/ScopedTestRoot.h"
#include "tuner/host/TCHestan4.h"
#include "win/FakeClock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TForm;
class TPanel;

namespace hosted_test
{
// The analog cards of the description, by the names the server lists them under, with a station.
struct AnalogStation
{
    const char* Name;     // for the test's name
    const char* Listed;   // deviceName
    const char* Friendly; // the device's friendly name (for plugging)
    ULONG Country;
    LONG Channel;
};
extern const AnalogStation PsStation;
extern const AnalogStation TsStation;

// The colour (0x00BBGGRR) of the lower band of a channel's test card.
std::uint32_t BandColour(LONG channel);
// True when two colours differ by at most tolerance in each component.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 28);

struct HeardError
{
    long Number;
    std::string Text;
};

class HostedRig
{
public:
    // Control size on the form: 4:3, the sibling panel over its lower right corner.
    static constexpr int ControlLeft = 10, ControlTop = 10, ControlWidth = 320, ControlHeight = 240;
    static constexpr int PanelSize = 60;

    // The test clock moves 10 ms every realMsPerStep of real time.
    explicit HostedRig(int realMsPerStep = 10);
    ~HostedRig();
    HostedRig(const HostedRig&) = delete;
    HostedRig& operator=(const HostedRig&) = delete;

    IHestan4* Control() const { return FHost->DefaultInterface(); }
    TCHestan4* Host() const { return FHost; }
    TForm* Form() const { return FForm.get(); }
    const std::string& Root() const { return FRoot.Path(); }
    // The test clock, for moving it on by hand beside the ticker.
    WinKernel::FakeClock& Clock() { return FClock; }

    // Handles the form thread's messages (the control's timer ticks among them).
    static void Pump();
    // Handles messages until done() or timeoutMs of real time (and the time the machine withheld
    // from this process meanwhile: testing_support::WithheldDeadline).
    static bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 60000);
    // Issues a request and handles messages until operation reads 0.
    bool Run(const std::function<HRESULT(IHestan4*)>& request);
    // Lets the test clock run on by ms (handling messages meanwhile).
    bool RunClock(ULONGLONG ms);

    // The list index of the tuner listed under that name; -1 when none.
    LONG Find(const std::string& name);
    // StartTuner on the entry of that name, tuned to the station (analog).
    bool StartAnalog(const AnalogStation& station);
    // StartTuner on the digital entry of that name, tuned to the network at that position of the
    // installation's DVB-T file, the service chosen for preview and capture (digital).
    bool StartDigital(const std::string& name, LONG network, LONG service);
    // Another service of the tuned multiplex chosen for preview and capture.
    bool ChooseService(LONG service);
    // The player shows a picture and the control's window has painted it.
    bool WaitForPicture();
    // The colour at a client point of the control (0x00BBGGRR), as the form shows it.
    std::uint32_t Pixel(int x, int y);

    std::vector<HeardError> Errors();
    std::vector<std::vector<long>> Arrived();
    std::vector<long> Removed();
    std::vector<std::pair<long, long>> Clicks();
    std::vector<std::string> ArrivedNames();

    LONG LongOf(HRESULT (STDMETHODCALLTYPE IHestan4::*getter)(LONG*));
    bool Flag(HRESULT (STDMETHODCALLTYPE IHestan4::*getter)(VARIANT_BOOL*));

private:
    testing_support::ScopedTestRoot FRoot;
    WinKernel::FakeClock FClock;
    std::unique_ptr<tuner_tests::ClockTicker> FTicker;
    bool FInitialized = false;
    std::unique_ptr<TForm> FForm;
    TCHestan4* FHost = nullptr;
    TPanel* FPanel = nullptr;

    std::mutex FLock; // guarded by FLock: FErrors, FArrived, FArrivedNames, FRemoved, FClicks
    std::vector<HeardError> FErrors;
    std::vector<std::vector<long>> FArrived;
    std::vector<std::string> FArrivedNames;
    std::vector<long> FRemoved;
    std::vector<std::pair<long, long>> FClicks;
};

// ffprobe's codec names, duration and picture time stamps of a file, and whether ffmpeg decodes it without an error.
struct Probe
{
    std::string Codecs;
    double Seconds = 0.0;
    // From the earliest to the latest picture's time stamp, plus one picture of 40 ms (90 kHz).
    std::int64_t VideoSpanTicks = 0;
    bool Decodes = false;
};
Probe ProbeFile(const std::string& path);
} // namespace hosted_test
