// The control panel over the real tuner control on the simulated air (one DVB-T tuner): recording
// (the file read back with libavformat, pause and resume on the clock, a recording stopped at
// once, the free-space limit at the start and while it runs, the tuner pulled out), and time shift (pause from live, the clock
// behind live, resume, a seek with the play bar, stop; a pause longer than the time-shift length).

#include "ScreenProgramRig.h"

#include "broadcast/DeviceSet.h"
#include "controls/TKVDMultyTrim.h"
#include "core/AppActions.h"
#include "core/AppEvents.h"
#include "core/CEventsBase.h"
#include "core/CEventsManager.h"
#include "core/CRecordedFiles.h"
#include "core/DataModule.h"
#include "core/TFormMessageDlg.h"
#include "core/TMessageTextView.h"
#include "devices/CHestanWrapper.h"
#include "devices/TfrmSettings.h"
#include "dshow/devices/BdaTunerFaults.h"
#include "media/player/QELKessar.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinMaskEdit.h"
#include "skin/TspSkinPageControl.h"
#include "skin/TspSkinStdLabel.h"
#include "support/AirClock.h"
#include "support/MediaProbe.h"
#include "support/WithheldTime.h"
#include "tuner/host/TCHestan4.h"
#include "utils/QELUTILSDisks.h"
#include "vcl/TAction.h"
#include "vcl/TApplication.h"
#include "vcl/TScreen.h"
#include "vcl/TTimer.h"
#include "win/Clock.h"
#include "win/Disks.h"
#include "win/Input.h"
#include "win/ScreenSaver.h"
#include "win/WindowMessages.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmScreen.h"
#include "windows/TfrmScreenBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

extern "C" {
#include <libavutil/log.h>
}

namespace
{
using screen_test::ScreenProgramRig;
using testing_support::AirClock;
using testing_support::PtsPerMs;

// One picture's time of the air's DVB-T service (25 pictures a second).
constexpr double PictureMs = 40;

bool PanelState(int State)
{
    return AppDataModule && AppDataModule->Actions->HasState(State);
}

TAppActions* Actions()
{
    return AppDataModule->Actions;
}

// Seconds of a "hh:nn:ss" clock text (a leading "-" ignored); -1 when it is not one.
int ClockSeconds(const String& Text)
{
    std::smatch M;
    static const std::regex Clock("-?(\\d\\d):(\\d\\d):(\\d\\d)");
    if (!std::regex_match(Text, M, Clock))
        return -1;
    return std::stoi(M[1]) * 3600 + std::stoi(M[2]) * 60 + std::stoi(M[3]);
}

// The program with one DVB-T tuner showing live, past its first-start hints, its record and
// time-shift folders in the test root; the panel's events are counted.
class ControlPanelLive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Rig.KeepOnlyDevices({"Wavelet T"});
        Rig.Create();
        AppDataModule->WindowTargets->WriteFirstStart(false);
        AppDataModule->Paths.SetFolders(Rig.Root() + "/Video", "", Rig.Root() + "/Video/Timeshift");
        Subscriber = AppDataModule->EventsManager->Subscribe();
        Subscriber->OnRecord = [this](std::int32_t Kind, std::int32_t Value) { RecordEvents.push_back({Kind, Value}); };
        Subscriber->OnTimeshift = [this](std::int32_t Kind, std::int32_t Value) {
            TimeshiftEvents.push_back({Kind, Value});
        };
        Subscriber->OnOperationStopped = [this](std::int32_t Source, std::int32_t KindReason) {
            Stopped.push_back({Source, KindReason});
        };
        Rig.Show();
        ASSERT_TRUE(ScreenProgramRig::PumpUntil(
            [&] { return PanelState(stTunerReady) && PanelState(stVideoPresent) && Rig.FormatReady > 0; }));
        // The drive the recordings go to, as the panel watches it.
        Drive = QELUTILS::DrivePart(AppDataModule->Paths.RecordFolder);
        Disks::SetTestFreeSpace(Drive, 1000000000);
    }

    void TearDown() override
    {
        Application->OnIdle = nullptr;
        Disks::ClearTestFreeSpace();
        if (AppDataModule && Subscriber)
        {
            AppDataModule->EventsManager->Unsubscribe(Subscriber);
            delete Subscriber;
        }
    }

    // Answers the next message box with OK and keeps its text.
    void AnswerMessageBox()
    {
        Application->OnIdle = [this](TObject*, bool& Done) {
            Done = false;
            for (int I = Screen->FormCount() - 1; I >= 0; --I)
                if (auto* Box = dynamic_cast<TFormMessageDlg*>(Screen->Forms(I)); Box && Box->Visible())
                {
                    BoxTexts.push_back(Box->edMsg()->Text());
                    Box->SetModalResult(mrOk);
                    return;
                }
        };
    }

    static CHestanWrapper* Tuner() { return frmScreen->HestanWrapper(); }

    // A time shift paused from live for the time given, then played on that far behind live.
    static void PlayTimeshiftBehindLive(unsigned long long PausedMs)
    {
        Actions()->actPauseExecute(nullptr);
        ASSERT_TRUE(PanelState(stPaused));
        ScreenProgramRig::RunClock(PausedMs);
        Actions()->actPauseExecute(nullptr);
        ASSERT_FALSE(PanelState(stPaused));
    }

    std::string RecordPath(const char* Name) const { return AppDataModule->Paths.RecordFolder + "/" + Name; }

    // The time shift's window: its oldest and newest picture and the one playing.
    struct Window
    {
        double Begin = 0, End = 0, Current = 0;
    };
    // The window once the playing position has come to within 1500 ms of the part of it given: a
    // seek moves the time shift's reader at once, and the position follows with the next picture
    // read, which a machine that keeps the player from its core holds back (5 s of real time at
    // most, and the time withheld).
    Window WindowOnceAt(double Part)
    {
        Window Now;
        ScreenProgramRig::PumpUntil(
            [&] {
                Tuner()->GetTimeshiftWindow(Now.Begin, Now.End, Now.Current);
                return std::abs(Now.Current - (Now.Begin + (Now.End - Now.Begin) * Part)) <= 1500;
            },
            5000);
        return Now;
    }
    // The window once the test clock has run on by Ms and stopped there, and the program has
    // caught up with it: Reached holds. A program that the machine keeps from a core falls behind
    // the clock while it is kept, and the clock stands while it catches up, so the test clock's
    // bounds allow nothing for a busy machine; only the wait for the catching up (10 s of real
    // time at most, and the time withheld) does. The clock runs on again after.
    Window WindowAfter(unsigned long long Ms, const std::function<bool(const Window&)>& Reached)
    {
        ScreenProgramRig::RunClock(Ms);
        Rig.StopClock();
        Window Now;
        ScreenProgramRig::PumpUntil(
            [&] {
                Tuner()->GetTimeshiftWindow(Now.Begin, Now.End, Now.Current);
                return Reached(Now);
            },
            10000);
        Rig.RunClockOn();
        return Now;
    }

    ScreenProgramRig Rig;
    CEventsBase* Subscriber = nullptr;
    std::string Drive;
    std::vector<std::pair<int, int>> RecordEvents;
    std::vector<std::pair<int, int>> TimeshiftEvents;
    std::vector<std::pair<int, int>> Stopped;
    std::vector<String> BoxTexts;
};

