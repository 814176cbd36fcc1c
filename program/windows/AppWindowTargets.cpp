/*
 * Passes the core's requests on to the program's global windows, the data module and the
 * application object. Queries and some of the setters test the window pointer first and fall back
 * to a neutral answer such as null, 0, -1 or false. Playback, recording and channel actions call
 * the window directly, so they may be used only once the windows have been created. The settings
 * dialog takes up to three calls that share frmSettings: RunSettingsDialog, then
 * TakeSettingsChannels if its channels are wanted, then FreeSettingsDialog.
 */
#include "windows/AppWindowTargets.h"

#include "controls/TKVDMultyTrim.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "core/TFormMessageDlg.h"
#include "devices/CDTVControlWrapper.h"
#include "devices/CHestanWrapper.h"
#include "devices/TfrmSettings.h"
#include "skin/TspSkinPageControl.h"
#include "vcl/TApplication.h"
#include "vcl/TImage.h"
#include "vcl/TPageControl.h"
#include "vcl/TPanel.h"
#include "windows/TInfoPanel.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmScreen.h"
#include "windows/TfrmSnapshots.h"

// Set by RunSettingsDialog and still set after the modal loop ends, until FreeSettingsDialog
// deletes the form and clears it.
TfrmSettings* frmSettings = nullptr;

TControlPanelParts TAppWindowTargets::ControlPanelParts()
{
    if (!frmControl)
        return {};
    // The designators must stay in the order in which the struct declares its members, or the code
    // does not compile.
    return {.Image1 = frmControl->Image1,
            .lblTime = frmControl->lblTime,
            .lblRecTime = frmControl->lblRecTime,
            .lblState = frmControl->lblState,
            .lblChannelName = frmControl->lblChannelName,
            .imgState = frmControl->imgState};
}

TScreenWindowParts TAppWindowTargets::ScreenWindowParts()
{
    if (!frmScreen)
        return {};
    return {.lblCaption = frmScreen->lblCaption,
            .btnMinimize = frmScreen->btnMinimize,
            .btnMaximize = frmScreen->btnMaximize,
            .btnClose = frmScreen->btnClose,
            .CapturePanel = frmScreen->CapturePanel};
}

double TAppWindowTargets::GetFilePlayPosition()
{
    // The -1 tells a missing window from a real position at 0.
    return frmScreen ? frmScreen->GetFilePlayPosition() : -1;
}

void TAppWindowTargets::SeekFilePlayback(double PositionMs)
{
    if (frmScreen)
        frmScreen->SeekFilePlayback(PositionMs);
}

void TAppWindowTargets::StartReadFormatThread()
{
    if (frmScreen)
        frmScreen->StartReadFormatThread();
}

TAppTuner* TAppWindowTargets::Tuner()
{
    return frmScreen ? frmScreen->Tuner() : nullptr;
}

void TAppWindowTargets::SetControlMute(bool Mute)
{
    if (frmControl)
        frmControl->SetMute(Mute);
}

TObject* TAppWindowTargets::VolumeBar()
{
    return frmControl ? frmControl->slVolume : nullptr;
}

int TAppWindowTargets::VolumeBarValue()
{
    return frmControl && frmControl->slVolume ? frmControl->slVolume->Value() : 0;
}

void TAppWindowTargets::SetVolumeBarValue(int Value)
{
    if (frmControl && frmControl->slVolume)
        frmControl->slVolume->SetValue(Value);
}

TNotifyEvent TAppWindowTargets::ExchangeVolumeBarHandler(TNotifyEvent Handler)
{
    if (!frmControl || !frmControl->slVolume)
        return TNotifyEvent();
    // The old handler is read before it is replaced and handed back, so the caller can restore it
    // with a second call. An empty result can mean that there was no bar or that no handler was
    // set.
    TNotifyEvent Previous = frmControl->slVolume->OnChange;
    frmControl->slVolume->OnChange = Handler;
    return Previous;
}

