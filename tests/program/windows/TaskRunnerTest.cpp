// The control panel's scheduler task runner on the test clock, with the favourites window bound to
// a DVB-T tuner: stored tasks armed again at a tuner start, which due tasks are queued, a queued
// view or record task run by the command timer, the recording's end, and the tasks saved when the
// panel goes.

#include "SchedulerTestSupport.h"

#include "controls/SkinDataKinds.h"
#include "core/AppActions.h"
#include "core/AppEvents.h"
#include "core/CEventsManager.h"
#include "core/CRecordedFiles.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "core/TFormMessageDlg.h"
#include "core/TMessageTextView.h"
#include "devices/_tagChannel.h"
#include "display/Display.h"
#include "support/ApplicationPump.h"
#include "support/ScopedTestRoot.h"
#include "utils/QELUTILSDisks.h"
#include "vcl/TApplication.h"
#include "vcl/TScreen.h"
#include "vcl/TTimer.h"
#include "win/Clock.h"
#include "win/Disks.h"
#include "win/Thread.h"
#include "windows/AppWindowTargets.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmFiles.h"
#include "windows/TfrmSchedullerTaskList.h"
#include "windows/TfrmScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace task_runner_test
{
using scheduler_tests::Ms;

constexpr const char* RunnerTuner = "Digital TV Tuner";
constexpr std::int32_t RunnerTypeWord = 2 | (3 << 8);
// Not a favourite.
constexpr std::int32_t StrangerUid = 99999;

class TaskRunnerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        display::UseHeadless(SIZE{1024, 768});
        RegisterQELSkinDataKinds();
    }

    void SetUp() override
    {
        AppClosing = false;
        CanStart = true;
        QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
        Machine.WriteString("AppPath", std::string(QEL_APP_DIR) + "/");
        Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
        Module = std::make_unique<TAppDataModule>(nullptr, &Targets);
        AppDataModule = Module.get();
        // Past the first start: the record action records instead of asking for the settings.
        Module->UserSettings->WriteBool("FirstStart", false);
        std::ofstream(Module->Paths.FavoritesPath, std::ios::binary)
            << "<?xml version=\"1.0\"?>\n<settings><device name=\"Digital TV Tuner\" type=\"770\"><channels>"
               "<group uid=\"3002\"><channel name=\"One\" num=\"0\" network=\"1\" index=\"0\"/>"
               "<channel name=\"Two\" num=\"1\" network=\"1\" index=\"1\"/></group></channels></device></settings>\n";
        frmScreen = new TfrmScreen(nullptr);
        frmControl = new TfrmControl(nullptr);
        frmFavorites = new TfrmFavorites(nullptr);
        Module->DeviceInfo.Type = 2;
        Module->DeviceInfo.TypeWord = RunnerTypeWord;
        Module->DeviceInfo.Name = RunnerTuner;
        frmFavorites->DeviceChanged();
        frmFavorites->LoadChannels();
        frmFavorites->FillList(true, false);
        ASSERT_NE(frmFavorites->GetChannelAt(1), nullptr);
        FavouriteUid = frmFavorites->GetChannelAt(1)->uid;
        Module->Actions->IncludeState(stTunerReady);
    }

    void TearDown() override
    {
        Disks::ClearTestFreeSpace();
        StopClockRunner();
        // Worker threads a channel change started (the stream format's) end on the test clock.
        StopRunner = false;
        StartClockRunner(true);
        delete frmFavorites;
        delete frmControl;
        delete frmScreen;
        Module.reset();
        AppDataModule = nullptr;
        testing_support::PumpApplication();
        StopClockRunner();
    }

    // A task of the panel's list, status and start as given (start in ms from now).
    __tagSchedullerTask* AddTask(TaskStatus Status, std::uint8_t Action, std::int32_t Channel, double StartInMs,
                                 std::uint32_t Duration = 60000)
    {
        auto* Task = new __tagSchedullerTask();
        Task->name = "Task " + std::to_string(frmControl->taskList.GetCount() + 1);
        Task->channel = Channel;
        Task->action = Action;
        Task->duration = Duration;
        Task->start = Now().Val + StartInMs * Ms;
        Task->status = Status;
        frmControl->taskList.AddTask(Task);
        return Task;
    }

    static bool Queued()
    {
        return frmControl->ActionTimer->Enabled() && frmControl->ActionTimer->Tag == TfrmControl::atagRunTask &&
               frmControl->queuedTaskIndex >= 0;
    }

    // Runs the command timer's step now (as its tick would).
    static void RunActionTimer() { frmControl->OnActionTimer(frmControl->ActionTimer); }

    // Runs `Step`, answering every message box it shows with OK; the boxes' texts.
    template <class Step>
    static std::vector<String> AnsweringBoxes(Step DoStep)
    {
        std::vector<String> Boxes;
        Application->OnIdle = [&](TObject*, bool& Done) {
            Done = false;
            for (int I = Screen->FormCount() - 1; I >= 0; --I)
                if (auto* Box = dynamic_cast<TFormMessageDlg*>(Screen->Forms(I)); Box && Box->Visible())
                {
                    Boxes.push_back(Box->edMsg()->Text());
                    Box->SetModalResult(mrOk);
                }
        };
        DoStep();
        Application->OnIdle = nullptr;
        return Boxes;
    }

    // A tuner start as the program makes it: the event, then the boxes the panel leaves for the
    // start's end (its posted message, taken as the message loop takes it once the start's handler
    // has returned).
    void StartTuner()
    {
        Module->EventsManager->FireEvent(evTunerStarted, 0, 0);
        MSG Msg;
        while (PeekMessage(&Msg, frmControl->Handle(), TfrmControl::WM_TELLSTARTTASKS, TfrmControl::WM_TELLSTARTTASKS,
                           PM_REMOVE))
            DispatchMessage(&Msg);
    }

    std::vector<String> StartTunerAnsweringBoxes()
    {
        return AnsweringBoxes([this] { StartTuner(); });
    }

    // The box of a tuner start that found this task's channel missing from the favourites.
    static String WithoutChannelBox(const __tagSchedullerTask& Task)
    {
        return "The channel of these scheduler tasks is not among the favourite channels, so they cannot run now. "
               "They are kept as planned and run if their channel is a favourite again by their start:\n\"" +
               Task.name + "\" (" + Task.GetStartText() + ")";
    }

    // The clock moved to 2 s before a task's start StartInMs from now, where its wait thread posts
    // it, then on by a millisecond at a time while the messages are handled, until the runner has
    // queued it (at most 500 ms).
    bool QueuedWhenDue(double StartInMs)
    {
        Clock.Clock.Advance(static_cast<ULONGLONG>(StartInMs) - 2000);
        for (int i = 0; i < 500 && !Queued(); ++i)
        {
            CheckSynchronize();
            testing_support::PumpApplication();
            Clock.Clock.Advance(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Queued();
    }

    // Moves the test clock on by 10 ms whenever the user-interface thread sleeps on it (Always:
    // all the time).
    void StartClockRunner(bool Always = false)
    {
        const DWORD Ui = GetCurrentThreadId();
        ClockRunner = std::thread([this, Ui, Always] {
            while (!StopRunner)
            {
                // No farther than the sleeping thread's deadline: a thread kept from running once
                // its sleep is over sees the clock where it woke, however long it waits for a core.
                const ULONGLONG Deadline = WinKernel::SleepDeadline(Ui);
                const ULONGLONG Tick = GetTickCount64();
                if (Always)
                    Clock.Clock.Advance(10);
                else if (Deadline > Tick)
                    Clock.Clock.Advance(std::min<ULONGLONG>(10, Deadline - Tick));
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }

    void StopClockRunner()
    {
        StopRunner = true;
        if (ClockRunner.joinable())
            ClockRunner.join();
    }

    scheduler_tests::TSchedulerClock Clock;
    testing_support::ScopedTestRoot Root;
    TAppWindowTargets Targets;
    std::unique_ptr<TAppDataModule> Module;
    std::int32_t FavouriteUid = 0;
    std::thread ClockRunner;
    std::atomic<bool> StopRunner{false};
};

// At a tuner start the stored tasks are read; an armed one is disarmed and, without conflict,
// armed again by a new wait thread, which posts it when it is due; one whose start passed while
// the program was closed reads Skipped, a new one stays new. One whose channel is not a favourite
// stays armed too, and the user is told that it cannot run; it keeps no task that can run from
// being armed within its time, listed before it or after it.
TEST_F(TaskRunnerTest, TunerStartArmsTheStoredTasksAgain)
{
    const double Start = Now().Val + 10 * 60000 * Ms;
    const double Stranger = Start + 7200000 * Ms;
    char Text[2048];
    std::snprintf(Text, sizeof Text,
                  "<?xml version=\"1.0\"?>\n<settings><device name=\"Digital TV Tuner\" type=\"770\"><scheduller>"
                  "<task name=\"armed\" channel=\"%d\" status=\"1\" action=\"2\" duration=\"0\" stime=\"%.10f\"/>"
                  "<task name=\"passed\" channel=\"%d\" status=\"1\" action=\"2\" duration=\"0\" stime=\"%.10f\"/>"
                  "<task name=\"new\" channel=\"%d\" status=\"0\" action=\"2\" duration=\"0\" stime=\"%.10f\"/>"
                  "<task name=\"before\" channel=\"%d\" status=\"1\" action=\"2\" duration=\"0\" stime=\"%.10f\"/>"
                  "<task name=\"stranger\" channel=\"%d\" status=\"1\" action=\"1\" duration=\"3600000\" "
                  "stime=\"%.10f\"/>"
                  "<task name=\"within\" channel=\"%d\" status=\"1\" action=\"1\" duration=\"60000\" "
                  "stime=\"%.10f\"/>"
                  "</scheduller></device></settings>\n",
                  FavouriteUid, Start, FavouriteUid, Now().Val - 3600000 * Ms, FavouriteUid, Start + 3600000 * Ms,
                  FavouriteUid, Stranger + 600000 * Ms, StrangerUid, Stranger, FavouriteUid, Stranger + 1200000 * Ms);
    std::ofstream(Module->Paths.SettingsPath, std::ios::binary) << Text;

    const std::vector<String> Boxes = StartTunerAnsweringBoxes();
    CTaskList& Tasks = frmControl->taskList;
    ASSERT_EQ(Tasks.GetCount(), 6);
    const TaskStatus Expected[] = {TaskStatus::tsExpect, TaskStatus::tsSkipped, TaskStatus::tsNone,
                                   TaskStatus::tsExpect, TaskStatus::tsExpect,  TaskStatus::tsExpect};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Tasks.GetTask(i)->GetStatus(), Expected[i]) << Tasks.GetTask(i)->name;
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], WithoutChannelBox(*Tasks.GetTask(4)));
    EXPECT_TRUE(frmControl->DTVQualityTimer->Enabled()) << "a digital tuner";

    // The new wait thread posts the armed task 2 s before its start; the runner queues it.
    EXPECT_TRUE(QueuedWhenDue(10 * 60000));
    EXPECT_EQ(frmControl->queuedTaskIndex, 0);
    EXPECT_EQ(frmControl->queuedChannelIndex, 1);

    Module->EventsManager->FireEvent(evTunerStopped, 0, 0);
    EXPECT_FALSE(frmControl->DTVQualityTimer->Enabled());
}

// A lost tuner disarms the first task; when the same tuner comes back that task is armed again and
// runs when due (left disarmed, it was saved so at the close and never armed again).
TEST_F(TaskRunnerTest, TunerBackAfterALossArmsTheTaskItsStopDisarmed)
{
    const double Start = Now().Val + 10 * 60000 * Ms;
    char Text[1024];
    std::snprintf(Text, sizeof Text,
                  "<?xml version=\"1.0\"?>\n<settings><device name=\"Digital TV Tuner\" type=\"770\"><scheduller>"
                  "<task name=\"first\" channel=\"%d\" status=\"1\" action=\"2\" duration=\"0\" stime=\"%.10f\"/>"
                  "<task name=\"second\" channel=\"%d\" status=\"1\" action=\"2\" duration=\"0\" stime=\"%.10f\"/>"
                  "</scheduller></device></settings>\n",
                  FavouriteUid, Start, FavouriteUid, Start + 3600000 * Ms);
    std::ofstream(Module->Paths.SettingsPath, std::ios::binary) << Text;
    EXPECT_TRUE(StartTunerAnsweringBoxes().empty());
    CTaskList& Tasks = frmControl->taskList;
    ASSERT_EQ(Tasks.GetCount(), 2);

    Module->EventsManager->FireEvent(evTunerStopped, 0, 0);
    EXPECT_EQ(Tasks.GetTask(0)->GetStatus(), TaskStatus::tsNone);
    EXPECT_EQ(Tasks.GetTask(1)->GetStatus(), TaskStatus::tsExpect);
    EXPECT_FALSE(frmControl->DTVQualityTimer->Enabled());

    Module->EventsManager->FireEvent(evTunerRestarted, 0, 0);
    EXPECT_EQ(Tasks.GetTask(0)->GetStatus(), TaskStatus::tsExpect);
    EXPECT_EQ(Tasks.GetTask(1)->GetStatus(), TaskStatus::tsExpect);
    EXPECT_TRUE(frmControl->DTVQualityTimer->Enabled()) << "the signal values read again";

    // Armed by a wait thread of its own: queued when due.
    EXPECT_TRUE(QueuedWhenDue(10 * 60000));
    EXPECT_EQ(frmControl->queuedTaskIndex, 0);
}

// The program starts, its panel is made (at once, or 3 s later on a slow start), then the tuner is
// ready 11 s after the start: a task whose start fell in between, or falls within the 2 s its wait
// thread would have posted it in, runs then, for the rest of its time (a recording until its
// planned end and a second, as one started in time ends). One whose start passed before the
// program started, or whose time is over, reads Skipped, and so does one of no favourite, which
// keeps no later one from running. A recording due within the time of the one taken up stays armed:
// the rules at its own start decide whether it runs.
TEST_F(TaskRunnerTest, ATaskDueWhileTheProgramStartsRunsWhenTheTunerIsReady)
{
    enum TOther
    {
        NoOther,
        StrangerBefore, // a recording of no favourite begun 1 s before it, listed first
        Within          // a recording 25 s after it, listed after it
    };
    const struct
    {
        const char* Case;
        std::uint8_t Action;
        double StartMs; // from the program's start
        std::uint32_t Duration;
        bool Runs;
        std::uint32_t LimitMs; // a recording's
        TOther Other;
        double PanelMs = 0; // when the panel is made, from the program's start
    } Cases[] = {
        {"a recording begun while starting", taRecord, 5000, 60000, true, 54000 + 1000, NoOther},
        {"a recording due at the tuner start", taRecord, 12500, 60000, true, 60000 + 1000, NoOther},
        {"a view task 1 s after its start", taView, 10000, 0, true, 0, NoOther},
        {"a recording over while starting", taRecord, 1000, 5000, false, 0, NoOther},
        {"a view task 3 s after its start", taView, 8000, 0, false, 0, NoOther},
        {"a recording begun before the program", taRecord, -1000, 60000, false, 0, NoOther},
        {"a recording after one of no favourite", taRecord, 5000, 60000, true, 54000 + 1000, StrangerBefore},
        {"a recording begun before the panel was made", taRecord, 1000, 60000, true, 50000 + 1000, NoOther, 3000},
        {"a recording with another in its time", taRecord, 5000, 60000, true, 54000 + 1000, Within},
    };
    Module->Actions->IncludeState(stVideoPresent);
    for (const auto& C : Cases)
    {
        SCOPED_TRACE(C.Case);
        // The program starts; its panel is made.
        Clock.Clock.StartProcess();
        const double Started = Now().Val;
        delete frmControl;
        frmControl = nullptr;
        Clock.Clock.Advance(static_cast<ULONGLONG>(C.PanelMs));
        frmControl = new TfrmControl(nullptr);
        const char* const Format = "<task name=\"%s\" channel=\"%d\" status=\"1\" action=\"%d\" duration=\"%u\" "
                                   "stime=\"%.10f\"/>";
        char Due[256], Other[256] = "";
        std::snprintf(Due, sizeof Due, Format, "due", FavouriteUid, C.Action, C.Duration, Started + C.StartMs * Ms);
        if (C.Other == StrangerBefore)
            std::snprintf(Other, sizeof Other, Format, "stranger", StrangerUid, taRecord, 60000u,
                          Started + (C.StartMs - 1000) * Ms);
        else if (C.Other == Within)
            std::snprintf(Other, sizeof Other, Format, "within", FavouriteUid, taRecord, 60000u,
                          Started + (C.StartMs + 25000) * Ms);
        std::ofstream(Module->Paths.SettingsPath, std::ios::binary)
            << "<?xml version=\"1.0\"?>\n<settings><device name=\"Digital TV Tuner\" type=\"770\"><scheduller>"
            << (C.Other == StrangerBefore ? Other : "") << Due << (C.Other == Within ? Other : "")
            << "</scheduller></device></settings>\n";
        Clock.Clock.Advance(11000 - static_cast<ULONGLONG>(C.PanelMs));
        EXPECT_TRUE(StartTunerAnsweringBoxes().empty());
        __tagSchedullerTask* Task = frmControl->taskList.GetTask(C.Other == StrangerBefore ? 1 : 0);
        ASSERT_NE(Task, nullptr);
        ASSERT_EQ(Queued(), C.Runs);
        if (C.Other == StrangerBefore)
        {
            EXPECT_EQ(frmControl->taskList.GetTask(0)->GetStatus(), TaskStatus::tsSkipped);
        }
        if (C.Other == Within)
        {
            ASSERT_NE(frmControl->taskList.GetTask(1), nullptr);
            EXPECT_EQ(frmControl->taskList.GetTask(1)->GetStatus(), TaskStatus::tsExpect);
        }
        if (!C.Runs)
        {
            EXPECT_EQ(Task->GetStatus(), TaskStatus::tsSkipped);
            continue;
        }
        EXPECT_EQ(frmControl->queuedChannelIndex, 1);
        EXPECT_EQ(Task->GetStatus(), TaskStatus::tsExecuted);
        RunActionTimer();
        if (C.Action == taView)
        {
            EXPECT_EQ(Task->GetStatus(), TaskStatus::tsComplete);
            continue;
        }
        EXPECT_EQ(frmControl->ActionTimer->Tag, TfrmControl::atagRecordTask);
        EXPECT_EQ(frmControl->RecordLimitMs(), C.LimitMs);
        frmControl->ClearTaskQueue();
        frmControl->ActionTimer->SetEnabled(false);
    }
}

// Stored tasks that cannot be read cannot be armed: the tuner start tells so, naming the file.
TEST_F(TaskRunnerTest, TunerStartTellsOfTasksThatCannotBeRead)
{
    std::ofstream(Module->Paths.SettingsPath, std::ios::binary)
        << "<?xml version=\"1.0\"?>\n<settings><device name=\"Digital TV Tuner\" type=\"770\"><scheduller><task";
    const std::vector<String> Boxes = StartTunerAnsweringBoxes();
    EXPECT_EQ(frmControl->taskList.GetCount(), 0);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].find("This file cannot be read."), 0u) << Boxes[0];
    EXPECT_NE(Boxes[0].find("Cannot load \"" + Module->Paths.SettingsPath + "\": "), String::npos) << Boxes[0];
}

