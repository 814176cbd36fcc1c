/*
 * Runs the application's user commands: it builds the action list, keeps a set of states, and
 * derives from that set which actions are enabled. A command enters through an action's handler,
 * which checks whether it may run, calls the targets interface for the real work, and includes or
 * excludes states; IncludeState and ExcludeState then recompute the enabled flags through
 * UpdateActions. Many handlers also switch actions off directly while a command is under way, so
 * the order of Disable and state changes matters. A snapshot asked for during a channel change is
 * kept as a pending request that a timer settles.
 */
#include "core/AppActions.h"

#include "lang/TsiLang.h"
#include "vcl/ShortCuts.h"
#include "vcl/TCustomForm.h"
#include "win/Clock.h"
#include "win/WindowPlacement.h"
#include "win/WindowTypes.h"

// ShowControls, ShowFavorites, ShowSnapshots and ShowScreen are the data module's.
bool ComboDroppedDown = false;

namespace
{
// Page codes of the settings dialog and codes of the window operations.
constexpr int PageChannels = -246;
// ShowSettings compares with PageChannels alone, so this code selects page 0 just as another value
// would.
constexpr int PageDeviceParameters = -248;
// The channel and file codes below are handed unchanged to the targets, which carry out the move.
constexpr int ChannelPrevious = -255;
constexpr int ChannelNext = -254;
constexpr int ChannelBack = -253;
constexpr int FileCurrent = -252;
constexpr int FilePrevious = -251;
constexpr int FileNext = -250;
constexpr int ResumeCurrent = -1;
constexpr int ModalOk = 1;
// Requests closer together than this give one snapshot.
constexpr DWORD SnapshotInterval = 500;
// A snapshot asked for during a channel change waits this long after the change's end for the
// new channel's picture (the preview watch sees it move within about two seconds), and the
// timer looks every this often whether it can be taken.
constexpr DWORD ChannelPictureWait = 10000;
constexpr unsigned WantedSnapshotPoll = 50;
constexpr const char* NoPictureKey = "msgSnapshotNoPicture";
constexpr const char* NoPictureText = "No snapshot taken: the channel shows no picture.";
constexpr const char* ChannelLeftKey = "msgSnapshotChannelLeft";
constexpr const char* ChannelLeftText = "No snapshot taken: the channel was left before its picture came.";

// First-start hint kinds.
constexpr int HintRecord = 15;
constexpr int HintTimeshift = 18;
constexpr int HintSnapshot = 26;
constexpr int HintChannelSelect = 27;
constexpr int HintChannelSurfing = 28;
constexpr int HintAddChannel = 29;

// Ties a hint kind to its translation key and the English text used when there is no language
// object.
struct THintText
{
    int Kind;
    const char* Key;
    const char* Text;
};
// Read twice: the constructor registers these texts as defaults, and ShowFirstStartHint looks a
// kind up. A kind without a row here would give the first-start question alone.
constexpr THintText HintTexts[] = {
    {HintRecord, "msgFirstRecordStart", "Can't start record."},
    {HintTimeshift, "msgFirstTimeshift", "Can't start timeshift operation."},
    {HintSnapshot, "msgFirstSnapshot", "Tuner  is not adjusted."},
    {HintChannelSelect, "msgFirstChannelSelect", "No channels."},
    {HintChannelSurfing, "msgFirstChannelSerfing", "No channels."},
    {HintAddChannel, "msgFirstAddChannel", "Need adjust tuner first."},
};
constexpr const char* FirstStartKey = "msgFirstStart";
constexpr const char* FirstStartText = "Adjust tuner and channels now?";
} // namespace