std::uint32_t TAppWindowTargets::GetRecordStartTick()
{
    return frmControl ? frmControl->GetRecordStartTick() : 0;
}

std::uint32_t TAppWindowTargets::GetPauseStartTick()
{
    return frmControl ? frmControl->GetPauseStartTick() : 0;
}

CChannelList* TAppWindowTargets::GetChannelList()
{
    return frmFavorites ? frmFavorites->GetChannelList() : nullptr;
}

_tagChannel* TAppWindowTargets::GetItemChannel(int Code)
{
    return frmFavorites ? frmFavorites->GetItemChannel(Code) : nullptr;
}

bool TAppWindowTargets::GetDigitalSignal(int& Quality, int& Strength)
{
    // Without the window or the wrapper, Quality and Strength are left untouched, so the caller
    // must look at the result before using them.
    CDTVControlWrapper* Wrapper = frmFavorites ? frmFavorites->GetDTVWrapper() : nullptr;
    return Wrapper && Wrapper->GetSignalInfo(Quality, Strength);
}

TCustomForm* TAppWindowTargets::PanelForm(TAppPanel Panel)
{
    switch (Panel)
    {
    case TAppPanel::Screen:
        return frmScreen;
    case TAppPanel::Control:
        return frmControl;
    case TAppPanel::Favorites:
        return frmFavorites;
    case TAppPanel::Snapshots:
        return frmSnapshots;
    }
    // Reached for a value outside the four panels; a listed panel whose window does not exist
    // gives null as well.
    return nullptr;
}

void TAppWindowTargets::ToggleFullScreen()
{
    // frmScreen must exist: this and the playback actions down to SetScreenBarPauseSkin do not
    // test it.
    frmScreen->ToggleFullScreen();
}

void TAppWindowTargets::SwitchCompactView()
{
    frmScreen->SwitchCompactView();
}

void TAppWindowTargets::PlayFile(int IndexOrCode, int Mode)
{
    frmScreen->PlayFile(IndexOrCode, Mode);
}

void TAppWindowTargets::PlayAdjacentFile(int Code)
{
    frmScreen->PlayAdjacentFile(Code);
}

void TAppWindowTargets::StopFilePlayback()
{
    frmScreen->StopFilePlayback();
}

void TAppWindowTargets::PauseFilePlayback(bool Notify)
{
    frmScreen->PauseFilePlayback(Notify);
}

void TAppWindowTargets::ResumeFilePlayback(int Index)
{
    frmScreen->ResumeFilePlayback(Index);
}

void TAppWindowTargets::ResetInfoPanel()
{
    frmScreen->ResetInfoPanel();
}

void TAppWindowTargets::SetScreenBarPauseSkin(const String& SkinName)
{
    frmScreen->SetScreenBarPauseSkin(SkinName);
}

void TAppWindowTargets::ToggleMute()
{
    // The recording and timeshift actions likewise rely on frmControl being there.
    frmControl->ToggleMute();
}

void TAppWindowTargets::StartRecord()
{
    frmControl->StartRecord();
}

void TAppWindowTargets::StopRecord()
{
    frmControl->StopRecord();
}

void TAppWindowTargets::PauseRecord()
{
    frmControl->PauseRecord();
}

void TAppWindowTargets::StartTimeshift(bool StartPaused)
{
    frmControl->StartTimeshift(StartPaused);
}

void TAppWindowTargets::PauseTimeshift()
{
    frmControl->PauseTimeshift();
}

void TAppWindowTargets::StopTimeshift()
{
    frmControl->StopTimeshift();
}

void TAppWindowTargets::ShowFiles()
{
    frmControl->OnShowFilesClick(frmControl);
}

void TAppWindowTargets::ShowScheduler()
{
    // The handler gets the button as its sender, as it would from a real click.
    frmControl->btnSchedulerClick(frmControl->btnScheduler);
}

