#pragma once
// The control panel: a borderless window on the screen skin below the screen window, with the
// wall clock, the clock of the running recording, time shift or playback, the state image and
// text, the channel name, the digital signal values, the buttons of the main operations (bound to
// the data module's actions), the volume bar and the play-position bar. It carries out recording
// and time shift for the actions and watches the free disk space while they run.
//
// The methods are spread by concern: TfrmControl.cpp (construction, buttons, events, clocks,
// sound, signal values, screen saver, closing), TfrmControlRecord.cpp (recording),
// TfrmControlTimeshift.cpp (time shift, the play clock and seeking with slPlay),
// TfrmControlTasks.cpp (the scheduler's task runner).

#include "skin/TspSkinButton.h"
#include "skin/TspSkinStdLabel.h"
#include "win/MessageQueue.h"
#include "windows/CTaskList.h"
#include "windows/TSeekBarDriver.h"
#include "windows/TStickyForm.h"

#include <cstdint>
#include <memory>

class CEventsBase;
class CHestanWrapper;
class TImage;
class TImageList;
class TKVDMultyTrim;
class TsiLang;
class TspDynamicSkinForm;
class TTimer;

class TfrmControl : public TStickyForm
{
public:
    explicit TfrmControl(TComponent* AOwner);
    ~TfrmControl() override;

    // Sound, recording and timeshift.
    void ToggleMute();
    void SetMute(bool Mute);
    void StartRecord();
    void StopRecord();
    void PauseRecord();
    void StartTimeshift(bool StartPaused);
    void PauseTimeshift();
    void StopTimeshift();
    void OnShowFilesClick(TObject* Sender);
    // The digital signal display follows the kind of the started tuner.
    void UpdateSignalLabels();
    void btnSchedulerClick(TObject* Sender);
    // Tick counts of the recording start and of the last pause start; 0 while none was made.
    std::uint32_t GetRecordStartTick();
    std::uint32_t GetPauseStartTick();

    // The skin form on the screen skin.
    TspDynamicSkinForm* SkinForm = nullptr;
    TImage* Image1 = nullptr;
    TspSkinStdLabel* lblTime = nullptr;
    TspSkinStdLabel* lblRecTime = nullptr;
    TspSkinStdLabel* lblState = nullptr;
    TspSkinStdLabel* lblChannelName = nullptr;
    TImage* imgState = nullptr;
    TspSkinButton* btnPause = nullptr;
    TspSkinButton* btnScheduler = nullptr;
    // The volume bar (0..65535) drawn from "slvolume"; its first selection, both edges locked,
    // shows the filled part from 0 to the value.
    TKVDMultyTrim* slVolume = nullptr;

    void slVolumeChange(TObject* Sender);

    // --- Control panel operations: buttons, timers, clocks, recording, time shift, seeking,
    // signal values, screen saver ---
    // The display modes of lblRecTime (its Tag) and the drag mark of slPlay (its Tag).
    static constexpr int tmPlayPosition = -255;
    static constexpr int tmPlayRemaining = -253;
    static constexpr int tmTimeshiftLength = -251;
    static constexpr int tmTimeshiftDelay = -250;
    static constexpr int tmDragging = TSeekBarDriver::DragMark;
    // Posted by the panel to itself at a tuner start: the boxes about the start's tasks are shown.
    static constexpr UINT WM_TELLSTARTTASKS = WM_APP + 0x120;
    // ActionTimer tags of the panel's own commands.
    static constexpr int atagRecordFailed = 116;
    // A paused time-shift start whose picture never played: the stop action ends it.
    static constexpr int atagTimeshiftFailed = 117;
    // The least free space (bytes) on the drive of a recording or time shift.
    static constexpr std::int64_t MinFreeBytes = 100000000;

