#include "windows/TfrmScreen.h"

#include "com/ValueHolders.h"
#include "controls/TQELGraphicPanel.h"
#include "core/AppConstants.h"
#include "core/AppEvents.h"
#include "core/AppStates.h"
#include "core/CEventsBase.h"
#include "core/CEventsManager.h"
#include "core/CRecordedFiles.h"
#include "core/CStickyDialogManager.h"
#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "core/QELRegistry.h"
#include "core/TFormMessageDlg.h"
#include "core/TfrmSplash.h"
#include "devices/CHestanWrapper.h"
#include "lang/TsiLang.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinHint.h"
#include "skin/TspSkinStdLabel.h"
#include "tuner/host/TCHestan4.h"
#include "utils/QELUTILSVersion.h"
#include "vcl/Exception.h"
#include "vcl/TApplication.h"
#include "vcl/TImageList.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPanel.h"
#include "vcl/TScreen.h"
#include "vcl/TTimer.h"
#include "vcl/TTrayIcon.h"
#include "win/Activation.h"
#include "win/MessageQueue.h"
#include "win/WindowMessages.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"
#include "windows/CPreviewSateThread.h"
#include "windows/CReadFormatThread.h"
#include "windows/ScreenTexts.h"
#include "windows/SkinnedChild.h"
#include "windows/TInfoPanel.h"
#include "windows/TScreenTuner.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"

#include "vcl/TFont.h"

#include <utility>

TfrmScreen* frmScreen = nullptr;
bool AppClosing = false;
WNDPROC OldTrayWindowProc = nullptr;

void JoinScreenWindowDocking(TStickyForm* Form)
{
    if (frmScreen && frmScreen->StickyManager())
        frmScreen->StickyManager()->RegisterStickyWindow(Form, Form->StickyHandlers(), false);
}

namespace
{
TspSkinButton* TitleButton(TfrmScreen* Owner, TspSkinData* Skin, const char* Name, const char* SkinName, int Left)
{
    auto* Button = NewSkinnedChild<TspSkinButton>(Owner, Skin, Name, SkinName, Left, 2, 18, 18);
    Button->SetAnchors(TAnchors{akTop, akRight});
    return Button;
}

TTimer* CommandTimer(TfrmScreen* Owner, const char* Name, unsigned Interval, void (TfrmScreen::*Handler)(TObject*))
{
    auto* Timer = new TTimer(Owner);
    Timer->SetName(Name);
    Timer->SetEnabled(false);
    Timer->SetInterval(Interval);
    Timer->SetOnTimer(TNotifyEvent(Owner, Handler));
    return Timer;
}

TMenuItem* NamedMenuItem(TfrmScreen* Owner, const char* Name)
{
    auto* Item = new TMenuItem(Owner);
    Item->SetName(Name);
    return Item;
}

} // namespace

TfrmScreen::TStartStep::TStartStep(TfrmScreen* Screen) : FScreen(Screen)
{
    ++FScreen->FStartSteps;
}

TfrmScreen::TStartStep::~TStartStep()
{
    if (--FScreen->FStartSteps == 0 && std::exchange(FScreen->FCloseHeld, false))
        PostMessage(FScreen->Handle(), WM_CLOSE, 0, 0);
}

