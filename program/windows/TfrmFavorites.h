#pragma once
// The favourites window ("Favorite Channels"): the favourite channels of the current tuner in one
// list kept in "favorites.xml", their editing (move, rename, remove, clear), the drawing of the
// list, the hover hint and the balloon that covers the list while a recording or a timeshift runs.

#include "windows/TStickyForm.h"

#include "vcl/ListViewTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TspDynamicSkinForm;
class TspSkinButton;
class TspSkinListView;
class TspSkinPanel;
class TPopupMenu;
class TMenuItem;
class TListItem;
class TsiLang;
class TTimer;
class TSkinListViewScreenshot;
class TImage;
class TImageList;
class CListViewExtension;
class CEventsBase;

struct _tagChannel;
class CChannelList;
class CATVControlWrapper;
class CDTVControlWrapper;

class TfrmFavorites : public TStickyForm
{
public:
    // Where a list item's channel lives: the group, the 1-based position in it and the channel's
    // index when the list was filled.
    struct __tagFavoriteData
    {
        std::uint32_t GroupUid = 0;
        std::int32_t Position = 0;
        std::int32_t Index = -1;
    };

    explicit TfrmFavorites(TComponent* AOwner);
    ~TfrmFavorites() override;

    // Binds the window to the current tuner: an empty list of its device and new server wrappers.
    void DeviceChanged();
    // Reads the current tuner's favourites from "favorites.xml"; an empty list without the file.
    // A file that cannot be read leaves the list empty and is reported (through the data module).
    void LoadChannels();
    // Rebuilds the list from the favourites, ordered by their index values. With Select the item
    // selected before (its channel with SelectionByData, else its position) is selected again. The
    // items are numbered anew; the favourite tuned last and the one before it keep their numbers'
    // meaning.
    void FillList(bool Select, bool SelectionByData);
    // Writes the list's order and the place of the favourite watched (the selected item, else the
    // one tuned last) into "favorites.xml"; false when the save failed.
    bool SaveChannels();
    // The program's close, while its windows are still up: saves the favourites (when a tuner is
    // set) and tells the user when that fails. The destructor then leaves the file alone.
    void SaveChannelsAtClose();
    // Takes the favourite flags the user set in the settings window's list of all channels; the
    // items keep to their channels (an item whose channel left reaches none).
    void SyncWithChannelList(CChannelList* ChannelList);

    // Channel selection (TfrmFavoritesSelect.cpp). GoToChannel codes: a position, -255 the item
    // before the selected one (wrapping), -254 the one after it (wrapping), -253 the channel viewed
    // before, 0xFF05xxxx a typed digit (low byte its character); any other code picks the saved
    // last position while nothing is selected. The two steps count from the selection that waits
    // to begin, when one does, and the channel viewed before it is the one shown (the waiting one
    // is dropped). False with an empty list or without a target; true also when the selection
    // failed, waits for another or was refused (a recording or a time shift runs), which Tuned
    // (when given) tells apart: true only when the channel was tuned.
    bool GoToChannel(int Code, bool* Tuned = nullptr);
    // Surfing (TfrmFavoritesSurfing.cpp): the favourites one after another every channel-change
    // delay + 5500 ms, until stopped.
    void StartSurfing();
    void StopSurfing();

    // Queries.
    // The channel of an item (-252 the selected one); null when there is none.
    _tagChannel* GetItemChannel(int Code);
    // The channel at a position over all groups (ascending uid order); null outside.
    _tagChannel* GetChannelAt(int Position);
    // The position over all groups of the first channel matching the given one; -1 when none.
    int IndexOfChannel(_tagChannel* Channel);
    // The first list position whose channel has this uid; -1 when none.
    int IndexOfChannelId(std::uint32_t Uid);
    // The favourites with all groups selected.
    CChannelList* GetChannelList();
    // Position of the selected item; -1 when none.
    int GetSelectedIndex();
    // The window's digital-server wrapper; null while none is held.
    CDTVControlWrapper* GetDTVWrapper();
    // True once after the list's content or order changed.
    bool TakeListChanged();
    // The tuner list changed: new wrappers of the current tuner's kind; the favourites stay.
    void OnDeviceListChanged();

