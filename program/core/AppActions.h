#pragma once
// The application's actions and the state set that enables them. Every command the user can give
// from more than one place is one action of the list AppActions; whether it may run follows from
// the application states alone: including a new state re-evaluates every action by fixed rules.
// Also here: the stack of application message handlers, the combo-box hook of the dialogs, the
// panel visibility flags, the first-start hints and the modal settings dialog call.
//
// Everything here belongs to the user-interface thread; worker threads hand their state changes
// to it through the class library's synchronisation.

#include <optional>

#include "core/AppActionTargets.h"
#include "core/AppStates.h"

#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TApplication.h"
#include "vcl/TComponent.h"
#include "vcl/TTimer.h"
#include "win/WinTypes.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class TCustomForm;
class TsiLang;

// Panel visibility (the data module's): the control panel, the channels window, the snapshots
// window (false until the layout is restored at start-up) and the main window (true).
extern bool ShowControls;
extern bool ShowFavorites;
extern bool ShowSnapshots;
extern bool ShowScreen;
// True while a hooked combo box is dropped down (the dialogs' Escape keys then leave them open).
extern bool ComboDroppedDown;

class TAppActions : public TComponent
{
public:
    // Targets and Lang are not owned; Lang (null: the built-in English texts) translates the
    // captions and hints and gives the first-start texts.
    TAppActions(TComponent* AOwner, TAppActionTargets* Targets, TsiLang* Lang);
    ~TAppActions() override;

    // The state set.
    void IncludeState(std::int8_t State);
    void ExcludeState(std::int8_t State, bool Refresh);
    bool HasState(int State) const;
    void UpdateActions();
    const TAppStates& States() const { return FStates; }
    // Includes of stSnapshotTaking not yet matched by an exclude.
    int SnapshotCount() const { return FSnapshotCount; }
    // The tick count of the last snapshot request (at first, of the creation).
    DWORD LastSnapshotTick() const { return FLastSnapshotTick; }
    // A snapshot asked for during a channel change or before the new channel's picture, still
    // waiting to be taken.
    bool SnapshotWanted() const { return FSnapshotWanted; }

    // Saves the application's message handler and installs Handler; PopMessageHook puts the saved
    // one back. Pops without a matching push do nothing.
    void PushMessageHook(const TMessageEvent& Handler);
    void PopMessageHook();
    size_t MessageHookCount() const { return FMessageHooks.size(); }

    // Keeps ComboDroppedDown up to date for a combo box (any box with OnDropDown and OnCloseUp).
    template <class TBox>
    void HookComboBox(TBox* Box)
    {
        Box->OnDropDown = TNotifyEvent(this, &TAppActions::ComboDropDown);
        Box->OnCloseUp = TNotifyEvent(this, &TAppActions::ComboCloseUp);
    }
    void ComboDropDown(TObject* Sender);
    void ComboCloseUp(TObject* Sender);

    // Shows or hides a panel window; with HideApp the application window stays hidden when it was.
    // A panel beside the screen window opens whole on the screen's work area, unless AsLeft asks
    // for the place it was hidden at (the group coming back from compact view as it stood).
    void ShowForm(TCustomForm* Form, bool Show, bool HideApp, bool AsLeft = false);
    // Offers the settings dialog with the text of the kind (15, 18, 26-29) and the question.
    void ShowFirstStartHint(int Kind);
    // Runs the settings dialog modally; PageCode -246 opens the "Channels" page.
    void ShowSettings(int PageCode);
    void StopSurfing();

    // The action list and its actions.
    TActionList* AppActions;
    TAction* actAppClose;
    TAction* actShowFavorites;
    TAction* actPreview;
    TAction* actFullScreen;
    TAction* actMute;
    TAction* actVolumeUp;
    TAction* actVolumeDown;
    TAction* actChannelPrev;
    TAction* actChannelNext;
    TAction* actShowSettings;
    TAction* actRecord;
    TAction* actPause;
    TAction* actPlay;
    TAction* actStop;
    TAction* actTimeshift;
    TAction* actShowFiles;
    TAction* actShowSnapshots;
    TAction* actChannelsSerfing;
    TAction* actTakeSnapshot;
    TAction* actPlayPrev;
    TAction* actPlayNext;
    TAction* actChannelBack;
    TAction* actAddChannels;
    TAction* actAppMinimize;
    TAction* actCompactView;
    TAction* actShowScheduller;
    TAction* actShowControls;
    TAction* actShowAllPanels;
    TAction* actHideAllPanels;