// A stored task whose start cannot be read (not a number, not finite, missing) is no time the user
// planned: its start reads as the time of loading, which falls while the program starts, yet it is
// not run then, nor armed; it reads Skipped. A recording whose length cannot be read is not armed
// either. The tuner start tells of them in one box; a sound task beside them is armed as ever.
TEST_F(TaskRunnerTest, TunerStartLeavesATaskWhoseStartCannotBeReadUnarmedAndTellsOfIt)
{
    const double Later = Now().Val + 600000 * Ms;
    char Text[2048];
    std::snprintf(Text, sizeof Text,
                  "<?xml version=\"1.0\"?>\n<settings><device name=\"Digital TV Tuner\" type=\"770\"><scheduller>"
                  "<task name=\"letters\" channel=\"%d\" status=\"1\" action=\"1\" duration=\"60000\" stime=\"abc\"/>"
                  "<task name=\"infinite\" channel=\"%d\" status=\"1\" action=\"1\" duration=\"60000\" stime=\"inf\"/>"
                  "<task name=\"missing\" channel=\"%d\" status=\"1\" action=\"2\" duration=\"0\"/>"
                  "<task name=\"no length\" channel=\"%d\" status=\"1\" action=\"1\" duration=\"abc\" "
                  "stime=\"%.10f\"/>"
                  "<task name=\"sound\" channel=\"%d\" status=\"1\" action=\"1\" duration=\"60000\" "
                  "stime=\"%.10f\"/>"
                  "</scheduller></device></settings>\n",
                  FavouriteUid, FavouriteUid, FavouriteUid, FavouriteUid, Later, FavouriteUid, Later + 600000 * Ms);
    std::ofstream(Module->Paths.SettingsPath, std::ios::binary) << Text;
    Module->Actions->IncludeState(stVideoPresent);
    // The tuner ready 3 s after the program's start.
    Clock.Clock.Advance(3000);

    const std::vector<String> Boxes = StartTunerAnsweringBoxes();
    EXPECT_FALSE(Queued());
    EXPECT_EQ(frmControl->queuedTaskIndex, -1);
    CTaskList& Tasks = frmControl->taskList;
    ASSERT_EQ(Tasks.GetCount(), 5);
    Clock.Clock.Advance(1);
    const TaskStatus Expected[] = {TaskStatus::tsSkipped, TaskStatus::tsSkipped, TaskStatus::tsSkipped,
                                   TaskStatus::tsNone, TaskStatus::tsExpect};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Tasks.GetTask(i)->GetStatus(), Expected[i]) << Tasks.GetTask(i)->name;
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "The start or the recording length of these scheduler tasks cannot be read from the settings "
                        "file, so they will not run. Set them again in the scheduler's task list:\n\"letters\"\n"
                        "\"infinite\"\n\"missing\"\n\"no length\"");
}

