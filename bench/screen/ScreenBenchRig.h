#pragma once
// The program QELMorvik as a user runs it, on a virtual X server of the rig's own (Xvfb, 1600 x 1000)
// with one DVB-T tuner on the simulated air, its windows placed by a saved layout, and what its
// screen shows read back through Xlib: the pictures the live test card's sweeping bar makes along
// one row of the colour bars, sampled every few milliseconds. The program, the X server and the
// benchmark's own process (the sampler) run on cores of their own where the machine has them.

#include "core/TLayoutData.h"

#include <chrono>
#include <string>
#include <sys/types.h>

namespace screen_bench
{
// What a stretch of sampling saw.
struct PictureRate
{
    double Seconds = 0;        // how long it sampled
    int Pictures = 0;          // pictures that came on the screen meanwhile
    double LongestStillMs = 0; // the longest time the row stood unchanged
    double ProgramCores = 0;   // the program's processor time over the wall time
    double ServerCores = 0;    // the same of the X server
    int PictureWidth = 0;      // the width of the picture sampled (full screen: more than 1000)
    double PerSecond() const { return Seconds > 0 ? Pictures / Seconds : 0; }
};

class ScreenBenchRig
{
public:
    static constexpr int ScreenWidth = 1600;
    static constexpr int ScreenHeight = 1000;

    // A fresh root with the program installed and its layout saved, the X server started and the
    // program started on it; Error() says what failed.
    ScreenBenchRig();
    // The program is asked to end (and killed when it does not), the X server ends, the root goes.
    ~ScreenBenchRig();
    ScreenBenchRig(const ScreenBenchRig&) = delete;
    ScreenBenchRig& operator=(const ScreenBenchRig&) = delete;

    const std::string& Error() const { return FError; }
    const TLayoutData& Layout() const { return FLayout; }
    // The cores of the program, of the X server and of the sampler ("" where not pinned).
    const std::string& ProgramCpus() const { return FProgramCpus; }

    // Whether the program's log holds the line within the time given.
    bool LogShows(const char* Line, std::chrono::seconds Patience) const;
    // Input through the X server (XTest), as a mouse and a keyboard give it.
    void Click(int X, int Y);
    void PressKey(const char* KeySymbol);
    // The control panel's buttons (0 record, 1 pause, 3 stop, 4 play) and its full-screen button.
    void ClickPanelButton(int Index);
    void ClickFullScreenButton();

    // Whether the test card's picture comes to show wider than 1000 pixels (Wanted: full screen)
    // or narrower, within the time given.
    bool WaitForFullScreen(bool Wanted, std::chrono::seconds Patience);
    // Whether the full-screen bar is off the screen's bottom for a second, within the time given.
    bool WaitForBarGone(std::chrono::seconds Patience);
    // Whether the recording file grows (Wanted) or stands for two seconds, within the time given.
    bool RecordingGrows(bool Wanted, std::chrono::seconds Patience) const;
    // Samples the card's picture, wherever it shows, for the time given.
    PictureRate Measure(std::chrono::milliseconds Length);

private:
    bool StartServer();
    bool Install();
    bool StartProgram();

    std::string FError;
    std::string FRoot;
    std::string FProgramCpus, FServerCpu, FSamplerCpu;
    std::string FDisplayName;
    void* FDisplay = nullptr; // Xlib's Display, kept out of this header
    pid_t FServer = -1;
    pid_t FProgram = -1;
    TLayoutData FLayout;
    std::string FLogPath;
    std::string FRecordingPath;
};
} // namespace screen_bench
