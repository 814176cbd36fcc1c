#pragma once
// The control panel: a borderless window on the screen skin below the screen window, with the
// time, recording-time, state and channel labels, the state image, the transport buttons and the
// volume bar.

#include "skin/TspSkinButton.h"
#include "skin/TspSkinStdLabel.h"
#include "windows/CTaskList.h"
#include "windows/TStickyForm.h"

#include <cstdint>

class CEventsBase;
class TImage;
class TsiLang;
class TTimer;
class TKVDMultyTrim;
class TspDynamicSkinForm;

class TfrmControl : public TStickyForm
{
public:
    explicit TfrmControl(TComponent* AOwner);
    ~TfrmControl() override;

    // Sound, recording and timeshift. These belong to the control panel's own work; until it is
    // built they change nothing and report nothing as done.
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

    // --- The scheduler's task runner (TfrmControlTasks.cpp) ---
    // The tag of the ActionTimer steps the runner handles.
    static constexpr int atagRecordTask = 115;
    static constexpr int atagRunTask = 120;
    // Finishes the record task that is running (the recording stopped). StopRecord calls it.
    void FinishRunningTask();
    // No task waits for the ActionTimer any more: both queue indexes -1, the timer's Tag 0.
    void ClearTaskQueue();
    // At destruction: the tasks into "settings.xml" when the current tuner has a name.
    void SaveTasks();
    // The scheduler's tasks of the current tuner.
    CTaskList taskList;
    // The task (and its favourite's position) waiting for the ActionTimer; -1 when none.
    std::int32_t queuedTaskIndex = -1;
    std::int32_t queuedChannelIndex = -1;
    // --- end of the task runner ---

    // --- Stand-in for the panel's own work (the same declarations come with it; keep one copy
    // when merging): the command timer, the signal timer, the recording limit, the event-bus
    // handlers of the runner and the panel's texts. ---
    TTimer* ActionTimer = nullptr;
    TTimer* DTVQualityTimer = nullptr;
    void OnActionTimer(TObject* Sender);
    void OnTunerStarted();
    void OnTunerStopped();
    void OnTaskDue(std::int32_t Action, std::int32_t Channel);
    void OnTaskActionTimer(int Tag);
    TsiLang* siLang = nullptr;
    String Text(const char* Key) const;
    std::uint32_t RecordLimitMs() const { return FRecordLimitMs; }
    // --- end of the stand-in ---

protected:
    // Every show joins the docking of the program's windows around the screen window.
    void DoShow() override;

private:
    // Runs the queued task (ActionTimer Tag 120).
    void RunQueuedTask();
    // Stand-in (see above).
    std::uint32_t FRecordLimitMs = 0;
    CEventsBase* FSubscriber = nullptr;
};

extern TfrmControl* frmControl;
