// The scheduler end to end on the simulated air (one DVB-T tuner, three favourites): a task stored
// in "settings.xml" is armed again when the tuner has started, becomes due on the test clock, and
// the control panel's runner tunes its favourite and records for the task's length; the file is
// read back and decoded whole. A view task only tunes; the drive running low ends a scheduled
// recording as Aborted; armed tasks saved at close run after a new start (one missed meanwhile reads
// Skipped), also one disarmed by a tuner that was lost at the close; a task due during a time shift
// or with the settings open is not run; a recording start that the busy tuner control does not take
// ends its task.

#include "ScreenProgramRig.h"

#include "broadcast/DeviceSet.h"
#include "core/AppActions.h"
#include "core/AppEvents.h"
#include "core/CEventsBase.h"
#include "core/CEventsManager.h"
#include "core/CRecordedFiles.h"
#include "core/DataModule.h"
#include "core/TFormMessageDlg.h"
#include "core/TMessageTextView.h"
#include "devices/CHestanWrapper.h"
#include "devices/_tagChannel.h"
#include "dshow/devices/BdaTunerFaults.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinDateEdit.h"
#include "skin/TspSkinMaskEdit.h"
#include "support/AirClock.h"
#include "support/MediaProbe.h"
#include "support/WithheldTime.h"
#include "tuner/IHestan4.h"
#include "utils/QELUTILSDisks.h"
#include "vcl/DateUtils.h"
#include "vcl/SysUtilsDateTime.h"
#include "vcl/TAction.h"
#include "vcl/TApplication.h"
#include "vcl/TScreen.h"
#include "vcl/TStrings.h"
#include "vcl/TTimer.h"
#include "win/Clock.h"
#include "win/Disks.h"
#include "windows/CTaskList.h"
#include "windows/TInfoPanel.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmSchedullerTask.h"
#include "windows/TfrmSchedullerTaskList.h"
#include "windows/TfrmScreen.h"
#include "windows/__tagSchedullerTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace scheduler_live
{
using screen_test::ScreenProgramRig;
using testing_support::AirClock;
using testing_support::PtsPerMs;

// One millisecond as a date-time number.
constexpr double OneMs = 1.0 / 86400000.0;

// The band colour of a service's card (Y, U, V) near the decoded one.
bool BandMatches(const testing_support::MediaDecode& Decoded, unsigned Tint)
{
    const int Expected[3] = {48, static_cast<int>(96 + Tint * 37 % 64), static_cast<int>(96 + Tint * 53 % 64)};
    const int Actual[3] = {Decoded.Y, Decoded.U, Decoded.V};
    for (int C = 0; C < 3; ++C)
        if (std::abs(Actual[C] - Expected[C]) > 10)
            return false;
    return true;
}

// The recording at the path decodes whole, and its pictures are the card of the service given.
::testing::AssertionResult RecordingOfTheCard(const std::string& Path, unsigned Tint)
{
    const testing_support::MediaDecode Decoded = testing_support::DecodeMedia(Path, 720 - 16, 576 - 8);
    if (!Decoded.Opened)
        return ::testing::AssertionFailure() << Path << " cannot be read";
    if (Decoded.Errors != 0)
        return ::testing::AssertionFailure() << Decoded.Errors << " decoding errors";
    if (!BandMatches(Decoded, Tint))
        return ::testing::AssertionFailure() << "another card: " << Decoded.Y << " " << Decoded.U << " " << Decoded.V;
    return ::testing::AssertionSuccess();
}

bool SchedulerState(int State)
{
    return AppDataModule && AppDataModule->Actions->HasState(State);
}

class SchedulerLive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Rig.KeepOnlyDevices({"Wavelet T"});
        StartProgram();
        ASSERT_EQ(frmFavorites->GetSelectedIndex(), 2);
        Drive = QELUTILS::DrivePart(AppDataModule->Paths.RecordFolder);
        Disks::SetTestFreeSpace(Drive, 1000000000);
    }

    // Makes the program, shows it and waits for the live picture of the tuner. FirstStart: as at
    // the first start of a profile (favourites and tasks written by hand, the settings never
    // opened), when the program still shows its first-start hints.
    void StartProgram(bool FirstStart = false)
    {
        Rig.Create();
        AppDataModule->WindowTargets->WriteFirstStart(FirstStart);
        AppDataModule->Paths.SetFolders(Rig.Root() + "/Video", "", Rig.Root() + "/Video/Timeshift");
        // The favourites in list order: Spree TV and Havel TV (the second service of its multiplex,
        // whose card has a band tint of its own), then Stadt TV of another network, saved as the
        // last one and tuned at the start. A favourite's id is made of its group and its number,
        // so the two networks' first services are in groups of their own.
        screen_test::WriteTwoMultiplexFavourites(AppDataModule->Paths.FavoritesPath, 2);
        Subscriber = AppDataModule->EventsManager->Subscribe();
        Subscriber->OnTaskDue = [this](std::int32_t Action, std::int32_t Channel) {
            Due.push_back({Action, Channel, Now().Val});
        };
        Subscriber->OnRecord = [this](std::int32_t Kind, std::int32_t Value) {
            if (Kind == ekRecordStarted)
                RecordLimits.push_back(Value);
            if (Kind == ekRecordStarted || Kind == ekRecordStopped)
                RecordMarks.push_back({Kind, GetTickCount(), Air ? Air->Pts() : 0});
        };
        Rig.Show();
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([] {
            return SchedulerState(stTunerReady) && SchedulerState(stVideoPresent) &&
                   !SchedulerState(stChannelSelecting);
        }));
    }

    // Closes the program as the user does: the panel saves its tasks.
    void CloseProgram()
    {
        AppDataModule->EventsManager->Unsubscribe(Subscriber);
        delete Subscriber;
        Subscriber = nullptr;
        Rig.Close();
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

    struct StoredTask
    {
        const char* Name;
        std::uint8_t Action;
        int Favourite;
        double StartInMs;
        std::uint32_t DurationMs;
        TaskStatus Status = TaskStatus::tsExpect;
    };

    // Stores tasks of the tuner in "settings.xml" (as the program saves them at close) and lets
    // the panel read the stored tasks as it does at a tuner start: the armed ones are armed again.
    void StoreArmedTasksAndRearm(const std::vector<StoredTask>& Tasks)
    {
        CTaskList Stored;
        Stored.SetDevice(AppDataModule->DeviceInfo);
        for (const StoredTask& T : Tasks)
        {
            auto* Task = new __tagSchedullerTask();
            Task->name = T.Name;
            Task->channel = static_cast<std::int32_t>(frmFavorites->GetChannelAt(T.Favourite)->uid);
            Task->action = T.Action;
            Task->duration = T.DurationMs;
            Task->start = Now().Val + T.StartInMs * OneMs;
            Task->status = T.Status;
            Stored.AddTask(Task);
        }
        ASSERT_TRUE(Stored.SaveTaskList(AppDataModule->Paths.SettingsPath));
        frmControl->OnTunerStarted();
        ASSERT_EQ(frmControl->taskList.GetCount(), static_cast<int>(Tasks.size()));
        for (int I = 0; I < frmControl->taskList.GetCount(); ++I)
            ASSERT_EQ(frmControl->taskList.GetTask(I)->GetStatus(), Tasks[I].Status) << "armed again";
    }

    // The scheduler as a user works it: the control panel's scheduler button opens the task list;
    // New Task, the editor filled in (the action's and the channel's entries by their texts, the
    // start in whole seconds, the duration's text) and Add; Start Task on the new row; the list
    // closed. The new task (null when the steps did not all run) and the editor's channel entries.
    // The program's clock stands while the windows are driven: their steps wait for the message
    // queue to be empty, which a busy machine's repaints can put off for many seconds, and the
    // start stays StartInMs ahead of the list's close.
    __tagSchedullerTask* AddAndStartTaskThroughTheWindows(const String& Action, const String& Channel, double StartInMs,
                                                          const String& Duration)
    {
        Rig.StopClock();
        const TDateTime Start(Now().Val + StartInMs * OneMs);
        int Step = 0;
        int Idle = 0;
        Application->OnIdle = [&](TObject*, bool& Done) {
            Done = false;
            TfrmSchedullerTask* Editor = nullptr;
            TfrmSchedullerTaskList* List = nullptr;
            for (int I = Screen->FormCount() - 1; I >= 0; --I)
                if (TCustomForm* Form = Screen->Forms(I); Form->Visible())
                {
                    if (auto* Box = dynamic_cast<TFormMessageDlg*>(Form))
                    {
                        BoxTexts.push_back(Box->edMsg()->Text());
                        Box->SetModalResult(mrOk);
                        return;
                    }
                    Editor = Editor ? Editor : dynamic_cast<TfrmSchedullerTask*>(Form);
                    List = List ? List : dynamic_cast<TfrmSchedullerTaskList*>(Form);
                }
            if (Editor && Step == 1)
            {
                Step = 2;
                EditorEntries.clear();
                for (int E = 0; E < Editor->cmbChannels->Items()->Count(); ++E)
                    EditorEntries.push_back(Editor->cmbChannels->Items()->Strings(E));
                Editor->cmbTaskAction->SetItemIndex(Editor->cmbTaskAction->Items()->IndexOf(Action));
                Editor->cmbTaskActionChange(nullptr);
                Editor->cmbChannels->SetItemIndex(Editor->cmbChannels->Items()->IndexOf(Channel));
                Editor->txtTaskStartTime->SetText(FormatDateTime("hh:nn:ss", Start));
                Editor->txtTaskStartDate->SetDate(TDateTime(std::floor(Start.Val)));
                Editor->txtDuration->SetText(Duration);
                Editor->btnOKClick(nullptr);
            }
            else if (List && !Editor && Step == 0)
            {
                Step = 1;
                List->actSchedullerAddTask->Execute();
            }
            else if (List && !Editor && Step == 2)
            {
                Step = 3;
                List->actSchedullerStartTask->Execute();
            }
            else if (Editor && ++Idle > 500)
                Editor->SetModalResult(mrCancel);
            else if (List && !Editor && (Step == 3 || ++Idle > 500))
                List->SetModalResult(mrCancel);
        };
        frmControl->btnSchedulerClick(nullptr);
        Rig.RunClockOn();
        Application->OnIdle = nullptr;
        const int Count = frmControl->taskList.GetCount();
        return Step == 3 && Count > 0 ? frmControl->taskList.GetTask(Count - 1) : nullptr;
    }

    // Selects the favourite as the user does and waits for its moving picture.
    static bool Watch(int Favourite)
    {
        frmFavorites->GoToChannel(Favourite);
        return ScreenProgramRig::PumpUntil([Favourite] {
            return frmFavorites->GetSelectedIndex() == Favourite && !SchedulerState(stChannelSelecting) &&
                   SchedulerState(stVideoPresent);
        });
    }

    void StoreArmedTaskAndRearm(const char* Name, std::uint8_t Action, int Favourite, double StartInMs,
                                std::uint32_t DurationMs)
    {
        StoreArmedTasksAndRearm({{Name, Action, Favourite, StartInMs, DurationMs}});
    }

    static __tagSchedullerTask* Task0() { return frmControl->taskList.GetTask(0); }

    // The topmost message box shown; null when none is.
    static TFormMessageDlg* ShownBox()
    {
        for (int I = Screen->FormCount() - 1; I >= 0; --I)
            if (auto* Box = dynamic_cast<TFormMessageDlg*>(Screen->Forms(I)); Box && Box->Visible())
                return Box;
        return nullptr;
    }

    // Answers every message box with OK and keeps its text.
    void AnswerMessageBoxes()
    {
        Application->OnIdle = [this](TObject*, bool& Done) {
            Done = false;
            if (TFormMessageDlg* Box = ShownBox())
            {
                BoxTexts.push_back(Box->edMsg()->Text());
                Box->SetModalResult(mrOk);
            }
        };
    }

    struct DueEvent
    {
        std::int32_t Action;
        std::int32_t Channel;
        double At;
    };

    ScreenProgramRig Rig;
    CEventsBase* Subscriber = nullptr;
    std::string Drive;
    std::vector<DueEvent> Due;
    std::vector<std::int32_t> RecordLimits;
    std::vector<String> BoxTexts;
    std::vector<String> EditorEntries;
    // A recording's start and stop on the program's clock and on the air's.
    struct RecordMark
    {
        std::int32_t Kind;
        DWORD Tick;
        std::int64_t AirPts;
    };
    std::vector<RecordMark> RecordMarks;
    std::unique_ptr<AirClock> Air;
};