// Lang may be null; the actions then keep their built-in English texts. FLastSnapshotTick starts
// at the present tick, so a snapshot request within the first 500 ms is ignored like a repeated
// one.
TAppActions::TAppActions(TComponent* AOwner, TAppActionTargets* Targets, TsiLang* Lang)
    : TComponent(AOwner), FTargets(Targets), FLang(Lang), FLastSnapshotTick(GetTickCount())
{
    AppActions = new TActionList(this);
    AppActions->SetName("AppActions");
    FSnapshotTimer = new TTimer(this);
    // The timer runs only while a snapshot request is pending: actTakeSnapshotExecute starts it
    // and DropWantedSnapshot stops it.
    FSnapshotTimer->SetEnabled(false);
    FSnapshotTimer->SetInterval(WantedSnapshotPoll);
    FSnapshotTimer->SetOnTimer(TNotifyEvent(this, &TAppActions::WantedSnapshotTimer));

    if (FLang)
    {
        // Asks to be told when the language object is destroyed, so that Notification can clear
        // FLang before the destructor or Text would use it.
        FLang->FreeNotification(this);
        // Text passes only the key to the language object, so the default texts have to be
        // registered here before a message is asked for.
        FLang->SetDefaultText(FirstStartKey, FirstStartText);
        FLang->SetDefaultText(NoPictureKey, NoPictureText);
        FLang->SetDefaultText(ChannelLeftKey, ChannelLeftText);
        for (const THintText& Hint : HintTexts)
            FLang->SetDefaultText(Hint.Key, Hint.Text);
    }

    using A = TAppActions;
    actAppClose = MakeAction("actAppClose", "Exit", "", "", "", 6, &A::actAppCloseExecute);
    actShowFavorites = MakeAction("actShowFavorites", "Channels", "Ctrl+L", "Showing", "Show/Hide Channels List", -1,
                                  &A::actShowFavoritesExecute);
    // A null handler leaves OnExecute unset; this action and the two volume actions exist in the
    // list but run nothing from this class.
    actPreview = MakeAction("actPreview", "Preview", "", "", "", -1, nullptr);
    actPreview->SetVisible(false);
    actFullScreen = MakeAction("actFullScreen", "Full Screen", "Alt+Enter", "Showing", "Full screen mode On/Off", -1,
                               &A::actFullScreenExecute);
    actMute = MakeAction("actMute", "Mute", "", "Volume", "Sound On/Off", -1, &A::actMuteExecute);
    actVolumeUp = MakeAction("actVolumeUp", "Volume Up", "", "Volume", "", -1, nullptr);
    actVolumeDown = MakeAction("actVolumeDown", "Volume Down", "", "Volume", "", -1, nullptr);
    actChannelPrev = MakeAction("actChannelPrev", "Previous Channel", "PgUp", "Channels", "", -1,
                                &A::actChannelPrevExecute);
    actChannelNext = MakeAction("actChannelNext", "Next Channel", "PgDn", "Channels", "", -1,
                                &A::actChannelNextExecute);
    actShowSettings = MakeAction("actShowSettings", "Settings", "", "Showing", "Settings", 12,
                                 &A::actShowSettingsExecute);
    actRecord = MakeAction("actRecord", "Record", "", "Files", "Start record", -1, &A::actRecordExecute);
    actPause = MakeAction("actPause", "Pause", "", "Files", "Pause", -1, &A::actPauseExecute);
    actPlay = MakeAction("actPlay", "Play", "", "Files", "Start play", -1, &A::actPlayExecute);
    actStop = MakeAction("actStop", "Stop", "", "Files", "Stop play/record", -1, &A::actStopExecute);
    actTimeshift = MakeAction("actTimeshift", "Timeshift", "", "Files", "Start timeshift", -1, &A::actTimeshiftExecute);
    actShowFiles = MakeAction("actShowFiles", "Files...", "", "Files", "Show recorded files", -1,
                              &A::actShowFilesExecute);
    actShowSnapshots = MakeAction("actShowSnapshots", "Snapshots", "Ctrl+S", "Showing", "Show/Hide Snapshots panel", -1,
                                  &A::actShowSnapshotsExecute);
    actChannelsSerfing = MakeAction("actChannelsSerfing", "Surfing", "", "Channels", "", -1,
                                    &A::actChannelsSerfingExecute);
    actTakeSnapshot = MakeAction("actTakeSnapshot", "Take Snapshot", "F7", "", "Create Snapshot", 17,
                                 &A::actTakeSnapshotExecute);
    actPlayPrev = MakeAction("actPlayPrev", "Play Previouse File", "", "Files", "Play Previouse File", -1,
                             &A::actPlayPrevExecute);
    actPlayNext = MakeAction("actPlayNext", "Play Next File", "", "Files", "Play Next File", -1,
                             &A::actPlayNextExecute);
    actChannelBack = MakeAction("actChannelBack", "Channel Back", "Ctrl+PgUp", "Channels", "", -1,
                                &A::actChannelBackExecute);
    actAddChannels = MakeAction("actAddChannels", "Add Channels", "", "Channels", "Add Channels", 8,
                                &A::actAddChannelsExecute);
    actAppMinimize = MakeAction("actAppMinimize", "Minimize", "", "", "Minimize", -1, &A::actAppMinimizeExecute);
    actCompactView = MakeAction("actCompactView", "Compact View", "Ctrl+Enter", "Showing", "Compact View Mode", -1,
                                &A::actCompactViewExecute);
    // AutoCheck flips the mark before the handler runs, so actCompactViewExecute reads Checked as
    // the view being asked for, not the view in force.
    actCompactView->SetAutoCheck(true);
    actShowScheduller = MakeAction("actShowScheduller", "Scheduler", "", "Showing", "Show/Hide Scheduller Tasks List",
                                   -1, &A::actShowSchedullerExecute);
    actShowControls = MakeAction("actShowControls", "Show Panel Controls", "", "Showing", "", -1,
                                 &A::actShowControlsExecute);
    actShowAllPanels = MakeAction("actShowAllPanels", "Show All", "", "Showing", "", -1, &A::actShowAllPanelsExecute);
    actHideAllPanels = MakeAction("actHideAllPanels", "Hide All", "", "Showing", "", -1, &A::actHideAllPanelsExecute);
}

