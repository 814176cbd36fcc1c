/*
 * Tests how TAppActions turns the set of application states into enabled actions, and what each
 * handler asks of its targets. A recording implementation of the target interface logs the work as
 * text and answers from fields a test sets. A typical test includes states, calls a handler and
 * compares the log, the states and the enabled flags. Tests about timing put a fake clock in place
 * before they make a fresh module, so that its first tick comes from that clock. The Show flags of
 * the panels are shared globals, which the fixture sets anew for each test.
 */
#include "core/AppActions.h"

#include "display/Display.h"
#include "lang/TsiLang.h"
#include "vcl/ShortCuts.h"
#include "vcl/TApplication.h"
#include "vcl/TForm.h"
#include "win/Clock.h"
#include "win/FakeClock.h"
#include "win/WindowPlacement.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Records every call the actions make outside the state set, as text, and answers as told.
class TRecordingTargets : public TAppActionTargets
{
public:
    // Work requests in the order they came. The plain queries, the first-start flag and the yes/no
    // question are not logged here, so a test can compare the whole list without them.
    std::vector<std::string> Calls;
    std::map<TAppPanel, TCustomForm*> Forms;
    // Read and written by the module, so a test also sees here when the module clears it.
    bool FirstStart = false;
    bool TunerStarted = true;
    // The answer to every question, No unless a test changes it.
    bool ConfirmAnswer = false;
    bool ChannelFound = true;
    // What the dialog returns: 1 accepts, 2 is Cancel.
    int SettingsResult = 1;
    std::vector<std::string> Questions;
    // Runs inside RunSettingsDialog, where a test can look at the states while the dialog is open,
    // or throw.
    std::function<void()> DuringSettings;

    void Call(const std::string& Text) { Calls.push_back(Text); }

    // Looks before indexing, since operator[] would add an entry for a panel the test never gave.
    // Such a panel has no form.
    TCustomForm* PanelForm(TAppPanel Panel) override { return Forms.count(Panel) ? Forms[Panel] : nullptr; }
    void ToggleFullScreen() override { Call("ToggleFullScreen"); }
    void SwitchCompactView() override { Call("SwitchCompactView"); }
    void PlayFile(int Code, int Mode) override
    {
        Call("PlayFile " + std::to_string(Code) + " " + std::to_string(Mode));
    }
    void PlayAdjacentFile(int Code) override { Call("PlayAdjacentFile " + std::to_string(Code)); }
    void StopFilePlayback() override { Call("StopFilePlayback"); }
    void PauseFilePlayback(bool Notify) override { Call(std::string("PauseFilePlayback ") + (Notify ? "1" : "0")); }
    void ResumeFilePlayback(int Index) override { Call("ResumeFilePlayback " + std::to_string(Index)); }
    void ResetInfoPanel() override { Call("ResetInfoPanel"); }
    void SetScreenBarPauseSkin(const String& Name) override { Call("BarSkin " + Name); }
    void ToggleMute() override { Call("ToggleMute"); }
    void StartRecord() override { Call("StartRecord"); }
    void StopRecord() override { Call("StopRecord"); }
    void PauseRecord() override { Call("PauseRecord"); }
    void StartTimeshift(bool Paused) override { Call(std::string("StartTimeshift ") + (Paused ? "1" : "0")); }
    void PauseTimeshift() override { Call("PauseTimeshift"); }
    void StopTimeshift() override { Call("StopTimeshift"); }
    void ShowFiles() override { Call("ShowFiles"); }
    void ShowScheduler() override { Call("ShowScheduler"); }
    void SetPauseButtonSkin(const String& Name) override { Call("PauseSkin " + Name); }
    bool GoToChannel(int Code) override
    {
        Call("GoToChannel " + std::to_string(Code));
        return ChannelFound;
    }
    void SaveChannels() override { Call("SaveChannels"); }
    // Each bool turns into 0 or 1 with no space between, so two true values read "FillList 11".
    void FillList(bool A, bool B) override { Call("FillList " + std::to_string(A) + std::to_string(B)); }
    void StartSurfing() override { Call("StartSurfing"); }
    void StopSurfing() override { Call("StopSurfing"); }
    void TakeSnapshot() override { Call("TakeSnapshot"); }
    void TellSnapshotNotTaken(const String& Text) override { Call("TellSnapshotNotTaken " + Text); }
    bool IsTunerStarted() override { return TunerStarted; }
    int RunSettingsDialog(int Page) override
    {
        // Logged before the hook, so that the entry is there even when the hook throws.
        Call("RunSettingsDialog " + std::to_string(Page));
        if (DuringSettings)
            DuringSettings();
        return SettingsResult;
    }
    void TakeSettingsChannels() override { Call("TakeSettingsChannels"); }
    void FreeSettingsDialog() override { Call("FreeSettingsDialog"); }
    bool ReadFirstStart() override { return FirstStart; }
    void WriteFirstStart(bool Value) override { FirstStart = Value; }
    bool ConfirmYesNo(const String& Text) override
    {
        Questions.push_back(Text);
        return ConfirmAnswer;
    }
    void SaveLayout() override { Call("SaveLayout"); }
    void CloseMainForm() override { Call("CloseMainForm"); }
    void MinimizeApplication() override { Call("MinimizeApplication"); }
};