// A recording of the live programme: the first free name, an MPEG-2 720 x 576 file with MP2
// sound as long as the panel's clock said, whose pictures are the service's card, listed as the
// current recorded file.
TEST_F(ControlPanelLive, RecordWritesTheLiveProgrammeAsLongAsTheClockSays)
{
    // The length is judged on the air's clock, which the file's time stamps count on: the air's
    // newest picture just before and after the start and the stop bracket them.
    AirClock Air(ScreenProgramRig::DevicePath("Wavelet T"));
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] { return Air.Pts() > 0; }, 30000));
    const std::int64_t BeforeStart = Air.Pts();
    Actions()->actRecordExecute(nullptr);
    const std::int64_t AfterStart = Air.Pts();
    ASSERT_TRUE(PanelState(stRecording));
    ASSERT_TRUE(Tuner()->IsRecording());
    ASSERT_EQ(RecordEvents.size(), 1u);
    EXPECT_EQ(RecordEvents[0].first, ekRecordStarted);
    EXPECT_TRUE(frmControl->lblState->Visible());
    EXPECT_EQ(frmControl->lblState->Caption(), "Record");
    EXPECT_EQ(frmControl->WatchDrive().empty(), false);

    ScreenProgramRig::RunClock(3000);
    const std::int64_t BeforeStop = Air.Pts();
    Actions()->actStopExecute(nullptr);
    const std::int64_t AfterStop = Air.Pts();
    const int ClockShown = ClockSeconds(frmControl->lblRecTime->Caption());
    EXPECT_EQ(ClockShown, 0); // reset at the stop
    EXPECT_FALSE(PanelState(stRecording));
    EXPECT_TRUE(PanelState(stHasRecordedFile));
    EXPECT_EQ(RecordEvents.back().first, ekRecordStopped);
    EXPECT_FALSE(frmControl->lblState->Visible());

    const std::string Path = RecordPath("Movie_00000.mpg");
    ASSERT_TRUE(std::filesystem::exists(Path));
    ASSERT_EQ(frmScreen->RecordedFiles()->Count(), 1);
    EXPECT_EQ(frmScreen->RecordedFiles()->Item(0)->GetFullPath(), Path);
    EXPECT_EQ(frmScreen->RecordedFiles()->CurrentFileIndex, 0);

    const testing_support::MediaProbe Probe = testing_support::ProbeMedia(Path);
    ASSERT_TRUE(Probe.Opened);
    EXPECT_EQ(Probe.VideoCodec, "mpeg2video");
    EXPECT_EQ(Probe.Width, 720);
    EXPECT_EQ(Probe.Height, 576);
    EXPECT_EQ(Probe.AudioCodec, "mp2");
    // From the start (or the next group of pictures, 12 of 40 ms) to the stop, and no more than
    // from before the start to after the stop.
    const std::int64_t PictureTicks = 40 * PtsPerMs;
    const std::int64_t FileSpan = testing_support::PictureSpan(Path, PictureTicks);
    EXPECT_GE(FileSpan, BeforeStop - AfterStart - 12 * PictureTicks) << "the file's span in 90 kHz ticks";
    EXPECT_LE(FileSpan, AfterStop - BeforeStart + PictureTicks);
    EXPECT_GT(FileSpan, 12 * PictureTicks) << "at least a group of pictures";

    // A picture decoded from the file shows the card of the service that was live: its cyan and
    // red bars.
    const testing_support::DecodedPicture Picture = testing_support::DecodeFirstPicture(Path);
    ASSERT_EQ(Picture.Width, 720);
    ASSERT_EQ(Picture.Height, 576);
    for (const int Bar : {2, 5})
    {
        const int X = 720 * (2 * Bar + 1) / 16, Y = 576 * 7 / 12;
        const std::size_t Chroma = static_cast<std::size_t>(Y / 2 * (720 / 2) + X / 2);
        const std::uint32_t Shown = screen_test::YuvColour(Picture.Y[static_cast<std::size_t>(Y * 720 + X)],
                                                           Picture.U[Chroma], Picture.V[Chroma]);
        EXPECT_TRUE(screen_test::NearColour(Shown, screen_test::TestCardColour(720, 576, X, Y)))
            << "bar " << Bar << ": " << std::hex << Shown;
    }
}

