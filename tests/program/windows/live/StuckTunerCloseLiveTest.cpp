// A close asked while the program waits for a tuner that does not answer (its driver stuck in a
// Stop), in a process of its own as the program runs: a termination signal, and a close of the
// screen window answered Yes. The program saves the tuner's settings and the favourites and ends
// within seconds, the tuner still not answering.

#include "CloseTiming.h"
#include "ScreenProgramRig.h"

#include "core/AppActions.h"
#include "core/AppStates.h"
#include "core/DataModule.h"
#include "core/TFormMessageDlg.h"
#include "dshow/devices/BdaTunerFaults.h"
#include "support/ChildProcess.h"
#include "support/WithheldTime.h"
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
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace stuck_tuner_close_live
{
using screen_test::ScreenProgramRig;
using Clock = std::chrono::steady_clock;

bool State(int S)
{
    return AppDataModule && AppDataModule->Actions->HasState(S);
}

// By args[0], SIGTERM ("signal") or a close of the screen window answered Yes ("close"), asked 2 s
// into the Stop of a time shift whose tuner hangs from the Stop on; args[1] is the file the moment
// of the close is written to (the steady clock's ticks, which the parent shares). 0 when the loop
// ended and the device settings and the favourites were saved; what went wrong on standard output.
QEL_CHILD_MAIN(CloseWhileTheTunerHangs)
{
    const std::string Road = args.at(0);
    ScreenProgramRig Rig(true);
    Rig.KeepOnlyDevices({"Wavelet T"});
    const std::string Tuner = ScreenProgramRig::DevicePath("Wavelet T");
    Application->Initialize();
    Rig.Create();
    AppDataModule->WindowTargets->WriteFirstStart(false);
    AppDataModule->Paths.SetFolders(Rig.Root() + "/Video", "", Rig.Root() + "/Video/Timeshift");
    screen_test::WriteTwoMultiplexFavourites(AppDataModule->Paths.FavoritesPath, 2);
    const std::string Settings = AppDataModule->Paths.SettingsPath;
    const std::string Favourites = AppDataModule->Paths.FavoritesPath;
    Application->AdoptForm(frmScreen);

    // Live, then a playing time shift; 2 s later the tuner hangs and Stop is pressed; 2 s into the
    // Stop's wait for the tuner the close is asked.
    int Step = 0;
    Clock::time_point At;
    TTimer Driver(nullptr);
    TTimer Closer(nullptr);
    Closer.SetEnabled(false);
    Closer.SetInterval(2000);
    Closer.SetOnTimer([&](TObject*) {
        Closer.SetEnabled(false);
        std::ofstream(args.at(1)) << Clock::now().time_since_epoch().count();
        if (Road == "signal")
            std::raise(SIGTERM);
        else
            PostMessage(frmScreen->Handle(), WM_CLOSE, 0, 0);
    });
    Driver.SetInterval(50);
    Driver.SetOnTimer([&](TObject*) {
        if (Step == 0 && State(stTunerReady) && State(stVideoPresent) && !State(stChannelSelecting))
        {
            AppDataModule->Actions->UpdateActions();
            AppDataModule->Actions->actTimeshiftExecute(nullptr);
            At = Clock::now();
            Step = 1;
        }
        else if (Step == 1 && State(stTimeshift) && Clock::now() - At > std::chrono::seconds(2))
        {
            Step = 2;
            Driver.SetEnabled(false);
            // What the start read is saved again at the close.
            std::filesystem::remove(Settings);
            std::filesystem::remove(Favourites);
            dshow::devices::BdaTunerFaults Faults;
            Faults.Hang = true;
            dshow::devices::SetBdaTunerFaults(Tuner, Faults);
            Closer.SetEnabled(true);
            AppDataModule->Actions->actStopExecute(nullptr);
        }
    });
    Driver.SetEnabled(true);
    // The close's question is answered Yes.
    Application->OnIdle = [](TObject*, bool& Done) {
        Done = false;
        for (int I = Screen->FormCount() - 1; I >= 0; --I)
            if (auto* Box = dynamic_cast<TFormMessageDlg*>(Screen->Forms(I)); Box && Box->Visible())
                Box->SetModalResult(mrYes);
    };
    Application->Run();
    Application->OnIdle = nullptr;
    Rig.Close();

    bool Good = true;
    if (Step != 2)
    {
        std::cout << "the time shift's Stop was not reached\n";
        Good = false;
    }
    for (const std::string& File : {Settings, Favourites})
        if (!std::filesystem::exists(File))
        {
            std::cout << File << " was not saved\n";
            Good = false;
        }
    std::cout << std::flush;
    return Good ? 0 : 1;
}

// The process ends within 10 s of the close, beyond what the machine withheld from it.
TEST(StuckTunerClose, EndsWithinSecondsAndSavesTheSettings)
{
    for (const char* Road : {"signal", "close"})
    {
        SCOPED_TRACE(Road);
        const std::string Moment = ::testing::TempDir() + "/stuck-tuner-close-" + Road;
        std::filesystem::remove(Moment);
        const pid_t Child = testing_support::SpawnChild("CloseWhileTheTunerHangs", {Road, Moment});
        ASSERT_GT(Child, 0);
        testing_support::WithheldTime Withheld(Child);
        int Status = 0;
        const Clock::time_point Limit = Clock::now() + std::chrono::minutes(10);
        pid_t Ended = 0;
        while ((Ended = waitpid(Child, &Status, WNOHANG)) == 0 && Clock::now() < Limit)
        {
            Withheld.Sample();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const Clock::time_point End = Clock::now();
        if (Ended == 0)
        {
            kill(Child, SIGKILL);
            waitpid(Child, &Status, 0);
            FAIL() << "the program did not end";
        }
        EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
        long long Ticks = 0;
        ASSERT_TRUE(static_cast<bool>(std::ifstream(Moment) >> Ticks)) << "no close was asked";
        const Clock::time_point Asked{Clock::duration(Ticks)};
        EXPECT_LE(End - Asked, Withheld.Allow(std::chrono::seconds(10)))
            << std::chrono::duration_cast<std::chrono::milliseconds>(End - Asked).count() << " ms";
    }
}

// The control panel's close button clicked while the tuner hangs, 2 s into a wait for it that
// holds the user's input: by args[0], the Stop of a time shift ("stop") or the start of one from the
// live picture ("timeshift"), the close's question answered Yes; args[1] is the moment file. 0
// when the loop ended and the device settings and the favourites were saved; what went wrong on
// standard output.
QEL_CHILD_MAIN(ClickCloseWhileTheTunerHangs)
{
    const std::string Road = args.at(0);
    ScreenProgramRig Rig(true);
    Rig.KeepOnlyDevices({"Wavelet T"});
    const std::string Tuner = ScreenProgramRig::DevicePath("Wavelet T");
    Application->Initialize();
    Rig.Create();
    AppDataModule->WindowTargets->WriteFirstStart(false);
    AppDataModule->Paths.SetFolders(Rig.Root() + "/Video", "", Rig.Root() + "/Video/Timeshift");
    screen_test::WriteTwoMultiplexFavourites(AppDataModule->Paths.FavoritesPath, 2);
    const std::string Settings = AppDataModule->Paths.SettingsPath;
    const std::string Favourites = AppDataModule->Paths.FavoritesPath;
    Application->AdoptForm(frmScreen);

    int Step = 0;
    Clock::time_point At;
    TTimer Driver(nullptr);
    TTimer Clicker(nullptr);
    Clicker.SetEnabled(false);
    Clicker.SetInterval(2000);
    Clicker.SetOnTimer([&](TObject*) {
        Clicker.SetEnabled(false);
        TspSkinButton* Close = frmControl->spSkinButton21;
        const TPoint Centre = Close->ClientToScreen(TPoint(Close->Width() / 2, Close->Height() / 2));
        screen_test::WriteCloseMoment(args.at(1));
        WinInput::InjectMouseMove(Centre.x, Centre.y);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    });
    // From now on the tuner hangs; the step taken next waits for it, and the close button is
    // clicked 2 s into that wait.
    auto Hang = [&] {
        Step = 9;
        Driver.SetEnabled(false);
        // What the start read is saved again at the close.
        std::filesystem::remove(Settings);
        std::filesystem::remove(Favourites);
        dshow::devices::BdaTunerFaults Faults;
        Faults.Hang = true;
        dshow::devices::SetBdaTunerFaults(Tuner, Faults);
        Clicker.SetEnabled(true);
    };
    Driver.SetInterval(50);
    Driver.SetOnTimer([&](TObject*) {
        TAppActions* Actions = AppDataModule->Actions;
        if (Step == 0 && State(stTunerReady) && State(stVideoPresent) && !State(stChannelSelecting))
        {
            Actions->UpdateActions();
            if (Road == "timeshift")
            {
                Hang();
                Actions->actTimeshiftExecute(nullptr);
                return;
            }
            // The step is taken before the time shift's start, whose waits run this timer again.
            Step = 1;
            At = Clock::now();
            Actions->actTimeshiftExecute(nullptr);
        }
        else if (Step == 1 && State(stTimeshift) && Clock::now() - At > std::chrono::seconds(2))
        {
            Hang();
            Actions->actStopExecute(nullptr);
        }
    });
    Driver.SetEnabled(true);
    // The close's question is answered Yes.
    Application->OnIdle = [](TObject*, bool& Done) {
        Done = false;
        for (int I = Screen->FormCount() - 1; I >= 0; --I)
            if (auto* Box = dynamic_cast<TFormMessageDlg*>(Screen->Forms(I)); Box && Box->Visible())
                Box->SetModalResult(mrYes);
    };
    Application->Run();
    Application->OnIdle = nullptr;
    Rig.Close();

    bool Good = true;
    if (Step != 9)
    {
        std::cout << "the step that waits for the tuner was not reached\n";
        Good = false;
    }
    for (const std::string& File : {Settings, Favourites})
        if (!std::filesystem::exists(File))
        {
            std::cout << File << " was not saved\n";
            Good = false;
        }
    std::cout << std::flush;
    return Good ? 0 : 1;
}

// A click on the panel's close button while a step waits for a tuner that does not answer is not
// held until the wait's limit: the process ends within 10 s of the click, beyond what the machine
// withheld from it.
TEST(StuckTunerClose, ThePanelsCloseButtonEndsWithinSecondsAndSavesTheSettings)
{
    for (const char* Road : {"stop", "timeshift"})
    {
        SCOPED_TRACE(Road);
        const std::string Moment = ::testing::TempDir() + "/stuck-tuner-click-" + Road;
        std::filesystem::remove(Moment);
        const pid_t Child = testing_support::SpawnChild("ClickCloseWhileTheTunerHangs", {Road, Moment});
        ASSERT_GT(Child, 0);
        const screen_test::TCloseTiming Timing = screen_test::WaitForClose(Child, Moment, std::chrono::seconds(10),
                                                                           std::chrono::minutes(5));
        ASSERT_TRUE(Timing.Asked) << "the close button was not clicked";
        EXPECT_TRUE(Timing.Ended) << "still running " << Timing.Took.count() << " ms after the click (allowed "
                                  << Timing.Allowed.count() << " ms)";
        EXPECT_TRUE(WIFEXITED(Timing.Status) && WEXITSTATUS(Timing.Status) == 0) << Timing.Status;
    }
}
} // namespace stuck_tuner_close_live
