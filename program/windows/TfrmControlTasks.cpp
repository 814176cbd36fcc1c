// The control panel's scheduler task runner: the stored tasks are armed again when a tuner has
// started, a due task (evTaskDue) is queued for the command timer, which switches to the task's
// favourite and, for a recording, waits for moving video and starts the recording with its length
// as the limit. Also the two windows the panel opens: the scheduler's task list and the
// recorded-files window.

#include "windows/TfrmControl.h"

#include "core/AppActions.h"
#include "core/AppStates.h"
#include "core/CRecordedFiles.h"
#include "core/DataModule.h"
#include "core/TFormMessageDlg.h"
#include "devices/CHestanWrapper.h"
#include "skin/TspSkinButton.h"
#include "vcl/DateUtils.h"
#include "vcl/SysUtilsStrings.h"
#include "vcl/TApplication.h"
#include "vcl/TTimer.h"
#include "win/Clock.h"
#include "win/DebugOutput.h"
#include "win/WindowMessaging.h"
#include "windows/CWaitTaskThread.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmFiles.h"
#include "windows/TfrmSchedullerTaskList.h"
#include "windows/TfrmScreen.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

namespace
{
// How much longer than the channel-change delay a record task waits for moving video, in ms.
constexpr DWORD VideoWaitExtraMs = 10000;
// What a scheduled recording records beyond the task's duration, in ms.
constexpr std::uint32_t RecordLimitExtraMs = 1000;
// Message box types "warning" and "information".
constexpr int TaskMessageWarning = 0;
constexpr int TaskMessageInformation = 2;

int FavouriteIndexOf(std::int32_t Uid)
{
    return frmFavorites ? frmFavorites->IndexOfChannelId(static_cast<std::uint32_t>(Uid)) : -1;
}

bool TaskInList(const CTaskList& List, const __tagSchedullerTask* Task)
{
    for (int i = 0; i < List.GetCount(); ++i)
        if (List.GetTask(i) == Task)
            return true;
    return false;
}

// When the program started, as a local date-time number: its process's start. The panel is made
// after the data module and the screen window, seconds later on a slow start, and a task due in
// between found the program starting, not closed.
double ProgramStart()
{
    const ULONGLONG Wall = WinKernel::ProcessStartWallTime();
    TDateTime Started;
    if (!FileTimeToLocalDateTime(FILETIME{static_cast<DWORD>(Wall & 0xFFFFFFFFu), static_cast<DWORD>(Wall >> 32)},
                                 Started))
        return Now().Val;
    return Started.Val;
}
} // namespace