TAppActions::~TAppActions()
{
    // The setters registered in MakeAction hold raw action pointers. Their registrations are
    // removed by name here, while the list and its actions still exist.
    if (FLang)
        for (int I = 0; I < AppActions->ComponentCount(); ++I)
            FLang->RemoveComponent(AppActions->Components(I)->Name());
    // Put the application's handler back when hooks were left on the stack.
    if (!FMessageHooks.empty() && Application)
        Application->OnMessage = FMessageHooks.front();
}

void TAppActions::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FLang)
        FLang = nullptr;
}

// Builds one action, adds it to the list and registers its caption and hint for translation under
// the action's name. An empty Shortcut or Hint and a null Handler are skipped, so a caller passes
// "" or nullptr for what the action lacks.
TAction* TAppActions::MakeAction(const char* Name, const char* Caption, const char* Shortcut, const char* Category,
                                 const char* Hint, int ImageIndex, THandler Handler)
{
    // The list owns its actions, so that the actions go with the list.
    auto* Action = new TAction(AppActions);
    Action->SetName(Name);
    Action->SetActionList(AppActions);
    Action->SetCaption(Caption);
    Action->SetHint(Hint);
    Action->SetCategory(Category);
    Action->SetImageIndex(ImageIndex);
    if (*Shortcut)
        Action->SetShortCut(TextToShortCut(Shortcut));
    if (Handler)
        Action->OnExecute = TNotifyEvent(this, Handler);
    if (FLang)
    {
        FLang->AddProperty(Name, "Caption", Caption, [Action](const String& Text) { Action->SetCaption(Text); });
        if (*Hint)
            FLang->AddProperty(Name, "Hint", Hint, [Action](const String& Text) { Action->SetHint(Text); });
    }
    return Action;
}

// With a language object Default is not used; the text registered under Key in the constructor
// takes its place.
String TAppActions::Text(const char* Key, const char* Default) const
{
    return FLang ? FLang->GetTextOrDefault(Key) : String(Default);
}

// --- States ---

void TAppActions::IncludeState(std::int8_t State)
{
    // Snapshots may overlap, so this state is counted even when it is already set. Two includes
    // make the count 2; the first exclude lowers it to 1 and keeps the state, the second reaches 0
    // and clears it.
    if (State == stSnapshotTaking)
        ++FSnapshotCount;
    if (HasState(State))
        return;
    // Counts only the start of a change, since a repeated include has returned above. A pending
    // snapshot compares this number to notice that another change began.
    if (State == stChannelSelecting)
        ++FChannelChanges;
    FStates.Include(State);
    // Reached only when the state was newly set. Including a state that is already there does not
    // undo an earlier Disable.
    UpdateActions();
}

// Refresh false changes the set but leaves the enabled flags as they are, for a caller that is
// still in the middle of a command. Excluding a state that is not set does nothing, not even a
// refresh.
void TAppActions::ExcludeState(std::int8_t State, bool Refresh)
{
    if (State == stSnapshotTaking)
    {
        // The counter stops at 0: an exclude without a matching include must not let a later
        // include/exclude pair clear the state while a snapshot is still being taken.
        if (FSnapshotCount > 0)
            --FSnapshotCount;
        if (FSnapshotCount > 0)
            return;
    }
    if (!HasState(State))
        return;
    if (State == stChannelSelecting)
    {
        // Marks that FChannelChangeEndTick holds a real time; until the first change has ended the
        // tick alone would mean nothing. ChannelPictureAwaited measures its wait from here.
        FChannelChangeEnded = true;
        FChannelChangeEndTick = GetTickCount();
    }
    FStates.Exclude(State);
    if (Refresh)
        UpdateActions();
}

bool TAppActions::HasState(int State) const
{
    return FStates.Contains(State);
}