TfrmScreen::TfrmScreen(TComponent* AOwner) : TStickyForm(AOwner)
{
    SetName("frmScreen");
    SetCaption(AppConstants::ApplicationTitle);
    SetBounds(0, 0, 454, 394);
    SetColor(clBlack);
    TspSkinData* Skin = AppDataModule ? AppDataModule->ScreenSkinData : nullptr;

    SkinForm = new TspDynamicSkinForm(this);
    SkinForm->SetName("SkinForm");
    SkinForm->SetMinWidth(360);
    SkinForm->SetMinHeight(310);
    SkinForm->SetSizeable(true);
    SkinForm->SetSkinData(Skin);

    lblCaption = new TspSkinStdLabel(this);
    lblCaption->SetName("lblCaption");
    lblCaption->SetParent(this);
    lblCaption->SetSkinData(Skin);
    lblCaption->SetCaption(AppConstants::ApplicationTitle);
    lblCaption->SetBounds(6, 4, 200, 14);
    btnMinimize = TitleButton(this, Skin, "btnMinimize", "btnminimize", 376);
    btnMaximize = TitleButton(this, Skin, "btnMaximize", "btnfullscreen", 396);
    btnClose = TitleButton(this, Skin, "btnClose", "btnclose", 416);

    CapturePanel = new TPanel(this);
    CapturePanel->SetName("CapturePanel");
    CapturePanel->SetParent(this);
    CapturePanel->SetBounds(4, 24, 438, 358);
    CapturePanel->SetColor(clBlack);
    CapturePanel->SetCaption("");
    CapturePanel->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});

    // The tuner control, made by class id from its registered module; without it the window has
    // no tuner.
    try
    {
        dxCapture = new TCHestan4(this);
        dxCapture->SetName("dxCapture");
        dxCapture->SetParent(CapturePanel);
        dxCapture->SetAlign(alClient);
        dxCapture->OnError = Bind(this, &TfrmScreen::dxCaptureError);
        dxCapture->OnTunerArrived = Bind(this, &TfrmScreen::OnTunerArrived);
        dxCapture->OnTunerRemoved = Bind(this, &TfrmScreen::OnTunerRemoved);
        dxCapture->OnLButtonDown = Bind(this, &TfrmScreen::dxCaptureLButtonDown);
        dxCapture->OnLButtonDblClk = Bind(this, &TfrmScreen::dxCaptureLButtonDblClk);
        dxCapture->OnRButtonUp = Bind(this, &TfrmScreen::dxCaptureRButtonUp);
    }
    catch (const Exception&)
    {
        dxCapture = nullptr;
    }

    StartTimer = CommandTimer(this, "StartTimer", 100, &TfrmScreen::OnStartTimer);
    ActionTimer = CommandTimer(this, "ActionTimer", 10, &TfrmScreen::OnActionTimer);
    TrayIcon = new TTrayIcon(this);
    TrayIcon->SetName("TrayIcon");
    ppiCompactEnabled = NamedMenuItem(this, "ppiCompactEnabled");
    ppmCompactView = NamedMenuItem(this, "ppmCompactView");
    ppiCompactStartup = NamedMenuItem(this, "ppiCompactStartup");
    MakeDevicePictures();
    MakeViewComponents();
    MakeTrayComponents();

    // The window's texts, read through its own translating component.
    FsiLang = new TsiLang(this, "frmScreen");
    for (const auto& Entry : screen_texts::Texts)
        FsiLang->SetDefaultText(Entry.Key, Entry.Default);
    if (LanguageData)
        FsiLang->SetLangDispatcher(LanguageData->LangDispatcher());
    CreateScreenPopupMenu();
    FsiLang->RegisterFormTexts();
    ppiCompactEnabled->SetCaption(Text("ppiCompactEnabled"));

    FStickyManager = std::make_unique<CStickyDialogManager>();
    FRecordedFiles = std::make_unique<CRecordedFiles>();
    ShowSplash();
    // The docking manager keeps these handlers when the window registers and calls them after
    // its own.
    OnSysCommandHandler = Bind(this, &TfrmScreen::OnSysCommand);
    OnExitSizeMoveHandler = Bind(this, &TfrmScreen::OnExitSizeMove);

    FHestanWrapper = std::make_unique<CHestanWrapper>(dxCapture ? dxCapture->DefaultInterface() : nullptr);
    FTuner = std::make_unique<TScreenTuner>(FHestanWrapper.get());

    if (AppDataModule)
    {
        AppDataModule->Actions->PushMessageHook(Bind(this, &TfrmScreen::OnAppMessage));
        Application->OnCloseInput = Bind(this, &TfrmScreen::AsksToClose);
        FSubscriber.reset(AppDataModule->EventsManager->Subscribe());
        FSubscriber->OnSurfingSnapshot = Bind(this, &TfrmScreen::OnSurfingSnapshot);
        FSubscriber->OnChannelChange = Bind(this, &TfrmScreen::OnChannelChange);
        FSubscriber->OnRecord = Bind(this, &TfrmScreen::OnRecord);
        FSubscriber->OnFormatReady = Bind(this, &TfrmScreen::OnFormatReady);
        FSubscriber->OnPreviewState = Bind(this, &TfrmScreen::OnPreviewState);
        FSubscriber->OnOperationStopped = Bind(this, &TfrmScreen::OnOperationStopped);
        FSubscriber->OnTimeshift = Bind(this, &TfrmScreen::OnTimeshift);
        FSubscriber->OnSurfingStarted = Bind(this, &TfrmScreen::OnSurfingStarted);
        FSubscriber->OnSurfingStopped = Bind(this, &TfrmScreen::OnSurfingStopped);
    }

    CreateInfoPanel();
    ppmCompactView->SetVisible(false);
}