// The boxes of a tuner start come after the tasks are armed and the start has ended: while nobody
// answers the box of a task that cannot be read, a sound recording beside it falls due and is taken
// up in its time.
TEST_F(TaskRunnerTest, ATaskDueWhileTheStartsBoxWaitsIsTakenUpInItsTime)
{
    constexpr double DueInMs = 25000;
    char Text[1024];
    std::snprintf(Text, sizeof Text,
                  "<?xml version=\"1.0\"?>\n<settings><device name=\"Digital TV Tuner\" type=\"770\"><scheduller>"
                  "<task name=\"infinite\" channel=\"%d\" status=\"1\" action=\"1\" duration=\"60000\" stime=\"inf\"/>"
                  "<task name=\"sound\" channel=\"%d\" status=\"1\" action=\"1\" duration=\"60000\" "
                  "stime=\"%.10f\"/>"
                  "</scheduller></device></settings>\n",
                  FavouriteUid, FavouriteUid, Now().Val + DueInMs * Ms);
    std::ofstream(Module->Paths.SettingsPath, std::ios::binary) << Text;

    // The box stands unanswered while the clock goes to 2 s before the sound task's start, where
    // its wait thread posts it, and on a millisecond at a time until the runner has queued it (at
    // most 3 s past its start); then it is answered.
    std::vector<String> Boxes;
    bool QueuedWhileTheBoxWaits = false;
    int Steps = -1;
    Application->OnIdle = [&](TObject*, bool& Done) {
        Done = false;
        TFormMessageDlg* Box = nullptr;
        for (int I = Screen->FormCount() - 1; I >= 0 && !Box; --I)
            if (auto* Form = dynamic_cast<TFormMessageDlg*>(Screen->Forms(I)); Form && Form->Visible())
                Box = Form;
        if (!Box)
            return;
        if (Steps < 0)
        {
            Boxes.push_back(Box->edMsg()->Text());
            Clock.Clock.Advance(static_cast<ULONGLONG>(DueInMs) - 2000);
            Steps = 0;
            return;
        }
        QueuedWhileTheBoxWaits = Queued();
        if (QueuedWhileTheBoxWaits || ++Steps > 5000)
        {
            Steps = -1;
            Box->SetModalResult(mrOk);
            return;
        }
        Clock.Clock.Advance(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    StartTuner();
    Application->OnIdle = nullptr;

    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("cannot be read"), String::npos) << Boxes[0];
    EXPECT_TRUE(QueuedWhileTheBoxWaits) << "the box kept the task from its time";
    CTaskList& Tasks = frmControl->taskList;
    ASSERT_EQ(Tasks.GetCount(), 2);
    EXPECT_EQ(frmControl->queuedTaskIndex, 1);
    EXPECT_EQ(Tasks.GetTask(1)->GetStatus(), TaskStatus::tsExecuted);
    EXPECT_EQ(Tasks.GetTask(0)->GetStatus(), TaskStatus::tsSkipped);
    frmControl->ClearTaskQueue();
    frmControl->ActionTimer->SetEnabled(false);
}

// A task stored as running (the list saved during its recording by a program that then ended) runs
// nowhere: the tuner start ends it as Aborted, a recording whose planned end still lies ahead and a
// view task alike, and the list is saved so. One whose start is still to come (the clock set back
// since) never began: it is armed as planned, not aborted and then read as new for good.
TEST_F(TaskRunnerTest, TunerStartAbortsATaskStoredAsRunning)
{
    char Text[1024];
    std::snprintf(Text, sizeof Text,
                  "<?xml version=\"1.0\"?>\n<settings><device name=\"Digital TV Tuner\" type=\"770\"><scheduller>"
                  "<task name=\"recording\" channel=\"%d\" status=\"4\" action=\"1\" duration=\"3600000\" "
                  "stime=\"%.10f\"/>"
                  "<task name=\"viewing\" channel=\"%d\" status=\"4\" action=\"2\" duration=\"0\" stime=\"%.10f\"/>"
                  "<task name=\"ahead\" channel=\"%d\" status=\"4\" action=\"1\" duration=\"60000\" stime=\"%.10f\"/>"
                  "</scheduller></device></settings>\n",
                  FavouriteUid, Now().Val - 600000 * Ms, FavouriteUid, Now().Val - 3600000 * Ms, FavouriteUid,
                  Now().Val + 600000 * Ms);
    std::ofstream(Module->Paths.SettingsPath, std::ios::binary) << Text;

    Module->EventsManager->FireEvent(evTunerStarted, 0, 0);
    CTaskList& Tasks = frmControl->taskList;
    ASSERT_EQ(Tasks.GetCount(), 3);
    const TaskStatus Expected[] = {TaskStatus::tsAborted, TaskStatus::tsAborted, TaskStatus::tsExpect};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Tasks.GetTask(i)->GetStatus(), Expected[i]) << Tasks.GetTask(i)->name;
    EXPECT_EQ(frmControl->queuedTaskIndex, -1);

    ASSERT_TRUE(frmControl->SaveTasks());
    CTaskList Read;
    Read.SetDevice(RunnerTuner, RunnerTypeWord);
    ASSERT_TRUE(Read.LoadTaskList(Module->Paths.SettingsPath));
    ASSERT_EQ(Read.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Read.GetTask(i)->StoredStatus(), Expected[i]) << Read.GetTask(i)->name;
}