// The live picture standing still for some seconds with no step running (a player that falls
// behind on a busy machine, or takes up again after a time shift) leaves Record and Pause offered,
// so that a click on them then is not lost to a panel greyed for that moment. A picture that stands
// on until its loss is reported withdraws them as that is reported, and they come back with it.
TEST_F(ControlPanelLive, RecordStaysOfferedUntilAStillPictureIsReportedLost)
{
    ASSERT_TRUE(Actions()->actRecord->Enabled());
    const auto LossTold = [] { return frmScreen->NoPreviewPage() && frmScreen->NoPreviewPage()->Visible(); };
    // The live player takes no picture for a while, as a starved one takes none.
    Tuner()->Control()->PausePreview();
    ASSERT_TRUE(Tuner()->WaitOperation(CHestanWrapper::OperationTimeout));
    const unsigned long long Stood = ScreenProgramRig::Now();
    ASSERT_TRUE(ScreenProgramRig::RunClock(3500));
    EXPECT_TRUE(PanelState(stVideoPresent));
    EXPECT_TRUE(Actions()->actRecord->Enabled()) << "Record greyed after a moment of still picture";
    EXPECT_TRUE(Actions()->actPause->Enabled());

    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return !Actions()->actRecord->Enabled(); }));
    EXPECT_GE(ScreenProgramRig::Now() - Stood, 5000u);
    EXPECT_FALSE(PanelState(stVideoPresent));
    EXPECT_TRUE(ScreenProgramRig::PumpUntil(LossTold)) << "the loss is not told";
    Tuner()->Control()->ResumePreview();
    ASSERT_TRUE(Tuner()->WaitOperation(CHestanWrapper::OperationTimeout));
    EXPECT_TRUE(ScreenProgramRig::PumpUntil([] { return Actions()->actRecord->Enabled(); }));
}

// Pause stops the recording clock, resume continues it from where it stood (the paused span
// moves the start on); the resume event carries the tick the pause began at. The next recording
// takes the next free name.
TEST_F(ControlPanelLive, PausedRecordingClockContinuesAfterResume)
{
    std::filesystem::create_directories(AppDataModule->Paths.RecordFolder);
    std::ofstream(RecordPath("Movie_00000.mpg")) << "taken";
    Actions()->actRecordExecute(nullptr);
    ASSERT_TRUE(PanelState(stRecording));
    ScreenProgramRig::RunClock(2100);
    const std::uint32_t Start = frmControl->GetRecordStartTick();
    Actions()->actPauseExecute(nullptr);
    ASSERT_TRUE(PanelState(stPaused));
    EXPECT_TRUE(Tuner()->IsRecordPaused());
    EXPECT_FALSE(frmControl->PlayTimer->Enabled());
    EXPECT_EQ(frmControl->lblState->Caption(), "Pause");
    const String AtPause = frmControl->lblRecTime->Caption();
    const std::uint32_t PauseTick = frmControl->GetPauseStartTick();
    ScreenProgramRig::RunClock(3000);
    EXPECT_EQ(frmControl->lblRecTime->Caption(), AtPause);

    const std::uint32_t BeforeResume = GetTickCount();
    Actions()->actPauseExecute(nullptr);
    const std::uint32_t AfterResume = GetTickCount();
    EXPECT_FALSE(PanelState(stPaused));
    EXPECT_FALSE(Tuner()->IsRecordPaused());
    ASSERT_GE(RecordEvents.size(), 3u);
    EXPECT_EQ(RecordEvents[1], (std::pair<int, int>{ekRecordPaused, 0}));
    EXPECT_EQ(RecordEvents[2], (std::pair<int, int>{ekRecordResumed, static_cast<int>(PauseTick)}));
    const std::uint32_t Moved = frmControl->GetRecordStartTick() - Start;
    EXPECT_GE(Moved, BeforeResume - PauseTick);
    EXPECT_LE(Moved, AfterResume - PauseTick);
    // The clock goes on from the start moved on by the pause.
    ScreenProgramRig::RunClock(1000);
    const int Expected = static_cast<int>((GetTickCount() - frmControl->GetRecordStartTick()) / 1000);
    EXPECT_NEAR(ClockSeconds(frmControl->lblRecTime->Caption()), Expected, 1);
    EXPECT_LT(ClockSeconds(frmControl->lblRecTime->Caption()), static_cast<int>((GetTickCount() - Start) / 1000) - 2);
    Actions()->actStopExecute(nullptr);
    EXPECT_TRUE(std::filesystem::exists(RecordPath("Movie_00001.mpg")));
}

