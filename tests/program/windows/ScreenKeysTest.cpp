#include "controls/SkinDataKinds.h"
#include "core/AppActions.h"
#include "core/AppEvents.h"
#include "core/AppStates.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "core/TFormMessageDlg.h"
#include "display/Display.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinHint.h"
#include "skin/TspSkinHintWindow.h"
#include "skin/TspSkinListView.h"
#include "support/ApplicationPump.h"
#include "support/ChildProcess.h"
#include "support/ScopedTestRoot.h"
#include "vcl/TApplication.h"
#include "vcl/TForm.h"
#include "vcl/TInPlaceTextEdit.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPanel.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TScreen.h"
#include "vcl/TTimer.h"
#include "win/Activation.h"
#include "win/FakeClock.h"
#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/TerminationSignals.h"
#include "win/Thread.h"
#include "win/WindowMessages.h"
#include "win/WindowMessaging.h"
#include "windows/AppWindowTargets.h"
#include "windows/TFormAbout.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmScreen.h"
#include "windows/TfrmSnapshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace screen_keys_test
{
using testing_support::PumpApplication;

// The targets of the program's windows, with what the keys and menus reach recorded: channel
// codes, views, snapshots and the recording's resume.
class SpyTargets : public TAppWindowTargets
{
public:
    std::vector<int> Channels;
    std::vector<std::string> Calls;

    bool GoToChannel(int Code) override
    {
        Channels.push_back(Code);
        return true;
    }
    void ToggleFullScreen() override { Calls.push_back("fullscreen"); }
    void SwitchCompactView() override { Calls.push_back("compact"); }
    void TakeSnapshot() override { Calls.push_back("snapshot"); }
    void TellSnapshotNotTaken(const String&) override {}
    void StartRecord() override { Calls.push_back("record"); }
    void PauseRecord() override { Calls.push_back("pauserecord"); }
    bool ReadFirstStart() override { return false; }
    bool ConfirmYesNo(const String&) override
    {
        Calls.push_back("confirm");
        return false;
    }
    void SaveLayout() override {}
};

// Three favourites of a DVB-T tuner.
std::string KeysFavoritesFile()
{
    return R"(<?xml version="1.0"?>
<settings>
  <device name="Digital TV Tuner" type="770">
    <channels last="1">
      <group uid="3002">
        <channel name="One" num="0" network="1" index="0"/>
        <channel name="Two" num="1" network="1" index="1"/>
        <channel name="Three" num="2" network="1" index="2"/>
      </group>
    </channels>
  </device>
</settings>
)";
}

// The data module and the four windows as the program makes them (the screen window not shown, so
// no tuner search starts), and a plain window that has the keyboard focus and records the keys
// the keyboard map leaves alone.
class ScreenKeysTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        display::UseHeadless(SIZE{1024, 768});
        RegisterQELSkinDataKinds();
    }

    void SetUp() override
    {
        SavedPanels = {ShowControls, ShowFavorites, ShowSnapshots, ShowScreen};
        AppClosing = false;
        CanStart = true;
        StartCompact = false;
        QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
        Machine.WriteString("AppPath", std::string(QEL_APP_DIR) + "/");
        Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
        Module = std::make_unique<TAppDataModule>(nullptr, &Targets);
        AppDataModule = Module.get();
        std::ofstream(Module->Paths.FavoritesPath, std::ios::binary) << KeysFavoritesFile();
        frmScreen = new TfrmScreen(nullptr);
        frmControl = new TfrmControl(nullptr);
        frmFavorites = new TfrmFavorites(nullptr);
        frmSnapshots = new TfrmSnapshots(nullptr);
        Module->DeviceInfo.Type = 2;
        Module->DeviceInfo.TypeWord = 2 | (3 << 8);
        Module->DeviceInfo.Name = "Digital TV Tuner";
        Actions()->IncludeState(stTunerReady);
        Actions()->IncludeState(stVideoPresent);
        Target = std::make_unique<TForm>(nullptr);
        Target->SetBounds(600, 100, 200, 150);
        Target->OnKeyDown = [this](TObject*, WORD& Key, TShiftState) { Reached.push_back(Key); };
        Target->Show();
        PumpApplication();
    }

    void TearDown() override
    {
        Target.reset();
        delete frmSnapshots;
        delete frmFavorites;
        delete frmControl;
        delete frmScreen;
        Module.reset();
        AppDataModule = nullptr;
        AppClosing = false;
        MessageDlgActive = false;
        ShowControls = SavedPanels[0];
        ShowFavorites = SavedPanels[1];
        ShowSnapshots = SavedPanels[2];
        ShowScreen = SavedPanels[3];
        PumpApplication();
    }

    TAppActions* Actions() const { return Module->Actions; }

    void FocusTarget()
    {
        SetForegroundWindow(Target->Handle());
        ::SetFocus(Target->Handle());
        PumpApplication();
        Reached.clear();
    }

    // Presses Key with the modifiers held, then lets everything go.
    static void Press(std::initializer_list<UINT> Held, UINT Key)
    {
        for (UINT Modifier : Held)
            WinInput::InjectKey(Modifier, true);
        WinInput::InjectKey(Key, true);
        PumpApplication();
        WinInput::InjectKey(Key, false);
        for (auto It = std::rbegin(Held); It != std::rend(Held); ++It)
            WinInput::InjectKey(*It, false);
        PumpApplication();
    }

    bool KeyReachedTarget(UINT Key) const
    {
        for (WORD Seen : Reached)
            if (Seen == Key)
                return true;
        return false;
    }

    void LoadFavorites()
    {
        frmFavorites->DeviceChanged();
        frmFavorites->LoadChannels();
        frmFavorites->FillList(true, false);
    }

    // A snapshot may be asked for 500 ms after the last one at the earliest.
    WinKernel::FakeClock Clock;
    testing_support::ScopedTestRoot Root;
    SpyTargets Targets;
    std::unique_ptr<TAppDataModule> Module;
    std::unique_ptr<TForm> Target;
    std::vector<WORD> Reached;
    // The panel flags the keys and menus change, put back for the tests after these.
    std::array<bool, 4> SavedPanels{};
};