// A tuner start whose favourites do not hold an armed task's channel (the favourites file missing,
// empty, not to be read, or without that channel) does not switch the task off: it stays armed,
// is saved so, and the user is told which task cannot run. Once the favourites are mended, the
// next start arms it and it is queued when it is due.
TEST_F(TaskRunnerTest, TunerStartKeepsATaskWhoseChannelIsNotAFavourite)
{
    const std::string Good = [this] {
        std::ifstream In(Module->Paths.FavoritesPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), {});
    }();
    const struct
    {
        const char* Case;
        const char* Favourites; // null: no file
    } Cases[] = {
        {"no favourites file", nullptr},
        {"an empty favourites file", ""},
        {"a favourites file that is not XML", "<?xml version=\"1.0\"?>\n<settings><device"},
        {"another document element", "<?xml version=\"1.0\"?>\n<Settings/>\n"},
        {"without the task's channel",
         "<?xml version=\"1.0\"?>\n<settings><device name=\"Digital TV Tuner\" type=\"770\"><channels>"
         "<group uid=\"3002\"><channel name=\"One\" num=\"0\" network=\"1\" index=\"0\"/></group></channels>"
         "</device></settings>\n"},
    };
    const double Start = Now().Val + 10 * 60000 * Ms;
    char Text[1024];
    std::snprintf(Text, sizeof Text,
                  "<?xml version=\"1.0\"?>\n<settings><device name=\"Digital TV Tuner\" type=\"770\"><scheduller>"
                  "<task name=\"evening\" channel=\"%d\" status=\"1\" action=\"1\" duration=\"60000\" stime=\"%.10f\"/>"
                  "</scheduller></device></settings>\n",
                  FavouriteUid, Start);
    CTaskList& Tasks = frmControl->taskList;
    for (const auto& C : Cases)
    {
        SCOPED_TRACE(C.Case);
        std::remove(Module->Paths.FavoritesPath.c_str());
        if (C.Favourites)
            std::ofstream(Module->Paths.FavoritesPath, std::ios::binary) << C.Favourites;
        AnsweringBoxes([] {
            frmFavorites->LoadChannels();
            frmFavorites->FillList(true, false);
        });
        ASSERT_LT(frmFavorites->IndexOfChannelId(static_cast<std::uint32_t>(FavouriteUid)), 0);
        std::ofstream(Module->Paths.SettingsPath, std::ios::binary) << Text;

        const std::vector<String> Boxes = StartTunerAnsweringBoxes();
        ASSERT_EQ(Tasks.GetCount(), 1);
        EXPECT_EQ(Tasks.GetTask(0)->GetStatus(), TaskStatus::tsExpect);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0], WithoutChannelBox(*Tasks.GetTask(0)));
        ASSERT_TRUE(frmControl->SaveTasks());
        CTaskList Read;
        Read.SetDevice(RunnerTuner, RunnerTypeWord);
        ASSERT_TRUE(Read.LoadTaskList(Module->Paths.SettingsPath));
        ASSERT_EQ(Read.GetCount(), 1);
        EXPECT_EQ(Read.GetTask(0)->StoredStatus(), TaskStatus::tsExpect) << "saved as armed";
    }

    // The favourites mended: the next start arms the saved task without a word, and it is queued
    // 2 s before its start.
    std::ofstream(Module->Paths.FavoritesPath, std::ios::binary) << Good;
    frmFavorites->LoadChannels();
    frmFavorites->FillList(true, false);
    EXPECT_TRUE(StartTunerAnsweringBoxes().empty());
    ASSERT_EQ(Tasks.GetCount(), 1);
    EXPECT_EQ(Tasks.GetTask(0)->GetStatus(), TaskStatus::tsExpect);
    EXPECT_TRUE(QueuedWhenDue(10 * 60000));
    EXPECT_EQ(frmControl->queuedTaskIndex, 0);
}

