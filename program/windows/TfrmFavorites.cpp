#include "windows/TfrmFavorites.h"

#include "core/DataModule.h"
#include "skin/TspDynamicSkinForm.h"
#include "windows/TfrmScreen.h"

TfrmFavorites* frmFavorites = nullptr;

TfrmFavorites::TfrmFavorites(TComponent* AOwner) : TStickyForm(AOwner)
{
    SetName("frmFavorites");
    SetCaption("Favorite Channels");
    SetBounds(0, 0, 242, 343);
    SkinForm = new TspDynamicSkinForm(this);
    SkinForm->SetName("SkinForm");
    SkinForm->SetSkinData(AppDataModule ? AppDataModule->FormSkinData : nullptr);
}

TfrmFavorites::~TfrmFavorites()
{
    if (frmFavorites == this)
        frmFavorites = nullptr;
}

void TfrmFavorites::DoShow()
{
    JoinScreenWindowDocking(this);
    TStickyForm::DoShow();
}

bool TfrmFavorites::GoToChannel(int)
{
    return false;
}

void TfrmFavorites::SaveChannels() {}

void TfrmFavorites::SyncWithChannelList(CChannelList*) {}

void TfrmFavorites::FillList(bool, bool) {}

void TfrmFavorites::StartSurfing() {}

void TfrmFavorites::StopSurfing() {}

CDTVControlWrapper* TfrmFavorites::GetDTVWrapper()
{
    return nullptr;
}

CChannelList* TfrmFavorites::GetChannelList()
{
    return nullptr;
}

_tagChannel* TfrmFavorites::GetItemChannel(int)
{
    return nullptr;
}

void TfrmFavorites::DeviceChanged() {}

void TfrmFavorites::LoadChannels() {}

void TfrmFavorites::TakeListChanged() {}

int TfrmFavorites::GetSelectedIndex()
{
    return -1;
}

void TfrmFavorites::btnUpClick(TObject*) {}

void TfrmFavorites::btnDownClick(TObject*) {}

void TfrmFavorites::ppiPropertiesClick(TObject*) {}

void TfrmFavorites::ResetHoverHint() {}