    // The handlers (the windows' key handlers call some of them directly).
    void actAppCloseExecute(TObject* Sender);
    void actAppMinimizeExecute(TObject* Sender);
    void actFullScreenExecute(TObject* Sender);
    void actMuteExecute(TObject* Sender);
    void actShowFavoritesExecute(TObject* Sender);
    void actShowSnapshotsExecute(TObject* Sender);
    void actShowControlsExecute(TObject* Sender);
    void actShowAllPanelsExecute(TObject* Sender);
    void actHideAllPanelsExecute(TObject* Sender);
    void actChannelPrevExecute(TObject* Sender);
    void actChannelNextExecute(TObject* Sender);
    void actChannelBackExecute(TObject* Sender);
    void actAddChannelsExecute(TObject* Sender);
    void actShowSettingsExecute(TObject* Sender);
    void actTakeSnapshotExecute(TObject* Sender);
    void actRecordExecute(TObject* Sender);
    void actPauseExecute(TObject* Sender);
    void actPlayExecute(TObject* Sender);
    void actPlayPrevExecute(TObject* Sender);
    void actPlayNextExecute(TObject* Sender);
    // Plays the previous or next recorded file (code -251 or -250) while a file plays.
    void PlayAdjacent(TAction* Action, int Code);
    void actStopExecute(TObject* Sender);
    void actTimeshiftExecute(TObject* Sender);
    void actShowFilesExecute(TObject* Sender);
    void actShowSchedullerExecute(TObject* Sender);
    void actChannelsSerfingExecute(TObject* Sender);
    void actCompactViewExecute(TObject* Sender);

protected:
    // Forgets the translating component when it is freed first.
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    using THandler = void (TAppActions::*)(TObject*);
    TAction* MakeAction(const char* Name, const char* Caption, const char* Shortcut, const char* Category,
                        const char* Hint, int ImageIndex, THandler Handler);
    String Text(const char* Key, const char* Default) const;
    // While "FirstStart" is set the action shows its hint instead of its work: true then.
    bool FirstStartHintShown(int Kind);
    void GoToChannel(int Code);
    void TogglePanel(bool& Flag, TAppPanel Panel);
    void ShowPanels(bool AsLeft = false);
    static void Disable(std::initializer_list<TAction*> Actions);
    // Whether a channel change runs or ended too short a time ago for its picture to show.
    bool ChannelPictureAwaited() const;
    // The wanted snapshot's timer: takes it once the action is enabled, or tells why not.
    void WantedSnapshotTimer(TObject* Sender);
    void DropWantedSnapshot();
    // Drops the wanted snapshot and tells the user why none was taken.
    void TellSnapshotNotTaken(const String& Why);

    TAppActionTargets* FTargets;
    TsiLang* FLang;
    TAppStates FStates;
    int FSnapshotCount = 0;
    DWORD FLastSnapshotTick;
    // The last press taken as a wish during a channel change, while there has been one: a press this
    // close to it is the same one (delivered twice, or held).
    std::optional<DWORD> FLastWantedSnapshotTick;
    // The last channel change's end (stChannelSelecting cleared), while one has ended.
    bool FChannelChangeEnded = false;
    DWORD FChannelChangeEndTick = 0;
    // Counts the channel changes begun; the wanted snapshot is of the picture of the change it was
    // asked for in (or after).
    unsigned FChannelChanges = 0;
    unsigned FSnapshotWantedChange = 0;
    bool FSnapshotWanted = false;
    TTimer* FSnapshotTimer;
    std::vector<TMessageEvent> FMessageHooks;
};