// Which due tasks the runner queues, by the program's state and the task.
TEST_F(TaskRunnerTest, QueuesADueTaskOnlyWhenItCanRun)
{
    const struct
    {
        const char* Case;
        std::vector<int> States;
        bool Ready;
        std::uint8_t Action;
        bool Favourite;
        bool Queued;
    } Cases[] = {
        {"view task", {}, true, taView, true, true},
        {"record task", {}, true, taRecord, true, true},
        {"no tuner ready", {}, false, taView, true, false},
        {"tuner starting", {stTunerStarting}, true, taView, true, false},
        {"settings open", {stSettingsOpen}, true, taView, true, false},
        {"time shift", {stTimeshift}, true, taView, true, false},
        {"record while playing", {stPlaying}, true, taRecord, true, false},
        {"record while recording", {stRecording}, true, taRecord, true, false},
        {"view while playing", {stPlaying}, true, taView, true, true},
        {"view while recording", {stRecording}, true, taView, true, false},
        {"channel not a favourite", {}, true, taView, false, false},
    };
    for (const auto& C : Cases)
    {
        SCOPED_TRACE(C.Case);
        frmControl->taskList.ClearTasks();
        frmControl->ClearTaskQueue();
        frmControl->ActionTimer->SetEnabled(false);
        const std::int32_t Uid = C.Favourite ? FavouriteUid : StrangerUid;
        AddTask(TaskStatus::tsExpect, C.Action, Uid, 2000);
        for (int State : C.States)
            Module->Actions->IncludeState(static_cast<std::int8_t>(State));
        if (!C.Ready)
            Module->Actions->ExcludeState(stTunerReady, false);
        Module->EventsManager->FireEvent(evTaskDue, C.Action, Uid);
        EXPECT_EQ(Queued(), C.Queued);
        for (int State : C.States)
            Module->Actions->ExcludeState(static_cast<std::int8_t>(State), false);
        Module->Actions->IncludeState(stTunerReady);
    }

    // A second due task while the first still waits is ignored.
    frmControl->taskList.ClearTasks();
    frmControl->ClearTaskQueue();
    AddTask(TaskStatus::tsExpect, taRecord, FavouriteUid, 2000);
    AddTask(TaskStatus::tsExpect, taView, FavouriteUid, 2000);
    Module->EventsManager->FireEvent(evTaskDue, taRecord, FavouriteUid);
    Module->EventsManager->FireEvent(evTaskDue, taView, FavouriteUid);
    EXPECT_EQ(frmControl->queuedTaskIndex, 0);
}

