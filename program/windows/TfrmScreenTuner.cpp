// The screen window's tuner start: the default tuner's place in the list, the start of a tuner,
// the two command timers, the preview start and the tuner control's events (error, arrival,
// removal) with the restart of a lost tuner.

#include "windows/TfrmScreen.h"

#include "controls/TQELGraphicPanel.h"
#include "core/AppEvents.h"
#include "core/AppStates.h"
#include "core/CEventsManager.h"
#include "core/CStickyDialogManager.h"
#include "core/DataModule.h"
#include "core/TFormMessageDlg.h"
#include "devices/CHestanWrapper.h"
#include "skin/TspSkinListView.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/TApplication.h"
#include "vcl/TImageList.h"
#include "vcl/TListItems.h"
#include "vcl/TTimer.h"
#include "vcl/TTrayIcon.h"
#include "win/DebugOutput.h"
#include "windows/CReadFormatThread.h"
#include "windows/TInfoPanel.h"
#include "windows/TSelectChannelThread.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"

#include <algorithm>

namespace
{
// The longest network-file path the wrapper keeps.
constexpr size_t NetworkPathLimit = 260;
// A tuner kind of the control's list.
constexpr int DigitalTunerType = 2;

TAppActions* ScreenActions()
{
    return AppDataModule ? AppDataModule->Actions : nullptr;
}

void ScreenLog(const String& Line)
{
    if (AppDataModule)
        AppDataModule->WriteLog(Line);
}

String ReplaceArg(String Text, const char* Arg, const String& Value)
{
    const size_t At = Text.find(Arg);
    if (At != String::npos)
        Text.replace(At, std::char_traits<char>::length(Arg), Value);
    return Text;
}

// The dots marquee of the progress page moved one step.
void MoveDots(String& Dots, bool& Right)
{
    if (Right)
    {
        Dots = (" " + Dots).substr(0, 14);
        if (Dots.size() >= 14 && Dots[13] == '.')
            Right = false;
    }
    else
    {
        Dots = (Dots + " ").substr(1);
        if (!Dots.empty() && Dots[0] == '.')
            Right = true;
    }
}
} // namespace

std::int32_t TfrmScreen::StartTuner(int Index, bool First)
{
    // While the window goes, the wrapper's last waits still deliver the control's events (a tuner
    // plugged back in): nothing starts then.
    if (!FHestanWrapper)
        return -1;
    const TStartStep Step(this);
    CHestanWrapper& Wrapper = *FHestanWrapper;
    if (static_cast<unsigned>(Index) >= static_cast<unsigned>(Wrapper.GetTunerCount()))
        return 0;
    FProgressText = Text("sProgressMsg2");
    FDotsText = "..." + String(11, ' ');
    FDotsRight = true;
    ShowProgressPage();
    Wrapper.SetTunerNum(Index);
    FProgressText = ReplaceArg(Text("sProgressMsg1"), "%1", Wrapper.GetTunerName());
    ScreenLog("start tuner (" + std::to_string(Index) + ", " + std::to_string(Wrapper.GetTunerType()) + ") " +
              Wrapper.GetTunerName());
    if (Wrapper.GetTunerType() == DigitalTunerType)
    {
        const String App = AppDataModule ? AppDataModule->Paths.AppPath : String();
        const String Paths[4] = {App + "DVBS_transponders.xml", App + "DVBT_networks.xml", App + "DVBC_networks.xml",
                                 App + "ATSC_networks.xml"};
        // The DVB-C file is not required.
        if (!FileExists(Paths[CHestanWrapper::XML_DVBS]) || !FileExists(Paths[CHestanWrapper::XML_DVBT]) ||
            !FileExists(Paths[CHestanWrapper::XML_ATSC]))
        {
            ScreenLog("not fount networks xml");
            return -2;
        }
        for (int i = 0; i < 4; ++i)
        {
            if (Paths[i].size() > NetworkPathLimit)
                continue;
            Wrapper.XMLInfo[i].path = Paths[i];
            Wrapper.XMLInfo[i].loaded = false;
        }
    }
    Wrapper.StartTuner();
    if (!Wrapper.IsTunerStarted())
    {
        ScreenLog("tuner not started");
        return -1;
    }
    FProgressText = Text("sProgressMsg3");
    if (First && AppDataModule)
    {
        AppDataModule->LoadDeviceSettings();
        const __tagDeviceInfo& Device = AppDataModule->DeviceInfo;
        FDigitalSubtype = Device.Type == DigitalTunerType ? static_cast<std::uint8_t>((Device.TypeWord >> 8) & 0xFF)
                                                          : 0;
        if (Device.Type == DigitalTunerType)
            ShowNoPreviewPage();
    }
    FProgressText = Text("sProgressMsg6");
    if (frmFavorites)
    {
        if (First)
        {
            frmFavorites->DeviceChanged();
            if (frmControl)
                frmControl->UpdateSignalLabels();
            frmFavorites->LoadChannels();
            frmFavorites->FillList(false, true);
        }
        else
            frmFavorites->FillList(true, false);
    }
    // The favourite saved as the last one is tuned; without one the tuner's defaults.
    bool Selected = false;
    if (frmFavorites && frmFavorites->lvChannels->Items()->Count() > 0)
    {
        FProgressText = Text("sProgressMsg4");
        Selected = RunStartupChannelSelection();
    }
    if (!Selected)
    {
        if (Wrapper.GetTunerType() == DigitalTunerType)
            InitDigitalTuner();
        else
            SelectLocaleCountry();
    }
    FillChannelsMenu();
    return 0;
}