// Recomputes enabled flags from the state set, overriding what Disable did to the actions it
// covers. Actions not named here, such as Exit, Mute and the panel toggles, keep their flags. A
// new state that should block a command has to be added to that command's condition.
void TAppActions::UpdateActions()
{
    auto S = [this](TAppState State) { return HasState(State); };
    if (S(stTunerStarting) || S(stTunerLost))
    {
        // While the tuner starts or is lost, none of the conditions below are evaluated; these
        // actions stay off until a refresh finds both states gone.
        Disable({actFullScreen, actShowSettings, actAddChannels, actRecord, actPause, actPlay, actStop, actTimeshift,
                 actShowFiles, actShowScheduller, actTakeSnapshot, actChannelPrev, actChannelNext, actChannelBack,
                 actChannelsSerfing, actPlayPrev, actPlayNext});
        return;
    }
    actFullScreen->SetEnabled(true);
    actShowScheduller->SetEnabled(true);
    actShowSettings->SetEnabled(S(stTunerReady) && !S(stFullScreen) && !S(stRecording) && !S(stTimeshift) &&
                                !S(stSurfing));
    actRecord->SetEnabled(S(stVideoPresent) && !S(stRadioChannel) && !S(stChannelSelecting) && !S(stPlaying) &&
                          !S(stRecording) && !S(stSurfing) && !S(stTimeshift));
    // Pause needs a picture and no surfing or channel change, or a playback on a radio channel. It
    // stays enabled with nothing running, because the handler then starts a paused timeshift.
    actPause->SetEnabled((S(stVideoPresent) && !S(stSurfing) && !S(stChannelSelecting) && !S(stRadioChannel)) ||
                         (S(stRadioChannel) && S(stPlaying)));
    actPlay->SetEnabled(S(stHasRecordedFile) && !S(stRecording) && !S(stPlaying) && !S(stTimeshift) && !S(stSurfing));
    actStop->SetEnabled(S(stRecording) || S(stPlaying) || S(stTimeshift) || S(stSurfing));
    actTimeshift->SetEnabled(S(stVideoPresent) && !S(stRadioChannel) && !S(stChannelSelecting) && !S(stRecording) &&
                             !S(stPlaying) && !S(stTimeshift) && !S(stSurfing));
    actShowFiles->SetEnabled(!S(stRecording) && !S(stFullScreen));
    // stBusy blocks a snapshot of the live picture but not one during playback: with
    // stVideoPresent and stBusy set, adding stPlaying makes the first part true again.
    actTakeSnapshot->SetEnabled(((S(stVideoPresent) && !S(stBusy)) || S(stPlaying)) && !S(stChannelSelecting) &&
                                !S(stRadioChannel) && !S(stSurfing));
    // Changing the channel would disturb a recording or a timeshift; playback and surfing do not
    // block it.
    const bool ChannelMoves = !S(stRecording) && !S(stTimeshift);
    actChannelPrev->SetEnabled(ChannelMoves);
    actChannelNext->SetEnabled(ChannelMoves);
    actChannelBack->SetEnabled(ChannelMoves);
    // stSurfing is left out of the condition on purpose of the toggle: the same action must stay
    // enabled to stop a running surfing.
    actChannelsSerfing->SetEnabled(S(stTunerReady) && !S(stChannelSelecting) && !S(stRecording) && !S(stTimeshift) &&
                                   !S(stPlaying) && !S(stSurfingStarting) && !S(stRadioChannel));
    actPlayPrev->SetEnabled(S(stPlaying));
    actPlayNext->SetEnabled(S(stPlaying));
    // Copies the flag worked out above, so actShowSettings has to be set first.
    actAddChannels->SetEnabled(actShowSettings->Enabled());
}

// Takes effect at once but lasts only until the next UpdateActions. A handler that includes a new
// state afterwards gets its flags recomputed.
void TAppActions::Disable(std::initializer_list<TAction*> Actions)
{
    for (TAction* Action : Actions)
        Action->SetEnabled(false);
}

// --- Message hooks and combo boxes ---

void TAppActions::PushMessageHook(const TMessageEvent& Handler)
{
    // The stack holds the handlers that were replaced, not the ones installed. Hooks must
    // therefore be popped in the reverse order of their pushes.
    FMessageHooks.push_back(Application->OnMessage);
    Application->OnMessage = Handler;
}

void TAppActions::PopMessageHook()
{
    if (FMessageHooks.empty())
        return;
    // Brings back the handler that was current at the matching push; with no hooks left the call
    // returned above and changed nothing.
    Application->OnMessage = FMessageHooks.back();
    FMessageHooks.pop_back();
}

void TAppActions::ComboDropDown(TObject*)
{
    ComboDroppedDown = true;
}

void TAppActions::ComboCloseUp(TObject*)
{
    ComboDroppedDown = false;
}

// --- Windows, hints and the settings dialog ---

void TAppActions::ShowForm(TCustomForm* Form, bool Show, bool HideApp, bool AsLeft)
{
    // The handle is tested first because asking a VCL form for Handle would create its window. A
    // form without one is left alone, for showing as well as hiding.
    if (!Form || !Form->HandleAllocated())
        return;
    // Read before the form is shown, so that HideApp can put the application's window back to
    // hidden if it was hidden at the start.
    const bool AppVisible = IsWindowVisible(Application->Handle()) != FALSE;
    if (Show)
    {
        // A panel left off the screen's edge (moved along with the screen window, or saved so)
        // opens whole on the screen; one coming back with the group keeps its place beside it.
        if (Form != FTargets->PanelForm(TAppPanel::Screen) && !AsLeft)
            Form->MakeFullyVisible();
        // The hiding branch below goes straight to ShowWindow, so a form hidden there can still
        // report Visible; SW_SHOW is then what brings its window back.
        if (Form->Visible())
            ShowWindow(Form->Handle(), SW_SHOW);
        else
            Form->Show();
        Form->Repaint();
        // Handles waiting messages, so other handlers may run, and states may change, before
        // ShowForm returns.
        Application->ProcessMessages();
    }
    else
        ShowWindow(Form->Handle(), SW_HIDE);
    if (HideApp && !AppVisible)
        ShowWindow(Application->Handle(), SW_HIDE);
}

