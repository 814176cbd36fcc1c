// A close asked while the tuner does not answer (its driver stuck in a Run, Pause or Stop), in a
// process of its own as the program runs: a termination signal, or a close of the screen window
// answered Yes; also one during a preview start slower than the wait's limit. The program saves
// the tuner's settings and the favourites and ends within seconds, the tuner still not
// answering, whatever it was doing when the driver stopped answering. And the pull of such a
// tuner while its calls stay stuck: the program's waits on it end and the lost page comes at once.

#include "CloseTiming.h"
#include "ScreenProgramRig.h"

#include "broadcast/DeviceSet.h"
#include "core/AppActions.h"
#include "core/AppStates.h"
#include "core/DataModule.h"
#include "devices/CHestanWrapper.h"
#include "dshow/devices/BdaTunerFaults.h"
#include "dshow/devices/CardFaults.h"
#include "support/ChildProcess.h"
#include "support/WithheldDeadline.h"
#include "support/WithheldTime.h"
#include "vcl/TAction.h"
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
#include <optional>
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

// The action, once it is offered; false when it is not (yet).
bool Offered(TAction* TAppActions::*Action)
{
    AppDataModule->Actions->UpdateActions();
    return (AppDataModule->Actions->*Action)->Enabled();
}

CHestanWrapper* Tuner()
{
    return frmScreen ? frmScreen->HestanWrapper() : nullptr;
}

// The program made in the rig, with its folders under the rig's, three favourites on two
// multiplexes (Stadt TV, on the second, selected last) and no first start's hint, its screen
// window the application's main form.
void CreateTheProgram(ScreenProgramRig& Rig)
{
    Application->Initialize();
    Rig.Create();
    AppDataModule->WindowTargets->WriteFirstStart(false);
    AppDataModule->Paths.SetFolders(Rig.Root() + "/Video", "", Rig.Root() + "/Video/Timeshift");
    screen_test::WriteTwoMultiplexFavourites(AppDataModule->Paths.FavoritesPath, 2);
    Application->AdoptForm(frmScreen);
}

// The live picture shows and nothing runs: the start and its channel selection are over.
bool LiveAndIdle()
{
    return State(stTunerReady) && State(stVideoPresent) && !State(stChannelSelecting) && !State(stBusy) && Tuner() &&
           !Tuner()->IsBusy();
}

