#pragma once
// The tuner control on a headless form with the program's wrapper over it, as the screen window
// holds them, on the real capture servers and the simulated cards: the three modules registered
// into a fresh root. StartTuner starts a tuner as the screen window does: every kind detected
// (mask 31), the tuner found by name and type word, the installation's network files handed to
// the wrapper, the tuner started and its preview on. The windows draw headless, or on SDL when
// the rig is made for a real X server (and one can be opened).

#include "devices/CHestanWrapper.h"
#include "support/ScopedTestRoot.h"

#include <functional>
#include <memory>
#include <string>

class TCHestan4;
class TForm;

namespace live_test
{
class LiveTunerRig
{
public:
    enum class TScreen
    {
        Headless,
        Sdl
    };
    explicit LiveTunerRig(TScreen Screen = TScreen::Headless);
    ~LiveTunerRig();
    LiveTunerRig(const LiveTunerRig&) = delete;
    LiveTunerRig& operator=(const LiveTunerRig&) = delete;

    CHestanWrapper& Wrapper() { return *FWrapper; }
    const std::string& Root() const { return FRoot.Path(); }
    // True when the windows draw through SDL.
    bool OnSdl() const { return FOnSdl; }

    // Detects every kind of tuner (mask 31) and returns the list index of the entry of that name
    // and type word; -1 when there is none.
    int Detect(const std::string& name, int typeWord);
    // Detects, selects the entry, hands over the network files, starts the tuner and its preview
    // (a digital tuner's preview needs a service selected first); true when the tuner started.
    bool StartTuner(const std::string& name, int typeWord);

    // Handles the form thread's messages until done() or timeoutMs of real time (and the time the
    // machine withheld from this process meanwhile: testing_support::WithheldDeadline).
    static bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 30000);
    // Handles messages for ms of real time and the time the machine withheld from this process
    // meanwhile: the messages a step expects handled by then have had that time.
    static void PumpFor(int ms);

private:
    testing_support::ScopedTestRoot FRoot;
    bool FInitialized = false;
    bool FOnSdl = false;
    std::unique_ptr<TForm> FForm;
    TCHestan4* FHost = nullptr;
    std::unique_ptr<CHestanWrapper> FWrapper;
};

// ffprobe's codec names (blank-separated, one a stream) and duration of a file.
struct Probe
{
    std::string Codecs;
    double Seconds = 0.0;
};
Probe ProbeFile(const std::string& path);
} // namespace live_test