void TAppActions::ShowFirstStartHint(int Kind)
{
    if (HasState(stFullScreen))
        return;
    // The reason comes first, then the question: kind 27 gives "No channels." on one line and
    // "Adjust tuner and channels now?" on the next, when the texts are not translated.
    String Message;
    for (const THintText& Hint : HintTexts)
        if (Hint.Kind == Kind)
            Message = Text(Hint.Key, Hint.Text) + "\n";
    Message += Text(FirstStartKey, FirstStartText);
    // Yes goes through the ordinary settings handler, which still refuses when the settings action
    // is disabled.
    if (FTargets->ConfirmYesNo(Message))
        actShowSettingsExecute(nullptr);
}

// Tells a handler to stop: true means that the first-start value is still set and the command must
// not go on, whatever the user answered. In full screen no question appears, yet the result is
// true as well.
bool TAppActions::FirstStartHintShown(int Kind)
{
    if (!FTargets->ReadFirstStart())
        return false;
    ShowFirstStartHint(Kind);
    return true;
}

// Runs the whole settings round: saves the channels, opens the dialog, takes over its result and
// refreshes the list. It does nothing before the tuner has started.
void TAppActions::ShowSettings(int PageCode)
{
    if (!FTargets->IsTunerStarted())
        return;
    IncludeState(stSettingsOpen);
    FTargets->SaveChannels();

    // The dialog is freed and the state cleared however the dialog ends.
    struct TCloseDialog
    {
        // This destructor runs when ShowSettings is left, after TakeSettingsChannels, which needs
        // the dialog to exist still. Freeing the dialog earlier would break that step.
        TAppActions* Self;
        ~TCloseDialog()
        {
            Self->FTargets->FreeSettingsDialog();
            Self->ExcludeState(stSettingsOpen, true);
        }
    } CloseDialog{this};

    const int Result = FTargets->RunSettingsDialog(PageCode == PageChannels ? 1 : 0);
    if (Result == ModalOk)
    {
        // The order matters: the dialog's channels are taken over, the list is rebuilt from them,
        // and then they are saved. Without OK only the list is refilled.
        FTargets->TakeSettingsChannels();
        FTargets->FillList(true, true);
        FTargets->SaveChannels();
    }
    else
        FTargets->FillList(true, true);
    FTargets->ResetInfoPanel();
    // Written after a cancelled dialog too, so the first-start hints stop once the settings have
    // been opened.
    FTargets->WriteFirstStart(false);
}

void TAppActions::StopSurfing()
{
    if (HasState(stSurfing))
        FTargets->StopSurfing();
}

// --- Handlers: application and panels ---

void TAppActions::actAppCloseExecute(TObject*)
{
    if (!actAppClose->Enabled())
        return;
    // Disabled before the close begins, so that a second Exit arriving while the user is being
    // asked returns at the check above.
    actAppClose->SetEnabled(false);
    FTargets->CloseMainForm();
    // When the close was refused (the user answered No), Exit must work again.
    if (!Application->Terminated())
        actAppClose->SetEnabled(true);
}

void TAppActions::actAppMinimizeExecute(TObject*)
{
    if (!actAppMinimize->Enabled())
        return;
    FTargets->MinimizeApplication();
}

void TAppActions::actFullScreenExecute(TObject*)
{
    if (!actFullScreen->Enabled())
        return;
    FTargets->ToggleFullScreen();
}

void TAppActions::actMuteExecute(TObject*)
{
    if (!actMute->Enabled())
        return;
    FTargets->ToggleMute();
}

// Flag is the panel's lasting wish, passed by reference and flipped first. In compact view the
// window stays as it is, and ShowPanels applies the flag when that view ends.
void TAppActions::TogglePanel(bool& Flag, TAppPanel Panel)
{
    Flag = !Flag;
    if (HasState(stCompactView))
        return;
    ShowForm(FTargets->PanelForm(Panel), Flag, false);
}

void TAppActions::actShowFavoritesExecute(TObject*)
{
    TogglePanel(ShowFavorites, TAppPanel::Favorites);
}

void TAppActions::actShowSnapshotsExecute(TObject*)
{
    TogglePanel(ShowSnapshots, TAppPanel::Snapshots);
}

void TAppActions::actShowControlsExecute(TObject*)
{
    TogglePanel(ShowControls, TAppPanel::Control);
}

// Brings the three panel windows in line with their flags, hiding as well as showing, which is why
// both the show-all and the hide-all handlers use it. AsLeft keeps ShowForm from moving a panel
// onto the screen.
void TAppActions::ShowPanels(bool AsLeft)
{
    ShowForm(FTargets->PanelForm(TAppPanel::Favorites), ShowFavorites, false, AsLeft);
    ShowForm(FTargets->PanelForm(TAppPanel::Snapshots), ShowSnapshots, false, AsLeft);
    ShowForm(FTargets->PanelForm(TAppPanel::Control), ShowControls, false, AsLeft);
}