class AppActionsTest : public ::testing::Test
{
protected:
    // Chosen once before the first test, since the forms in the tests need a display to make their
    // windows on.
    static void SetUpTestSuite() { display::UseHeadless(SIZE{1024, 768}); }

    void SetUp() override
    {
        FOwner = std::make_unique<TComponent>(nullptr);
        // Made without a translating component; the last test builds its own module with one.
        Actions = new TAppActions(FOwner.get(), &Targets, nullptr);
        // Globals outlive a test, so values left by the compact view or channel tests would
        // otherwise leak into the next one.
        ShowControls = ShowFavorites = ShowSnapshots = false;
        ShowScreen = true;
    }

    // A fresh module and fresh targets, for each row of a table.
    void Fresh()
    {
        // The old module goes first, while its targets still hold their old contents. The new
        // targets are assigned in place, so their address stays the same, and the assignment also
        // empties the log.
        FOwner.reset();
        Targets = TRecordingTargets();
        SetUp();
    }

    void Include(std::initializer_list<TAppState> States)
    {
        // One call per state, so the rules run on every intermediate set, in the order given.
        for (TAppState State : States)
            Actions->IncludeState(State);
    }

    // The states now set, as their numbers.
    std::vector<int> StateList() const
    {
        // Built in rising order, so expected lists have to be written in rising order too.
        std::vector<int> Set;
        for (int S = 0; S < TAppStates::Count; ++S)
            if (Actions->HasState(S))
                Set.push_back(S);
        return Set;
    }

    // Declared before FOwner and therefore destroyed after it: the module still has its targets
    // while it is being freed.
    TRecordingTargets Targets;
    TAppActions* Actions = nullptr; // owned by FOwner
    std::unique_ptr<TComponent> FOwner;
};

using Calls = std::vector<std::string>;
} // namespace

TEST_F(AppActionsTest, StateSetBitsAndReevaluation)
{
    // Asking for a number such as -1 or 26 gives false rather than an error.
    EXPECT_FALSE(Actions->HasState(-1));
    EXPECT_FALSE(Actions->HasState(26));

    // State n is bit n mod 8 of byte n div 8.
    Include({stTunerStarting, stSnapshotTaking, stChannelSelecting});
    // Read back as numbers: 0x02 in byte 0 is state 1, 0x80 in byte 2 is 16 + 7 = 23, and 0x01 in
    // byte 3 is 24.
    EXPECT_EQ(Actions->States().Bytes(), (std::array<std::uint8_t, 4>{0x02, 0x00, 0x80, 0x01}));
    Actions->ExcludeState(stTunerStarting, true);
    Actions->ExcludeState(stSnapshotTaking, true);
    Actions->ExcludeState(stChannelSelecting, true);

    // A number outside the set changes no bit but re-evaluates.
    Actions->actFullScreen->SetEnabled(false);
    Actions->IncludeState(30);
    EXPECT_TRUE(Actions->States().Empty());
    // The rules enable full screen when no state is set, so the flag turned off by hand works as a
    // probe: it is true again only if the rules ran.
    EXPECT_TRUE(Actions->actFullScreen->Enabled());

    // Including a state already set does not re-evaluate; an exclude without refresh neither.
    Actions->IncludeState(stTunerReady);
    // The same probe the other way round: it must stay false through both calls that are not to
    // re-evaluate.
    Actions->actFullScreen->SetEnabled(false);
    Actions->IncludeState(stTunerReady);
    EXPECT_FALSE(Actions->actFullScreen->Enabled());
    Actions->ExcludeState(stTunerReady, false);
    EXPECT_FALSE(Actions->actFullScreen->Enabled());
    EXPECT_FALSE(Actions->HasState(stTunerReady));
}

// Snapshots may overlap, so this state goes off only when as many excludes as includes have come.
TEST_F(AppActionsTest, SnapshotStateIsCounted)
{
    Actions->IncludeState(stSnapshotTaking);
    Actions->IncludeState(stSnapshotTaking);
    Actions->ExcludeState(stSnapshotTaking, true);
    EXPECT_TRUE(Actions->HasState(stSnapshotTaking));
    Actions->ExcludeState(stSnapshotTaking, true);
    EXPECT_FALSE(Actions->HasState(stSnapshotTaking));

    // An exclude too many does not leave a debt that clears the state under a running snapshot.
    Actions->ExcludeState(stSnapshotTaking, true);
    // The count stops at 0. If it went to -1, the two includes and one exclude below would end at
    // 0 and clear the state while one snapshot still runs.
    EXPECT_EQ(Actions->SnapshotCount(), 0);
    Actions->IncludeState(stSnapshotTaking);
    Actions->IncludeState(stSnapshotTaking);
    Actions->ExcludeState(stSnapshotTaking, true);
    EXPECT_TRUE(Actions->HasState(stSnapshotTaking));
    EXPECT_EQ(Actions->SnapshotCount(), 1);
}