    TspSkinButton* btnSnaphot = nullptr;
    TspSkinButton* btnFavorites = nullptr;
    TspSkinButton* btnFiles = nullptr;
    TspSkinButton* btnPrevFile = nullptr;
    TspSkinButton* btnNextFile = nullptr;
    TspSkinButton* btnSerfing = nullptr;
    TspSkinButton* btnSettings = nullptr;
    TspSkinButton* btnFullScreen = nullptr;
    TspSkinButton* btnChannelUp = nullptr;
    TspSkinButton* btnChannelDown = nullptr;
    TspSkinButton* btnBackChannel = nullptr;
    TspSkinButton* btnRecord = nullptr;
    TspSkinButton* btnTimeshift = nullptr;
    TspSkinButton* btnStop = nullptr;
    TspSkinButton* btnPlay = nullptr;
    TspSkinButton* btnMute = nullptr;
    TspSkinButton* spSkinButton21 = nullptr; // closes the program
    TspSkinButton* btnEPG = nullptr;         // hidden, no action
    TspSkinButton* spSkinButton20 = nullptr; // "btnminimize", no handler
    TspSkinStdLabel* lblDTVQualityCaption = nullptr;
    TspSkinStdLabel* lblDTVQuality = nullptr;
    TspSkinStdLabel* lblDTVStrengthCaption = nullptr;
    TspSkinStdLabel* lblDTVStrength = nullptr;
    // The play position of playback or time shift, 0..10000; disabled while neither runs.
    TKVDMultyTrim* slPlay = nullptr;
    // State pictures: 0 recording, 1 time shift, 2 playback, 3 surfing.
    TImageList* ilState = nullptr;
    TTimer* Timer1 = nullptr;
    TTimer* PlayTimer = nullptr;
    TTimer* ActionTimer = nullptr;
    TTimer* ScreenSaverTimer = nullptr;
    TTimer* DTVQualityTimer = nullptr;
    TsiLang* siLang = nullptr;

    void Timer1Timer(TObject* Sender);
    void OnPlayTimer(TObject* Sender);
    void OnActionTimer(TObject* Sender);
    void OnScreenSaverTimer(TObject* Sender);
    void OnDTVQualityTimer(TObject* Sender);
    void slPlayChange(TObject* Sender);
    void slPlayStartDragButton(TObject* Sender);
    void slPlayMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SliderMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void lblRecTimeClick(TObject* Sender);
    void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Re-reads the screen saver's settings (on every WM_SETTINGCHANGE).
    void ScreenSaverSettingsChanged();
    // Event-bus handlers.
    void OnFilePlayer(std::int32_t Kind, std::int32_t Value);
    void OnChannelChange(std::int32_t Kind, std::int32_t Channel);
    void OnSurfingStarted();
    void OnSurfingStopped();
    // --- The scheduler's task runner (TfrmControlTasks.cpp) ---
    // The tag of the ActionTimer steps the runner handles.
    static constexpr int atagRecordTask = 115;
    static constexpr int atagRunTask = 120;
    // Finishes the record task that is running (the recording stopped). StopRecord calls it.
    void FinishRunningTask();
    // No task waits for the ActionTimer any more: both queue indexes -1, the timer's Tag 0.
    void ClearTaskQueue();
    // Lets the queued task go without running it: the task taken up for it, while still in the
    // list and waiting (status 4), reads Skipped; then the queue is cleared.
    void DropTaskQueue();
    // The queued record task's recording did not begin: the task taken up for it, while still in
    // the list and running (status 4), ends as Aborted; then the queue is cleared.
    void AbortQueuedTask();
    // The tasks into "settings.xml" when the current tuner has a name; false when that failed
    // (the reason in the task list's LastError).
    bool SaveTasks();
    // The program's close, while its windows are still up: saves the tasks and tells the user when
    // that fails. The destructor then leaves the file alone.
    void SaveTasksAtClose();
    // The scheduler's tasks of the current tuner.
    CTaskList taskList;
    // The task (and its favourite's position) waiting for the ActionTimer; -1 when none.
    std::int32_t queuedTaskIndex = -1;
    std::int32_t queuedChannelIndex = -1;
    // The tuner events, the due task, and the ActionTimer tags that are not the panel's own.
    void OnTunerStarted();
    void OnTunerStopped();
    // The same tuner back after a loss: the task its stop disarmed is armed again.
    void OnTunerRestarted();
    void OnTaskDue(std::int32_t Action, std::int32_t Channel);
    void OnTaskActionTimer(int Tag);