int TfrmScreen::FindDefaultTuner()
{
    if (!AppDataModule)
        return -1;
    __tagDeviceInfo& Default = AppDataModule->DefaultDeviceInfo;
    if (Default.Name.empty())
    {
        ScreenLog("default tuner not set");
        Default.Clear();
        return -1;
    }
    CHestanWrapper& Wrapper = *FHestanWrapper;
    const int Count = Wrapper.GetTunerCount();
    for (int Index = 0; Index < Count; ++Index)
    {
        Wrapper.SetTunerNum(Index);
        // The type word tells tuners of one name apart: kind and, in the high byte, the digital
        // standard or the analog device type (as the device settings keep it).
        if (Wrapper.GetTunerName() == Default.Name && Wrapper.GetTunerTypeWord() == Default.TypeWord)
        {
            Default.Number = Index;
            ScreenLog("default tuner has index" + std::to_string(Index));
            return Index;
        }
    }
    ScreenLog("default tuner not found");
    Default.Clear();
    return -1;
}

void TfrmScreen::StartReadFormatThread()
{
    // Finished readings are let go; running ones go on on their own.
    std::erase_if(FFormatThreads, [](const std::unique_ptr<CReadFormatThread>& Thread) { return Thread->Finished(); });
    FFormatThreads.push_back(
        std::make_unique<CReadFormatThread>(FHestanWrapper.get(), Bind(this, &TfrmScreen::OnFormatReadingEnded)));
}