// Runs the enabling rules over a table of state sets and compares the flags of all ruled actions
// as one string of digits.
TEST_F(AppActionsTest, EnabledActionsFollowTheStates)
{
    // Columns: FullScreen Scheduller Settings AddChannels Record Pause Play Stop Timeshift
    //          ShowFiles TakeSnapshot ChannelPrev/Next/Back Surfing PlayPrev/Next
    struct TRow
    {
        const char* Name;
        std::vector<TAppState> States;
        // One digit per column, in the order in which Got is put together below. "11111100111110"
        // for live video means all but Play, Stop and PlayPrev/Next.
        const char* Enabled;
    };
    // Rows are best read against "live video": busy takes away only the snapshot, a starting surf
    // only the surfing action, and full screen takes settings, adding channels and the files list.
    // A starting or lost tuner turns off every column, whatever else is set.
    const TRow Rows[] = {
        {"nothing", {}, "11000000010100"},
        {"tuner starting", {stTunerStarting, stTunerReady, stVideoPresent}, "00000000000000"},
        {"tuner lost", {stTunerLost, stTunerReady, stVideoPresent, stPlaying}, "00000000000000"},
        {"live video", {stTunerReady, stVideoPresent}, "11111100111110"},
        {"live video, busy", {stTunerReady, stVideoPresent, stBusy}, "11111100110110"},
        {"full screen", {stTunerReady, stVideoPresent, stFullScreen}, "11001100101110"},
        {"recording", {stTunerReady, stVideoPresent, stRecording}, "11000101001000"},
        {"timeshift", {stTunerReady, stVideoPresent, stTimeshift}, "11000101011000"},
        {"playing with a recorded file", {stTunerReady, stHasRecordedFile, stPlaying}, "11110001011101"},
        {"recorded file, idle", {stTunerReady, stHasRecordedFile}, "11110010010110"},
        {"radio channel playing", {stTunerReady, stVideoPresent, stRadioChannel, stPlaying}, "11110101010101"},
        {"radio channel live", {stTunerReady, stVideoPresent, stRadioChannel}, "11110000010100"},
        {"selecting a channel", {stTunerReady, stVideoPresent, stChannelSelecting}, "11110000010100"},
        {"surfing", {stTunerReady, stVideoPresent, stSurfing}, "11000001010110"},
        {"surfing starting", {stTunerReady, stVideoPresent, stSurfingStarting}, "11111100111100"},
    };
    for (const TRow& Row : Rows)
    {
        SCOPED_TRACE(Row.Name);
        // States and flags of the row before would otherwise add to this one.
        Fresh();
        // Set against its default on purpose: if the rules ever touched this action, the check at
        // the end of the row would see it turned on.
        Actions->actMute->SetEnabled(false);
        Actions->IncludeState(30); // evaluate even when the row includes nothing
        for (TAppState State : Row.States)
            Actions->IncludeState(State);
        TAppActions& A = *Actions;
        // The order of these lines is the order of the digits; a new column has to go into the
        // same place in every row.
        const std::string Got = {A.actFullScreen->Enabled() ? '1' : '0',
                                 A.actShowScheduller->Enabled() ? '1' : '0',
                                 A.actShowSettings->Enabled() ? '1' : '0',
                                 A.actAddChannels->Enabled() ? '1' : '0',
                                 A.actRecord->Enabled() ? '1' : '0',
                                 A.actPause->Enabled() ? '1' : '0',
                                 A.actPlay->Enabled() ? '1' : '0',
                                 A.actStop->Enabled() ? '1' : '0',
                                 A.actTimeshift->Enabled() ? '1' : '0',
                                 A.actShowFiles->Enabled() ? '1' : '0',
                                 A.actTakeSnapshot->Enabled() ? '1' : '0',
                                 A.actChannelPrev->Enabled() ? '1' : '0',
                                 A.actChannelsSerfing->Enabled() ? '1' : '0',
                                 A.actPlayNext->Enabled() ? '1' : '0'};
        EXPECT_EQ(Got, Row.Enabled);
        // These actions share a column, so one digit stands for all of them and the partners are
        // compared with it.
        EXPECT_EQ(A.actChannelNext->Enabled(), A.actChannelPrev->Enabled());
        EXPECT_EQ(A.actChannelBack->Enabled(), A.actChannelPrev->Enabled());
        EXPECT_EQ(A.actPlayPrev->Enabled(), A.actPlayNext->Enabled());
        // Actions outside the rules keep their flags.
        EXPECT_TRUE(A.actAppClose->Enabled());
        EXPECT_TRUE(A.actShowFavorites->Enabled());
        EXPECT_TRUE(A.actCompactView->Enabled());
        EXPECT_FALSE(A.actMute->Enabled());
    }
}