    // A text of the panel ("frmControl").
    String Text(const char* Key) const;
    // What tests read.
    std::uint32_t RecordLimitMs() const { return FRecordLimitMs; }
    // The length limit of the next recording (ms, 0 none), set by the task runner.
    void SetRecordLimitMs(std::uint32_t Ms) { FRecordLimitMs = Ms; }
    const String& WatchDrive() const { return FWatchDrive; }

protected:
    // Every show joins the docking of the program's windows around the screen window.
    void DoShow() override;
    // A drag of the position bar that the panel's hiding cuts off (compact view taken while the
    // drag waits) ends as its release would.
    void DoHide() override;
    // A close request closes the screen window; the panel stays.
    bool CloseQuery() override;
    void Dispatch(TMessage& Message) override;

private:
    // Whether the paused start's wait for the first play may go on (see StartTimeshift).
    bool PausedStartMayGoOn(CHestanWrapper& Tuner);
    // Whether a due task of this action may be queued now: the program's state lets it run and no
    // other task waits in the queue.
    bool MayQueueTask(std::int32_t Action) const;
    // The task at queuedTaskIndex is taken up (status 4) and left to the ActionTimer (Tag 120).
    void TakeUpQueuedTask();
    // At a tuner start: the task whose start fell while the program was starting, when its time is
    // not over, is queued to run now for the rest of its time.
    void QueueTaskDueWhileStarting();
    // What the last tuner start found of its tasks, told once the start has ended (posted as
    // WM_TELLSTARTTASKS): the stored tasks whose start or recording length could not be read (left
    // unarmed) in one box, in the log and on standard error, then the armed tasks whose channel is
    // not among the favourites in another box and the log.
    void TellStartTasks();
    // Tells of tasks in a box and the log: the text of Key with the lines (each after a line break)
    // in place of %1; a problem of the settings file goes to standard error too, on one line.
    void TellTasks(const char* Key, const String& Lines, bool FileProblem);
    // The tuner start's clash test of the task at Index (CTaskList::FindTaskConflict): a task kept
    // armed only for want of its channel does not count, nor does Passed.
    int StartClash(int Index, const __tagSchedullerTask* Passed = nullptr);
    // Runs the queued task (ActionTimer Tag 120).
    void RunQueuedTask();
    // The recording step of a record task (ActionTimer Tag 115).
    void RecordQueuedTask();
    void PlaceButtons(TspSkinData* Skin);
    void PlaceSignalLabels();
    // The state picture and text shown in front; HideState hides both.
    void ShowState(int ImageIndex, const char* TextKey);
    void SetStateText(const char* TextKey);
    void HideState();
    // Free bytes on the watched drive, below the limit while the file or buffer has a size.
    bool WatchedDriveLow(std::uint64_t WrittenBytes) const;
    // Playback, recording and time-shift steps of the play clock.
    void PlayTick();
    void RecordTick();
    void TimeshiftTick();
    // The clock of a playback sought with slPlay.
    void ShowSeekTarget(double Target);

    std::int32_t FRecordStartTick = 0;
    std::uint32_t FRecordLimitMs = 0;
    std::int32_t FPauseStartTick = 0;
    String FWatchDrive;
    std::unique_ptr<TSeekBarDriver> FPlayBar; // drives slPlay
    bool FSavedAtClose = false;
    CEventsBase* FSubscriber = nullptr;
    // The task the runner took up when it queued it (borrowed from taskList; null when none):
    // only this task runs at the queue's steps, and only while it is still in the list.
    __tagSchedullerTask* FQueuedTask = nullptr;
    // The queued task was taken up at a tuner start, not by its wait thread: its recording ends
    // where the task's time ends.
    bool FQueuedAtStart = false;
    // The lines of the boxes the last tuner start left to TellStartTasks.
    String FUnreadableTasks;
    String FTasksWithoutChannel;
    // The task a tuner stop disarmed (borrowed from taskList; null when none): armed again when the
    // same tuner comes back, and saved armed meanwhile, so that a lost tuner does not switch the
    // user's plan off for good.
    __tagSchedullerTask* FDisarmedByStop = nullptr;
};

extern TfrmControl* frmControl;