// The free space at the start: below 100,000,000 bytes the recording is refused with the
// warning and nothing is recorded; at exactly the limit it starts.
TEST_F(ControlPanelLive, RecordStartNeedsOneHundredMillionBytesFree)
{
    struct Case
    {
        std::uint64_t Free;
        bool Starts;
    };
    for (const Case C : {Case{99999999, false}, Case{100000000, true}})
    {
        SCOPED_TRACE(C.Free);
        Disks::SetTestFreeSpace(Drive, C.Free);
        BoxTexts.clear();
        RecordEvents.clear();
        AnswerMessageBox();
        Actions()->actRecordExecute(nullptr);
        Application->OnIdle = nullptr;
        EXPECT_EQ(PanelState(stRecording), C.Starts);
        EXPECT_EQ(Tuner()->IsRecording(), C.Starts);
        if (C.Starts)
            EXPECT_TRUE(BoxTexts.empty());
        else
        {
            ASSERT_EQ(BoxTexts.size(), 1u);
            EXPECT_EQ(BoxTexts[0], frmControl->Text("msgRecordFreeSpace"));
            EXPECT_EQ(BoxTexts[0], "Not enough free disk space. Record can't be started.");
            EXPECT_TRUE(RecordEvents.empty());
            EXPECT_FALSE(std::filesystem::exists(RecordPath("Movie_00000.mpg")));
        }
    }
    Actions()->actStopExecute(nullptr);
}

// The drive running low while a recording writes: the disk watch stops it through the stop
// action and names the recording and the reason; the file so far is playable and listed.
TEST_F(ControlPanelLive, LowDiskStopsTheRecordingAndKeepsTheFile)
{
    Actions()->actRecordExecute(nullptr);
    ASSERT_TRUE(PanelState(stRecording));
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return Tuner()->GetRecordFileSize() > 0; }));
    ScreenProgramRig::RunClock(1500);
    ASSERT_TRUE(Stopped.empty());
    AnswerMessageBox();
    Disks::SetTestFreeSpace(Drive, 99999999);
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] { return !Stopped.empty() && !BoxTexts.empty(); }, 20000));
    Application->OnIdle = nullptr;
    EXPECT_EQ(Stopped[0], (std::pair<int, int>{evRecord, 0xD0001}));
    // The screen window tells the user why.
    EXPECT_EQ(BoxTexts[0], frmScreen->Text("msgOperationFreeSpace"));
    EXPECT_FALSE(PanelState(stRecording));
    EXPECT_FALSE(Tuner()->IsRecording());
    ASSERT_EQ(frmScreen->RecordedFiles()->Count(), 1);
    const testing_support::MediaProbe Probe = testing_support::ProbeMedia(RecordPath("Movie_00000.mpg"));
    ASSERT_TRUE(Probe.Opened);
    EXPECT_EQ(Probe.VideoCodec, "mpeg2video");
    EXPECT_GT(Probe.DurationMs, 1000);
}

// A recording is listed unless the tuner control reported an error while it ran: an error
// reported before it started (and read by no one) does not count against it.
TEST_F(ControlPanelLive, OnlyAnErrorWhileRecordingKeepsTheRecordingOffTheList)
{
    struct TCase
    {
        const char* Name;
        bool ErrorBefore;
        bool ErrorWhile;
        int Listed;
    };
    const TCase Cases[] = {
        {"no error", false, false, 1},
        {"error before the start", true, false, 1},
        {"error while recording", false, true, 0},
    };
    for (const TCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        frmScreen->RecordedFiles()->Clear();
        // What the tuner control's OnError event does, here with a failed time-shift start.
        if (Case.ErrorBefore)
            frmScreen->dxCaptureError(nullptr, 1214, "");
        Actions()->actRecordExecute(nullptr);
        ASSERT_TRUE(PanelState(stRecording));
        ScreenProgramRig::RunClock(500);
        if (Case.ErrorWhile)
            frmScreen->dxCaptureError(nullptr, 1204, "");
        Actions()->actStopExecute(nullptr);
        ASSERT_FALSE(PanelState(stRecording));
        EXPECT_EQ(frmScreen->RecordedFiles()->Count(), Case.Listed);
    }
}

// Record, then Stop at once, before the recording's first data (the tuner delivers nothing
// meanwhile, as on a busy machine the first data may come only after the Stop): no file stays
// behind, nothing is listed and Play is not offered. What the media library says goes into the
// log, not to the terminal.
TEST_F(ControlPanelLive, ARecordingStoppedAtOnceLeavesNoFileAndNothingToPlay)
{
    testing::internal::CaptureStderr();
    const std::string Device = ScreenProgramRig::DevicePath("Wavelet T");
    dshow::devices::BdaTunerFaults Faults;
    Faults.Stall = true;
    dshow::devices::SetBdaTunerFaults(Device, Faults);
    Actions()->actRecordExecute(nullptr);
    ASSERT_TRUE(PanelState(stRecording));
    Actions()->actStopExecute(nullptr);
    dshow::devices::ClearBdaTunerFaults();
    ASSERT_FALSE(PanelState(stRecording));
    EXPECT_FALSE(std::filesystem::exists(RecordPath("Movie_00000.mpg")));
    EXPECT_EQ(frmScreen->RecordedFiles()->Count(), 0);
    EXPECT_FALSE(PanelState(stHasRecordedFile));
    Actions()->UpdateActions();
    EXPECT_FALSE(Actions()->actPlay->Enabled());

    av_log(nullptr, AV_LOG_ERROR, "a line of the media library\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(Rig.Logged("a line of the media library"));
}

// The tuner pulled out while it records: the file is closed and playable, the program runs on.
TEST_F(ControlPanelLive, TunerUnpluggedWhileRecordingLeavesAPlayableFile)
{
    Actions()->actRecordExecute(nullptr);
    ASSERT_TRUE(PanelState(stRecording));
    ScreenProgramRig::RunClock(2000);
    const std::string Device = ScreenProgramRig::DevicePath("Wavelet T");
    ASSERT_TRUE(broadcast::DeviceSet::Instance().Unplug(Device));
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] { return Rig.TunerStopped > 0 && !PanelState(stRecording); }, 30000));
    const testing_support::MediaProbe Probe = testing_support::ProbeMedia(RecordPath("Movie_00000.mpg"));
    ASSERT_TRUE(Probe.Opened);
    EXPECT_EQ(Probe.VideoCodec, "mpeg2video");
    EXPECT_GT(Probe.DurationMs, 1000);
    EXPECT_EQ(frmScreen->RecordedFiles()->Count(), 1);
    // Back again: the program goes on with live TV.
    ASSERT_TRUE(broadcast::DeviceSet::Instance().Plug(Device));
    EXPECT_TRUE(ScreenProgramRig::PumpUntil([&] { return Rig.TunerRestarted == 1 && PanelState(stVideoPresent); }));
}