    // Commands. The edits among them (move, rename, remove, clear, properties) change nothing while
    // a recording or a time shift runs.
    void btnUpClick(TObject* Sender);
    void btnDownClick(TObject* Sender);
    void btnRenameClick(TObject* Sender);
    void btnRemoveClick(TObject* Sender);
    void btnClearClick(TObject* Sender);
    void ppiShowButtonsClick(TObject* Sender);
    // The channel properties dialog of the selected favourite, beside this window, modal.
    void ppiPropertiesClick(TObject* Sender);
    // The mouse left the list and the hint was hidden: the next hover shows it again.
    void ResetHoverHint();
    // The text the hover hint shows for the item under the mouse (empty before the first hover).
    const String& HoverHint() const { return FHoverHint; }
    int HoverIndex() const { return FHoverIndex; }

    // Event-bus handlers: the balloon and the disabled buttons while a timeshift or a recording
    // runs.
    void OnTimeshift(std::int32_t Kind);
    void OnRecord(std::int32_t Kind);
    // The balloon while it is shown (null otherwise).
    TSkinListViewScreenshot* Balloon() const { return FBalloon; }
    CListViewExtension* ListExtension() const { return FListExtension.get(); }

    // --- Channel selection and surfing (TfrmFavoritesSelect.cpp, TfrmFavoritesSurfing.cpp) ---
    // GoToChannel's code of a typed digit: this in the high 16 bits, the character in the low ones.
    static constexpr int TypedDigitCode = 0xFF05;
    // SimplySerfingTimer tags: a surfing step, the end of a typed number.
    static constexpr int SurfingStepTag = 118;
    static constexpr int TypedNumberTag = 119;
    // Tunes the channel of the item at Position (SelectItem: the item is selected first, without
    // the list's click path). While another selection runs the request waits for it
    // (ChannelSelectTimer, the last request winning) and the result is false. False too for a
    // position outside the list, a channel that is gone, and a digital service selection that
    // failed. stChannelSelecting and stBusy are cleared however the selection ends. While a
    // recording or a time shift runs nothing changes (false) and the list stays on the channel
    // shown.
    bool SelectFavoriteChannel(int Position, bool SelectItem);
    void OnChannelSelectTimer(TObject* Sender);
    // A surfing step (Tag 118) or the end of a typed number (Tag 119).
    void OnSimplySerfingTimer(TObject* Sender);
    // The selection asked for while another one ran (-1 none).
    int PendingSelection() const { return PendingIndex; }

    // The skinned frame on the form skin.
    TspDynamicSkinForm* SkinForm = nullptr;
    TspSkinPanel* PanelListChannels = nullptr;
    TspSkinListView* lvChannels = nullptr;
    TspSkinButton* btnUp = nullptr;
    TspSkinButton* btnDown = nullptr;
    TspSkinButton* btnRename = nullptr;
    TspSkinButton* btnRemove = nullptr;
    TspSkinButton* btnClear = nullptr;
    // The pictures of the remove and clear buttons (ListButtonGlyphs).
    TImageList* ilButtons = nullptr;
    // Holds the balloon's picture (BalloonPicture); never shown itself.
    TImage* imgListBallon = nullptr;
    TspSkinButton* btnAdd = nullptr;
    TPopupMenu* FavoritesPopupMenu = nullptr;
    TMenuItem* ppiShowButtons = nullptr;
    TTimer* SimplySerfingTimer = nullptr;
    TTimer* ChannelSelectTimer = nullptr;
    TsiLang* siLang1 = nullptr;

protected:
    // The first show joins the docking, subscribes to the event bus and applies
    // "FavButtonsVisible"; every show joins the docking of the program's windows.
    void DoShow() override;
    // Closing hides the window: the favourites stay loaded and the program keeps running.
    bool CloseQuery() override;
    // The window belongs to the main form's window: it stays above it and has no taskbar button.
    void CreateParams(TCreateParams& Params) override;
    void DoClose(TCloseAction& Action) override;

private:
    void CreateControls();
    void CreatePopupMenu();
    void ClearList();
    bool IsCurrentAnalogChannel(_tagChannel* Channel);
    // The channel of an item through its data number; null when its group or channel is gone.
    _tagChannel* ItemChannel(TListItem* Item);
    __tagFavoriteData* ItemEntry(TListItem* Item);
    // The entry of an item data number (null when none) and the channel an entry reaches (null
    // when its group or channel is gone).
    __tagFavoriteData* EntryOfNumber(int Number);
    _tagChannel* EntryChannel(const __tagFavoriteData* Entry);
    // As EntryChannel, but null for an entry whose group the favourites no longer have (read anew
    // since), which it does not make.
    _tagChannel* FollowedChannel(const __tagFavoriteData* Entry);
    // Every favourite of every group in creation order, with its group and its 1-based position
    // in it; the current group is kept.
    void ForEachFavourite(
        const std::function<void(std::uint32_t GroupUid, std::int32_t Position, _tagChannel* Channel)>& Take);
    // After a change of the favourites: each entry is placed on the channel given for it (by
    // entry), or reaches none when that is null or no longer among the favourites.
    void PlaceEntries(const std::vector<_tagChannel*>& Channels);
    // True, and logged, while a recording or a time shift runs: the favourites' edits all ask here
    // first and then change nothing.
    bool EditRefused();
    void MoveItem(int From, int To);
    void UpdateButtons();
    void UpdateChannelLabel();
    void MarkChanged();
    void SetEditButtonsEnabled(bool Enabled, bool WithAdd);
    void ShowBalloon(const String& Text);
    void HideBalloon();
    void DeleteWrappers();
    void CreateWrappers();

