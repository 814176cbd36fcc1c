// A close from the window manager while the program is still working through the input of minutes
// (clicks on the control panel's buttons and keys, queued while the user-interface thread was
// busy), in a process of its own as the program runs: the queued clicks and keys do not run before
// the close nor answer its question; the program saves its settings and ends within seconds, also
// from a paused time shift whose tuner is slow to answer, as on a loaded machine. And a close
// asked during a change to a multiplex whose tables are late, while the digital server waits for
// them with the user's input held: the close is taken during that wait, which ends for it.

#include "CloseTiming.h"
#include "ScreenProgramRig.h"

#include "broadcast/BroadcastDescription.h"
#include "controls/TKVDMultyTrim.h"
#include "core/AppActions.h"
#include "core/AppStates.h"
#include "core/DataModule.h"
#include "devices/CHestanWrapper.h"
#include "dshow/devices/BdaTunerFaults.h"
#include "skin/TspSkinButton.h"
#include "support/ChildProcess.h"
#include "vcl/TApplication.h"
#include "vcl/TScreen.h"
#include "vcl/TTimer.h"
#include "win/Input.h"
#include "win/WindowMessages.h"
#include "win/WindowMessaging.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace close_behind_input_live
{
using screen_test::ScreenProgramRig;
using Clock = std::chrono::steady_clock;

bool State(int S)
{
    return AppDataModule && AppDataModule->Actions->HasState(S);
}

// The input a user gives in a few minutes of a time shift, queued at once: clicks on Pause and on
// the position bar, and keys (channel keys, which a time shift refuses, F7, Escape, Space, Return,
// digits).
void QueueInputOfMinutes()
{
    TfrmControl* Panel = frmControl;
    const UINT Keys[] = {VK_NEXT, VK_PRIOR, VK_F7, VK_ESCAPE, VK_SPACE, VK_RETURN, '1', '2'};
    std::mt19937 Random(79);
    auto Click = [](TControl* Control, int X) {
        const TPoint At = Control->ClientToScreen(TPoint(X, Control->Height() / 2));
        WinInput::InjectMouseMove(At.x, At.y);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    };
    for (int I = 0; I < 900; ++I)
        if (const unsigned Kind = Random() % 3; Kind == 0)
            Click(Panel->btnPause, Panel->btnPause->Width() / 2);
        else if (Kind == 1)
            Click(Panel->slPlay, static_cast<int>(Random() % static_cast<unsigned>(Panel->slPlay->Width())));
        else
        {
            const UINT Key = Keys[Random() % std::size(Keys)];
            WinInput::InjectKey(Key, true);
            WinInput::InjectKey(Key, false);
        }
}

// The input a user gives in a few minutes of a paused time shift that stays paused, queued at once:
// clicks on the position bar and on the play row's grey buttons (record, time shift, play), and keys.
void QueuePausedShiftInputOfMinutes()
{
    TfrmControl* Panel = frmControl;
    TControl* const Buttons[] = {Panel->slPlay, Panel->slPlay, Panel->btnRecord, Panel->btnTimeshift, Panel->btnPlay};
    // Space would resume the picture.
    const UINT Keys[] = {VK_NEXT, VK_PRIOR, VK_F7, VK_ESCAPE, VK_RETURN, '1', '2'};
    std::mt19937 Random(84);
    for (int I = 0; I < 900; ++I)
        if (Random() % 4 != 0)
        {
            TControl* Control = Buttons[Random() % std::size(Buttons)];
            const int X = static_cast<int>(Random() % static_cast<unsigned>(Control->Width()));
            const TPoint At = Control->ClientToScreen(TPoint(X, Control->Height() / 2));
            WinInput::InjectMouseMove(At.x, At.y);
            WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
            WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
        }
        else
        {
            const UINT Key = Keys[Random() % std::size(Keys)];
            WinInput::InjectKey(Key, true);
            WinInput::InjectKey(Key, false);
        }
}

// Makes the program of a close test's child on the rig: only the DVB-T tuner, the first start's
// hints past, the folders in the rig's root, the two-multiplex favourites with LastViewed the one
// the start shows, the screen window the application's main form.
void MakeCloseChildProgram(ScreenProgramRig& Rig, int LastViewed)
{
    Rig.KeepOnlyDevices({"Wavelet T"});
    Application->Initialize();
    Rig.Create();
    AppDataModule->WindowTargets->WriteFirstStart(false);
    AppDataModule->Paths.SetFolders(Rig.Root() + "/Video", Rig.Root() + "/Snapshots", Rig.Root() + "/Video/Timeshift");
    screen_test::WriteTwoMultiplexFavourites(AppDataModule->Paths.FavoritesPath, LastViewed);
    Application->AdoptForm(frmScreen);
}

// 2 s into a time shift, the input of minutes queued, and 3 s later, while the program works
// through it, a close of the screen window as a window manager asks it (the moment written to
// args[0]). The close's question is answered Yes once the user sees it. 0 when the loop ended and
// the device settings and the favourites were saved; what went wrong on standard output.
QEL_CHILD_MAIN(CloseBehindQueuedInput)
{
    ScreenProgramRig Rig(true);
    MakeCloseChildProgram(Rig, 2);
    const std::string Settings = AppDataModule->Paths.SettingsPath;
    const std::string Favourites = AppDataModule->Paths.FavoritesPath;

    int Step = 0;
    Clock::time_point At;
    std::thread WindowManager;
    TTimer Driver(nullptr);
    Driver.SetInterval(50);
    Driver.SetOnTimer([&](TObject*) {
        if (Step == 0 && State(stTunerReady) && State(stVideoPresent) && !State(stChannelSelecting))
        {
            // The step is taken before the time shift's start, whose waits run this timer again.
            Step = 1;
            At = Clock::now();
            AppDataModule->Actions->UpdateActions();
            AppDataModule->Actions->actTimeshiftExecute(nullptr);
        }
        else if (Step == 1 && State(stTimeshift) && Clock::now() - At > std::chrono::seconds(2))
        {
            Step = 2;
            Driver.SetEnabled(false);
            // What the start read is saved again at the close.
            std::filesystem::remove(Settings);
            std::filesystem::remove(Favourites);
            QueueInputOfMinutes();
            const HWND Screen = frmScreen->Handle();
            WindowManager = std::thread([Screen, Moment = args.at(0)] {
                std::this_thread::sleep_for(std::chrono::seconds(3));
                screen_test::WriteCloseMoment(Moment);
                PostMessage(Screen, WM_SYSCOMMAND, SC_CLOSE, 0);
            });
        }
    });
    Driver.SetEnabled(true);
    screen_test::RunAnsweringTheCloseYes();
    if (WindowManager.joinable())
        WindowManager.join();
    Rig.Close();

    std::vector<std::string> Problems;
    if (Step != 2)
        Problems.push_back("the input was not queued");
    return screen_test::CloseVerdict(Problems, {Settings, Favourites});
}

// A paused time shift (Pause in live), its tuner's driver then slow (each start, pause or stop of
// its filter takes 1.9 s, as on a loaded machine: each of the close's requests ends within the 4 s a
// wait has, but together they take three times as long), the input of minutes queued, and 3 s
// later, while the program works through it, a close from the window manager (the moment written to
// args[0]), answered Yes. 0 when the loop ended and the settings and the favourites were saved.
QEL_CHILD_MAIN(CloseBehindInputInAPausedShift)
{
    ScreenProgramRig Rig(true);
    MakeCloseChildProgram(Rig, 2);
    const std::string Device = ScreenProgramRig::DevicePath("Wavelet T");
    const std::string Settings = AppDataModule->Paths.SettingsPath;
    const std::string Favourites = AppDataModule->Paths.FavoritesPath;
    auto Tuner = [] { return frmScreen ? frmScreen->HestanWrapper() : nullptr; };

    int Step = 0;
    std::thread WindowManager;
    TTimer Driver(nullptr);
    Driver.SetInterval(50);
    Driver.SetOnTimer([&](TObject*) {
        if (Step == 0 && State(stTunerReady) && State(stVideoPresent) && !State(stChannelSelecting) && !State(stBusy) &&
            !Tuner()->IsBusy())
        {
            AppDataModule->Actions->UpdateActions();
            if (!AppDataModule->Actions->actPause->Enabled())
                return;
            // The step is taken before the paused start, whose waits run this timer again.
            Step = 1;
            AppDataModule->Actions->actPause->Execute();
        }
        else if (Step == 1 && State(stTimeshift) && State(stPaused) && !Tuner()->IsBusy())
        {
            Step = 2;
            Driver.SetEnabled(false);
            std::filesystem::remove(Settings);
            std::filesystem::remove(Favourites);
            dshow::devices::BdaTunerFaults Faults;
            Faults.SlowMs = 1900;
            dshow::devices::SetBdaTunerFaults(Device, Faults);
            QueuePausedShiftInputOfMinutes();
            const HWND Screen = frmScreen->Handle();
            WindowManager = std::thread([Screen, Moment = args.at(0)] {
                std::this_thread::sleep_for(std::chrono::seconds(3));
                screen_test::WriteCloseMoment(Moment);
                PostMessage(Screen, WM_SYSCOMMAND, SC_CLOSE, 0);
            });
        }
    });
    Driver.SetEnabled(true);
    screen_test::RunAnsweringTheCloseYes();
    if (WindowManager.joinable())
        WindowManager.join();
    Rig.Close();
    dshow::devices::ClearBdaTunerFaults();

    std::vector<std::string> Problems;
    if (Step != 2)
        Problems.push_back("the paused time shift was not reached");
    return screen_test::CloseVerdict(Problems, {Settings, Favourites});
}

// Live on a tuner that delivers nothing, Pause: the paused start waits for a play that never comes,
// holding the user's input; 2 s into that wait a close from the window manager (the moment written
// to args[0]), answered Yes. 0 when the loop ended and the settings and the favourites were saved.
QEL_CHILD_MAIN(CloseDuringAPausedStartThatNeverPlays)
{
    ScreenProgramRig Rig(true);
    MakeCloseChildProgram(Rig, 2);
    const std::string Device = ScreenProgramRig::DevicePath("Wavelet T");
    const std::string Settings = AppDataModule->Paths.SettingsPath;
    const std::string Favourites = AppDataModule->Paths.FavoritesPath;
    auto Tuner = [] { return frmScreen ? frmScreen->HestanWrapper() : nullptr; };

    bool Started = false;
    std::thread WindowManager;
    TTimer Driver(nullptr);
    Driver.SetInterval(50);
    Driver.SetOnTimer([&](TObject*) {
        if (Started || !State(stTunerReady) || !State(stVideoPresent) || State(stChannelSelecting) || State(stBusy) ||
            Tuner()->IsBusy())
            return;
        AppDataModule->Actions->UpdateActions();
        if (!AppDataModule->Actions->actPause->Enabled())
            return;
        // Taken before the paused start, whose wait runs this timer again.
        Started = true;
        Driver.SetEnabled(false);
        std::filesystem::remove(Settings);
        std::filesystem::remove(Favourites);
        dshow::devices::BdaTunerFaults Faults;
        Faults.Stall = true;
        dshow::devices::SetBdaTunerFaults(Device, Faults);
        const HWND Screen = frmScreen->Handle();
        WindowManager = std::thread([Screen, Moment = args.at(0)] {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            screen_test::WriteCloseMoment(Moment);
            PostMessage(Screen, WM_SYSCOMMAND, SC_CLOSE, 0);
        });
        AppDataModule->Actions->actPause->Execute();
    });
    Driver.SetEnabled(true);
    screen_test::RunAnsweringTheCloseYes();
    if (WindowManager.joinable())
        WindowManager.join();
    Rig.Close();
    dshow::devices::ClearBdaTunerFaults();

    std::vector<std::string> Problems;
    if (!Started)
        Problems.push_back("the paused start was not reached");
    return screen_test::CloseVerdict(Problems, {Settings, Favourites});
}

// The process ends within 10 s of the close, beyond what the machine withheld from it.
TEST(CloseBehindInput, EndsWithinSecondsAndSavesTheSettings)
{
    screen_test::ExpectChildEndsWithinSecondsOfItsClose("CloseBehindQueuedInput", {}, "close-behind-input");
}
// The same from a paused time shift whose tuner is slow: the close's waits share its few seconds.
TEST(CloseBehindInput, EndsWithinSecondsFromAPausedShiftWithASlowTuner)
{
    screen_test::ExpectChildEndsWithinSecondsOfItsClose("CloseBehindInputInAPausedShift", {},
                                                        "close-behind-input-paused");
}

// A close during a paused start whose picture never plays ends within seconds, saved.
TEST(CloseBehindInput, EndsWithinSecondsFromAPausedStartThatNeverPlays)
{
    screen_test::ExpectChildEndsWithinSecondsOfItsClose("CloseDuringAPausedStartThatNeverPlays", {},
                                                        "close-paused-start");
}

// Points this process's air at a copy of the installed one whose second DVB-T multiplex (Stadt TV's)
// carries no SDT: a tuning to it waits for service names that never come, until the wait's 30 s.
// Returns the copy's path.
std::string UseAirWithLateTables()
{
    std::ifstream In(broadcast::BroadcastDescription::DefaultPath(), std::ios::binary);
    std::stringstream Text;
    Text << In.rdbuf();
    std::string Air = Text.str();
    const std::string Multiplex = "tsid=\"770\"";
    const std::size_t At = Air.find(Multiplex);
    if (At == std::string::npos)
        throw std::runtime_error("the air has no multiplex " + Multiplex);
    Air.insert(At + Multiplex.size(), " sdt=\"false\"");
    const std::string Path = ::testing::TempDir() + "/late-tables-" + std::to_string(getpid()) + ".xml";
    std::ofstream(Path, std::ios::binary) << Air;
    setenv("QEL_BROADCAST", Path.c_str(), 1);
    return Path;
}

// Live on Spree TV, a change to Stadt TV on the multiplex whose tables do not come, and 1.5 s into
// it, while the digital server waits for them, a close asked by args[0]: a click on the control
// panel's close button ("click"), Alt+F4 ("altf4"), or SIGTERM ("signal"); the moment goes to
// args[1]. The close's question, if any, is answered Yes. 0 when the loop ended and the device
// settings and the favourites were saved; what went wrong on standard output.
QEL_CHILD_MAIN(CloseDuringAWaitForTables)
{
    const std::string How = args.at(0);
    const std::string Air = UseAirWithLateTables();
    ScreenProgramRig Rig(true);
    MakeCloseChildProgram(Rig, 0);
    const std::string Settings = AppDataModule->Paths.SettingsPath;
    const std::string Favourites = AppDataModule->Paths.FavoritesPath;

    int Step = 0;
    Clock::time_point At;
    TTimer Closer(nullptr);
    Closer.SetEnabled(false);
    Closer.SetInterval(50);
    // Runs inside the change's wait, which handles the timers but holds the input.
    Closer.SetOnTimer([&](TObject*) {
        if (Clock::now() - At < std::chrono::milliseconds(1500))
            return;
        Closer.SetEnabled(false);
        Step = 2;
        screen_test::WriteCloseMoment(args.at(1));
        if (How == "signal")
            std::raise(SIGTERM);
        else if (How == "altf4")
        {
            WinInput::InjectKey(VK_MENU, true);
            WinInput::InjectKey(VK_F4, true);
            WinInput::InjectKey(VK_F4, false);
            WinInput::InjectKey(VK_MENU, false);
        }
        else
        {
            TspSkinButton* Close = frmControl->spSkinButton21;
            const TPoint Centre = Close->ClientToScreen(TPoint(Close->Width() / 2, Close->Height() / 2));
            WinInput::InjectMouseMove(Centre.x, Centre.y);
            WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
            WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
        }
    });
    TTimer Driver(nullptr);
    Driver.SetInterval(50);
    Driver.SetOnTimer([&](TObject*) {
        if (Step != 0 || !State(stTunerReady) || !State(stVideoPresent) || State(stChannelSelecting) || State(stBusy))
            return;
        Step = 1;
        Driver.SetEnabled(false);
        // What the start read is saved again at the close.
        std::filesystem::remove(Settings);
        std::filesystem::remove(Favourites);
        At = Clock::now();
        Closer.SetEnabled(true);
        frmFavorites->GoToChannel(2);
    });
    Driver.SetEnabled(true);
    screen_test::RunAnsweringTheCloseYes();
    Rig.Close();
    std::filesystem::remove(Air);

    std::vector<std::string> Problems;
    if (Step != 2)
        Problems.push_back("the close was not asked during the change");
    return screen_test::CloseVerdict(Problems, {Settings, Favourites});
}

// The process ends within 10 s of the close, beyond what the machine withheld from it, though the
// tables the change waits for would keep the wait for 30 s.
TEST(CloseBehindInput, DuringAChangeToAMultiplexWhoseTablesAreLateEndsWithinSeconds)
{
    for (const char* How : {"click", "altf4", "signal"})
    {
        SCOPED_TRACE(How);
        screen_test::ExpectChildEndsWithinSecondsOfItsClose("CloseDuringAWaitForTables", {How},
                                                            std::string("close-during-tables-") + How);
    }
}
} // namespace close_behind_input_live