void TAppActions::actShowAllPanelsExecute(TObject*)
{
    ShowFavorites = ShowSnapshots = ShowControls = true;
    if (!HasState(stCompactView))
        ShowPanels();
}

void TAppActions::actHideAllPanelsExecute(TObject*)
{
    ShowFavorites = ShowSnapshots = ShowControls = false;
    if (!HasState(stCompactView))
        ShowPanels();
}

void TAppActions::actCompactViewExecute(TObject*)
{
    if (!actCompactView->Enabled() || HasState(stSurfing))
    {
        // The check mark flipped before this handler ran; it must keep telling the view in force.
        actCompactView->SetChecked(HasState(stCompactView));
        return;
    }
    if (actCompactView->Checked())
    {
        // Saved before the panels are hidden and the view switches, so the layout stored is that
        // of the normal view.
        FTargets->SaveLayout();
        // Hides the windows without touching the Show flags; leaving compact view reads those
        // flags to know which panels to bring back.
        ShowForm(FTargets->PanelForm(TAppPanel::Favorites), false, false);
        ShowForm(FTargets->PanelForm(TAppPanel::Snapshots), false, false);
        ShowForm(FTargets->PanelForm(TAppPanel::Control), false, false);
        FTargets->SwitchCompactView();
        IncludeState(stCompactView);
    }
    else
    {
        // The panels come back where compact view hid them, beside the screen window's normal
        // place, even where that is partly off the screen: the group docks again as it stood.
        ShowPanels(true);
        FTargets->SwitchCompactView();
        // Leaving compact view must not end with the main window hidden, so it is shown here;
        // HideApp keeps an application window that was hidden from appearing with it.
        if (!ShowScreen)
        {
            ShowScreen = true;
            ShowForm(FTargets->PanelForm(TAppPanel::Screen), true, true);
        }
        ExcludeState(stCompactView, true);
    }
}

// --- Handlers: channels and settings ---

void TAppActions::GoToChannel(int Code)
{
    if (FirstStartHintShown(HintChannelSelect))
        return;
    // When the target reports that it did not go to the channel, the channels window is opened,
    // unless its flag says it is shown already.
    if (!FTargets->GoToChannel(Code) && !ShowFavorites)
    {
        ShowFavorites = true;
        ShowForm(FTargets->PanelForm(TAppPanel::Favorites), true, false);
    }
}

void TAppActions::actChannelPrevExecute(TObject*)
{
    if (actChannelPrev->Enabled())
        GoToChannel(ChannelPrevious);
}

void TAppActions::actChannelNextExecute(TObject*)
{
    if (actChannelNext->Enabled())
        GoToChannel(ChannelNext);
}

void TAppActions::actChannelBackExecute(TObject*)
{
    if (actChannelBack->Enabled())
        GoToChannel(ChannelBack);
}

void TAppActions::actAddChannelsExecute(TObject*)
{
    // The enabled check stands first, so that a disabled action asks no first-start question. The
    // other handlers with a hint keep the same order.
    if (!actAddChannels->Enabled() || FirstStartHintShown(HintAddChannel))
        return;
    ShowSettings(PageChannels);
}

void TAppActions::actShowSettingsExecute(TObject*)
{
    if (!actShowSettings->Enabled())
        return;
    ShowSettings(PageDeviceParameters);
}

void TAppActions::actChannelsSerfingExecute(TObject*)
{
    if (!actChannelsSerfing->Enabled() || FirstStartHintShown(HintChannelSurfing))
        return;
    if (HasState(stSurfing))
        StopSurfing();
    else
    {
        // Included before the start, because the refresh it causes disables this action; a second
        // click while surfing is starting is then ignored.
        IncludeState(stSurfingStarting);
        FTargets->StartSurfing();
    }
}

void TAppActions::actShowFilesExecute(TObject*)
{
    if (actShowFiles->Enabled())
        FTargets->ShowFiles();
}

void TAppActions::actShowSchedullerExecute(TObject*)
{
    if (actShowScheduller->Enabled())
        FTargets->ShowScheduler();
}

// --- Handlers: snapshot, record, timeshift and playback ---