    // --- Channel selection and surfing (TfrmFavoritesSelect.cpp, TfrmFavoritesSurfing.cpp) ---
    // How a selection asked for began: tuned, failed (the position, the channel or the service),
    // waiting for the one that runs, or refused while a recording or a time shift runs.
    enum class TSelectStart
    {
        Tuned,
        Failed,
        Waiting,
        Refused
    };
    // SelectFavoriteChannel's steps, telling how the selection began. Every road of a channel
    // change comes here: the refusal during a recording or a time shift is made here alone.
    TSelectStart StartSelection(int Position, bool SelectItem);
    // The list item whose data number is Number (CurrentItem, PreviousItem); null when none.
    TListItem* ItemOfNumber(int Number);
    // Selects and focuses an item without the list's click path.
    void SelectItemQuietly(TListItem* Item);
    // The selection's steps from the item's channel on; false when the channel is gone.
    bool RunSelection(int Position, bool SelectItem);
    void TuneAnalog(_tagChannel* Channel);
    // False when the digital service selection raised an error.
    bool TuneDigital(_tagChannel* Channel);
    // A typed digit: true with Target set when the number is complete (Target -1 when it names
    // no item); false while more digits may follow or when the digit is ignored.
    bool TypedDigit(char Digit, int& Target);
    void EndTypedNumber();
    void SurfingStep();
    // The position after the selected item (0 after the last); -1 without a selected item.
    int NextPosition();
    void ShowChannelName(const String& Name, bool Visible);
    // Item data numbers of the channel selected last and of the one before it; 0 none.
    std::int32_t PreviousItem = 0;
    std::int32_t CurrentItem = 0;
    // The selection waiting for ChannelSelectTimer.
    std::int32_t PendingIndex = -1;
    bool PendingSelectItem = false;
    // The digits of a channel number being typed.
    String TypedDigits;
    // The tick count when the last typed number was completed; none before the first.
    std::uint32_t LastEntryTick = 0;
    bool HasLastEntry = false;

    void lvChannelsSelectItem(TObject* Sender, TListItem* Item, bool Selected);
    void lvChannelsEdited(TObject* Sender, TListItem* Item, String& S);
    void lvChannelsCustomDrawItem(TObject* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw);
    void lvChannelsMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void lvChannelsDeletion(TObject* Sender, TListItem* Item);
    void lvChannelsResize(TObject* Sender);

    std::unique_ptr<CChannelList> FavouritesList;
    std::vector<std::unique_ptr<__tagFavoriteData>> ItemData;
    std::unique_ptr<CATVControlWrapper> AnalogWrapper;
    std::unique_ptr<CDTVControlWrapper> DigitalWrapper;
    std::uint8_t DigitalStandard = 0;
    std::unique_ptr<CListViewExtension> FListExtension;
    CEventsBase* FSubscriber = nullptr;
    TSkinListViewScreenshot* FBalloon = nullptr;
    String FTimeshiftText;
    String FRecordText;
    String FHoverHint;
    int FHoverIndex = -1;
    bool FShownOnce = false;
    bool FSavedAtClose = false;
};

extern TfrmFavorites* frmFavorites;

// Moves Dialog beside Form: 30 pixels in from Form's left edge when Form is in the left half of the
// screen, else 30 pixels in from its right edge; 30 pixels below its top. Size and Z order stay.
void PlaceDialogBeside(TCustomForm* Form, TCustomForm* Dialog);