// What the program is doing when its tuner stops answering (args[0]):
// - "timeshift-stop": a playing time shift is stopped; the close comes during the Stop's wait;
// - "record-close": a recording runs; the close's own Stop of it is the first call that hangs;
// - "record-stop": a recording runs with the live preview off (as a digital retune leaves it for a
//   moment), so that its Stop stops the tuner's filters; the close comes during the Stop's wait;
// - "paused-start": Pause in live starts a paused time shift; the tuner stops answering once the
//   live preview has stopped, so that the time-shift preview's start hangs and the player shows
//   nothing; the close comes during that wait;
// - "pull": as "timeshift-stop", and the tuner is pulled out during the Stop's wait; the close
//   follows at the next tick, and the moment written is the pull's.
// args[1] is the close: SIGTERM ("signal") or a close of the screen window answered Yes ("close");
// args[2] the file the moment of the close is written to (the steady clock's ticks, which the
// parent shares). 0 when the loop ended after the close and the device settings and the favourites
// were saved; what went wrong on standard output.
QEL_CHILD_MAIN(CloseWhileTheTunerHangs)
{
    const std::string Road = args.at(0);
    const std::string How = args.at(1);
    const std::string MomentFile = args.at(2);
    ScreenProgramRig Rig(true);
    Rig.KeepOnlyDevices({"Wavelet T"});
    const std::string Device = ScreenProgramRig::DevicePath("Wavelet T");
    CreateTheProgram(Rig);
    const std::string Settings = AppDataModule->Paths.SettingsPath;
    const std::string Favourites = AppDataModule->Paths.FavoritesPath;

    // The steps wait for states, not for times, so that a busy machine only makes them later.
    std::string Reached = "the start";
    bool Asked = false;
    bool Pulled = false;
    TTimer Driver(nullptr);
    TTimer Closer(nullptr);
    Closer.SetEnabled(false);
    Closer.SetInterval(50);
    Closer.SetOnTimer([&](TObject*) {
        // During a step's wait for the tuner: once its driver holds the call (at once on the roads
        // whose close makes the first call that hangs).
        if (Road != "record-close" && dshow::devices::HungCalls(Device) == 0)
            return;
        // The pull is handled by the step's wait before the close comes at the next tick: the moment
        // written is the pull's, which the close follows at once.
        if (Road == "pull" && !Pulled)
        {
            Pulled = broadcast::DeviceSet::Instance().Unplug(Device);
            std::ofstream(MomentFile) << Clock::now().time_since_epoch().count();
            return;
        }
        Closer.SetEnabled(false);
        Asked = true;
        if (Road != "pull")
            std::ofstream(MomentFile) << Clock::now().time_since_epoch().count();
        if (How == "signal")
            std::raise(SIGTERM);
        else
            PostMessage(frmScreen->Handle(), WM_CLOSE, 0, 0);
    });
    // The last step: the tuner stops answering, at once or from its next stop, and the action runs
    // (its wait, which the close comes in, runs inside it), or, without one, the close comes at the
    // next tick. What the start read is saved again at the close.
    auto HangAnd = [&](TAction* TAppActions::*Action) {
        Driver.SetEnabled(false);
        Reached = "the hang";
        std::filesystem::remove(Settings);
        std::filesystem::remove(Favourites);
        dshow::devices::BdaTunerFaults Faults;
        (Road == "paused-start" ? Faults.HangAfterStop : Faults.Hang) = true;
        dshow::devices::SetBdaTunerFaults(Device, Faults);
        Closer.SetEnabled(true);
        if (Action)
            ((*AppDataModule->Actions).*Action)->Execute();
    };
    const bool Shift = Road == "timeshift-stop" || Road == "pull";
    bool Started = false;
    Driver.SetInterval(50);
    Driver.SetOnTimer([&](TObject*) {
        if (!Started)
        {
            if (!LiveAndIdle())
                return;
            Reached = "live";
            if (Road == "paused-start")
            {
                if (Offered(&TAppActions::actPause))
                    HangAnd(&TAppActions::actPause);
                return;
            }
            TAction* TAppActions::*Start = Shift ? &TAppActions::actTimeshift : &TAppActions::actRecord;
            if (Offered(Start))
            {
                Started = true;
                (AppDataModule->Actions->*Start)->Execute();
            }
            return;
        }
        // Running, and the tuner's data reached the player or the file.
        if (State(stBusy) || Tuner()->IsBusy())
            return;
        if (Shift ? !(State(stTimeshift) && Tuner()->GetPlayTime(false) > 0)
                  : !(State(stRecording) && Tuner()->GetRecordFileSize() > 0))
            return;
        Reached = Shift ? "the time shift" : "the recording";
        if (Road == "record-close")
            HangAnd(nullptr);
        else if (Road == "record-stop" && Tuner()->IsPreviewOn())
            Tuner()->SetPreview(false);
        else if (Offered(&TAppActions::actStop))
            HangAnd(&TAppActions::actStop);
    });
    Driver.SetEnabled(true);
    screen_test::RunAnsweringTheCloseYes();
    Rig.Close();
    dshow::devices::ClearBdaTunerFaults();

    std::vector<std::string> Problems;
    if (!Asked)
        Problems.push_back("the program ended before the close was asked; it reached " + Reached);
    if (Road == "pull" && !Pulled)
        Problems.push_back("the tuner was not pulled out");
    return screen_test::CloseVerdict(Problems, {Settings, Favourites});
}

// The moment of the close the child wrote, once it did.
std::optional<Clock::time_point> MomentOfTheClose(const std::string& File)
{
    long long Ticks = 0;
    if (!(std::ifstream(File) >> Ticks))
        return std::nullopt;
    return Clock::time_point{Clock::duration(Ticks)};
}

