#include "windows/TfrmControl.h"

#include "controls/TKVDMultyTrim.h"
#include "core/DataModule.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinStdLabel.h"
#include "vcl/TImage.h"
#include "windows/SkinnedChild.h"
#include "windows/TfrmScreen.h"

TfrmControl* frmControl = nullptr;

namespace
{
TspSkinStdLabel* PanelLabel(TfrmControl* Owner, TspSkinData* Skin, const char* Name, const char* SkinName,
                            const char* Caption, int Left, int Top, int Width)
{
    auto* Label = NewSkinnedChild<TspSkinStdLabel>(Owner, Skin, Name, SkinName, Left, Top, Width, 14);
    Label->SetCaption(Caption);
    return Label;
}

TspSkinButton* PanelButton(TfrmControl* Owner, TspSkinData* Skin, const char* Name, const char* SkinName, int Left)
{
    return NewSkinnedChild<TspSkinButton>(Owner, Skin, Name, SkinName, Left, 44, 30, 26);
}
} // namespace

TfrmControl::TfrmControl(TComponent* AOwner) : TStickyForm(AOwner)
{
    SetName("frmControl");
    SetBorderStyle(bsNone);
    SetBounds(0, 0, 454, 76);
    TspSkinData* Skin = AppDataModule ? AppDataModule->ScreenSkinData : nullptr;
    // The panel is borderless: its skin form keeps the whole window for the background picture.
    SkinForm = new TspDynamicSkinForm(this);
    SkinForm->SetName("SkinForm");
    SkinForm->SetSizeable(false);
    SkinForm->SetSkinData(Skin);

    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetParent(this);
    Image1->SetBounds(0, 0, 454, 76);
    lblTime = PanelLabel(this, Skin, "lblTime", "time", "00:00:00", 8, 6, 70);
    lblRecTime = PanelLabel(this, Skin, "lblRecTime", "rectime", "00:00:00", 86, 6, 70);
    imgState = new TImage(this);
    imgState->SetName("imgState");
    imgState->SetParent(this);
    imgState->SetBounds(164, 8, 9, 9);
    lblState = PanelLabel(this, Skin, "lblState", "statelabel", "", 179, 6, 80);
    lblChannelName = PanelLabel(this, Skin, "lblChannelName", "chnamelabel", "", 8, 24, 250);
    btnPause = PanelButton(this, Skin, "btnPause", "btnpause", 8);
    btnScheduler = PanelButton(this, Skin, "btnScheduler", "btnscheduler", 44);
    slVolume = NewSkinnedChild<TKVDMultyTrim>(this, Skin, "slVolume", "slvolume", 326, 50, 146, 14);
    slVolume->SetMaxValue(65535);
    slVolume->SetEndView(65535);
    slVolume->MoveZoomAreaByMouse = false;
    slVolume->MoveMarkerByMouse = false;
    slVolume->OnChange = Bind(this, &TfrmControl::slVolumeChange);
    // One selection from 0, never grabbed, and no jump on a plain click.
    TKVDMTSelection* Filled = slVolume->AddSelection(0, 0);
    Filled->StartLocked = true;
    Filled->EndLocked = true;
    slVolume->JumpWhenClick = false;
}

void TfrmControl::slVolumeChange(TObject*)
{
    if (TKVDMTSelection* Filled = slVolume->Selections()->GetSelection(0))
        Filled->SetEnd(slVolume->Value());
}

TfrmControl::~TfrmControl()
{
    if (frmControl == this)
        frmControl = nullptr;
}

void TfrmControl::DoShow()
{
    JoinScreenWindowDocking(this);
    TStickyForm::DoShow();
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

void TfrmControl::UpdateSignalLabels() {}