// A stored record task for the second favourite, four seconds long: due 2 s before its start, the
// runner tunes Havel TV, waits for moving video and records with the length + 1 s as the limit.
// On the program's clock the recording stops by itself at the first clock tick past that limit;
// the task reads Complete. The file is MPEG-2 720 x 576 with MP2 sound, decodes whole, shows Havel
// TV's card and holds, on the air's clock, what the air sent between the recording's start and its
// stop; the screen window lists it. Once the new channel's format is known, the picture strip
// tells how many minutes the drive holds at the stream's rate.
TEST_F(SchedulerLive, StoredRecordTaskTunesTheFavouriteAndRecordsItsLength)
{
    const std::uint32_t Length = 4000;
    const std::uint32_t Limit = Length + 1000;
    Air = std::make_unique<AirClock>(ScreenProgramRig::DevicePath("Wavelet T"));
    StoreArmedTaskAndRearm("evening", taRecord, 1, 6000, Length);
    const double Start = Task0()->GetStartTime();
    const std::int32_t Uid = Task0()->channel;

    // The recording starts and stops inside a pump of messages: the air's time before each pump
    // brackets the start, and before each pump of a recording not yet stopping, the stop. The
    // wait ends when the recording began or the task gave up (the test clock moves on in the steps
    // of a thread that a busy machine keeps waiting: time is left for that, and a pump held up that
    // long can see the whole recording, its start and its stop).
    std::int64_t BeforeStart = 0;
    int BeforeStartRestarts = 0;
    ASSERT_TRUE(ScreenProgramRig::PumpUntil(
        [&] {
            const TaskStatus Status = Task0()->GetStatus();
            if (!RecordMarks.empty() || (Status != TaskStatus::tsExpect && Status != TaskStatus::tsExecuted))
                return true;
            BeforeStart = Air->Pts();
            BeforeStartRestarts = Air->Restarts();
            return false;
        },
        120000));
    ASSERT_FALSE(RecordMarks.empty()) << "due " << Due.size() << ", the task reads "
                                      << static_cast<int>(Task0()->GetStatus()) << ", video "
                                      << SchedulerState(stVideoPresent) << ", favourite "
                                      << frmFavorites->GetSelectedIndex();
    ASSERT_EQ(Due.size(), 1u);
    EXPECT_EQ(Due[0].Action, taRecord);
    EXPECT_EQ(Due[0].Channel, Uid);
    // The wait thread posts once the start is 2 s ahead; the event then waits for the busy
    // user-interface thread, but comes ahead of the start.
    const double Ahead = (Start - Due[0].At) / OneMs;
    EXPECT_LE(Ahead, 2001) << "due 2 s before its start, not earlier";
    EXPECT_GT(Ahead, 0) << "due ahead of its start";
    EXPECT_EQ(frmFavorites->GetSelectedIndex(), 1);
    if (SchedulerState(stRecording))
    {
        EXPECT_EQ(Task0()->GetStatus(), TaskStatus::tsExecuted);
    }
    ASSERT_EQ(RecordLimits.size(), 1u);
    EXPECT_EQ(RecordLimits[0], static_cast<std::int32_t>(Limit));

    // A pump begun more than one clock tick past the limit (the panel's clock ticks every 100 ms)
    // runs the tick that stops the recording: one that leaves it running stopped it late.
    const DWORD RecordStart = frmControl->GetRecordStartTick();
    const DWORD Tick = frmControl->PlayTimer->Interval();
    DWORD PumpBegan = 0;
    DWORD LatePump = 0;
    std::int64_t BeforeStop = 0;
    ASSERT_TRUE(ScreenProgramRig::PumpUntil(
        [&] {
            if (!SchedulerState(stRecording))
                return true;
            if (PumpBegan > Limit + Tick + 10)
                LatePump = PumpBegan;
            PumpBegan = GetTickCount() - RecordStart;
            if (Task0()->GetStatus() == TaskStatus::tsExecuted)
                BeforeStop = Air->Pts();
            return false;
        },
        60000));
    EXPECT_EQ(LatePump, 0u) << "ms of recording when a pump left it running";
    ASSERT_EQ(RecordMarks.size(), 2u);
    // The start event comes after the panel took its start tick (a busy thread between them); the
    // limit counts from the panel's tick.
    EXPECT_GE(RecordMarks[0].Tick, RecordStart);
    EXPECT_GT(RecordMarks[1].Tick - RecordStart, Limit) << "stopped at its limit, not before";
    EXPECT_EQ(Task0()->GetStatus(), TaskStatus::tsComplete);
    EXPECT_EQ(frmControl->queuedTaskIndex, -1);

    // The stream's format was read after the channel change; the drive has 1,000,000,000 bytes
    // free, 100,000,000 of which are kept. (On a busy machine the format may come so late that the
    // message shows only in the last pump of the recording, and goes with its stop: its text stays
    // in the strip's row.)
    const __tagFormat& Format = AppDataModule->Format;
    EXPECT_TRUE(Format.HasVideo);
    EXPECT_GT(Format.VideoBitrate, 1000000);
    const std::int64_t Minutes = (1000000000LL - 100000000) * 8 / (Format.VideoBitrate + Format.AudioBitrate) / 60;
    EXPECT_EQ(frmScreen->InfoPanel->GetRow(1)->GetText(1)->Text,
              "You can record a video file no longer than " + std::to_string(Minutes) + " minutes.");

    const std::string Path = AppDataModule->Paths.RecordFolder + "/Movie_00000.mpg";
    ASSERT_EQ(frmScreen->RecordedFiles()->Count(), 1);
    EXPECT_EQ(frmScreen->RecordedFiles()->Item(0)->GetFullPath(), Path);
    const testing_support::MediaProbe Probe = testing_support::ProbeMedia(Path);
    ASSERT_TRUE(Probe.Opened);
    EXPECT_EQ(Probe.VideoCodec, "mpeg2video");
    EXPECT_EQ(Probe.Width, 720);
    EXPECT_EQ(Probe.Height, 576);
    EXPECT_EQ(Probe.AudioCodec, "mp2");

    // On the air's clock: the file's pictures span what the air sent from the start (it may begin
    // at the next group of pictures, 12 of 40 ms) to the stop, and no more than from before the
    // start to the stop was announced. The tuning starts the stream again: when the last time read
    // before the start was the old stream's, the new stream's first picture is before the start.
    const std::int64_t FromBeforeStart = BeforeStartRestarts == Air->Restarts() ? BeforeStart : Air->StreamStart();
    const std::int64_t Picture = 40 * PtsPerMs;
    const std::int64_t FileSpan = testing_support::PictureSpan(Path);
    EXPECT_GE(FileSpan, BeforeStop - RecordMarks[0].AirPts - 12 * Picture) << "the file's span in 90 kHz ticks";
    EXPECT_LE(FileSpan, RecordMarks[1].AirPts - FromBeforeStart + Picture);

    const testing_support::MediaDecode Decoded = testing_support::DecodeMedia(Path, 720 - 16, 576 - 8);
    ASSERT_TRUE(Decoded.Opened);
    EXPECT_EQ(Decoded.Errors, 0);
    EXPECT_GT(Decoded.VideoFrames, 25 * 4);
    EXPECT_GT(Decoded.AudioFrames, 0);
    EXPECT_TRUE(BandMatches(Decoded, 1)) << Decoded.Y << " " << Decoded.U << " " << Decoded.V;
}