void TfrmScreen::CreateInfoPanel()
{
    InfoPanel = new TInfoPanel(CapturePanel);
    InfoPanel->SetTextRect(TRect(0, 30, CapturePanel->Width(), 70));
    InfoPanel->SetPanelHeight(40);
    InfoPanel->MarginY = 0;
    InfoPanel->Dock = 2;
    TFont Font;
    Font.Assign(this->Font());
    Font.SetColor(static_cast<TColor>(0xFFFFFF));
    Font.SetStyle(Font.Style() << fsBold);
    Font.SetSize(10);
    // Row 0: channel names and short notes.
    TInfoRow* Row = InfoPanel->AddRow();
    Row->AddText(&Font);
    // Row 1: a title over a line, for messages split at "%01".
    Row = InfoPanel->AddRow();
    Row->Visible = false;
    Row->Layout = TInfoRow::LayoutStacked;
    __tagText* Title = Row->AddText(&Font);
    Title->FixedHeight = 26;
    Title->VAlign = 2;
    TFont Regular;
    Regular.Assign(&Font);
    Regular.SetStyle(Regular.Style() >> fsBold);
    __tagText* Line = Row->AddText(&Regular);
    Line->VAlign = 0;
    // Row 2: one larger line.
    Row = InfoPanel->AddRow();
    Row->Visible = false;
    TFont Large;
    Large.Assign(&Font);
    Large.SetSize(11);
    Row->AddText(&Large);
}

TfrmScreen::~TfrmScreen()
{
    // A start-up that ends before the first show leaves no splash window behind.
    HideSplash(false);
    if (Application)
    {
        Application->OnMessage = nullptr;
        Application->OnCloseInput = nullptr;
        Application->OnException = nullptr;
    }
    StartTimer->SetEnabled(false);
    ActionTimer->SetEnabled(false);
    CursorTimer->SetEnabled(false);
    UnhookTrayWindow();
    // The tray pictures go before the icon (the owner frees its components last made first)
    // without telling it: it lets go of them now.
    TrayIcon->SetIcons(nullptr);
    if (AppDataModule && FSubscriber)
        AppDataModule->EventsManager->Unsubscribe(FSubscriber.get());
    FSubscriber.reset();
    // The threads borrow the wrapper: they end before it goes.
    FPreviewThread.reset();
    FFormatThreads.clear();
    // Stops what runs on the tuner and lets the control end its threads.
    FTuner.reset();
    FHestanWrapper.reset();
    delete InfoPanel;
    InfoPanel = nullptr;
    delete FNoPreviewPage;
    FNoPreviewPage = nullptr;
    delete FOverlayPage;
    FOverlayPage = nullptr;
    if (AppDataModule)
        AppDataModule->Paths.DeleteFiles(AppDataModule->Paths.TimeshiftFolder, "*.mem");
    FStickyManager.reset();
    if (frmScreen == this)
        frmScreen = nullptr;
}

String TfrmScreen::Text(const char* Key) const
{
    return FsiLang->GetTextOrDefault(Key);
}