// Pause while watching live starts a time shift that waits for some play, then pauses; the clock
// shows the delay behind live, resume plays on, a drag of the play bar seeks, stop goes live.
TEST_F(ControlPanelLive, TimeshiftPausedFromLiveResumesSeeksAndStops)
{
    Actions()->actPauseExecute(nullptr);
    ASSERT_TRUE(PanelState(stTimeshift));
    ASSERT_TRUE(PanelState(stPaused));
    EXPECT_TRUE(Tuner()->IsTimeshiftMode());
    ASSERT_EQ(TimeshiftEvents.size(), 2u);
    EXPECT_EQ(TimeshiftEvents[0], (std::pair<int, int>{ekTimeshiftStarted, 0}));
    EXPECT_EQ(TimeshiftEvents[1], (std::pair<int, int>{ekTimeshiftPaused, 0}));
    EXPECT_EQ(frmControl->lblState->Caption(), "Pause");

    // Behind live by the paused time (and 500 ms more once the position is past 500 ms).
    ScreenProgramRig::RunClock(4000);
    const String Behind = frmControl->lblRecTime->Caption();
    ASSERT_EQ(Behind.substr(0, 1), "-");
    EXPECT_GE(ClockSeconds(Behind), 3);

    Actions()->actPauseExecute(nullptr);
    EXPECT_FALSE(PanelState(stPaused));
    EXPECT_FALSE(PanelState(stBusy));
    EXPECT_EQ(TimeshiftEvents.back(), (std::pair<int, int>{ekTimeshiftResumed, 0}));
    EXPECT_EQ(frmControl->lblState->Caption(), "Timeshift");
    // The play bar comes alive once the position moves.
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return frmControl->slPlay->Enabled(); }, 20000));

    // A drag to the middle of the buffer: the picture goes there.
    double Begin = 0, End = 0, Current = 0;
    frmControl->slPlayStartDragButton(frmControl->slPlay);
    EXPECT_EQ(frmControl->slPlay->Tag, TfrmControl::tmDragging);
    EXPECT_TRUE(PanelState(stBusy));
    frmControl->slPlay->SetValue(5000);
    frmControl->slPlayMouseUp(frmControl->slPlay, mbLeft, TShiftState(), 0, 0);
    EXPECT_FALSE(PanelState(stBusy));
    Tuner()->GetTimeshiftWindow(Begin, End, Current);
    EXPECT_NEAR(Current, Begin + (End - Begin) / 2, 1000) << Begin << " " << End;
    EXPECT_EQ(frmControl->slPlay->Tag, 0);

    Actions()->actStopExecute(nullptr);
    EXPECT_FALSE(PanelState(stTimeshift));
    EXPECT_FALSE(Tuner()->IsTimeshiftMode());
    EXPECT_FALSE(frmControl->slPlay->Enabled());
    EXPECT_EQ(frmControl->lblRecTime->Caption(), "00:00:00");
    EXPECT_EQ(TimeshiftEvents.back(), (std::pair<int, int>{ekTimeshiftStopped, 0}));
}