// The child on that road ends with 0 within 10 s of the close, beyond what the machine withheld
// from it since the close.
void EndsWithinSecondsOfTheClose(const char* Road, const char* How)
{
    SCOPED_TRACE(std::string(Road) + ", " + How);
    const std::string Moment = ::testing::TempDir() + "/stuck-tuner-close-" + Road + "-" + How;
    std::filesystem::remove(Moment);
    const pid_t Child = testing_support::SpawnChild("CloseWhileTheTunerHangs", {Road, How, Moment});
    ASSERT_GT(Child, 0);
    // The steps before the close take what the machine gives them: a guard only.
    testing_support::WithheldDeadline Steps(std::chrono::minutes(5), Child);
    testing_support::WithheldTime SinceTheClose(Child);
    // Past its bound (on the longest wait of one thread, which always comes) a close still running
    // is not waited for.
    std::optional<testing_support::WithheldDeadline> Guard;
    std::optional<Clock::time_point> Asked;
    int Status = 0;
    pid_t Ended = 0;
    while ((Ended = waitpid(Child, &Status, WNOHANG)) == 0)
    {
        SinceTheClose.Sample();
        if (!Asked && (Asked = MomentOfTheClose(Moment)))
        {
            SinceTheClose.Restart();
            Guard.emplace(std::chrono::seconds(60), Child);
        }
        if (Asked ? Clock::now() - *Asked > SinceTheClose.Allow(std::chrono::seconds(10)) || Guard->Passed()
                  : Steps.Passed())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const Clock::time_point End = Clock::now();
    if (Ended == 0)
    {
        kill(Child, SIGKILL);
        waitpid(Child, &Status, 0);
        FAIL() << (Asked ? "the program did not end within 10 s of the close" : "no close was asked");
    }
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
    ASSERT_TRUE(Asked || (Asked = MomentOfTheClose(Moment))) << "no close was asked";
    EXPECT_LE(End - *Asked, SinceTheClose.Allow(std::chrono::seconds(10)))
        << std::chrono::duration_cast<std::chrono::milliseconds>(End - *Asked).count() << " ms";
}

TEST(StuckTunerClose, EndsWithinSecondsAndSavesTheSettings)
{
    for (const char* How : {"signal", "close"})
        EndsWithinSecondsOfTheClose("timeshift-stop", How);
}

// A recording stopped, a paused start and a pull of the tuner that does not answer: nothing after
// the close's wait asks the control what its stuck work holds, the paused start's own wait for the
// picture ends with the close, and the pull is not waited for.
TEST(StuckTunerClose, EndsWithinSecondsFromARecordingAPausedStartOrAPull)
{
    const std::pair<const char*, const char*> Roads[] = {
        {"record-close", "signal"},
        {"record-stop", "close"},
        {"paused-start", "signal"},
        {"pull", "close"},
    };
    for (const auto& [Road, How] : Roads)
        EndsWithinSecondsOfTheClose(Road, How);
}

// The tuner stops answering once the start's tuning has stopped its scan: the channel's preview
// start hangs, and the start's own preview step finds the control still busy at the wrapper's
// limit, so its request is never made and the control tells no error. The start is logged as not
// done, not as finished without errors. (On the test clock, which the test moves on while the
// driver holds the call, so that the program's waits for it pass at once.)
TEST(StuckTunerClose, APreviewStartThatDidNotHappenIsNotLoggedAsFinished)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Wavelet T"});
    const std::string Device = ScreenProgramRig::DevicePath("Wavelet T");
    Rig.Create();
    AppDataModule->WindowTargets->WriteFirstStart(false);
    screen_test::WriteTwoMultiplexFavourites(AppDataModule->Paths.FavoritesPath, 2);
    dshow::devices::BdaTunerFaults Faults;
    Faults.HangAfterStop = true;
    dshow::devices::SetBdaTunerFaults(Device, Faults);
    TTimer Skipper(nullptr);
    Skipper.SetInterval(50);
    Skipper.SetOnTimer([&](TObject*) {
        if (dshow::devices::HungCalls(Device) > 0)
            Rig.SkipClock(5000);
    });
    Skipper.SetEnabled(true);
    Rig.Show();
    const bool Told = ScreenProgramRig::PumpUntil(
        [&] { return Rig.Logged("preview is not started") || Rig.Logged("starting tuner is finished"); }, 120000);
    Skipper.SetEnabled(false);
    const bool Hung = dshow::devices::HungCalls(Device) > 0;
    dshow::devices::ClearBdaTunerFaults();
    EXPECT_TRUE(Told);
    EXPECT_TRUE(Hung) << "the tuner answered the preview start";
    EXPECT_TRUE(Rig.Logged("preview is not started or start with error"));
    EXPECT_FALSE(Rig.Logged("starting tuner is finished without errors"));
    EXPECT_TRUE(ScreenProgramRig::PumpUntil([] { return !Tuner()->IsBusy(); }, 60000));
    Rig.Close();
}