void TfrmScreen::Dispatch(TMessage& Message)
{
    switch (Message.Msg)
    {
    case WM_RESTOREINSTANCE:
        OnRestoreMessage(Message);
        return;
    case WM_ACTIVATEAPP:
        // Another program became active: the (skinned) hint showing over ours goes.
        if (Message.WParam == 0)
        {
            if (Application)
                Application->HideHint();
            if (AppSkinHint)
                AppSkinHint->HideHint();
        }
        break;
    case WM_TRAYBALLOONTIMEOUT:
        if (Message.LParam == TRAYBALLOONTIMEOUT_LPARAM)
        {
            OnTrayBalloonTimeout();
            return;
        }
        break;
    default:
        break;
    }
    TStickyForm::Dispatch(Message);
}

void TfrmScreen::DoShow()
{
    if (!FShownOnce)
    {
        FShownOnce = true;
        FormShow();
    }
    else
        FStickyManager->RegisterStickyWindow(this, StickyHandlers(), true);
    TStickyForm::DoShow();
}

void TfrmScreen::FormShow()
{
    const TStartStep Step(this);
    const String Version = QELUTILS::FileVersion(Application->ExeName());
    SetCaption(Caption() + " " + Version.substr(0, 3) + " " + Text("cBeta"));
    if (AppDataModule)
        Application->OnException = Bind(this, &TfrmScreen::OnAppException);
    if (CmdLineLog && dxCapture && AppDataModule)
    {
        IHestan4* Control = dxCapture->DefaultInterface();
        Control->put_logFilePath(com::OwnedBstr(AppDataModule->Paths.DataFolder + "/internal").Get());
        Control->put_logFileEnabled(VARIANT_TRUE);
        if (CmdLineWriteDump)
        {
            VARIANT Value;
            VariantInit(&Value);
            Value.vt = VT_I2;
            Value.iVal = -1;
            Control->SetAdditionalParam(com::OwnedBstr("WriteDump").Get(), Value);
        }
    }
    FHestanWrapper->tunerTypeMask = 31;
    FHestanWrapper->RedetectTuners();
    const int Default = FindDefaultTuner();
    if (Default < 0)
        StartCompact = false;
    if (AppDataModule)
    {
        const int StartDefault = AppDataModule->UserSettings->ReadInteger("StartDefaultTuner", 0);
        ppiCompactStartup->SetChecked((StartDefault & 3) == 3 && Default >= 0);
        AppDataModule->ApplySkinLayout();
        Refresh();
        AppDataModule->RestoreLayout();
    }
    if (StartCompact && AppDataModule)
    {
        FNormalBounds = BoundsRect();
        SetBounds(-100 - Width(), -100 - Height(), Width(), Height());
        for (TAppPanel Panel : {TAppPanel::Control, TAppPanel::Favorites, TAppPanel::Snapshots})
            AppDataModule->Actions->ShowForm(AppDataModule->WindowTargets->PanelForm(Panel), false, false);
        Application->ProcessMessages();
        StartTimer->Tag = stagTrayStart;
    }
    FStickyManager->RegisterStickyWindow(this, StickyHandlers(), true);
    StartTimer->SetEnabled(true);
    ReplaceMaximizeButton();
    HideSplash(false);
    FPreviewThread = std::make_unique<CPreviewSateThread>(FHestanWrapper.get());
}

void TfrmScreen::OnAppException(TObject* Sender, Exception* E)
{
    if (AppDataModule)
        AppDataModule->AppException(Sender, E);
}