// A click on the play bar comes as a press and a release at once: the press's pause waits for the
// tuner while it handles the messages that came in, the release among them. The click still seeks
// to its point and the time shift plays on from there (at the bar's right end, from the newest
// picture the buffer holds); in a paused time shift it seeks, shows the picture of the new place
// and stays paused. A click that comes while Pause (or the resume) itself waits for the tuner
// leaves the picture as the user asked with the button.
TEST_F(ControlPanelLive, AClickOnThePlayBarSeeksThereWheneverItsReleaseComes)
{
    ASSERT_NO_FATAL_FAILURE(PlayTimeshiftBehindLive(4000));
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return frmControl->slPlay->Enabled(); }, 20000));
    ScreenProgramRig::RunClock(6000);
    ComPtr<IUnknown> PlayerObject;
    ASSERT_EQ(frmScreen->dxCapture->DefaultInterface()->GetControlInterface(TUNER_CONTROL_VIDEO_PLAYER, &PlayerObject),
              S_OK);
    ComPtr<IKessarCore> Player;
    ASSERT_TRUE(PlayerObject && SUCCEEDED(PlayerObject.As(Player)));
    const auto Shown = [&Player] {
        double Ms = 0;
        Player->get_PlayTime(&Ms);
        return Ms;
    };

    enum class Before
    {
        Nothing,     // the click alone
        Pause,       // Pause pressed before, the pause done
        DuringPause, // the click queued as Pause is pressed: it comes in during the pause's wait
        DuringResume,
    };
    struct Step
    {
        const char* Name;
        double Part; // of the bar's width
        Before Gesture;
        bool Paused; // afterwards
    } Steps[] = {
        {"a click", 0.25, Before::Nothing, false},
        {"a click on the bar's last pixel, the live end", 0.999, Before::Nothing, false},
        {"a click in a paused time shift", 0.75, Before::Pause, true},
        {"a click during the resume", 0.5, Before::DuringResume, false},
        {"a click during the pause", 0.3, Before::DuringPause, true},
    };
    for (const Step& S : Steps)
    {
        SCOPED_TRACE(S.Name);
        const int X = static_cast<int>(frmControl->slPlay->Width() * S.Part);
        const LPARAM Point = MAKEPOINTLPARAM(X, frmControl->slPlay->Height() / 2);
        const HWND Bar = frmControl->slPlay->Handle();
        if (S.Gesture == Before::Pause)
        {
            Actions()->actPauseExecute(nullptr);
            ASSERT_TRUE(PanelState(stPaused));
        }
        const double ShownBefore = Shown();
        if (S.Gesture == Before::Nothing || S.Gesture == Before::Pause)
        {
            // The release waits in the queue as the press is handled.
            PostMessage(Bar, WM_LBUTTONUP, 0, Point);
            frmControl->slPlay->Perform(WM_LBUTTONDOWN, MK_LBUTTON, Point);
        }
        else
        {
            PostMessage(Bar, WM_LBUTTONDOWN, MK_LBUTTON, Point);
            PostMessage(Bar, WM_LBUTTONUP, 0, Point);
            Actions()->actPauseExecute(nullptr);
        }
        ScreenProgramRig::PumpUntil([] { return frmControl->slPlay->Tag == 0; }, 5000);
        EXPECT_EQ(frmControl->slPlay->Tag, 0) << "the drag did not end";
        EXPECT_EQ(PanelState(stPaused), S.Paused);
        if (!S.Paused)
        {
            EXPECT_FALSE(PanelState(stBusy));
        }
        const Window At = WindowOnceAt(S.Part);
        EXPECT_NEAR(At.Current, At.Begin + (At.End - At.Begin) * S.Part, 1500) << At.Begin << " " << At.End;
        // Paused, the picture of the new place shows.
        if (S.Paused)
        {
            EXPECT_TRUE(ScreenProgramRig::PumpUntil([&] { return Shown() != ShownBefore; }, 5000))
                << "the picture stands at " << ShownBefore;
        }
        // Playing on, the picture moves with the clock; paused, it stays, and so does the position:
        // within a picture's time.
        const double Before = At.Current;
        const Window After = WindowAfter(2000, [&](const Window& W) { return S.Paused || W.Current > Before + 1000; });
        if (S.Paused)
            EXPECT_NEAR(After.Current, Before, PictureMs);
        else
            EXPECT_GT(After.Current, Before + 1000);
    }
}

// Full screen left while a click on the full-screen bar's position bar still waits for the pause
// (Esc comes in meanwhile): the bar goes once the click has been handled, and the click still seeks
// and plays on.
TEST_F(ControlPanelLive, FullScreenLeftDuringAClickOnItsBarLetsTheClickEnd)
{
    ASSERT_NO_FATAL_FAILURE(PlayTimeshiftBehindLive(4000));
    Actions()->actFullScreen->Execute();
    ASSERT_NE(frmScreen->ScreenBar(), nullptr);
    TKVDMultyTrim* Bar = frmScreen->ScreenBar()->slPlay;
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] { return Bar->Enabled(); }, 20000));
    ScreenProgramRig::RunClock(4000);

    const LPARAM Point = MAKEPOINTLPARAM(Bar->Width() / 2, Bar->Height() / 2);
    WinInput::InjectKey(VK_ESCAPE, true);
    WinInput::InjectKey(VK_ESCAPE, false);
    PostMessage(Bar->Handle(), WM_LBUTTONUP, 0, Point);
    Bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, Point);
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return !PanelState(stFullScreen); }, 5000));
    EXPECT_EQ(frmScreen->ScreenBar(), nullptr);
    EXPECT_FALSE(PanelState(stPaused));
    EXPECT_FALSE(PanelState(stBusy));
    const Window At = WindowOnceAt(0.5);
    EXPECT_NEAR(At.Current, At.Begin + (At.End - At.Begin) / 2, 1500) << At.Begin << " " << At.End;
    const double Before = At.Current;
    EXPECT_GT(WindowAfter(2000, [&](const Window& W) { return W.Current > Before + 1000; }).Current, Before + 1000);
}

