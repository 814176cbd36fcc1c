#include "windows/TfrmControl.h"

#include "controls/TKVDMultyTrim.h"
#include "core/CEventsBase.h"
#include "core/CEventsManager.h"
#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "lang/TsiLang.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinStdLabel.h"
#include "vcl/TImage.h"
#include "vcl/TTimer.h"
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

    // --- Stand-in for the panel's own work (it makes the same): the command and signal timers,
    // the texts, and the event-bus subscription of the task runner. ---
    ActionTimer = new TTimer(this);
    ActionTimer->SetName("ActionTimer");
    ActionTimer->SetEnabled(false);
    ActionTimer->SetInterval(10);
    ActionTimer->SetOnTimer(Bind(this, &TfrmControl::OnActionTimer));
    DTVQualityTimer = new TTimer(this);
    DTVQualityTimer->SetName("DTVQualityTimer");
    DTVQualityTimer->SetEnabled(false);
    DTVQualityTimer->SetInterval(900);
    siLang = new TsiLang(this, "frmControl");
    siLang->SetDefaultText("warnNoPlayFiles", "No recorded programs. Click [Record] to record selected channel.");
    if (LanguageData)
        siLang->SetLangDispatcher(LanguageData->LangDispatcher());
    if (AppDataModule && AppDataModule->EventsManager)
    {
        FSubscriber = AppDataModule->EventsManager->Subscribe();
        FSubscriber->OnTunerStarted = Bind(this, &TfrmControl::OnTunerStarted);
        FSubscriber->OnTaskDue = Bind(this, &TfrmControl::OnTaskDue);
        FSubscriber->OnTunerStopped = Bind(this, &TfrmControl::OnTunerStopped);
    }
    // --- end of the stand-in ---
}

// --- Stand-in for the panel's own work: its command timer passes the tags it does not know on. ---
void TfrmControl::OnActionTimer(TObject*)
{
    ActionTimer->SetEnabled(false);
    OnTaskActionTimer(static_cast<int>(ActionTimer->Tag));
}

String TfrmControl::Text(const char* Key) const
{
    return siLang->GetTextOrDefault(Key);
}
// --- end of the stand-in ---

void TfrmControl::slVolumeChange(TObject*)
{
    if (TKVDMTSelection* Filled = slVolume->Selections()->GetSelection(0))
        Filled->SetEnd(slVolume->Value());
}

TfrmControl::~TfrmControl()
{
    SaveTasks();
    // Stand-in for the panel's own work.
    if (FSubscriber)
    {
        if (AppDataModule && AppDataModule->EventsManager)
            AppDataModule->EventsManager->Unsubscribe(FSubscriber);
        delete FSubscriber;
        FSubscriber = nullptr;
    }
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

std::uint32_t TfrmControl::GetRecordStartTick()
{
    return 0;
}

std::uint32_t TfrmControl::GetPauseStartTick()
{
    return 0;
}

void TfrmControl::UpdateSignalLabels() {}
