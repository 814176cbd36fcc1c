#pragma once
// The program's windows as the core reaches them (TAppWindows): the targets of the application
// actions (the four windows, the screen window's tuner wrapper, the settings dialog, the data
// module's per-user settings and layout, the program's message box and the application object)
// and the window components the data module lays out. The program makes one and hands it to the
// data module.

#include "core/AppWindows.h"

class TfrmSettings;

// The settings dialog while it runs modally; null otherwise.
extern TfrmSettings* frmSettings;

class TAppWindowTargets : public TAppWindows
{
public:
    TControlPanelParts ControlPanelParts() override;
    TScreenWindowParts ScreenWindowParts() override;

    double GetFilePlayPosition() override;
    void SeekFilePlayback(double PositionMs) override;
    void StartReadFormatThread() override;
    TAppTuner* Tuner() override;

    void SetControlMute(bool Mute) override;
    TObject* VolumeBar() override;
    int VolumeBarValue() override;
    void SetVolumeBarValue(int Value) override;
    TNotifyEvent ExchangeVolumeBarHandler(TNotifyEvent Handler) override;
    std::uint32_t GetRecordStartTick() override;
    std::uint32_t GetPauseStartTick() override;

    CChannelList* GetChannelList() override;
    _tagChannel* GetItemChannel(int Code) override;
    bool GetDigitalSignal(int& Quality, int& Strength) override;
    void ShowError(const String& Text) override;

    TCustomForm* PanelForm(TAppPanel Panel) override;

    void ToggleFullScreen() override;
    void SwitchCompactView() override;
    void PlayFile(int IndexOrCode, int Mode) override;
    void PlayAdjacentFile(int Code) override;
    void StopFilePlayback() override;
    void PauseFilePlayback(bool Notify) override;
    void ResumeFilePlayback(int Index) override;
    void ResetInfoPanel() override;
    void SetScreenBarPauseSkin(const String& SkinName) override;

    void ToggleMute() override;
    void StartRecord() override;
    void StopRecord() override;
    void PauseRecord() override;
    void StartTimeshift(bool StartPaused) override;
    void PauseTimeshift() override;
    void StopTimeshift() override;
    void ShowFiles() override;
    void ShowScheduler() override;
    void SetPauseButtonSkin(const String& SkinName) override;

    bool GoToChannel(int Code) override;
    void SaveChannels() override;
    void FillList(bool RestoreSelection, bool SelectionByData) override;
    void StartSurfing() override;
    void StopSurfing() override;

    void TakeSnapshot() override;
    void TellSnapshotNotTaken(const String& Text) override;

    bool IsTunerStarted() override;

    int RunSettingsDialog(int PageIndex) override;
    void TakeSettingsChannels() override;
    void FreeSettingsDialog() override;

    bool ReadFirstStart() override;
    void WriteFirstStart(bool Value) override;

    bool ConfirmYesNo(const String& Text) override;

    void SaveLayout() override;
    void CloseMainForm() override;
    void MinimizeApplication() override;
};