// A stored view task only tunes its favourite and reads Complete; nothing is recorded.
TEST_F(SchedulerLive, StoredViewTaskOnlyTunes)
{
    StoreArmedTaskAndRearm("news", taView, 0, 4000, 0);
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return Task0()->GetStatus() == TaskStatus::tsComplete; }, 60000));
    ASSERT_EQ(Due.size(), 1u);
    EXPECT_EQ(Due[0].Action, taView);
    // The selection goes on in its worker thread after the task has finished.
    EXPECT_TRUE(ScreenProgramRig::PumpUntil(
        [] {
            return frmFavorites->GetSelectedIndex() == 0 && !SchedulerState(stChannelSelecting) &&
                   SchedulerState(stVideoPresent);
        },
        20000))
        << frmFavorites->GetSelectedIndex();
    EXPECT_FALSE(SchedulerState(stRecording));
    EXPECT_TRUE(RecordLimits.empty());
    EXPECT_EQ(frmScreen->RecordedFiles()->Count(), 0);
}

// A user watching Spree TV, with a recording of Spree TV made earlier still in the list, adds a
// recording of it through the scheduler's windows (which offer every favourite) and starts the
// task: at its start the channel stays, the recording runs for the task's length + 1 s, the task
// reads Complete and the earlier one stays as it was.
TEST_F(SchedulerLive, NewRecordingOfTheChannelOnScreenRunsBesideAnEarlierOne)
{
    ASSERT_TRUE(Watch(0));
    StoreArmedTasksAndRearm({{"yesterday", taRecord, 0, -86400000.0, 20000, TaskStatus::tsComplete}});
    __tagSchedullerTask* Task = AddAndStartTaskThroughTheWindows("Program recording", "Spree TV", 6000, "00:00:03");
    EXPECT_TRUE(BoxTexts.empty()) << BoxTexts[0];
    EXPECT_EQ(EditorEntries, (std::vector<String>{"Spree TV", "Havel TV", "Stadt TV"})) << "every favourite";
    ASSERT_NE(Task, nullptr);
    EXPECT_EQ(Task->channel, static_cast<std::int32_t>(frmFavorites->GetChannelAt(0)->uid));
    EXPECT_EQ(Task->action, taRecord);
    EXPECT_EQ(Task->duration, 3000u);
    // Armed by Start Task (only a start more than 2 s ahead is armed).
    ASSERT_EQ(Task->GetStatus(), TaskStatus::tsExpect);
    {
        // In "settings.xml" once the list window has closed: a program that ends without its
        // close still has it at the next start.
        CTaskList Saved;
        Saved.SetDevice(AppDataModule->DeviceInfo);
        ASSERT_TRUE(Saved.LoadTaskList(AppDataModule->Paths.SettingsPath));
        ASSERT_EQ(Saved.GetCount(), 2);
        EXPECT_TRUE(Saved.GetTask(1)->IsEqual(*Task));
        EXPECT_EQ(Saved.GetTask(1)->name, Task->name);
    }

    // The wait ends when the recording began or the task gave up: a pump held up on a busy machine
    // can see the whole recording, its start and its stop.
    ASSERT_TRUE(ScreenProgramRig::PumpUntil(
        [&] {
            const TaskStatus Status = Task->GetStatus();
            return !RecordLimits.empty() || (Status != TaskStatus::tsExpect && Status != TaskStatus::tsExecuted);
        },
        120000));
    ASSERT_EQ(RecordLimits.size(), 1u) << "the task reads " << static_cast<int>(Task->GetStatus());
    EXPECT_EQ(RecordLimits[0], 4000);
    if (SchedulerState(stRecording))
    {
        EXPECT_EQ(Task->GetStatus(), TaskStatus::tsExecuted);
    }
    EXPECT_EQ(frmFavorites->GetSelectedIndex(), 0);
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return !SchedulerState(stRecording); }, 60000));
    EXPECT_EQ(Task->GetStatus(), TaskStatus::tsComplete);
    EXPECT_EQ(Task0()->GetStatus(), TaskStatus::tsComplete) << "the earlier recording";
    ASSERT_EQ(frmScreen->RecordedFiles()->Count(), 1);
    EXPECT_TRUE(RecordingOfTheCard(frmScreen->RecordedFiles()->Item(0)->GetFullPath(), 0));
}