// A close while the tuner still works on the start's preview request past the wrapper's limit (the
// card's driver holds its Run, the progress page shows and the user's input is taken again): args[0]
// is the moment file. On the test clock, which goes on 5 s a tick while the driver holds the Run
// until the wait's limit has passed. 0 when the loop ended after the close, the favourites were
// saved and the start was not logged as failed; what went wrong on standard output.
QEL_CHILD_MAIN(CloseDuringASlowPreviewStart)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Encorder 250"});
    const std::string Card = ScreenProgramRig::DevicePath("Encorder 250");
    CreateTheProgram(Rig);
    const std::string Favourites = AppDataModule->Paths.FavoritesPath;
    bool Held = false;
    TTimer* Action = frmScreen->ActionTimer;
    const TNotifyEvent PreviewStep = Action->OnTimer();
    Action->SetOnTimer([&](TObject* Sender) {
        // The start's tuning left the preview on: turned off, so that the preview step asks for it.
        if (Action->Tag == TfrmScreen::atagPreview && !Held)
        {
            Held = true;
            Tuner()->SetPreview(false);
            dshow::devices::CardFaults Faults;
            Faults.HoldRun = true;
            dshow::devices::SetCardFaults(Card, Faults);
        }
        PreviewStep(Sender);
    });
    bool Asked = false;
    TTimer Driver(nullptr);
    Driver.SetInterval(50);
    Driver.SetOnTimer([&](TObject*) {
        if (dshow::devices::HeldRuns(Card) == 0)
            return;
        if (!Rig.Logged("preview start goes on beyond the wait"))
        {
            Rig.SkipClock(5000);
            return;
        }
        Driver.SetEnabled(false);
        Asked = true;
        std::filesystem::remove(Favourites);
        screen_test::WriteCloseMoment(args.at(0));
        PostMessage(frmScreen->Handle(), WM_CLOSE, 0, 0);
    });
    Driver.SetEnabled(true);
    screen_test::RunAnsweringTheCloseYes();
    const bool Failed = Rig.Logged("preview is not started or start with error");
    Rig.Close();
    dshow::devices::ClearCardFaults();

    std::vector<std::string> Problems;
    if (!Asked)
        Problems.push_back("the program ended before the close was asked");
    if (Failed)
        Problems.push_back("the slow start was logged as failed");
    return screen_test::CloseVerdict(Problems, {Favourites});
}

// A close during a preview start slower than the wrapper's limit is taken and ends the program
// within 10 s, beyond what the machine withheld from it; the start is not logged as failed.
TEST(StuckTunerClose, ACloseDuringAPreviewStartSlowerThanTheWaitsLimitEndsWithinSeconds)
{
    screen_test::ExpectChildEndsWithinSecondsOfItsClose("CloseDuringASlowPreviewStart", {},
                                                        "stuck-tuner-slow-preview-start");
}