// A pause longer than the time-shift length (4 s here) stays a pause at the oldest picture the
// buffer keeps: the clock climbs to the length and stays there (it never falls back to near live),
// the paused place stays in the window, and resume plays on that far behind live.
TEST_F(ControlPanelLive, TimeshiftPausedLongerThanItsLengthResumesFromItsOldestPicture)
{
    constexpr int LengthMs = 4000;
    AppDataModule->TimeshiftMaxTime = LengthMs;
    Actions()->actPauseExecute(nullptr);
    ASSERT_TRUE(PanelState(stTimeshift));
    ASSERT_TRUE(PanelState(stPaused));
    int Most = 0;
    const unsigned long long Until = ScreenProgramRig::Now() + 3 * LengthMs;
    while (ScreenProgramRig::Now() < Until)
    {
        ASSERT_TRUE(ScreenProgramRig::RunClock(200));
        const int Behind = ClockSeconds(frmControl->lblRecTime->Caption());
        ASSERT_GE(Behind, 0) << frmControl->lblRecTime->Caption();
        // A picture group's step (and the seconds cut off) at most.
        ASSERT_GE(Behind, Most - 1) << "the paused place jumped towards live";
        ASSERT_LE(Behind, LengthMs / 1000);
        Most = std::max(Most, Behind);
    }
    EXPECT_GE(Most, LengthMs / 1000 - 1);
    EXPECT_TRUE(PanelState(stPaused));
    double Begin = 0, End = 0, Current = 0;
    Tuner()->GetTimeshiftWindow(Begin, End, Current);
    EXPECT_GE(Current, Begin - 100) << Begin << " " << End;
    EXPECT_NEAR(End - Current, LengthMs, 1000) << Begin << " " << End;

    Actions()->actPauseExecute(nullptr);
    ASSERT_FALSE(PanelState(stPaused));
    const Window Played = WindowAfter(2000, [](const Window& W) { return W.End - W.Current <= LengthMs + 1000; });
    EXPECT_GE(Played.End - Played.Current, LengthMs - 1000) << Played.Begin << " " << Played.End;
    EXPECT_LE(Played.End - Played.Current, LengthMs + 1000) << Played.Begin << " " << Played.End;
}

// The settings window's buffer size for a time-shift length is what the live stream really
// takes: the estimate for 00:30:00, the same when the window opens and once the stream's format
// is read, lies between 0.9 and 1.5 times what a recording of the programme grows by in 30
// minutes (its growth over 12 s of the clock, scaled).
TEST_F(ControlPanelLive, BufferSizeEstimateIsWhatTheLiveStreamTakes)
{
    ScreenProgramRig::RunClock(3000);
    const auto Estimate = [](TfrmSettings* D) {
        D->txtTimeshiftMaxTime->SetText("00:30:00");
        const String Text = D->lblTSBufferSize->Caption();
        const size_t At = Text.find('~');
        EXPECT_NE(At, String::npos) << Text;
        const double Value = At == String::npos ? 0.0 : std::atof(Text.c_str() + At + 1);
        const double Unit = Text.find("GB") != String::npos ? 1024.0 : Text.find("MB") != String::npos ? 1.0 : 0.0;
        EXPECT_GT(Unit, 0.0) << Text;
        return Value * Unit;
    };
    double Shown = 0, AfterFormat = 0;
    {
        auto D = std::make_unique<TfrmSettings>(nullptr);
        D->HestanWrapper = Tuner();
        D->Show();
        D->PageControl->SetActivePageIndex(2);
        Shown = Estimate(D.get());
        D->OnFormatReady();
        AfterFormat = Estimate(D.get());
        D->Close();
    }
    Actions()->actRecordExecute(nullptr);
    ASSERT_TRUE(PanelState(stRecording));
    ScreenProgramRig::RunClock(3000);
    const std::string Path = RecordPath("Movie_00000.mpg");
    const unsigned long long From = ScreenProgramRig::Now();
    const auto Before = std::filesystem::file_size(Path);
    ScreenProgramRig::RunClock(12000);
    const auto After = std::filesystem::file_size(Path);
    const double Seconds = static_cast<double>(ScreenProgramRig::Now() - From) / 1000.0;
    Actions()->actStopExecute(nullptr);
    ASSERT_GT(After, Before);
    const double Recorded = static_cast<double>(After - Before) / Seconds * 1800 / 1048576.0;
    // The buffer keeps the transport packets, a little more than the program-stream file.
    for (const double Estimated : {Shown, AfterFormat})
    {
        EXPECT_GE(Estimated, Recorded * 0.9) << "MB for 30 minutes";
        EXPECT_LE(Estimated, Recorded * 1.5) << "MB for 30 minutes";
    }
    EXPECT_NEAR(AfterFormat, Shown, Shown / 10);
}

// Pause from live just as the tuner is pulled out: the picture never plays, and the paused start
// gives up as the loss is told, not at the wrapper's 40000 ms limit; the stop action ends the time
// shift.
TEST_F(ControlPanelLive, PausedTimeshiftWhoseTunerIsPulledOutEndsAtTheLoss)
{
    const std::string Device = ScreenProgramRig::DevicePath("Wavelet T");
    ASSERT_TRUE(broadcast::DeviceSet::Instance().Unplug(Device));
    testing_support::WithheldTime Withheld;
    const auto Before = std::chrono::steady_clock::now();
    Actions()->actPauseExecute(nullptr);
    EXPECT_LE(std::chrono::steady_clock::now() - Before, Withheld.Allow(std::chrono::seconds(5)));
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return !PanelState(stTimeshift); }, 20000));
    EXPECT_FALSE(PanelState(stPaused));
    EXPECT_FALSE(PanelState(stBusy));
    EXPECT_FALSE(Tuner()->IsTimeshiftMode());
    ASSERT_FALSE(TimeshiftEvents.empty());
    EXPECT_EQ(TimeshiftEvents.back(), (std::pair<int, int>{ekTimeshiftStopped, 0}));
    for (const auto& Event : TimeshiftEvents)
        EXPECT_NE(Event.first, ekTimeshiftStarted);
    EXPECT_FALSE(frmControl->lblState->Visible());
    // The program runs on and shows the tuner as lost.
    EXPECT_TRUE(ScreenProgramRig::PumpUntil([] { return PanelState(stTunerLost); }, 20000));
    EXPECT_EQ(Rig.TunerStopped, 1);
    broadcast::DeviceSet::Instance().Plug(Device);
}

