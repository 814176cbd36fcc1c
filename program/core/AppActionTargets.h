#pragma once
// What the application's actions call outside the state set: the four windows, the tuner, the
// settings dialog, the per-user settings, the message box and the application object. The running
// program uses TAppWindowTargets (the real windows, in program/windows, through TAppWindows); the
// actions hold this interface so that they can be run without windows.

#include "vcl/System.h"

class TCustomForm;

// The panel windows the actions show and hide.
enum class TAppPanel
{
    Screen,    // the main window
    Control,   // the control panel
    Favorites, // the channels window
    Snapshots, // the snapshots window
};

class TAppActionTargets
{
public:
    virtual ~TAppActionTargets() = default;

    // The form of a panel window; null when it does not exist.
    virtual TCustomForm* PanelForm(TAppPanel Panel) = 0;

    // Screen window.
    virtual void ToggleFullScreen() = 0;
    virtual void SwitchCompactView() = 0;
    virtual void PlayFile(int IndexOrCode, int Mode) = 0;
    virtual void PlayAdjacentFile(int Code) = 0;
    virtual void StopFilePlayback() = 0;
    virtual void PauseFilePlayback(bool Notify) = 0;
    virtual void ResumeFilePlayback(int Index) = 0;
    virtual void ResetInfoPanel() = 0;
    virtual void SetScreenBarPauseSkin(const String& SkinName) = 0;

    // Control panel.
    virtual void ToggleMute() = 0;
    virtual void StartRecord() = 0;
    virtual void StopRecord() = 0;
    virtual void PauseRecord() = 0;
    virtual void StartTimeshift(bool StartPaused) = 0;
    virtual void PauseTimeshift() = 0;
    virtual void StopTimeshift() = 0;
    virtual void ShowFiles() = 0;     // the control panel's files click
    virtual void ShowScheduler() = 0; // the scheduler button's click, the button as sender
    // Sets the skin of the control panel's pause button and repaints it.
    virtual void SetPauseButtonSkin(const String& SkinName) = 0;

    // Favourites window.
    virtual bool GoToChannel(int Code) = 0;
    virtual void SaveChannels() = 0;
    virtual void FillList(bool RestoreSelection, bool SelectionByData) = 0;
    virtual void StartSurfing() = 0;
    virtual void StopSurfing() = 0;

    // Snapshots window.
    virtual void TakeSnapshot() = 0;
    // Tells the user, over the picture, why a snapshot asked for was not taken.
    virtual void TellSnapshotNotTaken(const String& Text) = 0;

    // The tuner control reports a started tuner.
    virtual bool IsTunerStarted() = 0;

    // The settings dialog: created owned by the main form with the page of that index selected,
    // run modally, then the control panel and the favourites window are refreshed. Returns the
    // modal result; the dialog stays until FreeSettingsDialog.
    virtual int RunSettingsDialog(int PageIndex) = 0;
    // The favourites window takes over the open dialog's channel list.
    virtual void TakeSettingsChannels() = 0;
    virtual void FreeSettingsDialog() = 0;

    // The per-user value "FirstStart" (default true).
    virtual bool ReadFirstStart() = 0;
    virtual void WriteFirstStart(bool Value) = 0;

    // Asks the question as a confirmation with Yes and No; true on Yes.
    virtual bool ConfirmYesNo(const String& Text) = 0;

    // The data module's window layout is saved.
    virtual void SaveLayout() = 0;
    // Closes the main form (shut-down).
    virtual void CloseMainForm() = 0;
    virtual void MinimizeApplication() = 0;
};