void TAppActions::actTakeSnapshotExecute(TObject*)
{
    if (HasState(stSurfing))
        return;
    const DWORD Now = GetTickCount();
    if (!actTakeSnapshot->Enabled())
    {
        // A channel change keeps the action disabled until the new channel's picture moves: the
        // snapshot asked for meanwhile is taken then, or the user told why not. A request this
        // close to the last one taken so is that one (a key delivered twice, or held): it gets no
        // outcome of its own, so that one press is not both taken and told not taken. A snapshot
        // taken just before does not count here: the press asks for the next channel's picture.
        const bool Repeated = FLastWantedSnapshotTick &&
                              static_cast<DWORD>(Now - *FLastWantedSnapshotTick) <= SnapshotInterval;
        // The hint is tested last, since it may open a question: it comes up only for a request
        // that would otherwise be accepted. FSnapshotWanted allows one pending request at a time.
        if (ChannelPictureAwaited() && !FSnapshotWanted && !Repeated && !FirstStartHintShown(HintSnapshot))
        {
            FSnapshotWanted = true;
            // Remembers which change the request belongs to. If this is 4 and another change
            // raises FChannelChanges to 5, the timer knows that the channel was left.
            FSnapshotWantedChange = FChannelChanges;
            FSnapshotTimer->SetEnabled(true);
            FLastWantedSnapshotTick = Now;
        }
        return;
    }
    if (FirstStartHintShown(HintSnapshot))
        return;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x64 it gives
    // 356, which is within the interval, so the request is ignored.
    if (static_cast<DWORD>(Now - FLastSnapshotTick) <= SnapshotInterval)
        return;
    if (!HasState(stSnapshotTaking))
        FTargets->TakeSnapshot();
    // Set even when a snapshot in progress kept a new one from being taken, so the interval starts
    // again with that press too.
    FLastSnapshotTick = Now;
}

// True during a change and for 10000 ms after its end: with an end tick of 50000 it still holds at
// 59999 and no longer at 60000. Before any change has ended, only the state counts.
bool TAppActions::ChannelPictureAwaited() const
{
    return HasState(stChannelSelecting) ||
           (FChannelChangeEnded && static_cast<DWORD>(GetTickCount() - FChannelChangeEndTick) < ChannelPictureWait);
}

// Settles the pending request in one of four ways: dropped silently, told as left, taken, or told
// as without a picture. A tick that finds none of these leaves the request for the next one, 50 ms
// later.
void TAppActions::WantedSnapshotTimer(TObject*)
{
    if (!FSnapshotWanted)
        return;
    // Surfing, started meanwhile, takes no snapshots.
    if (HasState(stSurfing))
    {
        DropWantedSnapshot();
        return;
    }
    // The channel asked for was left before its picture came (another change began), or a
    // playback covers it: its picture cannot be taken any more.
    if (FChannelChanges != FSnapshotWantedChange || HasState(stPlaying))
    {
        // Tested before the wait for stChannelSelecting below, because a newer change sets that
        // state as well and the request would go on waiting for the wrong channel.
        TellSnapshotNotTaken(Text(ChannelLeftKey, ChannelLeftText));
        return;
    }
    if (HasState(stChannelSelecting))
        return;
    if (actTakeSnapshot->Enabled())
    {
        // A snapshot still being taken is let finish first.
        if (HasState(stSnapshotTaking))
            return;
        // The request is cleared before the snapshot is taken, so a timer tick handled during
        // TakeSnapshot finds nothing left to do.
        DropWantedSnapshot();
        FTargets->TakeSnapshot();
        // Starts the ordinary interval, so a key press right after this delayed snapshot does not
        // give a second one.
        FLastSnapshotTick = GetTickCount();
        return;
    }
    // A sound-only channel and one whose picture does not come within the wait after the change
    // have none to take.
    if (HasState(stRadioChannel) || !ChannelPictureAwaited())
        TellSnapshotNotTaken(Text(NoPictureKey, NoPictureText));
}

// Flag and timer are changed together. FLastWantedSnapshotTick is kept, so that a key still held
// is recognised as a repeat of the request just settled.
void TAppActions::DropWantedSnapshot()
{
    FSnapshotWanted = false;
    FSnapshotTimer->SetEnabled(false);
}

void TAppActions::TellSnapshotNotTaken(const String& Why)
{
    DropWantedSnapshot();
    FTargets->TellSnapshotNotTaken(Why);
}

void TAppActions::actRecordExecute(TObject*)
{
    if (!actRecord->Enabled() || FirstStartHintShown(HintRecord))
        return;
    // Keeps the commands that would conflict with the start switched off until a state change
    // below recomputes the flags.
    Disable({actRecord, actPlay, actTimeshift, actTakeSnapshot, actPause});
    ExcludeState(stPaused, true);
    IncludeState(stRecording);
    FTargets->StartRecord();
}