void TfrmScreen::OnStartTimer(TObject*)
{
    StartTimer->SetEnabled(false);
    TAppActions* Actions = ScreenActions();
    if (Actions)
        Actions->IncludeState(stTunerStarting);
    const int Tag = static_cast<int>(StartTimer->Tag);
    if (Tag == stagTrayStart)
    {
        TrayIcon->SetIcons(ilTrayLoad);
        TrayIcon->SetCycleIcons(true);
        TrayIcon->SetVisible(true);
        StartTimer->Tag = stagEnumerate;
        if (Actions)
            Actions->ShowForm(this, false, true);
        SetBoundsRect(FNormalBounds);
        TrayIcon->ShowBalloonHint(Caption(), Text("sProgressMsg3"));
        HookTrayWindow();
        StartTimer->SetEnabled(true);
        return;
    }
    if (Tag == stagProgress)
    {
        if (FOverlayPage && FOverlayPage->GraphicControls()->Count() > 0)
        {
            TQELGraphicControl* Item = FOverlayPage->GraphicControls()->GetGraphicControl(0);
            if (FShownProgressText != FProgressText)
            {
                FShownProgressText = FProgressText;
                if (StartCompact && FTrayBalloons)
                    TrayIcon->ShowBalloonHint(Caption(), FProgressText);
            }
            Item->SetCaption(FProgressText + "\n" + FDotsText);
            MoveDots(FDotsText, FDotsRight);
        }
        StartTimer->SetEnabled(true);
        LookAtSlowPreviewStart();
        return;
    }
    if (Tag == stagEnumerate && !Visible() && !StartCompact)
    {
        StartTimer->SetEnabled(true);
        return;
    }
    if (Tag != stagEnumerate && Tag != stagEnumerateNow)
        return;
    FStickyManager->UpdateLayout();
    const int Count = FHestanWrapper->GetTunerCount();
    ScreenLog(std::to_string(Count) + " tuners found");
    if (Count <= 0)
    {
        if (Tag == stagEnumerate)
        {
            ScreenLog("tuners not found");
            ShowNoTunerPage(false);
        }
        return;
    }
    int Number = AppDataModule ? AppDataModule->DefaultDeviceInfo.Number : -1;
    if (Number < 0)
    {
        if (Count > 1)
        {
            ShowDevicePage();
            return;
        }
        Number = 0;
        if (AppDataModule)
            AppDataModule->DefaultDeviceInfo.Number = 0;
    }
    const std::int32_t Result = StartTuner(Number, true);
    if (Result == 0)
    {
        ActionTimer->Tag = atagPreview;
        ActionTimer->SetEnabled(true);
        return;
    }
    StartTimer->Tag = stagEnumerate;
    String Message = Result == -2 ? Text("errStartApp1")
                                  : String(AppDataModule ? AppDataModule->ErrorInfo.Description() : std::string()) +
                                        "\n" + Text("cRestartApp");
    if (FOverlayPage)
    {
        FOverlayPage->SetCursor(crArrow);
        if (FOverlayPage->GraphicControls()->Count() > 0)
            FOverlayPage->GraphicControls()->GetGraphicControl(0)->SetCaption(Message);
    }
    ScreenLog(Message);
}

void TfrmScreen::OnActionTimer(TObject*)
{
    ActionTimer->SetEnabled(false);
    TAppActions* Actions = ScreenActions();
    switch (static_cast<int>(ActionTimer->Tag))
    {
    case atagStop:
        ActionTimer->Tag = 0;
        if (Actions)
            Actions->actStop->Execute();
        break;
    case atagStartPicked:
    {
        const int Picked = FOverlayPage ? static_cast<int>(FOverlayPage->Tag) : 0;
        ClearOverlayPage();
        const std::int32_t Result = StartTuner(Picked - 1, true);
        if (Result == 0)
        {
            ActionTimer->Tag = atagPreview;
            ActionTimer->SetEnabled(true);
            return;
        }
        StartTimer->SetEnabled(false);
        StartTimer->Tag = stagEnumerate;
        TQELGraphicControl* First = FOverlayPage && FOverlayPage->GraphicControls()->Count() > 0
                                        ? FOverlayPage->GraphicControls()->GetGraphicControl(0)
                                        : nullptr;
        if (FOverlayPage)
            FOverlayPage->SetCursor(crArrow);
        if (First)
            First->SetCaption(Result == -2
                                  ? Text("errStartApp1")
                                  : String(AppDataModule ? AppDataModule->ErrorInfo.Description() : std::string()));
        ShowMessageDlg(Text("msgStartTunerError"), 2, TMsgDlgButtons() << mbOK);
        if (FOverlayPage && FOverlayPage->GraphicControls()->Count() > 0)
            FOverlayPage->GraphicControls()->GetGraphicControl(0)->SetCaption(Text("cRefreshDevices"));
        StartTimer->SetEnabled(true);
        break;
    }
    case atagPreview:
        ActionTimer->Tag = 0;
        PreviewStart();
        return;
    case atagRestart:
        // What the control told while the lost tuner's work was being ended (a time shift's live
        // preview asked of the stopped tuner, a request it found busy) is not this start's: the
        // preview start judges the restart by the errors told from here on.
        if (AppDataModule)
            AppDataModule->ErrorInfo.Clear();
        if (AppDataModule && AppDataModule->DeviceInfo.Number >= 0 &&
            StartTuner(AppDataModule->DeviceInfo.Number, false) == 0)
        {
            ActionTimer->Tag = atagPreview;
            ActionTimer->SetEnabled(true);
            return;
        }
        break;
    case atagStopSurfing:
        if (Actions)
            Actions->actChannelsSerfing->Execute();
        break;
    default:
        break;
    }
    ActionTimer->Tag = 0;
}

