#include "windows/TfrmControl.h"

#include "vcl/TImage.h"
#include "vcl/TLabel.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TTrackBar.h"

TfrmControl* frmControl = nullptr;

namespace
{
TLabel* PanelLabel(TfrmControl* Owner, const char* Name, const char* Caption, int Left, int Top, int Width)
{
    auto* Label = new TLabel(Owner);
    Label->SetName(Name);
    Label->SetParent(Owner);
    Label->SetCaption(Caption);
    Label->SetBounds(Left, Top, Width, 14);
    return Label;
}

TSpeedButton* PanelButton(TfrmControl* Owner, const char* Name, const char* Caption, int Left)
{
    auto* Button = new TSpeedButton(Owner);
    Button->SetName(Name);
    Button->SetParent(Owner);
    Button->SetCaption(Caption);
    Button->SetBounds(Left, 44, 56, 22);
    return Button;
}
} // namespace

TfrmControl::TfrmControl(TComponent* AOwner) : TStickyForm(AOwner)
{
    SetName("frmControl");
    SetBorderStyle(bsNone);
    SetBounds(0, 0, 454, 76);

    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetParent(this);
    Image1->SetBounds(0, 0, 454, 76);
    lblTime = PanelLabel(this, "lblTime", "00:00:00", 8, 6, 70);
    lblRecTime = PanelLabel(this, "lblRecTime", "00:00:00", 86, 6, 70);
    imgState = new TImage(this);
    imgState->SetName("imgState");
    imgState->SetParent(this);
    imgState->SetBounds(164, 8, 9, 9);
    lblState = PanelLabel(this, "lblState", "", 179, 6, 80);
    lblChannelName = PanelLabel(this, "lblChannelName", "", 8, 24, 250);
    btnPause = PanelButton(this, "btnPause", "Pause", 8);
    btnScheduler = PanelButton(this, "btnScheduler", "Scheduler", 70);
    slVolume = new TTrackBar(this);
    slVolume->SetName("slVolume");
    slVolume->SetParent(this);
    slVolume->SetMin(0);
    slVolume->SetMax(65535);
    slVolume->SetBounds(300, 44, 146, 22);
}

TfrmControl::~TfrmControl()
{
    if (frmControl == this)
        frmControl = nullptr;
}

void TfrmControl::ToggleMute() {}

void TfrmControl::SetMute(bool) {}

void TfrmControl::StartRecord() {}

void TfrmControl::StopRecord() {}

void TfrmControl::PauseRecord() {}

void TfrmControl::StartTimeshift(bool) {}

void TfrmControl::PauseTimeshift() {}

void TfrmControl::StopTimeshift() {}

void TfrmControl::OnShowFilesClick(TObject*) {}

void TfrmControl::btnSchedulerClick(TObject*) {}

std::uint32_t TfrmControl::GetRecordStartTick()
{
    return 0;
}

std::uint32_t TfrmControl::GetPauseStartTick()
{
    return 0;
}