// The drive falling below 100,000,000 bytes during a scheduled recording: the recording stops,
// the screen window says why, the file so far decodes without an error, the task reads Aborted.
TEST_F(SchedulerLive, LowDiskDuringAScheduledRecordingAbortsTheTask)
{
    StoreArmedTaskAndRearm("long film", taRecord, 1, 4000, 600000);
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return SchedulerState(stRecording); }, 60000))
        << "the task reads " << static_cast<int>(Task0()->GetStatus());
    ASSERT_TRUE(ScreenProgramRig::RunClock(3000));
    AnswerMessageBoxes();
    Disks::SetTestFreeSpace(Drive, 99999999);
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] { return !SchedulerState(stRecording) && !BoxTexts.empty(); }, 20000));
    Application->OnIdle = nullptr;
    EXPECT_EQ(BoxTexts[0], frmScreen->Text("msgOperationFreeSpace"));
    EXPECT_EQ(Task0()->GetStatus(), TaskStatus::tsAborted);
    ASSERT_EQ(frmScreen->RecordedFiles()->Count(), 1);
    const testing_support::MediaDecode Decoded = testing_support::DecodeMedia(
        AppDataModule->Paths.RecordFolder + "/Movie_00000.mpg", 720 - 16, 576 - 8);
    ASSERT_TRUE(Decoded.Opened);
    EXPECT_EQ(Decoded.Errors, 0);
    EXPECT_GT(Decoded.VideoFrames, 25 * 2);
    EXPECT_TRUE(BandMatches(Decoded, 1)) << Decoded.Y << " " << Decoded.U << " " << Decoded.V;
}