namespace close_timing
{
// A child that writes the close's moment and then never ends.
QEL_CHILD_MAIN(CloseThatNeverEnds)
{
    screen_test::WriteCloseMoment(args.at(0));
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

// A close that does not end is killed at the outer guard even while the bound and the time withheld
// still allow it more, and the failure says so.
TEST(CloseTiming, TheOuterGuardEndsAWaitTheTimeWithheldStillAllows)
{
    const std::string Moment = ::testing::TempDir() + "/close-that-never-ends";
    std::filesystem::remove(Moment);
    const pid_t Child = testing_support::SpawnChild("CloseThatNeverEnds", {Moment});
    ASSERT_GT(Child, 0);
    const screen_test::TCloseTiming Timing = screen_test::WaitForClose(
        Child, Moment, std::chrono::seconds(60), std::chrono::seconds(60), std::chrono::seconds(1));
    ASSERT_TRUE(Timing.Asked);
    EXPECT_FALSE(Timing.Ended);
    EXPECT_TRUE(Timing.Guarded);
    EXPECT_GE(Timing.Took, std::chrono::seconds(1));
    EXPECT_LT(Timing.Took, Timing.Allowed);
    EXPECT_TRUE(WIFSIGNALED(Timing.Status));
    EXPECT_NE(screen_test::CloseOverrun(Timing, "the close").find("outer guard"), std::string::npos);
}
} // namespace close_timing