constexpr int DigitCode(char Digit)
{
    return static_cast<int>(0xFF050000u | static_cast<unsigned char>(Digit));
}

// The keyboard map: which key with which Ctrl or Shift key runs what, which keys are kept from
// the focused control and which are left to it.
TEST_F(ScreenKeysTest, KeysRunTheirCommands)
{
    struct Case
    {
        const char* Name;
        std::initializer_list<UINT> Held;
        UINT Key;
        bool FullScreen;
        std::vector<int> Channels;
        std::vector<std::string> Calls;
        bool LeftToControl;
    };
    const Case Cases[] = {
        {"PgDn", {}, VK_NEXT, false, {-254}, {}, false},
        {"left Ctrl+PgDn", {VK_LCONTROL}, VK_NEXT, false, {}, {}, false},
        {"right Ctrl+PgDn", {VK_RCONTROL}, VK_NEXT, false, {-254}, {}, false},
        {"Shift+PgDn", {VK_LSHIFT}, VK_NEXT, false, {}, {}, false},
        {"PgUp", {}, VK_PRIOR, false, {-255}, {}, false},
        {"left Ctrl+PgUp", {VK_LCONTROL}, VK_PRIOR, false, {-253}, {}, false},
        {"right Ctrl+PgUp", {VK_RCONTROL}, VK_PRIOR, false, {-253}, {}, false},
        {"Shift+PgUp", {VK_RSHIFT}, VK_PRIOR, false, {}, {}, false},
        {"1 then 2", {}, '1', false, {DigitCode('1')}, {}, false},
        {"numeric pad 2", {}, VK_NUMPAD0 + 2, false, {DigitCode('2')}, {}, false},
        {"numeric pad 0", {}, VK_NUMPAD0, false, {DigitCode('0')}, {}, false},
        {"9", {}, '9', false, {DigitCode('9')}, {}, false},
        {"F7", {}, VK_F7, false, {}, {"snapshot"}, false},
        {"left Ctrl+F7", {VK_LCONTROL}, VK_F7, false, {}, {}, false},
        {"Shift+F7", {VK_LSHIFT}, VK_F7, false, {}, {}, false},
        {"right Ctrl+F7", {VK_RCONTROL}, VK_F7, false, {}, {"snapshot"}, false},
        {"Esc outside full screen", {}, VK_ESCAPE, false, {}, {}, true},
        {"Esc in full screen", {}, VK_ESCAPE, true, {}, {"fullscreen"}, false},
        {"Ctrl+Enter", {VK_RCONTROL}, VK_RETURN, false, {}, {"compact"}, false},
        {"Enter", {}, VK_RETURN, false, {}, {}, true},
        {"Left", {}, VK_LEFT, false, {}, {}, true},
        {"Right", {}, VK_RIGHT, false, {}, {}, true},
        {"Delete", {}, VK_DELETE, false, {}, {}, true},
        {"L", {}, 'L', false, {}, {}, true},
        {"P", {}, 'P', false, {}, {}, true},
        {"Space with nothing running", {}, VK_SPACE, false, {}, {}, true},
    };
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        if (C.FullScreen)
            Actions()->IncludeState(stFullScreen);
        else
            Actions()->ExcludeState(stFullScreen, true);
        FocusTarget();
        Targets.Channels.clear();
        Targets.Calls.clear();
        // Snapshots are at least 500 ms apart.
        Clock.Advance(600);
        Press(C.Held, C.Key);
        EXPECT_EQ(Targets.Channels, C.Channels);
        EXPECT_EQ(Targets.Calls, C.Calls);
        EXPECT_EQ(KeyReachedTarget(C.Key), C.LeftToControl);
    }
}