// The queued task runs: a view task is complete at once; a record task with moving video arms
// the recording step with its length + 1 s as the limit, and the recording's stop finishes it;
// without moving video within the channel delay + 10 s it ends as Aborted; a task no longer armed
// is dropped.
TEST_F(TaskRunnerTest, RunsTheQueuedTask)
{
    __tagSchedullerTask* View = AddTask(TaskStatus::tsExpect, taView, FavouriteUid, 1000);
    Module->EventsManager->FireEvent(evTaskDue, taView, FavouriteUid);
    ASSERT_TRUE(Queued());
    RunActionTimer();
    EXPECT_EQ(View->GetStatus(), TaskStatus::tsComplete) << "finished just before its start";
    Clock.Clock.Advance(3000);
    EXPECT_EQ(View->GetStatus(), TaskStatus::tsComplete) << "and after it";
    EXPECT_EQ(frmControl->queuedTaskIndex, -1);
    EXPECT_EQ(frmControl->ActionTimer->Tag, 0);

    frmControl->taskList.ClearTasks();
    __tagSchedullerTask* Record = AddTask(TaskStatus::tsExpect, taRecord, FavouriteUid, 1000, 60000);
    Module->Actions->IncludeState(stVideoPresent);
    Module->EventsManager->FireEvent(evTaskDue, taRecord, FavouriteUid);
    RunActionTimer();
    EXPECT_EQ(Record->GetStatus(), TaskStatus::tsExecuted);
    EXPECT_EQ(frmControl->RecordLimitMs(), 61000u);
    EXPECT_TRUE(frmControl->ActionTimer->Enabled());
    EXPECT_EQ(frmControl->ActionTimer->Tag, TfrmControl::atagRecordTask);
    EXPECT_EQ(frmControl->queuedTaskIndex, 0) << "the queue stays until the recording step";
    RunActionTimer();
    EXPECT_EQ(frmControl->queuedTaskIndex, -1);
    // The recording stopped at its limit: the running record task is complete.
    Clock.Clock.Advance(62000);
    frmControl->FinishRunningTask();
    EXPECT_EQ(Record->GetStatus(), TaskStatus::tsComplete);
    Module->Actions->ExcludeState(stRecording, false);

    frmControl->taskList.ClearTasks();
    Module->Actions->ExcludeState(stVideoPresent, false);
    Module->TuneChannelDelay = 500;
    // Four seconds long: the wait outlasts its planned end, and still nothing was recorded.
    __tagSchedullerTask* Dark = AddTask(TaskStatus::tsExpect, taRecord, FavouriteUid, 1000, 4000);
    Module->EventsManager->FireEvent(evTaskDue, taRecord, FavouriteUid);
    StartClockRunner();
    const DWORD Before = GetTickCount();
    RunActionTimer();
    const DWORD Waited = GetTickCount() - Before;
    StopClockRunner();
    EXPECT_GE(Waited, 10500u);
    EXPECT_LT(Waited, 10700u);
    EXPECT_EQ(Dark->GetStatus(), TaskStatus::tsAborted);
    EXPECT_EQ(frmControl->queuedTaskIndex, -1);

    // Stopped by the user after being queued: dropped, the status stays.
    frmControl->taskList.ClearTasks();
    __tagSchedullerTask* Stopped = AddTask(TaskStatus::tsExpect, taView, FavouriteUid, 1000);
    Module->EventsManager->FireEvent(evTaskDue, taView, FavouriteUid);
    Stopped->status = TaskStatus::tsNone;
    RunActionTimer();
    EXPECT_EQ(Stopped->GetStatus(), TaskStatus::tsNone);
    EXPECT_EQ(frmControl->queuedTaskIndex, -1);
}