void TAppActions::actPauseExecute(TObject*)
{
    if (!actPause->Enabled())
        return;
    // Both pause buttons show the paused look at once, before calls that may take time; the end of
    // the handler sets them by the state really reached.
    FTargets->SetPauseButtonSkin("btnpaused");
    FTargets->SetScreenBarPauseSkin("btnpausedfscr");
    // A pause waits for the player or the tuner while it handles the messages that come in (a
    // click on the play bar among them): the state is the user's choice before the wait, so that a
    // seek made meanwhile leaves the picture as the user asked.
    if (HasState(stPlaying))
    {
        if (HasState(stPaused))
        {
            FTargets->ResumeFilePlayback(ResumeCurrent);
            ExcludeState(stPaused, true);
        }
        else
        {
            IncludeState(stPaused);
            FTargets->PauseFilePlayback(true);
        }
    }
    else if (HasState(stTimeshift))
    {
        if (HasState(stPaused))
        {
            // Continues the paused timeshift through the same call that starts one, with
            // StartPaused false.
            FTargets->StartTimeshift(false);
            ExcludeState(stPaused, true);
        }
        else
        {
            IncludeState(stPaused);
            FTargets->PauseTimeshift();
        }
    }
    else if (HasState(stRecording))
    {
        if (HasState(stPaused))
        {
            // A paused recording also continues through its start call; stRecording stays set
            // during the pause, so it needs no new include.
            ExcludeState(stPaused, true);
            FTargets->StartRecord();
        }
        else
        {
            FTargets->PauseRecord();
            IncludeState(stPaused);
        }
    }
    else if (!FirstStartHintShown(HintTimeshift))
    {
        // Nothing runs: start a timeshift that begins paused.
        IncludeState(stPaused);
        // Both includes come before Disable, since a newly set state refreshes the flags and would
        // switch some of these actions on again.
        IncludeState(stBusy);
        Disable({actRecord, actPlay, actTimeshift, actChannelsSerfing, actTakeSnapshot, actPause});
        FTargets->StartTimeshift(true);
        IncludeState(stTimeshift);
        // Repeats the include above in case the state was cleared while the timeshift started; if
        // it is still set, the call changes nothing.
        IncludeState(stPaused);
    }
    // Read afresh, so the buttons are also right when a first-start hint took the place of the
    // timeshift: without stPaused they go back to "btnpause".
    const bool Paused = HasState(stPaused);
    FTargets->SetPauseButtonSkin(Paused ? "btnpaused" : "btnpause");
    FTargets->SetScreenBarPauseSkin(Paused ? "btnpausedfscr" : "btnpausefscr");
}

void TAppActions::actPlayExecute(TObject*)
{
    if (!actPlay->Enabled())
        return;
    Disable({actPlay, actRecord, actTimeshift, actTakeSnapshot, actPause});
    // Play is disabled while stPlaying is set, so a pause found here belongs to no running
    // playback state; it is resumed instead of opening the current file anew.
    if (HasState(stPaused))
        FTargets->ResumeFilePlayback(ResumeCurrent);
    else
        FTargets->PlayFile(FileCurrent, -1);
    ExcludeState(stPaused, true);
    // Newly setting stPlaying recomputes the flags and so ends the temporary Disable above: Stop
    // and Pause come on while Play and Record stay off.
    IncludeState(stPlaying);
}

void TAppActions::actPlayPrevExecute(TObject*)
{
    PlayAdjacent(actPlayPrev, FilePrevious);
}

void TAppActions::actPlayNextExecute(TObject*)
{
    PlayAdjacent(actPlayNext, FileNext);
}

// Shared by the previous and next handlers. stPlaying is tested besides the enabled flag because
// that flag can lag behind the states; a move also ends a pause, so the new file counts as
// playing.
void TAppActions::PlayAdjacent(TAction* Action, int Code)
{
    if (!Action->Enabled() || !HasState(stPlaying))
        return;
    FTargets->PlayAdjacentFile(Code);
    ExcludeState(stPaused, true);
    IncludeState(stPlaying);
}

void TAppActions::actStopExecute(TObject*)
{
    if (!actStop->Enabled())
        return;
    IncludeState(stBusy);
    // Comes after the include of stBusy, whose refresh would otherwise enable Stop again while the
    // stop is under way.
    Disable({actStop, actPause, actChannelsSerfing, actTakeSnapshot});
    // Refresh is false because something is still running at this point: recomputing would switch
    // Stop back on right after it was disabled.
    ExcludeState(stPaused, false);
    // One activity is stopped per call, recording before playback, timeshift and surfing. The
    // playback and timeshift branches clear their own state here; the other two leave theirs to
    // the code they call.
    if (HasState(stRecording))
        FTargets->StopRecord();
    else if (HasState(stPlaying))
    {
        FTargets->StopFilePlayback();
        ExcludeState(stPlaying, true);
    }
    else if (HasState(stTimeshift))
    {
        FTargets->StopTimeshift();
        ExcludeState(stTimeshift, true);
    }
    else if (HasState(stSurfing))
        StopSurfing();
    // Ends the busy phase, and its refresh works the flags out again from what is left in the
    // state set.
    ExcludeState(stBusy, true);
    FTargets->SetPauseButtonSkin("btnpause");
}

void TAppActions::actTimeshiftExecute(TObject*)
{
    if (!actTimeshift->Enabled() || FirstStartHintShown(HintTimeshift))
        return;
    IncludeState(stBusy);
    // Follows the include of stBusy for the same reason as in the stop handler; the actions stay
    // off while StartTimeshift runs.
    Disable({actRecord, actPlay, actTimeshift, actChannelsSerfing, actTakeSnapshot, actPause});
    FTargets->StartTimeshift(false);
    ExcludeState(stBusy, true);
    ExcludeState(stPaused, true);
    // Included last, so that the final refresh sees the timeshift: Stop is enabled, while Record,
    // Play and the channel moves are not.
    IncludeState(stTimeshift);
}