// Pause from live with a tuner that delivers nothing, so that the picture never plays: the paused
// start's wait, which holds the user's input, does not run to the wrapper's 40000 ms limit once a
// close is to come (the program refuses answers, as after a close it took) or once the paused
// start was taken back by a handler run during the wait; the stop action ends the time shift.
TEST_F(ControlPanelLive, PausedStartThatNeverPlaysEndsAtACloseOrATakenBackPause)
{
    const std::string Device = ScreenProgramRig::DevicePath("Wavelet T");
    const std::pair<const char*, std::function<void()>> Cases[] = {
        {"a close to come", [] { Application->SetModalAnswers(false); }},
        {"the pause taken back", [] { Actions()->ExcludeState(stPaused, true); }},
    };
    for (const auto& [Name, During] : Cases)
    {
        SCOPED_TRACE(Name);
        dshow::devices::BdaTunerFaults Faults;
        Faults.Stall = true;
        dshow::devices::SetBdaTunerFaults(Device, Faults);
        bool Done = false;
        TTimer Inside(nullptr);
        Inside.SetInterval(200);
        Inside.SetOnTimer([&](TObject*) {
            if (!Done && PanelState(stPaused) && !PanelState(stTimeshift) && Tuner()->IsTimeshiftMode())
            {
                Done = true;
                During();
            }
        });
        Inside.SetEnabled(true);
        testing_support::WithheldTime Withheld;
        const auto Before = std::chrono::steady_clock::now();
        Actions()->actPauseExecute(nullptr);
        const auto Took = std::chrono::steady_clock::now() - Before;
        Inside.SetEnabled(false);
        Application->SetModalAnswers(true);
        dshow::devices::ClearBdaTunerFaults();
        EXPECT_TRUE(Done) << "the wait was not reached";
        EXPECT_LE(Took, Withheld.Allow(std::chrono::seconds(5)))
            << std::chrono::duration_cast<std::chrono::milliseconds>(Took).count() << " ms";
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return !PanelState(stTimeshift) && !PanelState(stBusy); }, 20000));
        EXPECT_FALSE(PanelState(stPaused));
        EXPECT_FALSE(Tuner()->IsTimeshiftMode());
        for (const auto& Event : TimeshiftEvents)
            EXPECT_NE(Event.first, ekTimeshiftStarted);
        TimeshiftEvents.clear();
        ASSERT_TRUE(
            ScreenProgramRig::PumpUntil([] { return PanelState(stVideoPresent) && !Tuner()->IsBusy(); }, 20000));
    }
}

// The signal values of a digital tuner; volume and mute; the screen saver's switch is flipped at
// half its time-out once the settings were read; a close request on the panel closes the screen
// window.
TEST_F(ControlPanelLive, SignalValuesSoundScreenSaverAndCloseRequest)
{
    frmControl->Show();
    frmControl->UpdateSignalLabels();
    EXPECT_TRUE(frmControl->lblDTVQuality->Visible());
    ScreenProgramRig::RunClock(1000);
    EXPECT_TRUE(std::regex_match(frmControl->lblDTVQuality->Caption(), std::regex("\\d+ %")))
        << frmControl->lblDTVQuality->Caption();
    EXPECT_TRUE(std::regex_match(frmControl->lblDTVStrength->Caption(), std::regex("-?\\d+ dB")))
        << frmControl->lblDTVStrength->Caption();

    // The volume bar sets the live volume and fills up to its value; mute shows on the button
    // and the action.
    frmControl->slVolume->SetValue(30000);
    EXPECT_EQ(frmScreen->GetVolume(), 30000);
    EXPECT_EQ(frmControl->slVolume->Selections()->GetSelection(0)->End(), 30000);
    const bool Muted = frmScreen->IsMuted();
    frmControl->ToggleMute();
    EXPECT_EQ(frmScreen->IsMuted(), !Muted);
    EXPECT_EQ(frmControl->btnMute->SkinDataName(), Muted ? "btnmuteon" : "btnmuteoff");
    EXPECT_EQ(AppDataModule->Actions->actMute->Checked(), !Muted);
    frmControl->ToggleMute();
    EXPECT_EQ(frmScreen->IsMuted(), Muted);

    // The clock is stepped by hand: running on its own, it could pass a second time-out while
    // one pass of the messages took long on a busy machine.
    Rig.StopClock();
    WinScreenSaver::SetModel(true, 4);
    const unsigned Before = WinScreenSaver::SwitchCount();
    frmControl->Perform(WM_SETTINGCHANGE, 0, 0);
    EXPECT_TRUE(frmControl->ScreenSaverTimer->Enabled());
    EXPECT_EQ(frmControl->ScreenSaverTimer->Interval(), 2000u);
    ASSERT_TRUE(Rig.StepClock(2100));
    ScreenProgramRig::PumpUntil([&] { return WinScreenSaver::SwitchCount() >= Before + 2; }, 10000);
    EXPECT_EQ(WinScreenSaver::SwitchCount(), Before + 2);
    Rig.RunClockOn();
    BOOL Active = FALSE;
    SystemParametersInfo(SPI_GETSCREENSAVEACTIVE, 0, &Active, 0);
    EXPECT_TRUE(Active);
    WinScreenSaver::SetModel(false, 4);
    frmControl->Perform(WM_SETTINGCHANGE, 0, 0);
    EXPECT_FALSE(frmControl->ScreenSaverTimer->Enabled());
    WinScreenSaver::SetModel(true, 600);

    frmControl->Close();
    EXPECT_TRUE(frmControl->Visible());
    EXPECT_TRUE(AppClosing || !frmScreen || !frmScreen->Visible());
}
} // namespace