void TfrmControl::OnTunerStarted()
{
    if (!AppDataModule)
        return;
    taskList.SetDevice(AppDataModule->DeviceInfo);
    // The list is read again: a task taken up from the old one is gone with it.
    FQueuedTask = nullptr;
    FDisarmedByStop = nullptr;
    // A file that cannot be read gives no task to arm: the user is told (once for the file, which
    // the device settings read before).
    if (!taskList.LoadTaskList(AppDataModule->Paths.SettingsPath) && !taskList.LastError().empty())
        AppDataModule->ReportFileProblem(TAppDataModule::TFileProblem::Unreadable, taskList.LastError());
    // First, before any status is read: the status rules read a task whose start has passed as
    // Skipped.
    QueueTaskDueWhileStarting();
    // The armed tasks whose channel is not among the favourites, a line each.
    String WithoutChannel;
    for (int i = 0; i < taskList.GetCount(); ++i)
    {
        __tagSchedullerTask* Task = taskList.GetTask(i);
        // Taken up above: it runs now.
        if (Task == FQueuedTask)
            continue;
        // A task read as running was saved while it ran (the list is saved whenever the task list
        // window closes) by a program that then ended without finishing it. The list was just read
        // anew, so no task of it runs here. One whose start is still to come never began (the
        // clock was set back since): it is armed as planned. Any other ends as aborted, and is
        // saved so.
        if (Task->StoredStatus() == TaskStatus::tsExecuted && !Task->ReplanTask())
        {
            Task->AbortTask();
            continue;
        }
        if (Task->GetStatus() != TaskStatus::tsExpect)
            continue;
        // Disarmed first (skipped when its start has passed), then armed by a new wait thread. The
        // task taken up above does not keep it from being armed: it may end early, and the rules
        // at this task's start decide whether it runs then.
        Task->FinishTask();
        if (StartClash(i, FQueuedTask) != -2)
            continue;
        (new CWaitTaskThread(AppDataModule->EventsManager.get()))->SetTask(Task);
        // A task whose channel is not among the favourites (a favourites file that cannot be read,
        // say) is armed all the same: disarmed, it would be saved so and never be armed again. It
        // runs when its channel is a favourite again by its start (the runner looks then); the
        // user is told that it cannot run now.
        if (Task->StoredStatus() == TaskStatus::tsExpect && FavouriteIndexOf(Task->channel) < 0)
            WithoutChannel += "\n\"" + Task->name + "\" (" + Task->GetStartText() + ")";
    }
    if (AppDataModule->DeviceInfo.Type == 2)
        DTVQualityTimer->SetEnabled(true);
    // The boxes wait for their answer. They are shown once the tuner start has ended, not inside
    // it: the start's own steps after this event (the first-start mark, which the Record action
    // reads, among them) would wait for the answer too, and a task armed or taken up above, which
    // runs while a box waits, would run in a start not yet ended (its recording refused by the
    // first start's hint).
    FUnreadableTasks.clear();
    for (int i = 0; i < taskList.GetCount(); ++i)
        if (const __tagSchedullerTask* Task = taskList.GetTask(i); Task->Unreadable())
            FUnreadableTasks += "\n\"" + Task->name + "\"";
    FTasksWithoutChannel = WithoutChannel;
    // A second start before the message is taken leaves its own lines: the first message shows
    // them, the second nothing.
    if (!FUnreadableTasks.empty() || !FTasksWithoutChannel.empty())
        PostMessage(Handle(), WM_TELLSTARTTASKS, 0, 0);
}

void TfrmControl::TellStartTasks()
{
    const String Unreadable = std::exchange(FUnreadableTasks, String());
    const String WithoutChannel = std::exchange(FTasksWithoutChannel, String());
    TellTasks("msgTaskUnreadable", Unreadable, true);
    TellTasks("msgTaskWithoutChannel", WithoutChannel, false);
}

void TfrmControl::TellTasks(const char* Key, const String& Lines, bool FileProblem)
{
    if (Lines.empty())
        return;
    // The names go in as they are: a "%2" in one is the user's text.
    const String Message = StringReplace(Text(Key), "%1", Lines.substr(1), TReplaceFlags() << rfReplaceAll);
    if (FileProblem)
    {
        // As the settings file's other problems: a line of the log and of standard error.
        String Line = Message;
        std::replace(Line.begin(), Line.end(), '\n', ' ');
        AppDataModule->WriteLog(Line);
        WriteErrorLine(Line.c_str());
    }
    else
        AppDataModule->WriteLog(Message);
    ShowMessageDlg(Message, TaskMessageWarning, TMsgDlgButtons() << mbOK);
}

void TfrmControl::OnTunerStopped()
{
    DTVQualityTimer->SetEnabled(false);
    __tagSchedullerTask* First = taskList.GetCount() > 0 ? taskList.GetTask(0) : nullptr;
    const bool Armed = First && First->GetStatus() == TaskStatus::tsExpect;
    taskList.FinishFirstTask();
    FDisarmedByStop = Armed && First->GetStatus() == TaskStatus::tsNone ? First : nullptr;
}