// Captions and hints are compared letter for letter in the spelling the actions carry, so a change
// of text in the module needs the same change here.
TEST_F(AppActionsTest, ActionListNamesCaptionsAndShortcuts)
{
    EXPECT_EQ(Actions->AppActions->Name(), "AppActions");
    // Counts the components owned by the action list, so adding or removing an action changes this
    // number.
    EXPECT_EQ(Actions->AppActions->ComponentCount(), 29);
    EXPECT_EQ(Actions->actPlayPrev->Caption(), "Play Previouse File");
    EXPECT_EQ(Actions->actShowScheduller->Hint(), "Show/Hide Scheduller Tasks List");
    EXPECT_EQ(ShortCutToText(Actions->actChannelBack->ShortCut()), "Ctrl+PgUp");
    EXPECT_EQ(ShortCutToText(Actions->actCompactView->ShortCut()), "Ctrl+Enter");
    EXPECT_EQ(Actions->actTakeSnapshot->ImageIndex(), 17);
    EXPECT_FALSE(Actions->actPreview->Visible());
    // With AutoCheck the check mark flips by itself on Execute; the compact view test depends on
    // this.
    EXPECT_TRUE(Actions->actCompactView->AutoCheck());
}

TEST_F(AppActionsTest, SnapshotRequestsCloserThanHalfASecondGiveOne)
{
    // Must exist before Fresh: the module made by SetUp did not start on this clock, and its
    // creation is where the first half second counts from.
    WinKernel::FakeClock Clock;
    Fresh();
    Include({stTunerReady, stVideoPresent});
    Actions->actTakeSnapshotExecute(nullptr); // within half a second of the creation
    EXPECT_TRUE(Targets.Calls.empty());
    // Times since creation: taken at 600, dropped at 1000 as only 400 later, taken again at 1600.
    Clock.Advance(600);
    Actions->actTakeSnapshotExecute(nullptr);
    Clock.Advance(400);
    Actions->actTakeSnapshotExecute(nullptr);
    EXPECT_EQ(Targets.Calls, Calls({"TakeSnapshot"}));
    Clock.Advance(600);
    Actions->actTakeSnapshotExecute(nullptr);
    EXPECT_EQ(Targets.Calls.size(), 2u);

    // While a snapshot is being taken a request is dropped but counts as the last one.
    Actions->IncludeState(stSnapshotTaking);
    Clock.Advance(600);
    // Asked at 2200 while one is running. The request at 2600 is then dropped because of it,
    // although the last snapshot taken was a full second earlier.
    Actions->actTakeSnapshotExecute(nullptr);
    Actions->ExcludeState(stSnapshotTaking, true);
    Clock.Advance(400);
    Actions->actTakeSnapshotExecute(nullptr);
    EXPECT_EQ(Targets.Calls.size(), 2u);
    // Points at the request at 2200. The one just dropped for coming too soon has not moved the
    // tick.
    EXPECT_EQ(Actions->LastSnapshotTick(), GetTickCount() - 400);
}