bool TfrmScreen::CloseQuery()
{
    if (!TStickyForm::CloseQuery())
        return false;
    if (AppClosing)
        return false;
    // The clicks and keys queued before the close are let go: they would start steps for the close
    // to wait behind, or answer its question before the user has seen it. Their releases stay, so
    // that a press taken before ends.
    WinKernel::DropWaitingInput();
    if (FStartSteps > 0)
    {
        // The close comes once the step is over. From now on no box waits for the user, neither
        // one of the start (what the start still does meanwhile) nor one of the close: each closes
        // unanswered (a file problem goes to standard error and the log as always). The step's
        // waits for the tuner are the close's.
        FCloseHeld = true;
        Application->SetModalAnswers(false);
        FHestanWrapper->BeginClose();
        return false;
    }
    if (!AppDataModule)
    {
        AppClosing = true;
        return true;
    }
    TAppActions* Actions = AppDataModule->Actions;
    const char* Question = Actions->HasState(stRecording)   ? "msgCloseConfirmRecord"
                           : Actions->HasState(stTimeshift) ? "msgCloseConfirmTimeshift"
                                                            : nullptr;
    // A close asked by a termination signal, or held for a start step, has nobody to answer: it
    // closes as a Yes would.
    if (Question && Application->ModalAnswersWanted() && !AppDataModule->WindowTargets->ConfirmYesNo(Text(Question)))
        return false;
    // From here every wait for the tuner, also one this close was taken in, ends within seconds: a
    // tuner that does not answer is left to itself, and the settings are saved all the same.
    FHestanWrapper->BeginClose();
    SetCursor(crHourGlass);
    FHestanWrapper->SetPreview(false);
    ShowMessagePage(Text("infOnClose"), 0);
    if (FNoPreviewPage)
        FNoPreviewPage->SetCursor(crHourGlass);
    AppClosing = true;
    Actions->PopMessageHook();
    Actions->actAppClose->SetEnabled(false);
    Actions->actFullScreen->SetEnabled(false);
    Actions->actAppMinimize->SetEnabled(false);
    Application->OnMessage = Bind(this, &TfrmScreen::OnAppMessage);
    return true;
}

void TfrmScreen::DoClose(TCloseAction& Action)
{
    TStickyForm::DoClose(Action);
    if (Action == caNone || !AppDataModule || Application->MainForm() != this)
        return;
    InfoPanel->HidePanel();
    StopSurfingView();
    AppDataModule->Actions->actStopExecute(this);
    // The records of this run go; the files on disk stay.
    FRecordedFiles->Clear();
    if (FSubscriber)
    {
        AppDataModule->EventsManager->Unsubscribe(FSubscriber.get());
        FSubscriber.reset();
    }
    if (AppDataModule->Actions->HasState(stTunerReady))
        AppDataModule->SaveDeviceSettings();
    // The favourites, the tasks and the folders are saved while the windows are up, so that a failed
    // save can still be told.
    if (frmFavorites)
        frmFavorites->SaveChannelsAtClose();
    if (frmControl)
        frmControl->SaveTasksAtClose();
    AppDataModule->SaveLayout();
    AppDataModule->SaveFolders();
    AppDataModule->WriteLog("Close Application");
}

void TfrmScreen::OnRestoreMessage(TMessage& Message)
{
    if (Message.LParam != RESTOREINSTANCE_LPARAM)
        return;
    Application->Restore();
    if (!Visible())
        Show();
    if (WindowState() == wsMinimized)
        SetWindowState(wsNormal);
    SetForegroundWindow(Handle());
    Message.Result = 1;
}

TAppTuner* TfrmScreen::Tuner() const
{
    return FTuner.get();
}

void TfrmScreen::OnSysCommand(HWND Window, TMessage& Message)
{
    const WPARAM Command = Message.WParam & 0xFFF0;
    // A close goes to the close query like every other close path, which sets AppClosing once it
    // accepts; a close asked for while closing is dropped.
    if (Command == SC_CLOSE && AppClosing)
        return;
    if (Command == SC_MAXIMIZE && SkinForm)
        SkinForm->RestoreAll();
    Message.Result = DefWindowProc(Window ? Window : Handle(), Message.Msg, Message.WParam, Message.LParam);
}

void TfrmScreen::OnExitSizeMove(HWND Window, TMessage&)
{
    const HWND Own = Window ? Window : Handle();
    if (GetCapture() != Own)
        return;
    RECT R{};
    GetWindowRect(Own, &R);
    const LPARAM Point = MAKELPARAM(R.left + 1, R.top + 1);
    SendMessage(Own, WM_NCLBUTTONDOWN, HTTOPLEFT, Point);
    SendMessage(Own, WM_NCLBUTTONUP, HTTOPLEFT, Point);
    ReleaseCapture();
}