void TfrmControl::OnTunerRestarted()
{
    if (AppDataModule && AppDataModule->DeviceInfo.Type == 2)
        DTVQualityTimer->SetEnabled(true);
    // Only while it is still in the list and still disarmed: the user may have deleted it or
    // started it again in the task list window meanwhile.
    __tagSchedullerTask* Task = std::exchange(FDisarmedByStop, nullptr);
    int Index = -1;
    for (int i = 0; Task && i < taskList.GetCount(); ++i)
        if (taskList.GetTask(i) == Task)
            Index = i;
    if (Index < 0 || Task->GetStatus() != TaskStatus::tsNone || !AppDataModule)
        return;
    if (StartClash(Index) == -2)
        (new CWaitTaskThread(AppDataModule->EventsManager.get()))->SetTask(Task);
}

void TfrmControl::QueueTaskDueWhileStarting()
{
    // The wait threads post a task 2 s before its start, but none watches until the tuner is
    // ready. A task whose start fell after the program had started, and is due by now, ran into
    // no wait thread: it runs now while its time is not over, a recording until its planned end,
    // a view task while the status rules keep it armed. A task whose start passed while the
    // program was not running is left to the status rules, which read it as Skipped, and so is one
    // whose channel is not a favourite. The runner runs one task at a time: of several, the one
    // that starts first.
    const double At = Now().Val;
    const double StartedAt = ProgramStart();
    int Late = -1;
    for (int i = 0; i < taskList.GetCount(); ++i)
    {
        const __tagSchedullerTask* Task = taskList.GetTask(i);
        const double Start = Task->GetStartTime();
        if (Task->StoredStatus() != TaskStatus::tsExpect || __tagSchedullerTask::MsBetween(Start, StartedAt) < 0)
            continue;
        const std::int64_t Ahead = __tagSchedullerTask::MsBetween(Start, At);
        const bool TimeLeft = Task->action == taRecord ? Ahead + static_cast<std::int64_t>(Task->duration) > 0
                                                       : Ahead >= -__tagSchedullerTask::ToleranceMs;
        if (Ahead <= __tagSchedullerTask::ToleranceMs && TimeLeft && FavouriteIndexOf(Task->channel) >= 0 &&
            (Late < 0 || Start < taskList.GetTask(Late)->GetStartTime()))
            Late = i;
    }
    if (Late < 0 || !MayQueueTask(taskList.GetTask(Late)->action))
        return;
    queuedChannelIndex = FavouriteIndexOf(taskList.GetTask(Late)->channel);
    queuedTaskIndex = Late;
    TakeUpQueuedTask();
    FQueuedAtStart = true;
}

int TfrmControl::StartClash(int Index, const __tagSchedullerTask* Passed)
{
    // A task kept armed only for want of its channel cannot run as things are: it keeps no task
    // that can from being armed beside it.
    return taskList.FindTaskConflict(Index, [Passed](const __tagSchedullerTask& Other) {
        return &Other != Passed && (!frmFavorites || FavouriteIndexOf(Other.channel) >= 0);
    });
}

bool TfrmControl::MayQueueTask(std::int32_t Action) const
{
    if (!AppDataModule)
        return false;
    TAppActions* Actions = AppDataModule->Actions;
    if (Actions->HasState(stTunerStarting) || Actions->HasState(stSettingsOpen) || !Actions->HasState(stTunerReady) ||
        Actions->HasState(stTimeshift))
        return false;
    // A recording holds its channel: a view task due meanwhile cannot tune and is not taken up
    // (it reads Skipped, as a task the time shift kept from running does).
    if (Actions->HasState(stRecording) || (Action == taRecord && Actions->HasState(stPlaying)))
        return false;
    return queuedTaskIndex < 0;
}

void TfrmControl::TakeUpQueuedTask()
{
    // Taken up now, while it is due: a busy user-interface thread may reach the timer's step
    // after the task's 2 s of tolerance, and the task still runs then.
    __tagSchedullerTask* Task = taskList.GetTask(queuedTaskIndex);
    FQueuedTask = Task->TakeUpTask() ? Task : nullptr;
    FQueuedAtStart = false;
    ActionTimer->Tag = atagRunTask;
    ActionTimer->SetEnabled(true);
}

