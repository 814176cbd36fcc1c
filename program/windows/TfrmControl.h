#pragma once
// The control panel: a borderless window on the screen skin below the screen window, with the
// time, recording-time, state and channel labels, the state image, the transport buttons and the
// volume bar.

#include "skin/TspSkinButton.h"
#include "skin/TspSkinStdLabel.h"
#include "windows/TStickyForm.h"

#include <cstdint>

class TImage;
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

protected:
    // Every show joins the docking of the program's windows around the screen window.
    void DoShow() override;
};

extern TfrmControl* frmControl;