// A task queued while it is due is taken up then and runs however late the user-interface thread
// reaches the runner's step: on a busy machine that step can come after the task's 2 s of
// tolerance, and the recording must not be skipped for it.
TEST_F(TaskRunnerTest, ATaskQueuedInItsTimeRunsWhenTheStepComesLate)
{
    Module->Actions->IncludeState(stVideoPresent);
    for (const std::uint8_t Action : {taView, taRecord})
    {
        SCOPED_TRACE(Action == taView ? "view task" : "record task");
        frmControl->taskList.ClearTasks();
        __tagSchedullerTask* Task = AddTask(TaskStatus::tsExpect, Action, FavouriteUid, 1500, 60000);
        Module->EventsManager->FireEvent(evTaskDue, Action, FavouriteUid);
        ASSERT_TRUE(Queued());
        EXPECT_EQ(Task->GetStatus(), TaskStatus::tsExecuted) << "taken up when queued";
        Clock.Clock.Advance(6000); // 4.5 s after its start
        RunActionTimer();
        if (Action == taView)
        {
            EXPECT_EQ(Task->GetStatus(), TaskStatus::tsComplete);
            EXPECT_EQ(frmControl->queuedTaskIndex, -1);
            continue;
        }
        EXPECT_EQ(Task->GetStatus(), TaskStatus::tsExecuted);
        EXPECT_EQ(frmControl->ActionTimer->Tag, TfrmControl::atagRecordTask);
        EXPECT_EQ(frmControl->RecordLimitMs(), 61000u);
        RunActionTimer();
        EXPECT_EQ(frmControl->queuedTaskIndex, -1);
        Module->Actions->ExcludeState(stRecording, false);
    }
}