// F7 during a channel change, whose states keep the action disabled until the new channel's
// picture moves: the snapshot is taken once it does, or the user is told why not. With no change
// under way a disabled action still takes nothing and says nothing.
TEST_F(AppActionsTest, ASnapshotAskedDuringAChannelChangeIsTakenWithTheNewPictureOrToldWhyNot)
{
    // Two different refusals: the new channel has no picture to take, or the channel was left
    // before its picture came.
    const std::string Told = "TellSnapshotNotTaken No snapshot taken: the channel shows no picture.";
    const std::string Left = "TellSnapshotNotTaken No snapshot taken: the channel was left before its picture came.";
    enum TAfter
    {
        // The first four differ in what the change brings: a moving picture, the radio state,
        // nothing at all, or no change under way.
        PictureMoves,
        SoundOnly,
        NoPicture,
        NoChange,
        // Before the picture moves: another change, a playback.
        AnotherChange,
        Playback,
        // F7 before the tuner was ever adjusted: the hint instead.
        FirstStart,
    };
    const struct
    {
        TAfter After;
        Calls Expected;
    } Cases[] = {
        {PictureMoves, {"TakeSnapshot"}}, {SoundOnly, {Told}}, {NoPicture, {Told}}, {NoChange, {}},
        {AnotherChange, {Left}},          {Playback, {Left}},  {FirstStart, {}},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.After);
        WinKernel::FakeClock Clock;
        Fresh();
        // Moves the clock and then handles messages, so that work waiting on the time gets its
        // turn. Advancing alone would leave it undone.
        auto Pass = [&](DWORD Ms) {
            Clock.Advance(Ms);
            Application->ProcessMessages();
        };
        Include({stTunerReady, stVideoPresent});
        // Gets past the half second after creation, so that the request below is not dropped as
        // too early.
        Pass(600);
        Targets.FirstStart = Case.After == FirstStart;
        if (Case.After != NoChange)
            Include({stChannelSelecting, stBusy}); // a digital change clears the picture's state
        // Without a picture the snapshot action is disabled, which in the NoChange case is the
        // only reason for the request to come to nothing.
        Actions->ExcludeState(stVideoPresent, true);
        Actions->actTakeSnapshotExecute(nullptr);
        Pass(300);
        // The change ends in two steps, busy first and then the selecting state; the radio state
        // is set between them, so it is known when the change is over.
        Actions->ExcludeState(stBusy, true);
        if (Case.After == SoundOnly)
            Actions->IncludeState(stRadioChannel);
        Actions->ExcludeState(stChannelSelecting, true);
        Pass(1500);
        // 1500 ms after the change only the radio channel has its answer. The other cases are
        // still waiting, or have nothing to wait for, and must stay silent.
        EXPECT_EQ(Targets.Calls, Calls(Case.After == SoundOnly ? Case.Expected : Calls{}));
        if (Case.After == AnotherChange)
        {
            // A second change starts before the first one's picture came, so the picture that
            // arrives later belongs to another channel and must not be taken.
            Actions->IncludeState(stChannelSelecting);
            Pass(300);
            Actions->ExcludeState(stChannelSelecting, true);
        }
        if (Case.After == Playback)
            Actions->IncludeState(stPlaying);
        if (Case.After != SoundOnly && Case.After != NoPicture && Case.After != NoChange)
            Actions->IncludeState(stVideoPresent);
        // A short pass lets the picture have its effect; the long one then outlasts the wait in
        // the NoPicture case and would also bring out a second, unwanted outcome.
        Pass(200);
        Pass(10000);
        EXPECT_EQ(Targets.Calls, Case.Expected);
        // On a first start the request ends in the hint, so there is one question and no entry in
        // the log.
        EXPECT_EQ(Targets.Questions.size(), Case.After == FirstStart ? 1u : 0u);
        EXPECT_FALSE(Actions->SnapshotWanted());
    }

    // One F7 delivered twice (or held), the second as the next change begins: one outcome, the
    // snapshot of the channel it was pressed for.
    WinKernel::FakeClock Clock;
    Fresh();
    auto Pass = [&](DWORD Ms) {
        Clock.Advance(Ms);
        Application->ProcessMessages();
    };
    // Walks through the same steps as the PictureMoves case, up to the snapshot.
    Include({stTunerReady, stVideoPresent});
    Pass(600);
    Include({stChannelSelecting, stBusy});
    Actions->ExcludeState(stVideoPresent, true);
    Actions->actTakeSnapshotExecute(nullptr);
    Pass(100);
    Actions->ExcludeState(stBusy, true);
    Actions->ExcludeState(stChannelSelecting, true);
    Actions->IncludeState(stVideoPresent);
    Pass(100);
    EXPECT_EQ(Targets.Calls, Calls({"TakeSnapshot"}));
    Include({stChannelSelecting, stBusy});
    Actions->ExcludeState(stVideoPresent, true);
    // Comes 200 ms after the first press (two passes of 100), within the half second, so it must
    // not start a wait for the new channel.
    Actions->actTakeSnapshotExecute(nullptr);
    Pass(300);
    Actions->ExcludeState(stBusy, true);
    Actions->ExcludeState(stChannelSelecting, true);
    // Longer than the wait in the cases above, so a request wrongly kept would have reported the
    // missing picture by now.
    Pass(11000);
    EXPECT_EQ(Targets.Calls, Calls({"TakeSnapshot"}));
    EXPECT_FALSE(Actions->SnapshotWanted());
}

TEST_F(AppActionsTest, FirstStartHintsReplaceTheWorkUntilSettingsWereShown)
{
    // With a ready tuner and a picture the actions are enabled, so it is the first-start flag that
    // holds them back.
    Include({stTunerReady, stVideoPresent});
    Targets.FirstStart = true;
    struct TGuarded
    {
        // The handlers are called directly through member pointers, not by way of the action's
        // Execute.
        void (TAppActions::*Handler)(TObject*);
        const char* FirstLine;
    };
    // Each handler has its own first line, while the question after it is the same for all.
    // Timeshift and pause share a line, as pause starts a timeshift when nothing runs.
    const TGuarded Guarded[] = {
        {&TAppActions::actRecordExecute, "Can't start record.\n"},
        {&TAppActions::actTimeshiftExecute, "Can't start timeshift operation.\n"},
        {&TAppActions::actPauseExecute, "Can't start timeshift operation.\n"},
        {&TAppActions::actTakeSnapshotExecute, "Tuner  is not adjusted.\n"},
        {&TAppActions::actChannelNextExecute, "No channels.\n"},
        {&TAppActions::actChannelsSerfingExecute, "No channels.\n"},
        {&TAppActions::actAddChannelsExecute, "Need adjust tuner first.\n"},
    };
    for (const TGuarded& G : Guarded)
    {
        // Only the questions are emptied per row. The log keeps growing, so the loop after the
        // table checks the calls of all handlers together.
        Targets.Questions.clear();
        std::invoke(G.Handler, Actions, nullptr);
        // ASSERT rather than EXPECT, because the next line reads the first element.
        ASSERT_EQ(Targets.Questions.size(), 1u) << G.FirstLine;
        EXPECT_EQ(Targets.Questions[0], std::string(G.FirstLine) + "Adjust tuner and channels now?");
    }
    // Only the pause button's looks changed; nothing started.
    for (const std::string& Call : Targets.Calls)
        EXPECT_NE(Call.find("Skin"), std::string::npos) << Call;
    EXPECT_EQ(StateList(), (std::vector<int>{stTunerReady, stVideoPresent}));

    // In full screen no hint is shown, and the action still does nothing.
    Actions->IncludeState(stFullScreen);
    Targets.Questions.clear();
    // The flag is still set here, so the missing question comes from full screen alone.
    Actions->actRecordExecute(nullptr);
    EXPECT_TRUE(Targets.Questions.empty());
    EXPECT_FALSE(Actions->HasState(stRecording));
    Actions->ExcludeState(stFullScreen, true);

    // Yes opens the settings (Cancel there is enough); afterwards the actions work.
    Targets.ConfirmAnswer = true;
    Targets.SettingsResult = 2;
    Targets.Calls.clear();
    Actions->actRecordExecute(nullptr);
    // A cancelled dialog leaves out TakeSettingsChannels and the second SaveChannels. There is no
    // StartRecord either: the Yes leads only to the settings, and recording needs a second press.
    EXPECT_EQ(Targets.Calls,
              Calls({"SaveChannels", "RunSettingsDialog 0", "FillList 11", "ResetInfoPanel", "FreeSettingsDialog"}));
    // Cleared although the dialog was cancelled; having shown the settings is what counts.
    EXPECT_FALSE(Targets.FirstStart);
    Targets.Calls.clear();
    Actions->actRecordExecute(nullptr);
    EXPECT_EQ(Targets.Calls, Calls({"StartRecord"}));
    EXPECT_TRUE(Actions->HasState(stRecording));
}