// Alt+Enter and a double click on the screen window's caption run the full-screen action; once
// the program is closing, keys and the caption do nothing.
TEST_F(ScreenKeysTest, AltEnterAndCaptionDoubleClickRunFullScreen)
{
    FocusTarget();
    Press({VK_LMENU}, VK_RETURN);
    EXPECT_EQ(Targets.Calls, std::vector<std::string>{"fullscreen"});
    Targets.Calls.clear();

    const HWND Screen = frmScreen->Handle();
    PostMessage(Screen, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    PostMessage(Target->Handle(), WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    PostMessage(Screen, WM_NCLBUTTONDBLCLK, HTCLIENT, 0);
    PumpApplication();
    EXPECT_EQ(Targets.Calls, std::vector<std::string>{"fullscreen"});
    Targets.Calls.clear();

    AppClosing = true;
    PostMessage(Screen, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    FocusTarget();
    Press({}, '5');
    Press({VK_LMENU}, VK_RETURN);
    EXPECT_TRUE(Targets.Calls.empty());
    EXPECT_TRUE(Targets.Channels.empty());
    EXPECT_FALSE(KeyReachedTarget('5'));
}

// Alt+F4 in the screen window asks once whether to close while recording; answered No, the
// window stays and the key's default close does not ask again.
TEST_F(ScreenKeysTest, RefusedAltF4AsksOnce)
{
    frmScreen->Show();
    PumpApplication();
    Actions()->IncludeState(stRecording);
    SetForegroundWindow(frmScreen->Handle());
    ::SetFocus(frmScreen->Handle());
    PumpApplication();
    Press({VK_LMENU}, VK_F4);
    EXPECT_EQ(Targets.Calls, std::vector<std::string>{"confirm"});
    EXPECT_TRUE(frmScreen->Visible());
    EXPECT_FALSE(AppClosing);
}

// An Alt+F4 still queued closes the program only where its turn would: through the program-wide
// keyboard map. Under a modal window's own handler it is that window's, and the program stays.
TEST_F(ScreenKeysTest, AQueuedAltF4ClosesOnlyThroughTheProgramsMap)
{
    if (!Application->MainForm())
        Application->AdoptForm(frmScreen);
    ASSERT_EQ(Application->MainForm(), frmScreen);
    frmScreen->Show();
    PumpApplication();
    TWaitingInput AltF4;
    AltF4.Key = VK_F4;
    AltF4.Shift << ssAlt;
    EXPECT_TRUE(frmScreen->AsksToClose(AltF4));

    Actions()->PushMessageHook([](MSG&, bool&) {});
    FocusTarget();
    Press({VK_LMENU}, VK_F4);
    Actions()->PopMessageHook();
    EXPECT_FALSE(AppClosing);
    EXPECT_TRUE(frmScreen->Visible());
}

// Ctrl+L and Ctrl+S show and hide the favourites and the snapshots windows; without Ctrl they
// are the focused control's.
TEST_F(ScreenKeysTest, CtrlLAndCtrlSTogglePanels)
{
    const bool Favorites = ShowFavorites;
    const bool Snapshots = ShowSnapshots;
    FocusTarget();
    Press({VK_LCONTROL}, 'L');
    EXPECT_EQ(ShowFavorites, !Favorites);
    FocusTarget();
    Press({VK_RCONTROL}, 'S');
    EXPECT_EQ(ShowSnapshots, !Snapshots);
    FocusTarget();
    Press({}, 'S');
    EXPECT_EQ(ShowSnapshots, !Snapshots);
    EXPECT_TRUE(KeyReachedTarget('S'));
}

// The map stands aside while the program's message box shows and while a modal window has its
// own message handler; once that handler is gone the keys work again.
TEST_F(ScreenKeysTest, MapIsInactiveUnderMessageBoxesAndModalHooks)
{
    FocusTarget();
    MessageDlgActive = true;
    Press({}, '3');
    MessageDlgActive = false;
    EXPECT_TRUE(Targets.Channels.empty());
    EXPECT_TRUE(KeyReachedTarget('3'));

    Actions()->PushMessageHook([](MSG&, bool&) {});
    FocusTarget();
    Press({}, '4');
    EXPECT_TRUE(Targets.Channels.empty());
    Actions()->PopMessageHook();
    FocusTarget();
    Press({}, '4');
    EXPECT_EQ(Targets.Channels, std::vector<int>{DigitCode('4')});
}

// While a recording is paused, Space gives the control panel's pause button the focus and
// resumes through the pause action; once the button has the focus the key is the button's, which
// clicks: the next Space pauses, the one after resumes.
TEST_F(ScreenKeysTest, SpaceResumesThroughThePauseButton)
{
    frmControl->Show();
    PumpApplication();
    Actions()->IncludeState(stRecording);
    Actions()->IncludeState(stPaused);
    FocusTarget();
    Press({}, VK_SPACE);
    EXPECT_EQ(Targets.Calls, std::vector<std::string>{"record"});
    EXPECT_FALSE(Actions()->HasState(stPaused));
    EXPECT_TRUE(frmControl->btnPause->Focused());
    EXPECT_FALSE(KeyReachedTarget(VK_SPACE));

    Press({}, VK_SPACE);
    EXPECT_EQ(Targets.Calls, (std::vector<std::string>{"record", "pauserecord"}));
    EXPECT_TRUE(Actions()->HasState(stPaused));
    Press({}, VK_SPACE);
    EXPECT_EQ(Targets.Calls, (std::vector<std::string>{"record", "pauserecord", "record"}));
    EXPECT_FALSE(Actions()->HasState(stPaused));
    EXPECT_TRUE(frmControl->btnPause->Focused());
}

// Up and Down with Shift or the left Ctrl key move the selected favourite while the channel list
// has the focus; elsewhere they are the focused control's.
TEST_F(ScreenKeysTest, ShiftUpMovesTheFavouriteInTheFocusedList)
{
    LoadFavorites();
    frmFavorites->Show();
    PumpApplication();
    frmFavorites->lvChannels->Items()->Item(1)->SetSelected(true);
    auto Names = [] {
        std::vector<std::string> Result;
        for (int I = 0; I < frmFavorites->lvChannels->Items()->Count(); ++I)
            Result.push_back(frmFavorites->lvChannels->Items()->Item(I)->Caption());
        return Result;
    };
    const std::vector<std::string> Before = Names();
    FocusTarget();
    Press({VK_LSHIFT}, VK_UP);
    EXPECT_EQ(Names(), Before);
    EXPECT_TRUE(KeyReachedTarget(VK_UP));

    SetForegroundWindow(frmFavorites->Handle());
    frmFavorites->lvChannels->SetFocus();
    PumpApplication();
    Press({VK_LSHIFT}, VK_UP);
    EXPECT_EQ(Names(), (std::vector<std::string>{Before[1], Before[0], Before[2]}));
}

// While a favourite's name is edited, Delete goes to the edit box (it removes no favourite) and the
// other keys, digits, Space and Esc included, are left to the edit box.
TEST_F(ScreenKeysTest, EditingAFavouriteKeepsDeleteInTheEditBox)
{
    LoadFavorites();
    frmFavorites->Show();
    PumpApplication();
    TListItem* Item = frmFavorites->lvChannels->Items()->Item(0);
    ASSERT_TRUE(Item->EditCaption());
    TInPlaceTextEdit* Editor = frmFavorites->lvChannels->EditControl();
    ASSERT_NE(Editor, nullptr);
    Editor->SetEditText("One");
    Editor->SetFocus();
    PumpApplication();
    // The caret to the start, then Delete takes the first character.
    Press({}, VK_HOME);
    Press({}, VK_DELETE);
    EXPECT_EQ(Editor->EditText(), "ne");
    EXPECT_EQ(frmFavorites->lvChannels->Items()->Count(), 3);
    Press({}, '7');
    EXPECT_TRUE(Targets.Channels.empty());
    // A blank goes into the name (Space does not pause or resume) and Enter keeps it.
    Press({}, VK_SPACE);
    Press({}, VK_RETURN);
    EXPECT_FALSE(frmFavorites->lvChannels->IsEditing());
    EXPECT_EQ(Item->Caption(), "7 ne");

    // Esc ends an edit without renaming.
    ASSERT_TRUE(Item->EditCaption());
    frmFavorites->lvChannels->EditControl()->SetFocus();
    PumpApplication();
    Press({}, 'X');
    Press({}, VK_ESCAPE);
    EXPECT_FALSE(frmFavorites->lvChannels->IsEditing());
    EXPECT_EQ(Item->Caption(), "7 ne");
}

// While a recording or a time shift runs the favourites stay as they are, whichever road an edit
// takes: the list's keys (Delete, Ctrl or Shift with Up or Down, F2 and a new name), the items of
// its menu (Remove, Clear answered Yes, the moves, Rename), the buttons' commands, and an edit of a
// name begun before. No box asks, and the favourites save as they did before.
TEST_F(ScreenKeysTest, ARecordingOrATimeShiftHoldsTheFavouritesOnEveryRoad)
{
    LoadFavorites();
    frmFavorites->Show();
    PumpApplication();
    TspSkinListView* List = frmFavorites->lvChannels;
    List->Items()->Item(1)->SetSelected(true);
    PumpApplication();
    auto Names = [List] {
        std::vector<std::string> Result;
        for (int I = 0; I < List->Items()->Count(); ++I)
            Result.push_back(List->Items()->Item(I)->Caption());
        return Result;
    };
    auto Saved = [this] {
        EXPECT_TRUE(frmFavorites->SaveChannels());
        std::ifstream In(Module->Paths.FavoritesPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), {});
    };
    const std::vector<std::string> Before = Names();
    const std::string File = Saved();
    int Boxes = 0;
    Application->OnIdle = [&](TObject*, bool& Done) {
        Done = false;
        for (int I = Screen->FormCount() - 1; I >= 0; --I)
            if (auto* Box = dynamic_cast<TFormMessageDlg*>(Screen->Forms(I)); Box && Box->Visible())
            {
                ++Boxes;
                Box->SetModalResult(mrYes);
            }
    };
    // Keys on the focused list; a name typed into the edit box when one is open, and Enter.
    auto InList = [&](std::initializer_list<UINT> Held, UINT Key) {
        SetForegroundWindow(frmFavorites->Handle());
        List->SetFocus();
        PumpApplication();
        Press(Held, Key);
    };
    auto NameTyped = [&] {
        TInPlaceTextEdit* Editor = List->EditControl();
        if (!Editor)
            return;
        Editor->SetEditText("Renamed");
        Editor->SetFocus();
        PumpApplication();
        Press({}, VK_RETURN);
    };
    auto MenuItem = [](const char* Name) {
        TMenuItem* Items = frmFavorites->FavoritesPopupMenu->Items();
        for (int I = 0; I < Items->Count(); ++I)
            if (Items->Items(I)->Name() == Name)
                return Items->Items(I);
        ADD_FAILURE() << Name;
        return Items;
    };
    struct Road
    {
        const char* Name;
        std::function<void()> Ask;
    };
    const Road Roads[] = {
        {"Delete", [&] { InList({}, VK_DELETE); }},
        {"Ctrl+Down", [&] { InList({VK_LCONTROL}, VK_DOWN); }},
        {"Ctrl+Up", [&] { InList({VK_LCONTROL}, VK_UP); }},
        {"Shift+Down", [&] { InList({VK_LSHIFT}, VK_DOWN); }},
        {"F2 and a name",
         [&] {
             InList({}, VK_F2);
             NameTyped();
         }},
        {"the menu's Remove", [&] { MenuItem("ppiRemove")->Click(); }},
        {"the menu's Clear", [&] { MenuItem("ppiClear")->Click(); }},
        {"the menu's Move Channel Up", [&] { MenuItem("ppiMoveChannelUp")->Click(); }},
        {"the menu's Move Channel Down", [&] { MenuItem("ppiMoveChannelDown")->Click(); }},
        {"the menu's Rename",
         [&] {
             MenuItem("ppiRename")->Click();
             NameTyped();
         }},
        {"the buttons' commands",
         [&] {
             for (TspSkinButton* Button :
                  {frmFavorites->btnUp, frmFavorites->btnDown, frmFavorites->btnRemove, frmFavorites->btnClear})
                 Button->OnClick(Button);
         }},
    };
    for (const bool Recording : {true, false})
    {
        SCOPED_TRACE(Recording ? "recording" : "time shift");
        // A name's edit begun before: it ends without a new name.
        ASSERT_TRUE(List->Items()->Item(0)->EditCaption());
        Actions()->IncludeState(Recording ? stRecording : stTimeshift);
        if (Recording)
            frmFavorites->OnRecord(ekRecordStarted);
        else
            frmFavorites->OnTimeshift(ekTimeshiftStarted);
        NameTyped();
        EXPECT_FALSE(List->IsEditing());
        EXPECT_EQ(Names(), Before);
        for (const Road& R : Roads)
        {
            SCOPED_TRACE(R.Name);
            R.Ask();
            PumpApplication();
            EXPECT_FALSE(List->IsEditing());
            EXPECT_EQ(Names(), Before);
            EXPECT_EQ(Boxes, 0);
        }
        EXPECT_EQ(Saved(), File);
        Actions()->ExcludeState(Recording ? stRecording : stTimeshift, true);
        if (Recording)
            frmFavorites->OnRecord(ekRecordStopped);
        else
            frmFavorites->OnTimeshift(ekTimeshiftStopped);
    }
    Application->OnIdle = nullptr;

    // Afterwards the list takes its edits again.
    InList({VK_LCONTROL}, VK_DOWN);
    EXPECT_EQ(Names(), (std::vector<std::string>{Before[0], Before[2], Before[1]}));
}

// The channel submenu lists the favourites as radio items, the selected one marked, Tag = list
// index; a click goes to that channel. An empty list gives one disabled "no channels" item.
TEST_F(ScreenKeysTest, ChannelSubmenuFollowsTheFavourites)
{
    frmScreen->FillChannelsMenu();
    ASSERT_EQ(frmScreen->ppmChannels->Count(), 1);
    EXPECT_EQ(frmScreen->ppmChannels->Items(0)->Tag, -1);
    EXPECT_FALSE(frmScreen->ppmChannels->Items(0)->Enabled());
    EXPECT_EQ(frmScreen->ppmChannels->Items(0)->Caption(), frmScreen->Text("sNoChannels"));

    LoadFavorites();
    frmFavorites->lvChannels->Items()->Item(1)->SetSelected(true);
    // The favourites report their change: the menu's next popup rebuilds the submenu.
    frmScreen->OnScreenMenuPopup(frmScreen->ScreenPopupMenu);
    TMenuItem* Channels = frmScreen->ppmChannels;
    ASSERT_EQ(Channels->Count(), 3);
    for (int I = 0; I < 3; ++I)
    {
        EXPECT_EQ(Channels->Items(I)->Caption(), frmFavorites->lvChannels->Items()->Item(I)->Caption());
        EXPECT_EQ(Channels->Items(I)->Tag, I);
        EXPECT_TRUE(Channels->Items(I)->RadioItem());
        EXPECT_EQ(Channels->Items(I)->Checked(), I == frmFavorites->GetSelectedIndex());
    }
    Channels->Items(2)->Click();
    EXPECT_EQ(Targets.Channels, std::vector<int>{2});
    EXPECT_TRUE(Channels->Items(2)->Checked());
    EXPECT_FALSE(Channels->Items(1)->Checked());
}

// The popup's check marks and enables follow the panels and the application's states.
TEST_F(ScreenKeysTest, PopupMarksFollowPanelsAndStates)
{
    struct Case
    {
        std::vector<TAppState> States;
        bool ChannelsEnabled;
        bool PanelsEnabled;
    };
    const Case Cases[] = {
        {{}, true, true},
        {{stRecording}, false, true},
        {{stTimeshift}, false, true},
        {{stCompactView}, true, false},
        {{stFullScreen}, true, false},
    };
    ShowFavorites = true;
    ShowSnapshots = false;
    ShowControls = true;
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(C.States.empty() ? -1 : static_cast<int>(C.States.front()));
        for (TAppState State : {stRecording, stTimeshift, stCompactView, stFullScreen})
            Actions()->ExcludeState(State, true);
        for (TAppState State : C.States)
            Actions()->IncludeState(State);
        frmScreen->OnScreenMenuPopup(frmScreen->ScreenPopupMenu);
        EXPECT_EQ(frmScreen->ppmChannels->Enabled(), C.ChannelsEnabled);
        EXPECT_EQ(frmScreen->ppmShowPanels->Enabled(), C.PanelsEnabled);
        EXPECT_EQ(frmScreen->ppmFullScreen->Checked(), Actions()->HasState(stFullScreen));
        EXPECT_TRUE(frmScreen->ppiShowFavorites->Checked());
        EXPECT_FALSE(frmScreen->ppiShowSnapshots->Checked());
        EXPECT_TRUE(frmScreen->ppiShowControls->Checked());
    }
}

// Ctrl+F1 runs the About box modally with the installed credits and the maker's licence
// agreement; Esc closes it through the keyboard map.
TEST_F(ScreenKeysTest, CtrlF1RunsTheAboutBoxWithItsDocuments)
{
    const std::string Agreement = std::string(QEL_APP_DIR) + "/License Agreement.rtf";
    QELRegistry(HKEY_LOCAL_MACHINE, TAppDataModule::MakerKey).WriteString("PathToLicence", Agreement);
    String Credits;
    String Licence;
    int Idles = 0;
    Application->OnIdle = [&](TObject*, bool& Done) {
        TFormAbout* Box = frmScreen->AboutBox();
        if (!Box)
            return;
        Done = false;
        if (Idles++ == 0)
        {
            Credits = Box->CreditsPath();
            Licence = Box->AgreementPath();
            WinInput::InjectKey(VK_ESCAPE, true);
            WinInput::InjectKey(VK_ESCAPE, false);
        }
        else if (Idles > 200)
            Box->Close(); // the Esc went astray: the test fails below instead of hanging
    };
    FocusTarget();
    Press({VK_RCONTROL}, VK_F1);
    Application->OnIdle = nullptr;
    EXPECT_EQ(Credits, std::string(QEL_APP_DIR) + "/About.rtf");
    EXPECT_EQ(Licence, Agreement);
    EXPECT_LE(Idles, 200);
    EXPECT_EQ(frmScreen->AboutBox(), nullptr);
}

// The mouse leaving a list takes the skinned hint down only when it shows that list's hint.
TEST_F(ScreenKeysTest, MouseLeaveEndsOnlyTheLeftListsHint)
{
    struct Case
    {
        std::intptr_t Tag;
        bool ChannelList;
        std::intptr_t TagAfter;
    };
    for (const Case C : {Case{1, true, 0}, Case{1, false, 1}, Case{2, false, 0}, Case{2, true, 2}})
    {
        SCOPED_TRACE(std::to_string(C.Tag) + (C.ChannelList ? " channels" : " snapshots"));
        frmScreen->AppSkinHint->Tag = C.Tag;
        TWinControl* List = C.ChannelList ? static_cast<TWinControl*>(frmFavorites->lvChannels)
                                          : static_cast<TWinControl*>(frmSnapshots->lvSnapshots);
        PostMessage(List->Handle(), WM_MOUSELEAVE, 0, 0);
        PumpApplication();
        EXPECT_EQ(frmScreen->AppSkinHint->Tag, C.TagAfter);
    }
}

// Hovering an item of the channel list or the snapshot list shows that item's hint in the screen
// window's skinned hint, marked with the list's Tag; the mouse leaving the list takes it down, and
// hovering the same item again shows it again.
TEST_F(ScreenKeysTest, ListHintsShowInTheSkinnedHintUntilTheMouseLeaves)
{
    LoadFavorites();
    auto Record = std::make_unique<TfrmSnapshots::__tagSnapshotInfo>();
    Record->SetFullPath(Root.Path() + "/Snapshot_00001.bmp");
    Record->Width = 720;
    Record->Height = 540;
    frmSnapshots->Snapshots.push_back(std::move(Record));
    frmSnapshots->lvSnapshots->Items()->Add()->SetCaption("Snapshot_00001.bmp");
    struct Case
    {
        bool ChannelList;
        std::intptr_t Tag;
        std::string Start; // what the shown text starts with
    };
    for (const Case& C :
         {Case{true, 1, "(2/3) Two"}, Case{false, 2, "File Name: Snapshot_00001.bmp\nDimension: 720*540"}})
    {
        SCOPED_TRACE(C.Start);
        TCustomListView* List = C.ChannelList ? static_cast<TCustomListView*>(frmFavorites->lvChannels)
                                              : static_cast<TCustomListView*>(frmSnapshots->lvSnapshots);
        const int Index = C.ChannelList ? 1 : 0;
        ASSERT_GT(List->Items()->Count(), Index);
        // The pointer is moved over the list as a user moves it, the list's window alone shown.
        frmFavorites->SetVisible(C.ChannelList);
        frmSnapshots->SetVisible(!C.ChannelList);
        PumpApplication();
        const TRect Bounds = List->Items()->Item(Index)->DisplayRect(drBounds);
        const TPoint Over = List->ClientToScreen(
            TPoint((Bounds.left + Bounds.right) / 2, (Bounds.top + Bounds.bottom) / 2));
        auto HintShown = [] {
            const THintWindow* Window = frmScreen->AppSkinHint->HintWindow();
            return Window && Window->Visible() ? Window->Caption() : String();
        };
        for (int Round = 0; Round < 2; ++Round)
        {
            SCOPED_TRACE(Round);
            WinInput::InjectMouseMove(Over.x, Over.y);
            PumpApplication();
            EXPECT_EQ(HintShown().substr(0, C.Start.size()), C.Start);
            EXPECT_EQ(frmScreen->AppSkinHint->Tag, C.Tag);
            PostMessage(List->Handle(), WM_MOUSELEAVE, 0, 0);
            PumpApplication();
            EXPECT_EQ(HintShown(), "");
            EXPECT_EQ(frmScreen->AppSkinHint->Tag, 0);
        }
    }
}

// The pointer rests on a row whose hint shows and Del deletes that row: the hint goes with it, and
// the next move shows the row now under the pointer, counted anew. For the channel list and the
// snapshot list alike.
TEST_F(ScreenKeysTest, ListHintGoesWithTheRowDeletedUnderThePointer)
{
    LoadFavorites();
    for (const char* Name : {"Snapshot_00001.bmp", "Snapshot_00002.bmp"})
    {
        auto Record = std::make_unique<TfrmSnapshots::__tagSnapshotInfo>();
        Record->SetFullPath(Root.Path() + "/" + Name);
        Record->Width = 720;
        Record->Height = 540;
        frmSnapshots->Snapshots.push_back(std::move(Record));
        frmSnapshots->lvSnapshots->Items()->Add()->SetCaption(Name);
    }
    struct Case
    {
        bool ChannelList;
        int Row;
        std::string Before; // what the shown text starts with, before the row goes
        std::string After;  // and for the row then under the pointer
    };
    for (const Case& C : {Case{true, 1, "(2/3) Two", "(2/2) Three"},
                          Case{false, 0, "File Name: Snapshot_00001.bmp", "File Name: Snapshot_00002.bmp"}})
    {
        SCOPED_TRACE(C.Before);
        TCustomListView* List = C.ChannelList ? static_cast<TCustomListView*>(frmFavorites->lvChannels)
                                              : static_cast<TCustomListView*>(frmSnapshots->lvSnapshots);
        frmFavorites->SetVisible(C.ChannelList);
        frmSnapshots->SetVisible(!C.ChannelList);
        PumpApplication();
        ASSERT_GT(List->Items()->Count(), C.Row + 1);
        List->Items()->Item(C.Row)->SetSelected(true);
        SetForegroundWindow(List->GetParentForm()->Handle());
        ::SetFocus(List->Handle());
        PumpApplication();
        const TRect Bounds = List->Items()->Item(C.Row)->DisplayRect(drBounds);
        const TPoint Over = List->ClientToScreen(
            TPoint((Bounds.left + Bounds.right) / 2, (Bounds.top + Bounds.bottom) / 2));
        auto HintShown = [] {
            const THintWindow* Window = frmScreen->AppSkinHint->HintWindow();
            return Window && Window->Visible() ? Window->Caption() : String();
        };
        WinInput::InjectMouseMove(Over.x, Over.y);
        PumpApplication();
        ASSERT_EQ(HintShown().substr(0, C.Before.size()), C.Before);
        const int Rows = List->Items()->Count();
        Press({}, VK_DELETE);
        ASSERT_EQ(List->Items()->Count(), Rows - 1);
        EXPECT_EQ(HintShown(), "");
        EXPECT_EQ(frmScreen->AppSkinHint->Tag, 0);
        WinInput::InjectMouseMove(Over.x + 1, Over.y);
        PumpApplication();
        EXPECT_EQ(HintShown().substr(0, C.After.size()), C.After);
        frmScreen->AppSkinHint->HideHint();
        frmScreen->AppSkinHint->Tag = 0;
    }
}

// The pointer moved over a channel and then off the list, as a user moves it: the hint goes.
TEST_F(ScreenKeysTest, ChannelHintGoesWhenThePointerLeavesTheList)
{
    LoadFavorites();
    frmFavorites->Show();
    PumpApplication();
    TCustomListView* List = frmFavorites->lvChannels;
    ASSERT_GT(List->Items()->Count(), 1);
    const TRect Bounds = List->Items()->Item(1)->DisplayRect(drBounds);
    const TPoint Over = List->ClientToScreen(
        TPoint((Bounds.left + Bounds.right) / 2, (Bounds.top + Bounds.bottom) / 2));
    auto HintShown = [] {
        const THintWindow* Window = frmScreen->AppSkinHint->HintWindow();
        return Window && Window->Visible();
    };
    WinInput::InjectMouseMove(Over.x, Over.y);
    PumpApplication();
    ASSERT_TRUE(HintShown());
    const TPoint Away = List->ClientToScreen(TPoint(List->Width() + 40, -40));
    WinInput::InjectMouseMove(Away.x, Away.y);
    PumpApplication();
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(frmScreen->AppSkinHint->Tag, 0);
}

// The pointer goes from a hovered channel onto the list's context menu and the menu closes: the
// list's hint went with the pointer, although the menu's own loop handled the leaving.
TEST_F(ScreenKeysTest, ChannelHintGoesWhenThePointerMovesOntoTheContextMenu)
{
    LoadFavorites();
    frmFavorites->Show();
    PumpApplication();
    TCustomListView* List = frmFavorites->lvChannels;
    ASSERT_GT(List->Items()->Count(), 1);
    const TRect Bounds = List->Items()->Item(1)->DisplayRect(drBounds);
    const TPoint Over = List->ClientToScreen(
        TPoint((Bounds.left + Bounds.right) / 2, (Bounds.top + Bounds.bottom) / 2));
    auto HintShown = [] {
        const THintWindow* Window = frmScreen->AppSkinHint->HintWindow();
        return Window && Window->Visible();
    };
    WinInput::InjectMouseMove(Over.x, Over.y);
    PumpApplication();
    ASSERT_TRUE(HintShown());
    // Inside the menu's loop: the pointer onto the menu, then Esc.
    TPopupMenu* Menu = frmFavorites->FavoritesPopupMenu;
    ASSERT_NE(Menu, nullptr);
    bool MenuShown = false;
    const DWORD Me = GetCurrentThreadId();
    std::function<void()> InMenu = [&] {
        if (!Menu->Showing())
        {
            PostWorkToThread(Me, InMenu);
            return;
        }
        MenuShown = true;
        WinInput::InjectMouseMove(Over.x + 20, Over.y + 10);
        WinInput::InjectKey(VK_ESCAPE, true);
        WinInput::InjectKey(VK_ESCAPE, false);
    };
    PostWorkToThread(Me, InMenu);
    Menu->Popup(Over.x + 10, Over.y);
    EXPECT_TRUE(MenuShown);
    PumpApplication();
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(frmScreen->AppSkinHint->Tag, 0);
}

// While surfing a right click on the picture opens no menu and a left one stops surfing through
// the command timer (Tag 103); otherwise the right click pops the menu up.
TEST_F(ScreenKeysTest, RightClickWhileSurfingOpensNoMenu)
{
    int Popups = 0;
    frmScreen->ScreenPopupMenu->OnPopup = [&Popups](TObject*) { ++Popups; };
    Actions()->IncludeState(stSurfing);
    frmScreen->dxCaptureRButtonUp(frmScreen->CapturePanel, 10, 10);
    EXPECT_EQ(Popups, 0);
    frmScreen->dxCaptureLButtonDown(frmScreen->CapturePanel, 10, 10);
    EXPECT_EQ(frmScreen->ActionTimer->Tag, TfrmScreen::atagStopSurfing);
    EXPECT_TRUE(frmScreen->ActionTimer->Enabled());
    frmScreen->ActionTimer->SetEnabled(false);
    frmScreen->ActionTimer->Tag = 0;

    Actions()->ExcludeState(stSurfing, true);
    // The menu's own loop reads the Esc that closes it again.
    PostMessage(Target->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    frmScreen->dxCaptureRButtonUp(frmScreen->CapturePanel, 10, 10);
    EXPECT_EQ(Popups, 1);
}
// Closes the screen window during a recording after a termination signal came (nobody is there to
// answer the close question): exit code 0 when the close went through without the question, 1
// when it asked, 2 when it did not close.
QEL_CHILD_MAIN(CloseWhileRecordingAfterASignal)
{
    display::UseHeadless(SIZE{1024, 768});
    RegisterQELSkinDataKinds();
    TForm Sink(nullptr);
    WinUser::SetCloseOnSignalWindow(Sink.Handle());
    std::raise(SIGTERM);
    SpyTargets Targets;
    {
        QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
        Machine.WriteString("AppPath", std::string(QEL_APP_DIR) + "/");
        Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
    }
    auto Module = std::make_unique<TAppDataModule>(nullptr, &Targets);
    AppDataModule = Module.get();
    frmScreen = new TfrmScreen(nullptr);
    Module->Actions->IncludeState(stTunerReady);
    Module->Actions->IncludeState(stRecording);
    frmScreen->Close();
    const bool Asked = std::count(Targets.Calls.begin(), Targets.Calls.end(), "confirm") > 0;
    const bool Closed = AppClosing;
    delete frmScreen;
    frmScreen = nullptr;
    Module.reset();
    AppDataModule = nullptr;
    return Asked ? 1 : Closed ? 0 : 2;
}

TEST(ScreenCloseOnSignal, ATerminationSignalClosesARecordingWithoutTheQuestion)
{
    testing_support::ScopedTestRoot Root;
    EXPECT_EQ(testing_support::RunChild("CloseWhileRecordingAfterASignal"), 0);
}
} // namespace screen_keys_test
