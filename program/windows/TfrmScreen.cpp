#include "windows/TfrmScreen.h"

#include "core/AppConstants.h"
#include "core/CStickyDialogManager.h"
#include "core/DataModule.h"
#include "core/TfrmSplash.h"
#include "core/AppStates.h"
#include "devices/CHestanWrapper.h"
#include "tuner/host/TCHestan4.h"
#include "vcl/Exception.h"
#include "windows/TScreenTuner.h"
#include "vcl/TApplication.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinStdLabel.h"
#include "vcl/TPanel.h"
#include "win/Activation.h"
#include "win/WindowMessaging.h"
#include "win/WindowMessages.h"
#include "windows/SkinnedChild.h"

TfrmScreen* frmScreen = nullptr;

void JoinScreenWindowDocking(TStickyForm* Form)
{
    if (frmScreen && frmScreen->StickyManager())
        frmScreen->StickyManager()->RegisterStickyWindow(Form, Form->StickyHandlers(), false);
}
bool AppClosing = false;

namespace
{
TspSkinButton* TitleButton(TfrmScreen* Owner, TspSkinData* Skin, const char* Name, const char* SkinName, int Left)
{
    auto* Button = NewSkinnedChild<TspSkinButton>(Owner, Skin, Name, SkinName, Left, 2, 18, 18);
    Button->SetAnchors(TAnchors{akTop, akRight});
    return Button;
}
} // namespace

TfrmScreen::TfrmScreen(TComponent* AOwner)
    : TStickyForm(AOwner)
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
    }
    catch (const Exception&)
    {
        dxCapture = nullptr;
    }
    FHestanWrapper = std::make_unique<CHestanWrapper>(dxCapture ? dxCapture->DefaultInterface() : nullptr);
    FTuner = std::make_unique<TScreenTuner>(FHestanWrapper.get());

    FStickyManager = std::make_unique<CStickyDialogManager>();
    ShowSplash();
    // The docking manager keeps this handler when the window registers and calls it after its own.
    OnSysCommandHandler = Bind(this, &TfrmScreen::OnSysCommand);
}

TfrmScreen::~TfrmScreen()
{
    // A start-up that ends before the first show leaves no splash window behind.
    HideSplash(false);
    // Stops what runs on the tuner and lets the control end its threads.
    FTuner.reset();
    FHestanWrapper.reset();
    FStickyManager.reset();
    if (frmScreen == this)
        frmScreen = nullptr;
}

void TfrmScreen::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_RESTOREINSTANCE)
    {
        OnRestoreMessage(Message);
        return;
    }
    TStickyForm::Dispatch(Message);
}

void TfrmScreen::DoShow()
{
    if (!FShownOnce && AppDataModule)
    {
        FShownOnce = true;
        AppDataModule->ApplySkinLayout();
        AppDataModule->RestoreLayout();
        Application->OnException = Bind(AppDataModule, &TAppDataModule::AppException);
    }
    FStickyManager->RegisterStickyWindow(this, StickyHandlers(), true);
    HideSplash(false);
    TStickyForm::DoShow();
}

void TfrmScreen::DoClose(TCloseAction& Action)
{
    TStickyForm::DoClose(Action);
    if (Action == caNone || !AppDataModule || Application->MainForm() != this)
        return;
    AppDataModule->Actions->actStopExecute(this);
    if (AppDataModule->Actions->HasState(stTunerReady))
        AppDataModule->SaveDeviceSettings();
    AppDataModule->SaveLayout();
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

void TfrmScreen::ToggleFullScreen() {}

void TfrmScreen::SwitchCompactView() {}

void TfrmScreen::PlayFile(int, int) {}

void TfrmScreen::PlayAdjacentFile(int) {}

void TfrmScreen::StopFilePlayback() {}

void TfrmScreen::PauseFilePlayback(bool) {}

void TfrmScreen::ResumeFilePlayback(int) {}

void TfrmScreen::SeekFilePlayback(double) {}

TAppTuner* TfrmScreen::Tuner() const
{
    return FTuner.get();
}

double TfrmScreen::GetFilePlayPosition()
{
    return -1;
}

void TfrmScreen::StartReadFormatThread() {}

void TfrmScreen::ResetInfoPanel() {}

void TfrmScreen::SetScreenBarPauseSkin(const String&) {}

void TfrmScreen::OnSysCommand(HWND Window, TMessage& Message)
{
    const WPARAM Command = Message.WParam & 0xFFF0;
    if (Command == SC_CLOSE)
    {
        if (AppClosing)
            return;
        AppClosing = true;
    }
    else if (Command == SC_MAXIMIZE && SkinForm)
        SkinForm->RestoreAll();
    Message.Result = DefWindowProc(Window ? Window : Handle(), Message.Msg, Message.WParam, Message.LParam);
}