// A task the runner took up and then drops never reads Executed for good. A task ahead of it
// deleted in the list window while it waits moves the queue's index off it (past the list's end,
// or onto the next task, which is not run): it reads Skipped once its start has passed.
TEST_F(TaskRunnerTest, ATakenUpTaskTheQueueLosesReadsSkipped)
{
    for (const int Count : {2, 3})
    {
        SCOPED_TRACE(Count == 2 ? "the index past the end" : "the index on the next task");
        frmControl->taskList.ClearTasks();
        AddTask(TaskStatus::tsExpect, taView, StrangerUid, 600000);
        __tagSchedullerTask* Due = AddTask(TaskStatus::tsExpect, taView, FavouriteUid, 1500);
        __tagSchedullerTask* Next = Count == 3 ? AddTask(TaskStatus::tsExpect, taView, StrangerUid, 600000) : nullptr;
        Module->EventsManager->FireEvent(evTaskDue, taView, FavouriteUid);
        ASSERT_TRUE(Queued());
        ASSERT_EQ(frmControl->queuedTaskIndex, 1);
        ASSERT_EQ(Due->GetStatus(), TaskStatus::tsExecuted);
        // As the list window's Delete does.
        frmControl->taskList.GetTask(0)->FinishTask();
        frmControl->taskList.DeleteTask(0);
        RunActionTimer();
        EXPECT_EQ(frmControl->queuedTaskIndex, -1);
        Clock.Clock.Advance(2000);
        EXPECT_EQ(Due->GetStatus(), TaskStatus::tsSkipped);
        if (Next)
        {
            EXPECT_EQ(Next->GetStatus(), TaskStatus::tsExpect) << "another task is not run for it";
        }
    }
}

// A record task whose recording does not start at the recording step (the record drive too full)
// is not left running: it ends as Aborted, as one without moving video does.
TEST_F(TaskRunnerTest, ARecordTaskWhoseRecordingDoesNotStartIsAborted)
{
    Disks::SetTestFreeSpace(QELUTILS::DrivePart(Module->Paths.RecordFolder), 1000);
    Module->Actions->IncludeState(stVideoPresent);
    __tagSchedullerTask* Task = AddTask(TaskStatus::tsExpect, taRecord, FavouriteUid, 1500, 60000);
    Module->EventsManager->FireEvent(evTaskDue, taRecord, FavouriteUid);
    ASSERT_TRUE(Queued());
    // The recording step follows the tuning step. A failed assertion ends only the lambda: the test
    // stops after it.
    const auto Steps = [] {
        RunActionTimer();
        ASSERT_EQ(frmControl->ActionTimer->Tag, TfrmControl::atagRecordTask);
        RunActionTimer();
    };
    std::vector<String> Boxes;
    ASSERT_NO_FATAL_FAILURE(Boxes = AnsweringBoxes(Steps));
    Disks::ClearTestFreeSpace();
    EXPECT_FALSE(Module->Actions->HasState(stRecording));
    EXPECT_EQ(Boxes.size(), 1u) << "the drive's message";
    EXPECT_EQ(frmControl->queuedTaskIndex, -1);
    EXPECT_EQ(Task->GetStatus(), TaskStatus::tsAborted);
}

// The panel saves its tasks into "settings.xml" when it goes, only with a named tuner.
TEST_F(TaskRunnerTest, SavesTheTasksWhenThePanelGoes)
{
    for (const bool Named : {false, true})
    {
        SCOPED_TRACE(Named ? "named tuner" : "no tuner");
        std::remove(Module->Paths.SettingsPath.c_str());
        frmControl->taskList.SetDevice(RunnerTuner, RunnerTypeWord);
        AddTask(TaskStatus::tsNone, taView, FavouriteUid, 600000);
        Module->DeviceInfo.Name = Named ? RunnerTuner : "";
        delete frmControl;
        frmControl = new TfrmControl(nullptr);
        CTaskList Read;
        Read.SetDevice(RunnerTuner, RunnerTypeWord);
        EXPECT_EQ(Read.LoadTaskList(Module->Paths.SettingsPath), Named);
        EXPECT_EQ(Read.GetCount(), Named ? 1 : 0);
    }
}
} // namespace task_runner_test

namespace task_runner_test
{
// The panel's two windows: the recorded-files window only with recordings (else the message),
// the task list window; each with its state set while it is open.
TEST_F(TaskRunnerTest, OpensTheFilesAndTaskListWindowsWithTheirStates)
{
    std::vector<std::string> Seen;
    Application->OnIdle = [&](TObject*, bool& Done) {
        Done = false;
        for (int i = Screen->FormCount() - 1; i >= 0; --i)
        {
            TCustomForm* Form = Screen->Forms(i);
            if (!Form->Visible())
                continue;
            if (auto* Box = dynamic_cast<TFormMessageDlg*>(Form))
                Seen.push_back("box: " + Box->edMsg()->Text());
            else if (dynamic_cast<TfrmFiles*>(Form))
                Seen.push_back(std::string("files") + (Module->Actions->HasState(stFilesOpen) ? " (open)" : ""));
            else if (dynamic_cast<TfrmSchedullerTaskList*>(Form))
                Seen.push_back(std::string("tasks") + (Module->Actions->HasState(stSchedulerOpen) ? " (open)" : ""));
            else
                continue;
            Form->SetModalResult(mrCancel);
            return;
        }
    };
    frmControl->OnShowFilesClick(frmControl);
    frmScreen->AddRecordedFile(Root.Path() + "/Movie_00000.mpg");
    Module->Actions->IncludeState(stHasRecordedFile);
    frmControl->OnShowFilesClick(frmControl);
    frmControl->btnSchedulerClick(frmControl->btnScheduler);
    Application->OnIdle = nullptr;
    EXPECT_EQ(Seen, (std::vector<std::string>{"box: No recorded programs. Click [Record] to record selected channel.",
                                              "files (open)", "tasks (open)"}));
    EXPECT_FALSE(Module->Actions->HasState(stFilesOpen));
    EXPECT_FALSE(Module->Actions->HasState(stSchedulerOpen));
    EXPECT_TRUE(Module->Actions->HasState(stHasRecordedFile)) << "a recording is still listed";
}
} // namespace task_runner_test