void TfrmControl::OnTaskDue(std::int32_t Action, std::int32_t Channel)
{
    if (!MayQueueTask(Action))
        return;
    queuedChannelIndex = FavouriteIndexOf(Channel);
    if (queuedChannelIndex < 0)
        return;
    queuedTaskIndex = taskList.FindTask(Channel, static_cast<std::uint8_t>(Action));
    if (queuedTaskIndex >= 0)
        TakeUpQueuedTask();
}

void TfrmControl::OnTaskActionTimer(int Tag)
{
    if (Tag == atagRunTask)
        RunQueuedTask();
    else if (Tag == atagRecordTask && AppDataModule)
        RecordQueuedTask();
}

void TfrmControl::RecordQueuedTask()
{
    AppDataModule->ErrorInfo.Arm(true);
    AppDataModule->Actions->actRecord->Execute();
    // The Record action sets the recording state before it asks the tuner control; a start the
    // control did not take within the wrapper's wait (busy with other work) reports no error and
    // leaves that state set with no recording clock running, which nothing would ever stop: the
    // task would read running for good.
    CHestanWrapper* Tuner = frmScreen ? frmScreen->HestanWrapper() : nullptr;
    const bool NotBegun = AppDataModule->Actions->HasState(stRecording) && Tuner && Tuner->Control() &&
                          !Tuner->IsRecording();
    if (AppDataModule->ErrorInfo.GetCode() != 0 || NotBegun)
    {
        // The panel reports the failed start (Tag 116) and ends the task then.
        ActionTimer->Tag = atagRecordFailed;
        ActionTimer->SetEnabled(true);
    }
    else if (!AppDataModule->Actions->HasState(stRecording))
        // Refused without an error of the tuner control (the record drive too full, no file name
        // left): nothing was recorded.
        AbortQueuedTask();
    else
        ClearTaskQueue();
}

void TfrmControl::RunQueuedTask()
{
    __tagSchedullerTask* Task = queuedTaskIndex >= 0 && queuedChannelIndex >= 0 ? taskList.GetTask(queuedTaskIndex)
                                                                                : nullptr;
    // Stopped or removed meanwhile, or the queue's index no longer on the task taken up (a task
    // ahead of it deleted): the queued task is dropped.
    if (!Task || Task != FQueuedTask || Task->StoredStatus() != TaskStatus::tsExecuted || !AppDataModule)
    {
        DropTaskQueue();
        return;
    }
    if (frmFavorites)
        frmFavorites->GoToChannel(queuedChannelIndex);
    if (Task->action == taRecord)
    {
        TAppActions* Actions = AppDataModule->Actions;
        const DWORD Limit = static_cast<DWORD>(std::max(AppDataModule->TuneChannelDelay, 0)) + VideoWaitExtraMs;
        const DWORD Start = GetTickCount();
        while (!Actions->HasState(stVideoPresent) && GetTickCount() - Start < Limit)
        {
            Sleep(10);
            Application->ProcessMessages();
        }
        // The messages handled meanwhile may have removed or finished the task (the task list
        // window) or read the list again (a tuner start).
        if (Task != FQueuedTask || !TaskInList(taskList, Task) || Task->StoredStatus() != TaskStatus::tsExecuted)
        {
            DropTaskQueue();
            return;
        }
        // The task's length and a second. A task taken up at a tuner start, after its start,
        // records what is left of its time, and nothing once the wait for the picture outlasted it.
        std::int64_t RecordMs = static_cast<std::int64_t>(Task->duration) + RecordLimitExtraMs;
        bool TimeLeft = true;
        if (FQueuedAtStart)
        {
            const std::int64_t Left = __tagSchedullerTask::MsBetween(Task->GetStartTime(), Now().Val) + RecordMs;
            TimeLeft = Left > RecordLimitExtraMs;
            RecordMs = std::min(RecordMs, Left);
        }
        if (Actions->HasState(stVideoPresent) && TimeLeft)
        {
            // The longest duration a task file holds still records to its end.
            FRecordLimitMs = static_cast<std::uint32_t>(std::min<std::int64_t>(RecordMs, UINT32_MAX));
            ActionTimer->Tag = atagRecordTask;
            ActionTimer->SetEnabled(true);
            return;
        }
    }
    // A view task is done; a record task without moving video, or without time left, ends without
    // recording, as aborted even when the wait outlasted its planned end.
    if (Task->action == taRecord)
        Task->AbortTask();
    else
        Task->FinishTask();
    ClearTaskQueue();
}