void TfrmScreen::PreviewStart()
{
    const TStartStep Step(this);
    FSlowPreviewStart = false;
    if (!FHestanWrapper->IsTunerStarted())
    {
        ScreenLog("tuner is not started or start with error");
        ShowPanelWindows();
        EndTrayStart();
        return;
    }
    FProgressText = Text("sProgressMsg5");
    ScreenLog("start tuner preview");
    // Only a request that was never made (the control still busy with the step before at the
    // wrapper's limit), or one that told an error, is a failed start. One the control still works
    // on at the limit is a slow start: the progress page stays, and the start tick ends the start
    // when the control has ended the request.
    const CHestanWrapper::TRequestEnd End = FHestanWrapper->StartLivePreview();
    if (FHestanWrapper->Closing() && End != CHestanWrapper::TRequestEnd::Ended)
    {
        // Cut short by the close, which comes once this step is over: neither a start nor a
        // failed one.
        StartTimer->SetEnabled(false);
        if (TAppActions* Actions = ScreenActions())
            Actions->ExcludeState(stTunerStarting, true);
        EndTrayStart();
        return;
    }
    if (End == CHestanWrapper::TRequestEnd::Running)
    {
        ScreenLog("preview start goes on beyond the wait");
        FSlowPreviewStart = true;
        StartTimer->Tag = stagProgress;
        StartTimer->SetEnabled(true);
        return;
    }
    EndPreviewStart(End == CHestanWrapper::TRequestEnd::Ended);
}

void TfrmScreen::LookAtSlowPreviewStart()
{
    if (!FSlowPreviewStart || FHestanWrapper->Closing() || AppClosing || FHestanWrapper->IsBusy())
        return;
    FSlowPreviewStart = false;
    const TStartStep Step(this);
    EndPreviewStart(true);
}

void TfrmScreen::EndPreviewStart(bool Answered)
{
    TAppActions* Actions = ScreenActions();
    StartTimer->SetEnabled(false);
    ClearOverlayPage();
    if (Actions)
        Actions->ExcludeState(stTunerStarting, true);
    if (Answered && AppDataModule && AppDataModule->ErrorInfo.GetCode() == 0)
    {
        Actions->IncludeState(stTunerReady);
        if (Actions->HasState(stTunerLost))
        {
            Actions->ExcludeState(stTunerLost, true);
            AppDataModule->EventsManager->FireEvent(evTunerRestarted, 0, 0);
        }
        else
            AppDataModule->EventsManager->FireEvent(evTunerStarted, 0, 0);
        InfoPanel->PlaceInParent();
        InfoPanel->LayoutRows();
        InfoPanel->BuildItems();
        // The started tuner's stream format is read anew.
        StartReadFormatThread();
        TAppWindows* Targets = AppDataModule->WindowTargets;
        if (Targets && Targets->ReadFirstStart())
        {
            if (!frmFavorites || frmFavorites->GetSelectedIndex() < 0)
                ShowInfoMessage(2, Text("pnlFirsStart"), 0, String());
            else
                Targets->WriteFirstStart(false);
        }
        if (Targets && !Targets->ReadFirstStart() && StartCompact)
        {
            TrayIcon->HideBalloonHint();
            Actions->actCompactView->Execute();
        }
        ScreenLog("starting tuner is finished without errors");
    }
    else
    {
        ShowMessagePage(Text("errStartApp2"), 0);
        ScreenLog("preview is not started or start with error");
        ShowPanelWindows();
    }
    EndTrayStart();
}