// A time shift, the tuner's driver stuck, Stop, and the tuner pulled out while the Stop waits for
// the call the driver holds, which stays held: the Stop's wait ends and the lost page shows within
// seconds of the pull (beyond what the machine withheld), as when the call returns, instead of
// after the waits' 40 s limits; the user's input is taken again once the Stop is over.
TEST(StuckTunerPull, ThePullEndsTheWaitsOnTheStuckTunerAndShowsTheLostPage)
{
    ScreenProgramRig Rig(true);
    Rig.KeepOnlyDevices({"Wavelet T"});
    const std::string Device = ScreenProgramRig::DevicePath("Wavelet T");
    Rig.Create();
    AppDataModule->WindowTargets->WriteFirstStart(false);
    AppDataModule->Paths.SetFolders(Rig.Root() + "/Video", "", Rig.Root() + "/Video/Timeshift");
    screen_test::WriteTwoMultiplexFavourites(AppDataModule->Paths.FavoritesPath, 2);
    Rig.Show();
    ASSERT_TRUE(ScreenProgramRig::PumpUntil(LiveAndIdle, 120000)) << "no live picture";
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return Offered(&TAppActions::actTimeshift); }, 30000));
    AppDataModule->Actions->actTimeshift->Execute();
    ASSERT_TRUE(ScreenProgramRig::PumpUntil(
        [] {
            return State(stTimeshift) && !State(stBusy) && !Tuner()->IsBusy() && Tuner()->GetPlayTime(false) > 0 &&
                   Offered(&TAppActions::actStop);
        },
        60000))
        << "no time shift";

    // The tuner comes back for the tests after this one in the process, whatever this one found.
    struct PlugBack
    {
        std::string Path;
        ~PlugBack()
        {
            dshow::devices::ClearBdaTunerFaults();
            broadcast::DeviceSet::Instance().Plug(Path);
        }
    } Back{Device};
    dshow::devices::BdaTunerFaults Faults;
    Faults.Hang = true;
    dshow::devices::SetBdaTunerFaults(Device, Faults);
    // Inside the Stop's wait: the pull once the driver holds the call, then the lost page's coming.
    std::optional<Clock::time_point> Pulled, Lost;
    std::optional<testing_support::WithheldTime> SinceThePull;
    TTimer Puller(nullptr);
    Puller.SetInterval(50);
    Puller.SetOnTimer([&](TObject*) {
        if (!Pulled && dshow::devices::HungCalls(Device) > 0 && broadcast::DeviceSet::Instance().Unplug(Device))
        {
            Pulled = Clock::now();
            SinceThePull.emplace();
        }
        if (Pulled && !Lost && State(stTunerLost))
            Lost = Clock::now();
    });
    Puller.SetEnabled(true);
    AppDataModule->Actions->actStop->Execute();
    const Clock::time_point Stopped = Clock::now();
    const bool Held = dshow::devices::HungCalls(Device) > 0;
    ScreenProgramRig::PumpUntil([&] { return Lost.has_value(); }, 10000);
    Puller.SetEnabled(false);
    const std::chrono::milliseconds Allowed = SinceThePull ? SinceThePull->Allow(std::chrono::seconds(10))
                                                           : std::chrono::milliseconds(0);
    dshow::devices::ClearBdaTunerFaults();

    ASSERT_TRUE(Pulled) << "the tuner was not pulled during the Stop's wait";
    EXPECT_TRUE(Held) << "the driver let the call go before the Stop ended";
    EXPECT_LE(Stopped - *Pulled, Allowed)
        << "the Stop ended " << std::chrono::duration_cast<std::chrono::milliseconds>(Stopped - *Pulled).count()
        << " ms after the pull";
    ASSERT_TRUE(Lost) << "no lost page";
    EXPECT_LE(*Lost - *Pulled, Allowed)
        << "the lost page came " << std::chrono::duration_cast<std::chrono::milliseconds>(*Lost - *Pulled).count()
        << " ms after the pull";
    EXPECT_TRUE(State(stTunerLost));
    // The call let go, the work ends and its kept pull is handled without a second lost page.
    EXPECT_TRUE(ScreenProgramRig::PumpUntil([] { return !Tuner()->IsBusy(); }, 60000));
    EXPECT_TRUE(State(stTunerLost));
    Rig.Close();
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
    CreateTheProgram(Rig);
    const std::string Settings = AppDataModule->Paths.SettingsPath;
    const std::string Favourites = AppDataModule->Paths.FavoritesPath;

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
    screen_test::RunAnsweringTheCloseYes();
    Rig.Close();

    std::vector<std::string> Problems;
    if (Step != 9)
        Problems.push_back("the step that waits for the tuner was not reached");
    return screen_test::CloseVerdict(Problems, {Settings, Favourites});
}

// A click on the panel's close button while a step waits for a tuner that does not answer is not
// held until the wait's limit: the process ends within 10 s of the click, beyond what the machine
// withheld from it.
TEST(StuckTunerClose, ThePanelsCloseButtonEndsWithinSecondsAndSavesTheSettings)
{
    for (const char* Road : {"stop", "timeshift"})
    {
        SCOPED_TRACE(Road);
        screen_test::ExpectChildEndsWithinSecondsOfItsClose("ClickCloseWhileTheTunerHangs", {Road},
                                                            std::string("stuck-tuner-click-") + Road, "the click");
    }
}
} // namespace stuck_tuner_close_live