// A scheduled recording whose start the tuner control does not take within the wrapper's wait (the
// control busy with other work that does not end, which tells no error): the start is reported as
// failed, nothing records, and the task reads Aborted, instead of reading running for good beside a
// recording state that nothing would stop.
TEST_F(SchedulerLive, ARecordingStartTheBusyTunerDoesNotTakeEndsTheTask)
{
    StoreArmedTaskAndRearm("busy", taRecord, 2, 3000, 60000); // Stadt TV, the channel on screen
    AnswerMessageBoxes();
    // The task due, and its channel's picture already moving: what the runner's step does before
    // it records (the task taken up, the limit set), with the control busy as it begins.
    frmControl->OnTaskDue(taRecord, Task0()->channel);
    frmControl->ActionTimer->SetEnabled(false);
    ASSERT_EQ(Task0()->GetStatus(), TaskStatus::tsExecuted);
    frmControl->SetRecordLimitMs(61000);
    const std::string Device = ScreenProgramRig::DevicePath("Wavelet T");
    dshow::devices::BdaTunerFaults Faults;
    Faults.Hang = true;
    dshow::devices::SetBdaTunerFaults(Device, Faults);
    CHestanWrapper* Tuner = frmScreen->HestanWrapper();
    Tuner->Control()->StopPreview();
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] { return dshow::devices::HungCalls(Device) > 0; }));
    // The record step's wait for the control, passed on the program's clock.
    bool Skipped = false;
    TTimer Skipper(nullptr);
    Skipper.SetInterval(20);
    Skipper.SetOnTimer([&](TObject*) {
        if (!Skipped && SchedulerState(stRecording) && Tuner->IsBusy())
            Skipped = Rig.SkipClock(CHestanWrapper::OperationTimeout + 1000);
    });
    Skipper.SetEnabled(true);
    frmControl->ActionTimer->Tag = TfrmControl::atagRecordTask;
    frmControl->ActionTimer->SetEnabled(true);
    EXPECT_TRUE(ScreenProgramRig::PumpUntil([] { return Task0()->GetStatus() != TaskStatus::tsExecuted; }, 30000));
    Skipper.SetEnabled(false);
    EXPECT_TRUE(Skipped);
    EXPECT_EQ(Task0()->GetStatus(), TaskStatus::tsAborted);
    EXPECT_FALSE(SchedulerState(stRecording));
    ASSERT_EQ(BoxTexts.size(), 1u);
    EXPECT_NE(BoxTexts[0].find(frmControl->Text("msgRecordNotStarted")), String::npos) << BoxTexts[0];
    Application->OnIdle = nullptr;
    dshow::devices::ClearBdaTunerFaults();
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] { return !Tuner->IsBusy(); }));
    EXPECT_FALSE(Tuner->IsRecording());
}

// A close and a new start: the panel saves its armed tasks at close; at the next tuner start the
// one whose start passed meanwhile reads Skipped and does not run, the other is armed again and
// records its favourite.
TEST_F(SchedulerLive, ArmedTaskSavedAtCloseRunsAfterANewStart)
{
    StoreArmedTasksAndRearm({{"missed", taView, 0, 6000, 0}, {"later", taRecord, 1, 40000, 2000}});
    const double Missed = frmControl->taskList.GetTask(0)->GetStartTime();
    const std::string Settings = AppDataModule->Paths.SettingsPath;
    CloseProgram();
    {
        CTaskList Saved;
        Saved.SetDevice(screen_test::DvbtTunerName, screen_test::DvbtTypeWord);
        ASSERT_TRUE(Saved.LoadTaskList(Settings));
        ASSERT_EQ(Saved.GetCount(), 2);
        for (int I = 0; I < 2; ++I)
            EXPECT_EQ(Saved.GetTask(I)->GetStatus(), TaskStatus::tsExpect) << Saved.GetTask(I)->name;
    }
    // Closed until the first task's start has passed.
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([Missed] { return Now().Val > Missed + 2500 * OneMs; }, 30000));
    StartProgram();
    ASSERT_EQ(frmControl->taskList.GetCount(), 2);
    EXPECT_EQ(frmControl->taskList.GetTask(0)->GetStatus(), TaskStatus::tsSkipped);
    EXPECT_EQ(frmControl->taskList.GetTask(1)->GetStatus(), TaskStatus::tsExpect);

    // The recording is 2 s long: on a loaded machine one pump can outlast it, so the test waits for
    // the task's end and reads the recording's start from the events.
    ASSERT_TRUE(ScreenProgramRig::PumpUntil(
        [] { return frmControl->taskList.GetTask(1)->GetStatus() == TaskStatus::tsComplete; }, 90000));
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return !SchedulerState(stRecording); }, 30000));
    EXPECT_EQ(RecordLimits.size(), 1u) << "one recording started";
    EXPECT_EQ(frmControl->taskList.GetTask(0)->GetStatus(), TaskStatus::tsSkipped);
    ASSERT_EQ(Due.size(), 1u) << "only the armed task became due";
    EXPECT_EQ(Due[0].Action, taRecord);
    EXPECT_TRUE(RecordingOfTheCard(AppDataModule->Paths.RecordFolder + "/Movie_00000.mpg", 1));
}