void TAppWindowTargets::SetPauseButtonSkin(const String& SkinName)
{
    if (!frmControl || !frmControl->btnPause)
        return;
    // The skin name goes in first, so the repaint already draws the new look.
    frmControl->btnPause->SetSkinDataName(SkinName);
    frmControl->btnPause->Repaint();
}

bool TAppWindowTargets::GoToChannel(int Code)
{
    return frmFavorites->GoToChannel(Code);
}

void TAppWindowTargets::SaveChannels()
{
    frmFavorites->SaveChannels();
}

void TAppWindowTargets::FillList(bool RestoreSelection, bool SelectionByData)
{
    frmFavorites->FillList(RestoreSelection, SelectionByData);
}

void TAppWindowTargets::StartSurfing()
{
    frmFavorites->StartSurfing();
}

void TAppWindowTargets::StopSurfing()
{
    frmFavorites->StopSurfing();
}

void TAppWindowTargets::TakeSnapshot()
{
    frmSnapshots->TakeSnapshot();
}

void TAppWindowTargets::TellSnapshotNotTaken(const String& Text)
{
    if (!frmScreen)
        return;
    // Told when the channel shows no picture: over the page that says so, or the radio picture.
    frmScreen->InfoPanel->BringToFront();
    frmScreen->ShowInfoMessage(3, Text, 0, String()); // a title, for five seconds
}

bool TAppWindowTargets::IsTunerStarted()
{
    // The tests run left to right, so a missing window or wrapper answers false before it is used.
    return frmScreen && frmScreen->HestanWrapper() && frmScreen->HestanWrapper()->IsTunerStarted();
}

int TAppWindowTargets::RunSettingsDialog(int PageIndex)
{
    frmSettings = new TfrmSettings(Application->MainForm());
    // The wrapper and the page are set before ShowModal, which does not return until the dialog is
    // closed.
    frmSettings->HestanWrapper = frmScreen ? frmScreen->HestanWrapper() : nullptr;
    if (frmSettings->PageControl)
        frmSettings->PageControl->SetActivePageIndex(PageIndex);
    const int Result = frmSettings->ShowModal();
    // Both windows are refreshed whatever the dialog's result. The dialog stays alive so that its
    // channel list can still be read; call FreeSettingsDialog before the next run, because that
    // run overwrites the pointer.
    if (frmControl)
        frmControl->Refresh();
    if (frmFavorites)
        frmFavorites->Refresh();
    return Result;
}

void TAppWindowTargets::TakeSettingsChannels()
{
    // Valid only between RunSettingsDialog and FreeSettingsDialog, while frmSettings points to the
    // dialog.
    frmFavorites->SyncWithChannelList(frmSettings->GetChannelList());
}

void TAppWindowTargets::FreeSettingsDialog()
{
    delete frmSettings;
    // With the pointer cleared a second call does nothing, since deleting null has no effect.
    frmSettings = nullptr;
}

bool TAppWindowTargets::ReadFirstStart()
{
    // Without a stored value the answer is true, so a user counts as new until
    // WriteFirstStart(false) has been called.
    return AppDataModule->UserSettings->ReadBool("FirstStart", true);
}

void TAppWindowTargets::WriteFirstStart(bool Value)
{
    AppDataModule->UserSettings->WriteBool("FirstStart", Value);
}

// Only mrYes counts as consent; any other result of the dialog is taken as a no.
bool TAppWindowTargets::ConfirmYesNo(const String& Text)
{
    // Type 3: a confirmation.
    return ShowMessageDlg(Text, 3, TMsgDlgButtons() << mbYes << mbNo) == mrYes;
}

void TAppWindowTargets::ShowError(const String& Text)
{
    // Type 1: an error.
    ShowMessageDlg(Text, 1, TMsgDlgButtons() << mbOK);
}

void TAppWindowTargets::SaveLayout()
{
    AppDataModule->SaveLayout();
}

void TAppWindowTargets::CloseMainForm()
{
    if (Application->MainForm())
        Application->MainForm()->Close();
}

void TAppWindowTargets::MinimizeApplication()
{
    Application->Minimize();
}