TEST_F(AppActionsTest, SettingsDialog)
{
    Include({stTunerReady});
    bool OpenDuringRun = false;
    // Looks at the state from inside the dialog call, the only time at which it should be set.
    Targets.DuringSettings = [&] { OpenDuringRun = Actions->HasState(stSettingsOpen); };

    Actions->actAddChannelsExecute(nullptr);
    EXPECT_TRUE(OpenDuringRun);
    EXPECT_FALSE(Actions->HasState(stSettingsOpen));
    // Page 1 is the one for adding channels. Channels are saved before the dialog and, after an
    // accepted one, taken over and saved again; freeing the dialog comes last.
    EXPECT_EQ(Targets.Calls, Calls({"SaveChannels", "RunSettingsDialog 1", "TakeSettingsChannels", "FillList 11",
                                    "SaveChannels", "ResetInfoPanel", "FreeSettingsDialog"}));

    // A failing dialog still goes and takes its state with it.
    Targets.DuringSettings = [] { throw std::runtime_error("dialog failed"); };
    // The exception must reach the caller, and yet the state and the dialog are cleaned up on its
    // way out.
    EXPECT_THROW(Actions->actShowSettingsExecute(nullptr), std::runtime_error);
    EXPECT_FALSE(Actions->HasState(stSettingsOpen));
    EXPECT_EQ(Targets.Calls.back(), "FreeSettingsDialog");

    // Without a started tuner nothing happens.
    Targets.TunerStarted = false;
    Targets.Calls.clear();
    // The state set still says the tuner is ready, so it is the targets' answer that stops the
    // action.
    Actions->actShowSettingsExecute(nullptr);
    EXPECT_TRUE(Targets.Calls.empty());
}

// One pause button serves playback, timeshift and recording. The table gives the call expected for
// each, running and already paused.
TEST_F(AppActionsTest, PauseDependsOnWhatRuns)
{
    struct TRow
    {
        const char* Name;
        std::vector<TAppState> States;
        Calls Expected; // between the first and the final looks
        bool PausedAfter;
        bool TimeshiftAfter;
    };
    // "nothing runs" has to stay the last row: the check after the loop reads the busy state it
    // leaves behind.
    const TRow Rows[] = {
        {"playing", {stPlaying}, {"PauseFilePlayback 1"}, true, false},
        {"playing, paused", {stPlaying, stPaused}, {"ResumeFilePlayback -1"}, false, false},
        {"timeshift", {stTimeshift}, {"PauseTimeshift"}, true, true},
        {"timeshift, paused", {stTimeshift, stPaused}, {"StartTimeshift 0"}, false, true},
        {"recording", {stRecording}, {"PauseRecord"}, true, false},
        {"recording, paused", {stRecording, stPaused}, {"StartRecord"}, false, false},
        {"nothing runs", {}, {"StartTimeshift 1"}, true, true},
    };
    for (const TRow& Row : Rows)
    {
        SCOPED_TRACE(Row.Name);
        Fresh();
        Include({stTunerReady, stVideoPresent});
        for (TAppState State : Row.States)
            Actions->IncludeState(State);
        // Enabled by force, so that each row tests the handler whatever the rules made of the
        // flag.
        Actions->actPause->SetEnabled(true);
        Actions->actPauseExecute(nullptr);
        // The paused looks are set first in every case, and set again after the work from the real
        // outcome. For "playing, paused" that is btnpaused, the resume call, then btnpause.
        Calls Expected = {"PauseSkin btnpaused", "BarSkin btnpausedfscr"};
        Expected.insert(Expected.end(), Row.Expected.begin(), Row.Expected.end());
        Expected.push_back(Row.PausedAfter ? "PauseSkin btnpaused" : "PauseSkin btnpause");
        Expected.push_back(Row.PausedAfter ? "BarSkin btnpausedfscr" : "BarSkin btnpausefscr");
        EXPECT_EQ(Targets.Calls, Expected);
        EXPECT_EQ(Actions->HasState(stPaused), Row.PausedAfter);
        EXPECT_EQ(Actions->HasState(stTimeshift), Row.TimeshiftAfter);
    }
    // A paused timeshift started from nothing leaves the busy state on for the tuner side to end.
    EXPECT_TRUE(Actions->HasState(stBusy));
}