void TfrmScreen::ShowPanelWindows()
{
    if (!AppDataModule)
        return;
    TAppActions* Actions = AppDataModule->Actions;
    TAppWindows* Targets = AppDataModule->WindowTargets;
    if (!Targets)
        return;
    Actions->ShowForm(Targets->PanelForm(TAppPanel::Favorites), ShowFavorites, false);
    Actions->ShowForm(Targets->PanelForm(TAppPanel::Snapshots), ShowSnapshots, false);
    Actions->ShowForm(Targets->PanelForm(TAppPanel::Control), ShowControls, false);
}

void TfrmScreen::EndTrayStart()
{
    UnhookTrayWindow();
    TrayIcon->HideBalloonHint();
    TrayIcon->SetIcons(nullptr);
    TrayIcon->SetCycleIcons(false);
    TrayIcon->SetIconIndex(0);
    if (AppDataModule)
        AppDataModule->Actions->ShowForm(this, true, AppDataModule->Actions->HasState(stCompactView));
    else
        Show();
    StartCompact = false;
}

void TfrmScreen::dxCaptureError(TObject*, long Code, const String& Description)
{
    if (!AppDataModule)
        return;
    AppDataModule->ErrorInfo.SetError(static_cast<std::int32_t>(Code), Description);
    const String Line = "hestan error: " + std::to_string(Code) + "; " + AppDataModule->ErrorInfo.Description();
    OutputDebugString(Line.c_str());
}

void TfrmScreen::OnTunerArrived(TObject*, long DeviceNum, long DeviceType, const String& DeviceName)
{
    TAppActions* Actions = ScreenActions();
    if (!Actions)
        return;
    __tagDeviceInfo& Current = AppDataModule->DeviceInfo;
    if (Actions->HasState(stTunerReady))
    {
        AppDataModule->DeviceListChanged();
        return;
    }
    if (Current.Name.empty())
    {
        StartTimer->Tag = stagEnumerateNow;
        OnStartTimer(StartTimer);
        return;
    }
    if (Actions->HasState(stTunerLost) && DeviceName == Current.Name && DeviceType == Current.Type)
    {
        Current.Number = static_cast<std::int32_t>(DeviceNum);
        ActionTimer->Tag = atagRestart;
        ActionTimer->SetEnabled(true);
    }
}

void TfrmScreen::OnTunerRemoved(TObject*, long DeviceNum)
{
    TAppActions* Actions = ScreenActions();
    // A pull the control tells from the waits of the wrapper's own end (the wrapper is gone then)
    // has nothing left to stop.
    if (!Actions || !FHestanWrapper)
        return;
    __tagDeviceInfo& Current = AppDataModule->DeviceInfo;
    if (!Actions->HasState(stTunerReady))
    {
        if (Current.Name.empty())
            ShowDevicePage();
        return;
    }
    if (DeviceNum < Current.Number)
        AppDataModule->DeviceListChanged();
    else if (DeviceNum == Current.Number)
    {
        // A work still running on the tuner that went (its driver stuck) is not waited for: the
        // stop below, and the wait this may have come in, end now.
        FHestanWrapper->TunerPulled();
        Actions->actStop->Execute();
        FHestanWrapper->StopTuner();
        Actions->ExcludeState(stTunerReady, true);
        Actions->IncludeState(stTunerLost);
        ShowNoTunerPage(true);
        AppDataModule->EventsManager->FireEvent(evTunerStopped, 0, 0);
    }
}