// The tuner pulled out while a recording task is armed, and the program closed on the lost page:
// the task is saved armed, so that a start with the tuner back arms it again and it records its
// favourite at its start.
TEST_F(SchedulerLive, ATaskArmedWhenTheTunerWentIsArmedAndRunAfterACloseOnTheLostPage)
{
    const std::uint32_t Length = 2000;
    StoreArmedTasksAndRearm({{"after the loss", taRecord, 1, 120000, Length}});
    const double Start = Task0()->GetStartTime();
    const std::string Settings = AppDataModule->Paths.SettingsPath;
    const std::string Device = ScreenProgramRig::DevicePath("Wavelet T");
    struct PluggedBack
    {
        std::string Path;
        ~PluggedBack() { broadcast::DeviceSet::Instance().Plug(Path); }
    } Back{Device};
    ASSERT_TRUE(broadcast::DeviceSet::Instance().Unplug(Device));
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return SchedulerState(stTunerLost); }, 30000));
    EXPECT_EQ(Task0()->GetStatus(), TaskStatus::tsNone) << "disarmed while its tuner is away";
    CloseProgram();
    {
        CTaskList Saved;
        Saved.SetDevice(screen_test::DvbtTunerName, screen_test::DvbtTypeWord);
        ASSERT_TRUE(Saved.LoadTaskList(Settings));
        ASSERT_EQ(Saved.GetCount(), 1);
        EXPECT_EQ(Saved.GetTask(0)->StoredStatus(), TaskStatus::tsExpect);
    }

    ASSERT_TRUE(broadcast::DeviceSet::Instance().Plug(Device));
    StartProgram();
    ASSERT_EQ(frmControl->taskList.GetCount(), 1);
    ASSERT_EQ(Task0()->GetStatus(), TaskStatus::tsExpect) << "armed again at the start";
    // The test clock goes on quickly to 3 s before the task's start, then in real time.
    const double Ahead = (Start - Now().Val) / OneMs;
    if (Ahead > 3000)
    {
        Rig.StopClock();
        Rig.StepClock(static_cast<unsigned long long>(Ahead) - 3000);
        Rig.RunClockOn();
    }
    ASSERT_TRUE(ScreenProgramRig::PumpUntil(
        [] {
            const TaskStatus Status = Task0()->GetStatus();
            return Status != TaskStatus::tsExpect && Status != TaskStatus::tsExecuted;
        },
        90000));
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return !SchedulerState(stRecording); }, 30000));
    EXPECT_EQ(Task0()->GetStatus(), TaskStatus::tsComplete);
    ASSERT_EQ(Due.size(), 1u);
    EXPECT_EQ(Due[0].Action, taRecord);
    EXPECT_EQ(RecordLimits.size(), 1u);
    EXPECT_TRUE(RecordingOfTheCard(AppDataModule->Paths.RecordFolder + "/Movie_00000.mpg", 1));
}

// A start slow to make its windows: a recording task for Havel TV due 1 s after the program's
// process started, its windows made 1.5 s after that. The task found the program starting, not
// closed: once the tuner is ready the runner tunes Havel TV and records the rest of the task's time,
// stopping at its planned end and a second (and the time the machine withheld from the test's
// process from that end on); the task reads Complete.
TEST_F(SchedulerLive, ARecordingDueAsTheProgramStartsRecordsTheRestOfItsTime)
{
    const std::uint32_t Length = 20000;
    const std::string Settings = AppDataModule->Paths.SettingsPath;
    const auto Uid = static_cast<std::int32_t>(frmFavorites->GetChannelAt(1)->uid);
    CloseProgram();
    WinKernel::SetProcessStartWallTime(WinKernel::ClockWallTime());
    const DWORD Started = GetTickCount();
    char Task[256];
    std::snprintf(Task, sizeof Task,
                  "<task name=\"early\" channel=\"%d\" status=\"1\" action=\"1\" duration=\"%u\" stime=\"%.10f\"/>",
                  Uid, Length, Now().Val + 1000 * OneMs);
    std::ofstream(Settings, std::ios::binary)
        << "<?xml version=\"1.0\"?>\n<settings><device name=\"" << screen_test::DvbtTunerName << "\" type=\""
        << screen_test::DvbtTypeWord << "\"><scheduller>" << Task << "</scheduller></device></settings>\n";
    // The planned end and a second, on the program's clock: the limit counts from the recording's
    // start, and the panel's clock stops it at its first tick past the limit.
    const DWORD PlannedEnd = Started + 1000 + Length + 1000;
    // From the planned end on until the test has seen the stop, read by a thread of its own: the
    // user-interface thread may be inside the stop's wait by then.
    std::atomic<long long> EndWithheld{0};
    std::jthread EndWatch([&, TestThread = static_cast<pid_t>(syscall(SYS_gettid))](std::stop_token Stop) {
        while (!Stop.stop_requested() && GetTickCount() < PlannedEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        testing_support::WithheldTime Withheld(0, TestThread);
        while (!Stop.stop_requested())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            Withheld.Sample();
        }
        EndWithheld = Withheld.Withheld().count();
    });
    ASSERT_TRUE(ScreenProgramRig::RunClock(1500));
    StartProgram();

    ASSERT_TRUE(ScreenProgramRig::PumpUntil(
        [] {
            const TaskStatus Status = frmControl->taskList.GetTask(0)->GetStatus();
            return Status != TaskStatus::tsExpect && Status != TaskStatus::tsExecuted;
        },
        120000));
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return !SchedulerState(stRecording); }, 60000));
    EndWatch.request_stop();
    EndWatch.join();
    EXPECT_TRUE(Due.empty()) << "taken up at the tuner start, not by a wait thread";
    EXPECT_EQ(frmControl->taskList.GetTask(0)->GetStatus(), TaskStatus::tsComplete);
    EXPECT_EQ(frmFavorites->GetSelectedIndex(), 1);
    ASSERT_EQ(RecordLimits.size(), 1u);
    ASSERT_EQ(RecordMarks.size(), 2u);
    EXPECT_LT(static_cast<std::uint32_t>(RecordLimits[0]), Length) << "the rest of its time";
    EXPECT_GE(RecordMarks[1].Tick - Started, PlannedEnd - Started) << "stopped at its planned end, not before";
    EXPECT_LE(RecordMarks[1].Tick - Started, PlannedEnd - Started + 1000 + EndWithheld.load())
        << EndWithheld.load() << " ms withheld";
    EXPECT_TRUE(RecordingOfTheCard(AppDataModule->Paths.RecordFolder + "/Movie_00000.mpg", 1));
}

