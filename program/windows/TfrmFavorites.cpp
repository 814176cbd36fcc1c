#include "windows/TfrmFavorites.h"

TfrmFavorites* frmFavorites = nullptr;

TfrmFavorites::TfrmFavorites(TComponent* AOwner) : TStickyForm(AOwner)
{
    SetName("frmFavorites");
    SetCaption("Favorite Channels");
    SetBounds(0, 0, 242, 343);
}

TfrmFavorites::~TfrmFavorites()
{
    if (frmFavorites == this)
        frmFavorites = nullptr;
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

CChannel* TfrmFavorites::GetItemChannel(int)
{
    return nullptr;
}