void TfrmControl::ClearTaskQueue()
{
    queuedTaskIndex = -1;
    queuedChannelIndex = -1;
    FQueuedTask = nullptr;
    FQueuedAtStart = false;
    ActionTimer->Tag = 0;
}

void TfrmControl::DropTaskQueue()
{
    if (FQueuedTask && TaskInList(taskList, FQueuedTask))
        FQueuedTask->SkipTask();
    ClearTaskQueue();
}

void TfrmControl::AbortQueuedTask()
{
    if (FQueuedTask && TaskInList(taskList, FQueuedTask))
        FQueuedTask->AbortTask();
    ClearTaskQueue();
}

void TfrmControl::FinishRunningTask()
{
    taskList.FinishRunningTask(taRecord);
}

bool TfrmControl::SaveTasks()
{
    if (!AppDataModule || AppDataModule->DeviceInfo.Name.empty())
        return true;
    // A task disarmed only because its tuner went away is kept armed in the file: the next start
    // arms it as it arms every armed task, also when the tuner does not come back in this session.
    return taskList.SaveTaskList(AppDataModule->Paths.SettingsPath, FDisarmedByStop);
}

void TfrmControl::SaveTasksAtClose()
{
    FSavedAtClose = true;
    if (!SaveTasks())
        AppDataModule->ReportFileProblem(TAppDataModule::TFileProblem::SettingsNotSaved, taskList.LastError());
}

void TfrmControl::btnSchedulerClick(TObject*)
{
    if (!AppDataModule)
        return;
    TAppActions* Actions = AppDataModule->Actions;
    Actions->IncludeState(stSchedulerOpen);
    {
        auto List = std::make_unique<TfrmSchedullerTaskList>(this);
        List->SetTaskList(&taskList, AppDataModule->GetChannelList());
        List->ShowModal();
    }
    // A task the user deleted or armed again meanwhile is the user's plan now, not the stop's.
    if (FDisarmedByStop &&
        (!TaskInList(taskList, FDisarmedByStop) || FDisarmedByStop->GetStatus() != TaskStatus::tsNone))
        FDisarmedByStop = nullptr;
    // The tasks as the user left them are kept at once: a program that ends without its close
    // keeps them too. The close saves them again and tells of a failure.
    if (!SaveTasks())
        AppDataModule->WriteLog("tasks not saved: " + taskList.LastError());
    Actions->ExcludeState(stSchedulerOpen, true);
}

void TfrmControl::OnShowFilesClick(TObject*)
{
    if (!AppDataModule || !frmScreen)
        return;
    TAppActions* Actions = AppDataModule->Actions;
    if (frmScreen->RecordedFiles()->Count() > 0)
    {
        Actions->IncludeState(stFilesOpen);
        {
            auto Files = std::make_unique<TfrmFiles>(this, frmScreen->RecordedFiles());
            Files->ShowModal();
        }
        if (frmScreen->RecordedFiles()->Count() == 0)
            Actions->ExcludeState(stHasRecordedFile, true);
        Actions->ExcludeState(stFilesOpen, true);
        return;
    }
    ShowMessageDlg(Text("warnNoPlayFiles"), TaskMessageInformation, TMsgDlgButtons() << mbOK);
    if (btnRecord && btnRecord->Enabled())
        btnRecord->SetFocus();
}
