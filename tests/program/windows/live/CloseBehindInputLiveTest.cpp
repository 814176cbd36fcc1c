// A close from the window manager while the program is still working through the input of minutes
// (clicks on the control panel's buttons and keys, queued while the user-interface thread was
// busy), in a process of its own as the program runs: the queued clicks and keys do not run before
// the close nor answer its question; the program saves its settings and ends within seconds.

#include "CloseTiming.h"
#include "ScreenProgramRig.h"

#include "controls/TKVDMultyTrim.h"
#include "core/AppActions.h"
#include "core/AppStates.h"
#include "core/DataModule.h"
#include "skin/TspSkinButton.h"
#include "support/ChildProcess.h"
#include "vcl/TApplication.h"
#include "vcl/TScreen.h"
#include "vcl/TTimer.h"
#include "win/Input.h"
#include "win/WindowMessages.h"
#include "win/WindowMessaging.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>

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

// 2 s into a time shift, the input of minutes queued, and 3 s later, while the program works
// through it, a close of the screen window as a window manager asks it (the moment written to
// args[0]). The close's question is answered Yes once the user sees it. 0 when the loop ended and
// the device settings and the favourites were saved; what went wrong on standard output.
QEL_CHILD_MAIN(CloseBehindQueuedInput)
{
    ScreenProgramRig Rig(true);
    Rig.KeepOnlyDevices({"Wavelet T"});
    Application->Initialize();
    Rig.Create();
    AppDataModule->WindowTargets->WriteFirstStart(false);
    AppDataModule->Paths.SetFolders(Rig.Root() + "/Video", Rig.Root() + "/Snapshots", Rig.Root() + "/Video/Timeshift");
    screen_test::WriteTwoMultiplexFavourites(AppDataModule->Paths.FavoritesPath, 2);
    const std::string Settings = AppDataModule->Paths.SettingsPath;
    const std::string Favourites = AppDataModule->Paths.FavoritesPath;
    Application->AdoptForm(frmScreen);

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

// The process ends within 10 s of the close, beyond what the machine withheld from it.
TEST(CloseBehindInput, EndsWithinSecondsAndSavesTheSettings)
{
    const std::string Moment = ::testing::TempDir() + "/close-behind-input";
    std::filesystem::remove(Moment);
    const pid_t Child = testing_support::SpawnChild("CloseBehindQueuedInput", {Moment});
    ASSERT_GT(Child, 0);
    const screen_test::TCloseTiming Timing = screen_test::WaitForClose(Child, Moment, std::chrono::seconds(10),
                                                                       std::chrono::minutes(5));
    ASSERT_TRUE(Timing.Asked) << "no close was asked";
    EXPECT_TRUE(Timing.Ended) << screen_test::CloseOverrun(Timing, "the close");
    EXPECT_TRUE(WIFEXITED(Timing.Status) && WEXITSTATUS(Timing.Status) == 0) << Timing.Status;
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