// Rows with two operations show the precedence: recording goes before surfing, and playing before
// timeshift. One press ends one operation.
TEST_F(AppActionsTest, StopEndsTheFirstRunningOperation)
{
    struct TRow
    {
        const char* Name;
        std::vector<TAppState> States;
        Calls Expected;
        // What the handler clears itself: the playing, timeshift and paused states. Surfing stays
        // set here, as the recording targets only log the call and change no state.
        std::vector<int> StatesAfter;
    };
    const TRow Rows[] = {
        // The control panel's StopRecord clears stRecording itself.
        {"recording and surfing", {stRecording, stSurfing, stPaused}, {"StopRecord"}, {stRecording, stSurfing}},
        {"playing and timeshift", {stPlaying, stTimeshift}, {"StopFilePlayback"}, {stTimeshift}},
        {"timeshift", {stTimeshift}, {"StopTimeshift"}, {}},
        {"surfing", {stSurfing}, {"StopSurfing"}, {stSurfing}},
    };
    for (const TRow& Row : Rows)
    {
        SCOPED_TRACE(Row.Name);
        Fresh();
        for (TAppState State : Row.States)
            Actions->IncludeState(State);
        Actions->actStopExecute(nullptr);
        Calls Expected = Row.Expected;
        // Stopping ends any pause, so the button gets its normal look back as the last call.
        Expected.push_back("PauseSkin btnpause");
        EXPECT_EQ(Targets.Calls, Expected);
        EXPECT_EQ(StateList(), Row.StatesAfter);
    }
}

TEST_F(AppActionsTest, StartingOperationsSetTheirStates)
{
    Include({stTunerReady, stVideoPresent, stHasRecordedFile});
    // Started running, not paused, and so without the busy state that a timeshift started by pause
    // leaves on.
    Actions->actTimeshiftExecute(nullptr);
    EXPECT_EQ(Targets.Calls, Calls({"StartTimeshift 0"}));
    EXPECT_TRUE(Actions->HasState(stTimeshift));
    EXPECT_FALSE(Actions->HasState(stBusy));
    EXPECT_FALSE(Actions->actRecord->Enabled());
    EXPECT_TRUE(Actions->actStop->Enabled());
    // Ends the timeshift, so that the playback below starts with nothing else running.
    Actions->actStopExecute(nullptr);

    Targets.Calls.clear();
    // Has to come before next and previous, which the rules enable only while a file plays.
    Actions->actPlayExecute(nullptr);
    Actions->actPlayNextExecute(nullptr);
    Actions->actPlayPrevExecute(nullptr);
    // The handlers differ only in the code they pass on: -250 for next and -251 for previous.
    EXPECT_EQ(Targets.Calls, Calls({"PlayFile -252 -1", "PlayAdjacentFile -250", "PlayAdjacentFile -251"}));
    EXPECT_TRUE(Actions->HasState(stPlaying));

    // Disabled actions do nothing, also when called directly.
    Targets.Calls.clear();
    Actions->actRecordExecute(nullptr);
    Actions->actTimeshiftExecute(nullptr);
    EXPECT_TRUE(Targets.Calls.empty());

    // Surfing: starting includes stSurfingStarting (the favourites window takes it from there).
    Actions->actStopExecute(nullptr);
    Targets.Calls.clear();
    Actions->actChannelsSerfingExecute(nullptr);
    EXPECT_EQ(Targets.Calls, Calls({"StartSurfing"}));
    EXPECT_TRUE(Actions->HasState(stSurfingStarting));
    // Disabled as soon as the start is under way, so that a second press cannot start it twice.
    EXPECT_FALSE(Actions->actChannelsSerfing->Enabled());
}

TEST_F(AppActionsTest, ChannelMoveWithAnEmptyListShowsTheChannelsWindow)
{
    TForm Favorites(nullptr);
    // Makes the window without showing it, so that the visibility checked at the end comes from
    // the action.
    Favorites.HandleNeeded();
    Targets.Forms[TAppPanel::Favorites] = &Favorites;
    Targets.ChannelFound = false;
    Actions->IncludeState(stTunerReady);
    Actions->actChannelBackExecute(nullptr);
    EXPECT_EQ(Targets.Calls, Calls({"GoToChannel -253"}));
    // Both the flag and the window must change, since leaving compact view later goes by the
    // flags.
    EXPECT_TRUE(ShowFavorites);
    EXPECT_TRUE(IsWindowVisible(Favorites.Handle()));
}

