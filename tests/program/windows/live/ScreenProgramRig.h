#pragma once
// The program as it makes itself, in the test process: the tuner control's and both capture
// servers' modules registered into a fresh root, the language data, the data module and the four
// windows made as the program makes them, on the headless display with the test clock moved on in
// real time. The simulated air's devices can be unplugged before the start (and come back at the
// end), the installation folder can be a copy with network files changed or missing, and the
// screen window's events and log are there to read.

#include "ClockTicker.h"
#include "core/CEventsBase.h"
#include "support/ScopedTestRoot.h"
#include "win/FakeClock.h"
#include "windows/AppWindowTargets.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TTimer;

class TAppDataModule;
class TLanguageData;

namespace screen_test
{
// The tuners of the simulated air, as the tuner control lists them.
constexpr const char* DvbtTunerName = "Tervane Wavelet T";
constexpr int DvbtTypeWord = 0x0302;

// Writes three favourites of the DVB-T tuner: Spree TV and Havel TV (one multiplex, group 1001),
// then Stadt TV of another network (group 1003); Last is the position saved as the last selected.
void WriteTwoMultiplexFavourites(const std::string& Path, int Last);

// A favourite of the DVB-T tuner as "favorites.xml" keeps it: its name, its service on its
// network, and whether it is scrambled (its key missing).
struct DvbtFavourite
{
    const char* Name;
    int Service;
    int Network;
    bool Scrambled = false;
};
// A group of the favourites, by its identifier.
struct DvbtFavouriteGroup
{
    int Uid;
    std::vector<DvbtFavourite> Favourites;
};
// Writes "favorites.xml" with the DVB-T tuner's favourites in the groups given, numbered in order,
// and the last selected one by that number.
void WriteDvbtFavourites(const std::string& Path, int Last, const std::vector<DvbtFavouriteGroup>& Groups);

// Runs the action once, at the first look (every 50 ms, also inside the loop of a modal window)
// that finds the window shown: a window the call after it opens and waits in.
class WhenShown
{
public:
    WhenShown(std::function<bool()> Shown, std::function<void()> Act);
    ~WhenShown();
    WhenShown(const WhenShown&) = delete;
    WhenShown& operator=(const WhenShown&) = delete;

private:
    std::unique_ptr<TTimer> FDriver;
};

class ScreenProgramRig
{
public:
    // On the test clock, moved on in real time, or (WallClock) on the system's own clock, as
    // the program runs for a user.
    explicit ScreenProgramRig(bool WallClock = false);
    // The windows and the data module go, the devices come back.
    ~ScreenProgramRig();
    ScreenProgramRig(const ScreenProgramRig&) = delete;
    ScreenProgramRig& operator=(const ScreenProgramRig&) = delete;

    const std::string& Root() const { return FRoot.Path(); }
    // The installation folder the program reads ("AppPath"); a copy in the root once
    // UseAppCopy ran.
    const std::string& AppDir() const { return FAppDir; }
    // Copies the installation's network files into the root and uses that folder as the
    // installation (the skins stay the installed ones). Before Create.
    void UseAppCopy();
    // Unplugs every device of the air but those whose friendly name or model contains one of the
    // texts (every device for no text). Before or after Create.
    void KeepOnlyDevices(const std::vector<std::string>& NamesOrModels);
    // Device paths of the air, by friendly name or model.
    static std::string DevicePath(const std::string& NameOrModel);

    // Makes the language data (of the installed language file, unless the test made its own), the
    // data module and the four windows; Show shows the screen window (its first show starts the
    // tuner search).
    void Create();
    void Show();
    // The windows and the data module go as at the program's close (the panel saves its tasks);
    // Create and Show start the program again in the same root.
    void Close();
    TAppDataModule* Module() const { return FModule.get(); }

    // Stations of the German channel plan as favourites of group 1 on the input, mode and standard
    // the running analog tuner uses, shown in the favourites window; false without one.
    static bool AddAnalogFavourites(const std::vector<int>& Channels);

    // Handles messages until done() or timeoutMs of real time, and the time the machine withheld
    // from the test's process meanwhile (testing_support::WithheldDeadline).
    static bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 60000);
    // Handles messages one at a time until done(), asked after each, or timeoutMs of real time and
    // the time withheld, as PumpUntil: for a state that holds only for a while, such as a file's
    // picture while it plays, whose repaints on a busy machine can keep the queue from being empty
    // until the file has ended.
    static bool PumpEachUntil(const std::function<bool()>& done, int timeoutMs = 60000);
    // Lets the test clock run on by ms.
    static bool RunClock(unsigned long long ms);
    static unsigned long long Now();
    // Stops the test clock where it is (at most one step of it may still land) and lets it run on
    // again; nothing on the system's own clock.
    void StopClock();
    void RunClockOn();
    // Moves the stopped test clock on by ms by hand, 10 ms at a time with the messages handled
    // after each step: a timer due within ms fires as often as ms gives, however long a pass of
    // the messages takes on a busy machine. False on the system's own clock.
    bool StepClock(unsigned long long ms);
    // Moves the test clock on by ms at once, running or stopped, without handling messages (so
    // that a timer of the test may call it from inside the program's waits). False on the system's
    // own clock.
    bool SkipClock(unsigned long long ms);

    // Event counts on the program's event bus since Create.
    int TunerStarted = 0;
    int TunerRestarted = 0;
    int TunerStopped = 0;
    int FormatReady = 0;
    int DeviceListChanged = 0;
    // The application log's lines so far.
    std::vector<std::string> LogLines() const;
    bool Logged(const std::string& Text) const;

private:
    testing_support::ScopedTestRoot FRoot;
    std::unique_ptr<WinKernel::FakeClock> FClock; // none on the wall clock
    std::unique_ptr<tuner_tests::ClockTicker> FTicker;
    bool FInitialized = false;
    std::string FAppDir;
    std::vector<std::string> FUnplugged;
    TAppWindowTargets FTargets;
    std::unique_ptr<TLanguageData> FLanguages; // made by Create when the test made none
    std::unique_ptr<TAppDataModule> FModule;
    std::unique_ptr<CEventsBase> FSubscriber;
};

// Loads the tuner control's and both capture servers' modules and registers them in the current
// root's registry.
void RegisterProgramModules();
// A colour as the display gives it (0x00RRGGBB) near the expected one, per component.
bool NearColour(std::uint32_t Actual, std::uint32_t Expected, int Tolerance = 40);
// The colour (0x00RRGGBB) of the test card at a point of its picture (outside the sweeping bar
// and the texts), as a renderer shows it.
std::uint32_t TestCardColour(int Width, int Height, int X, int Y);
// The colour (0x00RRGGBB) of a BT.601 studio-range YUV sample, as a renderer shows it.
std::uint32_t YuvColour(int Luma, int U, int V);
} // namespace screen_test
