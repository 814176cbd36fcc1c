#pragma once
// The favourites window ("Favorite Channels"): the list of favourite channels, channel selection
// and surfing.

#include "windows/TStickyForm.h"

class TspDynamicSkinForm;

struct _tagChannel;
class CChannelList;
class CDTVControlWrapper;

class TfrmFavorites : public TStickyForm
{
public:
    explicit TfrmFavorites(TComponent* AOwner);
    ~TfrmFavorites() override;

    // Channel selection and surfing. These belong to the favourites window's own work; until it is
    // built they change nothing and report nothing as done.
    // Selects a favourite (index, -255 previous, -254 next, -253 previously viewed); false when
    // nothing was selected.
    bool GoToChannel(int Code);
    void SaveChannels();
    void SyncWithChannelList(CChannelList* ChannelList);
    void FillList(bool RestoreSelection, bool SelectionByData);
    void StartSurfing();
    void StopSurfing();
    // The window's digital-server wrapper; null while none is held.
    CDTVControlWrapper* GetDTVWrapper();
    // The favourites list; null while none is loaded.
    CChannelList* GetChannelList();
    // The channel of an item (-252 the selected one); null when there is none.
    _tagChannel* GetItemChannel(int Code);
    // A new tuner was started: the window's server wrapper follows it.
    void DeviceChanged();
    // Loads the favourites of the current tuner.
    void LoadChannels();
    void TakeListChanged();
    // The selected favourite's index; -1 when none is selected.
    int GetSelectedIndex();
    void btnUpClick(TObject* Sender);
    void btnDownClick(TObject* Sender);
    void ppiPropertiesClick(TObject* Sender);
    void ResetHoverHint();

    // The skinned frame on the form skin.
    TspDynamicSkinForm* SkinForm = nullptr;

protected:
    // Every show joins the docking of the program's windows around the screen window.
    void DoShow() override;
};

extern TfrmFavorites* frmFavorites;
