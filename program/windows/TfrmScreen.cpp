#include "windows/TfrmScreen.h"

#include "core/DataModule.h"
#include "devices/CHestanWrapper.h"
#include "vcl/TApplication.h"
#include "vcl/TLabel.h"
#include "vcl/TPanel.h"
#include "vcl/TSpeedButton.h"
#include "win/Activation.h"

TfrmScreen* frmScreen = nullptr;

namespace
{
TSpeedButton* TitleButton(TfrmScreen* Owner, const char* Name, const char* Caption, int Left)
{
    auto* Button = new TSpeedButton(Owner);
    Button->SetName(Name);
    Button->SetParent(Owner);
    Button->SetCaption(Caption);
    Button->SetBounds(Left, 2, 18, 18);
    Button->SetAnchors(TAnchors{akTop, akRight});
    return Button;
}
} // namespace

TfrmScreen::TfrmScreen(TComponent* AOwner)
    : TStickyForm(AOwner), FHestanWrapper(std::make_unique<CHestanWrapper>())
{
    SetName("frmScreen");
    SetCaption("QEL Morvik");
    SetBounds(0, 0, 454, 394);
    SetColor(clBlack);

    lblCaption = new TLabel(this);
    lblCaption->SetName("lblCaption");
    lblCaption->SetParent(this);
    lblCaption->SetCaption("QEL Morvik");
    lblCaption->SetBounds(6, 4, 200, 14);
    btnMinimize = TitleButton(this, "btnMinimize", "_", 376);
    btnMaximize = TitleButton(this, "btnMaximize", "o", 396);
    btnClose = TitleButton(this, "btnClose", "x", 416);

    CapturePanel = new TPanel(this);
    CapturePanel->SetName("CapturePanel");
    CapturePanel->SetParent(this);
    CapturePanel->SetBounds(4, 24, 438, 358);
    CapturePanel->SetColor(clBlack);
    CapturePanel->SetCaption("");
    CapturePanel->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
}

TfrmScreen::~TfrmScreen()
{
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
    TStickyForm::DoShow();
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

double TfrmScreen::GetFilePlayPosition()
{
    return -1;
}

void TfrmScreen::StartReadFormatThread() {}

void TfrmScreen::ResetInfoPanel() {}

void TfrmScreen::SetScreenBarPauseSkin(const String&) {}

void TfrmScreen::WMSysCommandHandler(TMessage&) {}