TEST_F(AppActionsTest, CompactViewKeepsThePanelFlags)
{
    // The windows are made hidden and handed to the targets, through which the module finds them
    // by panel.
    TForm Screen(nullptr), Control(nullptr), Favorites(nullptr), Snapshots(nullptr);
    for (auto [Panel, Form] :
         {std::pair{TAppPanel::Screen, &Screen}, std::pair{TAppPanel::Control, &Control},
          std::pair{TAppPanel::Favorites, &Favorites}, std::pair{TAppPanel::Snapshots, &Snapshots}})
    {
        Form->HandleNeeded();
        Targets.Forms[Panel] = Form;
    }
    Actions->actShowAllPanelsExecute(nullptr);
    EXPECT_TRUE(IsWindowVisible(Control.Handle()) && IsWindowVisible(Favorites.Handle()) &&
                IsWindowVisible(Snapshots.Handle()));

    // Goes through Execute and not the handler, so that the check mark flips along with the view.
    ASSERT_TRUE(Actions->actCompactView->Execute());
    EXPECT_TRUE(Actions->HasState(stCompactView));
    // The layout is saved before the switch, while the windows still stand as in the normal view.
    EXPECT_EQ(Targets.Calls, Calls({"SaveLayout", "SwitchCompactView"}));
    EXPECT_FALSE(IsWindowVisible(Control.Handle()) || IsWindowVisible(Favorites.Handle()) ||
                 IsWindowVisible(Snapshots.Handle()));

    // In compact view the panel actions only change the flags.
    Actions->actShowSnapshotsExecute(nullptr);
    Actions->actShowControlsExecute(nullptr);
    // Both flags were true from showing all panels, so the two calls toggled them to false with
    // the windows staying hidden.
    EXPECT_FALSE(ShowSnapshots);
    EXPECT_FALSE(ShowControls);
    EXPECT_FALSE(IsWindowVisible(Snapshots.Handle()) || IsWindowVisible(Control.Handle()));

    // Leaving shows exactly the flagged windows.
    ShowScreen = false;
    ASSERT_TRUE(Actions->actCompactView->Execute());
    EXPECT_FALSE(Actions->HasState(stCompactView));
    EXPECT_TRUE(IsWindowVisible(Favorites.Handle()));
    EXPECT_FALSE(IsWindowVisible(Snapshots.Handle()));
    EXPECT_FALSE(IsWindowVisible(Control.Handle()));
    // The screen is the exception: its flag was false before leaving, and the window is shown and
    // the flag set all the same.
    EXPECT_TRUE(ShowScreen);
    EXPECT_TRUE(IsWindowVisible(Screen.Handle()));

    // While surfing the view stays, and so does the check mark.
    Actions->IncludeState(stSurfing);
    Targets.Calls.clear();
    // Execute flips the mark by itself, so a refused switch has to put it back, or mark and view
    // would disagree.
    Actions->actCompactView->Execute();
    EXPECT_FALSE(Actions->actCompactView->Checked());
    EXPECT_TRUE(Targets.Calls.empty());
}

TEST_F(AppActionsTest, MessageHooksRestoreInReverseOrder)
{
    // Kept to show that the last pop brings back the handler that was there before any push.
    const TMessageEvent Original = Application->OnMessage;
    int Seen = 0;
    TMessageEvent First = [&](MSG&, bool&) { Seen = 1; };
    TMessageEvent Second = [&](MSG&, bool&) { Seen = 2; };
    Actions->PushMessageHook(First);
    Actions->PushMessageHook(Second);
    // Handlers are told apart by comparing them; none is ever called, which is why Seen stays 0.
    EXPECT_TRUE(Application->OnMessage == Second);
    Actions->PopMessageHook();
    EXPECT_TRUE(Application->OnMessage == First);
    Actions->PopMessageHook();
    EXPECT_TRUE(Application->OnMessage == Original);
    Actions->PopMessageHook(); // more pops than pushes change nothing
    EXPECT_TRUE(Application->OnMessage == Original);
    EXPECT_EQ(Seen, 0);
}

TEST_F(AppActionsTest, ExitWorksAgainWhenTheCloseIsRefused)
{
    // The targets only log the request and close nothing, which is just what a refused close looks
    // like to the module.
    Actions->actAppCloseExecute(nullptr);
    EXPECT_EQ(Targets.Calls, Calls({"CloseMainForm"}));
    EXPECT_TRUE(Actions->actAppClose->Enabled());
}

TEST_F(AppActionsTest, TextsComeFromTheTranslatingComponentWhichMayGoFirst)
{
    // Frees the module from SetUp before its replacement is made on the same targets.
    FOwner.reset();
    FOwner = std::make_unique<TComponent>(nullptr);
    // Shares its owner with the module, so either of the two can be destroyed first.
    auto* Lang = new TsiLang(FOwner.get(), "AppDataModule");
    Actions = new TAppActions(FOwner.get(), &Targets, Lang);
    EXPECT_EQ(Lang->PropertyText("actStop", "Hint"), "Stop play/record");

    Targets.FirstStart = true;
    Actions->IncludeState(stTunerReady);
    Actions->actChannelsSerfingExecute(nullptr);
    ASSERT_EQ(Targets.Questions.size(), 1u);
    EXPECT_EQ(Targets.Questions[0], "No channels.\nAdjust tuner and channels now?");

    delete Lang; // the owner frees its components in any order
    Targets.Questions.clear();
    Actions->actChannelsSerfingExecute(nullptr);
    // Only the number of questions is checked: with the component gone the module must still ask,
    // without reaching for the freed object.
    EXPECT_EQ(Targets.Questions.size(), 1u);
}