// A stored recording task whose start cannot be read ("abc", "inf") is not run at the program's
// start: the channel stays Stadt TV, nothing is recorded, the favourites keep it as the last channel,
// and the user is told which tasks cannot run.
TEST_F(SchedulerLive, AStoredTaskWhoseStartCannotBeReadIsNotRun)
{
    const std::string Settings = AppDataModule->Paths.SettingsPath;
    const std::string Favourites = AppDataModule->Paths.FavoritesPath;
    const auto Uid = static_cast<std::int32_t>(frmFavorites->GetChannelAt(0)->uid);
    CloseProgram();
    char Tasks[512];
    std::snprintf(Tasks, sizeof Tasks,
                  "<task name=\"letters\" channel=\"%d\" status=\"1\" action=\"1\" duration=\"60000\" stime=\"abc\"/>"
                  "<task name=\"infinite\" channel=\"%d\" status=\"1\" action=\"1\" duration=\"60000\" stime=\"inf\"/>",
                  Uid, Uid);
    std::ofstream(Settings, std::ios::binary)
        << "<?xml version=\"1.0\"?>\n<settings><device name=\"" << screen_test::DvbtTunerName << "\" type=\""
        << screen_test::DvbtTypeWord << "\"><scheduller>" << Tasks << "</scheduller></device></settings>\n";
    AnswerMessageBoxes();
    StartProgram();
    ScreenProgramRig::PumpUntil([] { return false; }, 3000);
    Application->OnIdle = nullptr;

    EXPECT_EQ(frmFavorites->GetSelectedIndex(), 2);
    EXPECT_FALSE(SchedulerState(stRecording));
    EXPECT_TRUE(RecordLimits.empty());
    EXPECT_EQ(frmControl->queuedTaskIndex, -1);
    ASSERT_EQ(frmControl->taskList.GetCount(), 2);
    for (int I = 0; I < 2; ++I)
        EXPECT_EQ(frmControl->taskList.GetTask(I)->GetStatus(), TaskStatus::tsSkipped);
    ASSERT_EQ(BoxTexts.size(), 1u);
    EXPECT_NE(BoxTexts[0].find("cannot be read"), String::npos) << BoxTexts[0];
    EXPECT_NE(BoxTexts[0].find("\"letters\"\n\"infinite\""), String::npos) << BoxTexts[0];
    CloseProgram();
    std::ifstream In(Favourites, std::ios::binary);
    const std::string Saved((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    EXPECT_NE(Saved.find("last=\"2\""), std::string::npos) << Saved;
    // The close keeps the starts as they were stored, not the time they were loaded.
    std::ifstream Kept(Settings, std::ios::binary);
    const std::string StoredTasks((std::istreambuf_iterator<char>(Kept)), std::istreambuf_iterator<char>());
    EXPECT_NE(StoredTasks.find("stime=\"abc\""), std::string::npos) << StoredTasks;
    EXPECT_NE(StoredTasks.find("stime=\"inf\""), std::string::npos) << StoredTasks;
}

// A recording task for Spree TV due while the box about a stored task whose start cannot be read
// waits for its answer, at the first start of a profile, the program showing Stadt TV: the tuner
// start has ended before the box shows, and the runner tunes Spree TV, records the task's length
// and a second and ends the task as Complete, all while the box waits. The file holds the
// recording's time of Spree TV's card, and the close saves the task as Complete.
TEST_F(SchedulerLive, ARecordingDueWhileTheStartsBoxWaitsRecordsOnAnotherChannel)
{
    const std::uint32_t Length = 4000;
    const std::string Settings = AppDataModule->Paths.SettingsPath;
    const auto Uid = static_cast<std::int32_t>(frmFavorites->GetChannelAt(0)->uid);
    CloseProgram();
    const double Start = Now().Val + 120000 * OneMs;
    char Tasks[512];
    std::snprintf(Tasks, sizeof Tasks,
                  "<task name=\"infinite\" channel=\"%d\" status=\"1\" action=\"1\" duration=\"60000\" stime=\"inf\"/>"
                  "<task name=\"sound\" channel=\"%d\" status=\"1\" action=\"1\" duration=\"%u\" stime=\"%.10f\"/>",
                  Uid, Uid, Length, Start);
    std::ofstream(Settings, std::ios::binary)
        << "<?xml version=\"1.0\"?>\n<settings><device name=\"" << screen_test::DvbtTunerName << "\" type=\""
        << screen_test::DvbtTypeWord << "\"><scheduller>" << Tasks << "</scheduller></device></settings>\n";

    // The box is left unanswered. Once it shows, the test clock goes on quickly to 3 s before the
    // task's start (nothing else runs meanwhile), then in real time until the task has ended, or
    // for 60 s of real time at most and the time the machine withheld meanwhile; then the box is
    // answered.
    // The log's last preview start is followed by the start's end.
    const auto StartEnded = [this] {
        bool Ended = false;
        for (const std::string& Line : Rig.LogLines())
            if (Line.find("start tuner preview") != std::string::npos)
                Ended = false;
            else if (Line.find("starting tuner is finished without errors") != std::string::npos)
                Ended = true;
        return Ended;
    };
    bool StartEndedBeforeTheBox = false;
    double AheadAtTheBox = 0;
    bool EndedWhileTheBoxWaits = false;
    std::chrono::steady_clock::time_point Shown;
    std::optional<testing_support::WithheldTime> Withheld;
    TFormMessageDlg* Seen = nullptr;
    Application->OnIdle = [&](TObject*, bool& Done) {
        Done = false;
        TFormMessageDlg* Box = ShownBox();
        if (!Box)
            return;
        if (Box != Seen)
        {
            Seen = Box;
            BoxTexts.push_back(Box->edMsg()->Text());
        }
        if (BoxTexts.size() == 1 && AheadAtTheBox == 0)
        {
            Shown = std::chrono::steady_clock::now();
            Withheld.emplace();
            StartEndedBeforeTheBox = StartEnded();
            AheadAtTheBox = (Start - Now().Val) / OneMs;
            if (AheadAtTheBox > 3000)
            {
                Rig.StopClock();
                Rig.StepClock(static_cast<unsigned long long>(AheadAtTheBox) - 3000);
                Rig.RunClockOn();
            }
        }
        const bool Ended = frmControl->taskList.GetCount() == 2 &&
                           frmControl->taskList.GetTask(1)->GetStatus() == TaskStatus::tsComplete &&
                           !SchedulerState(stRecording);
        const auto Waited = std::chrono::steady_clock::now() - Shown;
        constexpr std::chrono::seconds Bound(60);
        if (Ended || (Waited > Bound && Waited > Withheld->Allow(Bound)))
        {
            EndedWhileTheBoxWaits = Ended;
            Box->SetModalResult(mrOk);
        }
    };
    StartProgram(true);
    Application->OnIdle = nullptr;

    ASSERT_FALSE(BoxTexts.empty());
    EXPECT_NE(BoxTexts[0].find("cannot be read"), String::npos) << BoxTexts[0];
    EXPECT_EQ(BoxTexts.size(), 1u) << BoxTexts.back();
    ASSERT_GT(AheadAtTheBox, 2000) << "the box came after the task was due";
    EXPECT_TRUE(StartEndedBeforeTheBox);
    ASSERT_EQ(frmControl->taskList.GetCount(), 2);
    EXPECT_TRUE(EndedWhileTheBoxWaits) << "the task reads "
                                       << static_cast<int>(frmControl->taskList.GetTask(1)->GetStatus()) << ", "
                                       << RecordMarks.size() << " record events";
    EXPECT_EQ(frmControl->taskList.GetTask(1)->GetStatus(), TaskStatus::tsComplete);
    EXPECT_EQ(frmFavorites->GetSelectedIndex(), 0);
    ASSERT_EQ(RecordLimits.size(), 1u);
    EXPECT_EQ(RecordLimits[0], static_cast<std::int32_t>(Length + 1000));
    const std::string Path = AppDataModule->Paths.RecordFolder + "/Movie_00000.mpg";
    EXPECT_TRUE(RecordingOfTheCard(Path, 0));
    // The recording's time: the file may begin at the next group of pictures (12 of 40 ms).
    EXPECT_GE(testing_support::PictureSpan(Path), static_cast<std::int64_t>(Length + 1000 - 12 * 40) * PtsPerMs)
        << "the file's span in 90 kHz ticks";

    CloseProgram();
    CTaskList Saved;
    Saved.SetDevice(screen_test::DvbtTunerName, screen_test::DvbtTypeWord);
    ASSERT_TRUE(Saved.LoadTaskList(Settings));
    ASSERT_EQ(Saved.GetCount(), 2);
    EXPECT_EQ(Saved.GetTask(1)->StoredStatus(), TaskStatus::tsComplete);
}

// A task due while a time shift runs or the settings window is open is not run; once its start has
// passed it reads Skipped, and the channel stays.
TEST_F(SchedulerLive, TaskDueDuringTimeshiftOrSettingsIsSkipped)
{
    for (const bool Timeshift : {true, false})
    {
        SCOPED_TRACE(Timeshift ? "time shift" : "settings open");
        Due.clear();
        if (Timeshift)
        {
            AppDataModule->Actions->actPauseExecute(nullptr);
            ASSERT_TRUE(SchedulerState(stTimeshift));
        }
        else
            AppDataModule->Actions->IncludeState(stSettingsOpen);
        StoreArmedTaskAndRearm("busy", taView, 0, 3000, 0);
        const double Start = Task0()->GetStartTime();
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([Start] { return Now().Val > Start + 2500 * OneMs; }, 30000));
        EXPECT_EQ(Due.size(), 1u) << "due, but not run";
        EXPECT_EQ(Task0()->GetStatus(), TaskStatus::tsSkipped);
        EXPECT_EQ(frmControl->queuedTaskIndex, -1);
        if (Timeshift)
        {
            AppDataModule->Actions->actStopExecute(nullptr);
            ASSERT_FALSE(SchedulerState(stTimeshift));
        }
        else
            AppDataModule->Actions->ExcludeState(stSettingsOpen, true);
        EXPECT_EQ(frmFavorites->GetSelectedIndex(), 2);
    }
}
} // namespace scheduler_live
