#include "controls/SkinDataKinds.h"
#include "core/AppActions.h"
#include "core/AppEvents.h"
#include "core/CEventsManager.h"
#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "core/QELRegistry.h"
#include "core/TFormMessageDlg.h"
#include "devices/CChannelList.h"
#include "devices/TfrmChannelProperties.h"
#include "devices/TfrmSettings.h"
#include "display/Display.h"
#include "lang/TsiLang.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinListView.h"
#include "skin/TspSkinPanel.h"
#include "skin/TspSkinStdLabel.h"
#include "support/ApplicationPump.h"
#include "support/ScopedTestRoot.h"
#include "support/WithheldDeadline.h"
#include "utils/CListViewExtension.h"
#include "utils/CListViewTextPanel.h"
#include "utils/TSkinListViewScreenshot.h"
#include "vcl/TApplication.h"
#include "vcl/TForm.h"
#include "vcl/TImage.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPicture.h"
#include "vcl/TScreen.h"
#include "vcl/TSizeConstraints.h"
#include "win/Input.h"
#include "win/WindowMessages.h"
#include "windows/AppWindowTargets.h"
#include "windows/BalloonPicture.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using testing_support::PumpApplication;

constexpr std::int32_t DvbtTypeWord = 2 | (3 << 8);
const char* const TunerName = "Digital TV Tuner";

// Twelve favourites of the DVB-T tuner in two groups (services repeat), filed out of order by
// their index values, and another device's favourites that must survive every save.
std::string FavoritesFile()
{
    std::string Text = R"(<?xml version="1.0"?>
<settings>
  <device name="Analog Card" type="1025">
    <channels><group uid="1"><channel name="Other" num="5" /></group></channels>
  </device>
  <device name="Digital TV Tuner" type="770">
    <channels last="2">
      <group uid="3002">)";
    // Indexes 11, 10, ..., 6 in the first group, 5 .. 0 in the second: the list reverses them.
    for (int I = 0; I < 6; ++I)
        Text += "<channel name=\"Ch" + std::to_string(12 - I) + "\" num=\"" + std::to_string(I % 3) +
                "\" network=\"1\" index=\"" + std::to_string(11 - I) + "\"/>";
    Text += R"(</group>
      <group uid="1101">)";
    for (int I = 0; I < 6; ++I)
        Text += "<channel name=\"Ch" + std::to_string(6 - I) + "\" num=\"" + std::to_string(I % 2) +
                "\" network=\"0\" index=\"" + std::to_string(5 - I) + "\"/>";
    Text += R"(</group>
    </channels>
  </device>
</settings>
)";
    return Text;
}

// The program's window targets, with a tuner taken as started when a test says so (the settings
// dialog opens only over a started tuner).
class TunerTargets : public TAppWindowTargets
{
public:
    bool IsTunerStarted() override { return TunerStarted || TAppWindowTargets::IsTunerStarted(); }
    bool TunerStarted = false;
};

// The favourites window over the program's data module, bound to a DVB-T tuner whose
// favourites are in "favorites.xml".
class FavoritesWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        display::UseHeadless(SIZE{1024, 768});
        RegisterQELSkinDataKinds();
    }

    void SetUp() override
    {
        AppClosing = false;
        CanStart = true;
        StartCompact = false;
        QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
        Machine.WriteString("AppPath", std::string(QEL_APP_DIR) + "/");
        Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
        Module = std::make_unique<TAppDataModule>(nullptr, &Targets);
        AppDataModule = Module.get();
        std::ofstream(Path(), std::ios::binary) << FavoritesFile();
    }

    void TearDown() override
    {
        delete frmFavorites;
        delete frmControl;
        delete frmScreen;
        Module.reset();
        AppDataModule = nullptr;
        AppClosing = false;
        Application->OnIdle = nullptr;
        PumpApplication();
    }

    const std::string& Path() const { return Module->Paths.FavoritesPath; }

    // Creates the windows and binds the favourites to the tuner as the tuner start does.
    TfrmFavorites* Open()
    {
        frmScreen = new TfrmScreen(nullptr);
        frmControl = new TfrmControl(nullptr);
        frmFavorites = new TfrmFavorites(nullptr);
        Module->DeviceInfo.Type = 2;
        Module->DeviceInfo.TypeWord = DvbtTypeWord;
        Module->DeviceInfo.Name = TunerName;
        frmFavorites->DeviceChanged();
        frmFavorites->LoadChannels();
        frmFavorites->FillList(true, false);
        return frmFavorites;
    }

    static std::vector<std::string> Captions(TfrmFavorites* Form)
    {
        std::vector<std::string> Result;
        for (int I = 0; I < Form->lvChannels->Items()->Count(); ++I)
            Result.push_back(Form->lvChannels->Items()->Item(I)->Caption());
        return Result;
    }

    // The DVB-T tuner's favourites as a fresh list reads them back from the file, in list order.
    std::vector<std::string> SavedNames(int* Last = nullptr) const
    {
        CChannelList Saved;
        Saved.SetDevice(TunerName, DvbtTypeWord);
        EXPECT_TRUE(Saved.LoadFromFile(Path())) << Saved.LastError();
        if (Last)
            *Last = Saved.Last;
        Saved.SelectAllGroups();
        std::vector<std::string> Names(Saved.Count());
        for (int I = 0; I < Saved.Count(); ++I)
        {
            const _tagChannel* Channel = Saved.GetChannel(I);
            EXPECT_GE(Channel->index, 0);
            EXPECT_LT(Channel->index, Saved.Count());
            if (Channel->index >= 0 && Channel->index < Saved.Count())
                Names[Channel->index] = Channel->name;
        }
        return Names;
    }

    // Opens the settings dialog over a started tuner; once it shows, Mark changes the marks and
    // names of its list of all channels and OK is pressed. False when the dialog never showed.
    bool SettingsOk(const std::function<void(CChannelList*)>& Mark)
    {
        bool Done = false;
        Application->OnIdle = [&](TObject*, bool& Idle) {
            Idle = false;
            if (Done || !frmSettings || !frmSettings->Visible())
                return;
            Done = true;
            Mark(frmSettings->GetChannelList());
            frmSettings->btnOK->Click();
        };
        Targets.TunerStarted = true;
        AppDataModule->Actions->ShowSettings(0);
        Application->OnIdle = nullptr;
        return Done;
    }

    // Answers every program message box with Answer; LastAnswerShown says whether one came.
    void AnswerMessageBox(TModalResult Answer)
    {
        auto Text = std::make_shared<std::string>();
        Application->OnIdle = [Text, Answer](TObject*, bool& Done) {
            Done = false;
            for (int I = Screen->FormCount() - 1; I >= 0; --I)
                if (auto* Box = dynamic_cast<TFormMessageDlg*>(Screen->Forms(I)); Box && Box->Visible())
                {
                    Box->SetModalResult(Answer);
                    *Text = "shown";
                    return;
                }
        };
        LastAnswerShown = Text;
    }

    testing_support::ScopedTestRoot Root;
    TunerTargets Targets;
    std::unique_ptr<TAppDataModule> Module;
    std::shared_ptr<std::string> LastAnswerShown;
};

// Handles the messages for 300 ms of real time, past the list's 200 ms, and then until the list
// has passed its selection on (a machine that keeps the test from its core may hold the notice
// back longer), for up to 10 s and the time the machine withheld meanwhile.
bool PumpPastTheNotice(TfrmFavorites* Form)
{
    const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    testing_support::WithheldDeadline Limit(std::chrono::seconds(10));
    do
    {
        PumpApplication();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (Limit.Passed())
            return false;
    } while (std::chrono::steady_clock::now() < End || Form->ListExtension()->SelectPending());
    return true;
}

// Selects and focuses an item, as a click does.
void Pick(TfrmFavorites* Form, int Position)
{
    TListItem* Item = Form->lvChannels->Items()->Item(Position);
    Item->SetSelected(true);
    Item->SetFocused(true);
}

std::vector<std::string> Names(std::initializer_list<int> Numbers)
{
    std::vector<std::string> Result;
    for (int N : Numbers)
        Result.push_back("Ch" + std::to_string(N));
    return Result;
}

// The list follows the channels' index values over both groups; the saved `last` is restored by
// the selection; queries see the same channels.
TEST_F(FavoritesWindowTest, FillOrdersByIndexAndQueriesFollowTheList)
{
    TfrmFavorites* Form = Open();
    EXPECT_EQ(Captions(Form), Names({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_TRUE(Form->TakeListChanged());
    EXPECT_FALSE(Form->TakeListChanged());
    EXPECT_TRUE(Form->btnClear->Enabled());

    Form->lvChannels->Items()->Item(4)->SetSelected(true);
    EXPECT_EQ(Form->GetSelectedIndex(), 4);
    ASSERT_NE(Form->GetItemChannel(-252), nullptr);
    EXPECT_EQ(Form->GetItemChannel(-252)->name, "Ch5");
    EXPECT_EQ(Form->GetItemChannel(11)->name, "Ch12");
    EXPECT_EQ(Form->GetItemChannel(12), nullptr);
    EXPECT_EQ(Form->IndexOfChannelId(static_cast<std::uint32_t>(Form->GetItemChannel(10)->uid)), 7)
        << "services repeat: the first item with the uid wins";
    // Over all groups in ascending uid order: group 1101 (Ch6..Ch1 as filed) first.
    ASSERT_NE(Form->GetChannelAt(0), nullptr);
    EXPECT_EQ(Form->GetChannelAt(0)->name, "Ch6");
    EXPECT_EQ(Form->IndexOfChannel(Form->GetChannelAt(9)), 6) << "the first matching record";
    EXPECT_EQ(Form->GetChannelAt(12), nullptr);
}

// A long list in one group (40 000 channels, about 4 MB) is read, listed, put in the channel
// menu and saved whole: filed
// in reverse index order, with every 97th channel sharing the index of the one before it (the
// order of the file keeps between them) and every 1000th without an index (after all others).
TEST_F(FavoritesWindowTest, ALongListIsListedAndSavedWhole)
{
    constexpr int Count = 40000;
    std::string Text = R"(<?xml version="1.0"?><settings><device name="Digital TV Tuner" type="770">)"
                       R"(<channels last="0"><group uid="1101">)";
    std::vector<std::pair<int, int>> Keys; // (index or -1, file position)
    for (int I = 0; I < Count; ++I)
    {
        int Index = Count - I;
        if (I % 97 == 96)
            Index = Keys.back().first;
        if (I % 1000 == 999)
            Index = -1;
        Text += "<channel name=\"S" + std::to_string(I) + "\" num=\"" + std::to_string(I) + "\"" +
                (Index >= 0 ? " index=\"" + std::to_string(Index) + "\"" : std::string()) + "/>\n";
        Keys.emplace_back(Index, I);
    }
    Text += "</group></channels></device></settings>\n";
    std::ofstream(Path(), std::ios::binary | std::ios::trunc) << Text;
    std::stable_sort(Keys.begin(), Keys.end(),
                     [](const auto& A, const auto& B) { return A.first >= 0 && (B.first < 0 || A.first < B.first); });
    std::vector<std::string> Expected;
    for (const auto& [Index, Position] : Keys)
        Expected.push_back("S" + std::to_string(Position));

    TfrmFavorites* Form = Open();
    EXPECT_EQ(Captions(Form), Expected);
    // The screen window's channel menu, as every tuner start fills it, holds them all.
    frmScreen->FillChannelsMenu();
    ASSERT_EQ(frmScreen->ppmChannels->Count(), Count);
    EXPECT_EQ(frmScreen->ppmChannels->Items(Count - 1)->Caption(), Expected.back());
    ASSERT_TRUE(Form->SaveChannels());
    EXPECT_EQ(SavedNames(), Expected);
}

// The settings dialog's OK over long lists (40 000 favourites, 42 000 channels in the dialog's
// list, one group, services numbered alike on many networks): the dialog's list takes the
// favourites' values when it opens, and on OK the favourites take the dialog's marks and names:
// unmarked channels leave, renamed ones keep their place, newly marked ones come at the end.
TEST_F(FavoritesWindowTest, ALongListGoesThroughTheSettingsDialogWhole)
{
    constexpr int Count = 40000;
    constexpr int Others = 2000;
    const auto Channel = [](const std::string& Name, int Num, int Network, int Index) {
        return "<channel name=\"" + Name + "\" num=\"" + std::to_string(Num) + "\" network=\"" +
               std::to_string(Network) + "\"" + (Index >= 0 ? " index=\"" + std::to_string(Index) + "\"" : "") + "/>\n";
    };
    const std::string Head = R"(<?xml version="1.0"?><settings><device name="Digital TV Tuner" type="770">)"
                             R"(<channels><group uid="1101">)";
    const std::string Tail = "</group></channels></device></settings>\n";
    std::string Favourites = Head, Settings = Head;
    for (int I = 0; I < Count; ++I)
    {
        Favourites += Channel("S" + std::to_string(I), I % 50, I / 50, I);
        Settings += Channel("scanned", I % 50, I / 50, -1);
    }
    for (int J = 0; J < Others; ++J)
        Settings += Channel("N" + std::to_string(J), J % 50, 1000 + J / 50, -1);
    std::ofstream(Path(), std::ios::binary | std::ios::trunc) << Favourites + Tail;
    std::ofstream(Module->Paths.SettingsPath, std::ios::binary | std::ios::trunc) << Settings + Tail;

    Open();
    ASSERT_EQ(frmFavorites->lvChannels->Items()->Count(), Count);
    // Inside the dialog: every favourite is marked and named as in the favourites; then every
    // 7th is unmarked, every 5th renamed and every other new channel marked, and OK pressed.
    int Merged = 0;
    ASSERT_TRUE(SettingsOk([&](CChannelList* List) {
        List->SelectGroup(1101);
        for (int I = 0; I < List->Count(); ++I)
        {
            _tagChannel* Record = List->GetChannel(I);
            if (I < Count)
            {
                Merged += Record->favourite && Record->name == "S" + std::to_string(I) ? 1 : 0;
                Record->favourite = I % 7 != 3;
                if (I % 5 == 0)
                    Record->name = "R" + std::to_string(I);
            }
            else
                Record->favourite = I % 2 == 0;
        }
    }));
    EXPECT_EQ(Merged, Count);

    std::vector<std::string> Expected;
    for (int I = 0; I < Count; ++I)
        if (I % 7 != 3)
            Expected.push_back((I % 5 == 0 ? "R" : "S") + std::to_string(I));
    for (int J = 0; J < Others; J += 2)
        Expected.push_back("N" + std::to_string(J));
    EXPECT_EQ(Captions(frmFavorites), Expected);
    EXPECT_EQ(SavedNames(), Expected);
    // The dialog's list reached "settings.xml" whole.
    CChannelList Saved;
    Saved.SetDevice(TunerName, DvbtTypeWord);
    ASSERT_TRUE(Saved.LoadFromFile(Module->Paths.SettingsPath)) << Saved.LastError();
    Saved.SelectAllGroups();
    ASSERT_EQ(Saved.Count(), Count + Others);
    EXPECT_EQ(Saved.GetChannel(Count - 1)->name, "S" + std::to_string(Count - 1));
    EXPECT_EQ(Saved.GetChannel(Count + Others - 1)->name, "N" + std::to_string(Others - 1));
}

// Moving, renaming and removing change the list at once and reach "favorites.xml" with the next
// save; the other device's favourites stay in the file.
TEST_F(FavoritesWindowTest, EditingReachesTheFavouritesFile)
{
    TfrmFavorites* Form = Open();
    TListItems* Items = Form->lvChannels->Items();

    // The first item cannot move up; the last cannot move down.
    Pick(Form, 0);
    Form->btnUpClick(nullptr);
    Pick(Form, 11);
    Form->btnDownClick(nullptr);
    EXPECT_EQ(Captions(Form), Names({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_TRUE(Form->TakeListChanged()) << "from the fill";
    EXPECT_FALSE(Form->TakeListChanged());

    // Ch3 down twice, Ch12 up once: the selection moves with the item.
    Pick(Form, 2);
    Form->btnDownClick(nullptr);
    Form->btnDownClick(nullptr);
    EXPECT_EQ(Form->GetSelectedIndex(), 4);
    Pick(Form, 11);
    Form->btnUpClick(nullptr);
    EXPECT_EQ(Form->GetSelectedIndex(), 10);
    EXPECT_EQ(Captions(Form), Names({1, 2, 4, 5, 3, 6, 7, 8, 9, 10, 12, 11}));
    EXPECT_EQ(Form->GetItemChannel(4)->index, 4);
    EXPECT_EQ(Form->GetItemChannel(10)->index, 10);
    EXPECT_TRUE(Form->TakeListChanged());

    // Renaming: an empty text is undone; a new one names the channel.
    String Empty;
    Form->lvChannels->OnEdited(Form->lvChannels, Items->Item(0), Empty);
    EXPECT_EQ(Empty, "Ch1");
    EXPECT_EQ(Form->GetItemChannel(0)->name, "Ch1");
    EXPECT_FALSE(Form->TakeListChanged());
    String NewName = "News";
    Form->lvChannels->OnEdited(Form->lvChannels, Items->Item(0), NewName);
    EXPECT_EQ(Form->GetItemChannel(0)->name, "News");
    EXPECT_TRUE(Form->TakeListChanged());

    // Removing the selected Ch7 (position 6) refills the list; with nothing left selected the
    // first item is selected.
    Pick(Form, 6);
    Form->btnRemoveClick(nullptr);
    ASSERT_EQ(Items->Count(), 11);
    EXPECT_EQ(Form->GetSelectedIndex(), 0);
    EXPECT_EQ(Form->GetItemChannel(6)->name, "Ch8");
    Pick(Form, 6);
    EXPECT_TRUE(Form->btnRemove->Enabled());
    EXPECT_TRUE(frmControl->lblChannelName->Visible());

    ASSERT_TRUE(Form->SaveChannels());
    int Last = -2;
    const std::vector<std::string> Expected{"News", "Ch2", "Ch4",  "Ch5",  "Ch3", "Ch6",
                                            "Ch8",  "Ch9", "Ch10", "Ch12", "Ch11"};
    EXPECT_EQ(SavedNames(&Last), Expected);
    EXPECT_EQ(Last, 6);
    CChannelList Other;
    Other.SetDevice("Analog Card", 1025);
    ASSERT_TRUE(Other.LoadFromFile(Path()));
    EXPECT_EQ(Other.Count(), 1);

    // A new binding reads the saved order back.
    Form->DeviceChanged();
    Form->LoadChannels();
    Form->FillList(true, false);
    EXPECT_EQ(Captions(Form), Expected);
    EXPECT_EQ(Form->GetSelectedIndex(), 6) << "the position selected before the fill";
}

// After the settings dialog's OK: a channel unmarked there leaves the favourites and the file, a
// marked one is updated in place, a newly marked one comes at the end and gets the next index.
TEST_F(FavoritesWindowTest, SettingsListMarksReachTheFavourites)
{
    TfrmFavorites* Form = Open();
    const std::string AllPath = Root.Path() + "/all.xml";
    std::ofstream(AllPath, std::ios::binary) << R"(<?xml version="1.0"?>
<settings><device name="Digital TV Tuner" type="770"><channels>
  <group uid="3002">
    <channel name="Renamed" num="1" network="1" index="10"/>
    <channel name="Ch10" num="2" network="1"/>
    <channel name="New" num="9" network="1"/>
  </group>
</channels></device></settings>
)";
    CChannelList All;
    All.SetDevice(TunerName, DvbtTypeWord);
    All.FavouriteOnLoad = true;
    ASSERT_TRUE(All.LoadFromFile(AllPath)) << All.LastError();
    All.SelectAllGroups();
    ASSERT_EQ(All.Count(), 3);
    All.GetChannel(1)->favourite = false;

    Pick(Form, 3);
    Form->SyncWithChannelList(&All);
    Form->FillList(true, true);
    const std::vector<std::string> Expected{"Ch1", "Ch2", "Ch3", "Ch4",     "Ch5",  "Ch6",
                                            "Ch7", "Ch8", "Ch9", "Renamed", "Ch12", "New"};
    EXPECT_EQ(Captions(Form), Expected);
    EXPECT_EQ(Form->GetSelectedIndex(), 3) << "the same favourite";
    ASSERT_TRUE(Form->SaveChannels());
    EXPECT_EQ(SavedNames(), Expected);
}

// A click on the list beside its items takes the list's selection away while the favourite tuned
// last plays on; the close then still saves that favourite's place as `last`, so that the next
// start tunes it again rather than the first favourite. With nothing tuned, no place is saved.
TEST_F(FavoritesWindowTest, TheWatchedFavouritesPlaceIsSavedWithNoItemSelected)
{
    TfrmFavorites* Form = Open();
    // Before any message is handled, so that nothing (a click left over in the queue) tunes.
    int Last = -2;
    Form->lvChannels->Selected()->SetSelected(false);
    ASSERT_TRUE(Form->SaveChannels());
    SavedNames(&Last);
    EXPECT_EQ(Last, -1) << "nothing tuned, nothing selected";
    // Tall enough for room below the twelve items.
    Form->SetBounds(100, 50, Form->Width(), 600);
    Form->Show();
    PumpApplication();

    ASSERT_TRUE(Form->SelectFavoriteChannel(4, true));
    ASSERT_EQ(Form->GetSelectedIndex(), 4);
    // Pressed below the last item.
    const TPoint Beside = Form->lvChannels->ClientToScreen(TPoint(20, Form->lvChannels->ClientHeight() - 6));
    const TPoint Inside = Form->lvChannels->ScreenToClient(Beside);
    ASSERT_EQ(Form->lvChannels->GetItemAt(Inside.x, Inside.y), nullptr);
    SetForegroundWindow(Form->Handle());
    WinInput::InjectMouseMove(Beside.x, Beside.y);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    PumpApplication();
    ASSERT_EQ(Form->GetSelectedIndex(), -1) << "the click beside the items leaves none selected";

    Form->SaveChannelsAtClose();
    SavedNames(&Last);
    EXPECT_EQ(Last, 4);
}

// The settings dialog's OK with the first favourite unmarked numbers the items anew: the watched
// favourite stays the selected one, and the one tuned last, so that a click beside the items at
// once (before the list passes its selection on as a click) still leaves its place to be saved as
// `last`.
TEST_F(FavoritesWindowTest, TheWatchedFavouriteStaysItselfThroughTheSettingsOk)
{
    // Four services of one network, as scanned and as favourites.
    std::string Text = R"(<?xml version="1.0"?><settings><device name="Digital TV Tuner" type="770">)"
                       R"(<channels><group uid="1101">)";
    for (int I = 0; I < 4; ++I)
        Text += "<channel name=\"S" + std::to_string(I) + "\" num=\"" + std::to_string(I) +
                "\" network=\"0\" index=\"" + std::to_string(I) + "\"/>";
    Text += "</group></channels></device></settings>\n";
    std::ofstream(Path(), std::ios::binary | std::ios::trunc) << Text;
    std::ofstream(Module->Paths.SettingsPath, std::ios::binary | std::ios::trunc) << Text;
    TfrmFavorites* Form = Open();
    Form->SetBounds(100, 50, Form->Width(), 600);
    Form->Show();
    // The fill's selection is passed on as a click (200 ms late), then S2 is tuned.
    ASSERT_TRUE(PumpPastTheNotice(Form));
    ASSERT_TRUE(Form->SelectFavoriteChannel(2, true));

    ASSERT_TRUE(SettingsOk([](CChannelList* List) {
        List->SelectAllGroups();
        for (int I = 0; I < List->Count(); ++I)
            if (List->GetChannel(I)->name == "S0")
                List->GetChannel(I)->favourite = false;
    }));
    const std::vector<std::string> Expected{"S1", "S2", "S3"};
    EXPECT_EQ(Captions(Form), Expected);
    ASSERT_NE(Form->GetItemChannel(-252), nullptr);
    EXPECT_EQ(Form->GetItemChannel(-252)->name, "S2");

    const TPoint Beside = Form->lvChannels->ClientToScreen(TPoint(20, Form->lvChannels->ClientHeight() - 6));
    ASSERT_EQ(Form->lvChannels->GetItemAt(20, Form->lvChannels->ClientHeight() - 6), nullptr);
    SetForegroundWindow(Form->Handle());
    WinInput::InjectMouseMove(Beside.x, Beside.y);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    // Past the list's 200 ms: nothing is passed on as a click.
    ASSERT_TRUE(PumpPastTheNotice(Form));
    ASSERT_EQ(Form->GetSelectedIndex(), -1);
    Form->SaveChannelsAtClose();
    int Last = -2;
    EXPECT_EQ(SavedNames(&Last), Expected);
    EXPECT_EQ(Last, 1);
}

// Clear asks first: No keeps everything; Yes empties the list and the file's favourites, shows
// the empty-list text and disables both buttons.
TEST_F(FavoritesWindowTest, ClearAsksAndEmptiesTheList)
{
    TfrmFavorites* Form = Open();
    Form->lvChannels->Items()->Item(3)->SetSelected(true);
    Form->TakeListChanged();
    EXPECT_EQ(Form->siLang1->GetTextOrDefault("msgClearChannelsWarning"), "Clear channels list?");

    AnswerMessageBox(mrNo);
    Form->btnClearClick(nullptr);
    EXPECT_EQ(*LastAnswerShown, "shown");
    EXPECT_EQ(Form->lvChannels->Items()->Count(), 12);
    EXPECT_FALSE(Form->TakeListChanged());

    AnswerMessageBox(mrYes);
    Form->btnClearClick(nullptr);
    Application->OnIdle = nullptr;
    EXPECT_EQ(*LastAnswerShown, "shown");
    EXPECT_EQ(Form->lvChannels->Items()->Count(), 0);
    EXPECT_TRUE(Form->TakeListChanged());
    EXPECT_FALSE(Form->btnRemove->Enabled());
    EXPECT_FALSE(Form->btnClear->Enabled());
    EXPECT_FALSE(frmControl->lblChannelName->Visible());
    auto* Panel = Form->ListExtension()->Panel();
    ASSERT_NE(Panel, nullptr);
    EXPECT_TRUE(Panel->Visible());
    EXPECT_EQ(Panel->Title(), "No channels.");

    // An empty list asks nothing.
    LastAnswerShown->clear();
    AnswerMessageBox(mrYes);
    Form->btnClearClick(nullptr);
    Application->OnIdle = nullptr;
    EXPECT_EQ(*LastAnswerShown, "");

    ASSERT_TRUE(Form->SaveChannels());
    EXPECT_TRUE(SavedNames().empty());
}

// In German the empty-list text has lines wider than the list: they are broken to the list's
// width, at the window's first size and after it is resized, and no word is lost.
TEST_F(FavoritesWindowTest, EmptyListTextShowsWholeInGerman)
{
    QELRegistry Machine(HKEY_LOCAL_MACHINE, TLanguageData::ProgramKey);
    Machine.WriteString("PathToExe", std::string(QEL_APP_DIR) + "/QELMorvik");
    Machine.WriteInteger("CurLang", 1);
    auto Languages = std::make_unique<TLanguageData>(nullptr);
    std::filesystem::remove(Path()); // no favourites yet
    TfrmFavorites* Form = Open();
    Form->Show();
    PumpApplication();
    ASSERT_EQ(Form->lvChannels->Items()->Count(), 0);
    auto Words = [](const String& Text) {
        std::vector<String> Result;
        std::istringstream In(Text);
        for (String Word; In >> Word;)
            Result.push_back(Word);
        return Result;
    };
    const String Text = Form->siLang1->GetTextOrDefault("lstNoCnannels");
    ASSERT_EQ(Text.rfind("Keine Sender.\n", 0), 0u);
    for (const int Width : {0, 194, 420})
    {
        SCOPED_TRACE(Width);
        if (Width)
            Form->SetWidth(Width);
        PumpApplication();
        const auto* Panel = Form->ListExtension()->Panel();
        ASSERT_NE(Panel, nullptr);
        EXPECT_TRUE(Panel->Visible());
        EXPECT_EQ(Panel->Title(), "Keine Sender.");
        EXPECT_EQ(Words(Panel->Lines()), Words(Text));
        EXPECT_GE(Panel->Left(), 0);
        EXPECT_LE(Panel->Left() + Panel->Width(), Form->lvChannels->Width());
        EXPECT_NEAR(Panel->Left() + Panel->Width() / 2, Form->lvChannels->Width() / 2, 1);
    }
    // The windows go before the language data their texts come from.
    delete frmFavorites;
    delete frmControl;
    delete frmScreen;
}

// A recording covers the list with the balloon and disables the editing buttons and Add; a
// timeshift starting meanwhile does not keep them disabled after the recording stops.
TEST_F(FavoritesWindowTest, BalloonCoversTheListWhileRecording)
{
    TfrmFavorites* Form = Open();
    Form->Show();
    PumpApplication();
    CEventsManager* Bus = Module->EventsManager.get();
    std::vector<TspSkinButton*> Editing{Form->btnUp, Form->btnDown, Form->btnRename, Form->btnRemove, Form->btnClear};
    Form->lvChannels->Items()->Item(0)->SetSelected(true);
    Form->btnRemove->SetEnabled(true);

    Bus->FireEvent(evRecord, ekRecordStarted, 0);
    TSkinListViewScreenshot* Balloon = Form->Balloon();
    ASSERT_NE(Balloon, nullptr);
    EXPECT_TRUE(Balloon->Visible());
    EXPECT_EQ(Balloon->Caption(), "Record was started.\nChannels switch \nnot available");
    EXPECT_EQ(Balloon->BoundsRect(), Form->PanelListChannels->BoundsRect());
    EXPECT_FALSE(Form->SkinForm->Sizeable());
    for (TspSkinButton* Button : Editing)
        EXPECT_FALSE(Button->Enabled()) << Button->Name();
    EXPECT_FALSE(Form->btnAdd->Enabled());

    // One balloon serves both; the first stop removes it.
    Bus->FireEvent(evTimeshift, ekTimeshiftStarted, 1);
    EXPECT_EQ(Form->Balloon(), Balloon);
    EXPECT_EQ(Balloon->Caption(), "Record was started.\nChannels switch \nnot available");
    Bus->FireEvent(evRecord, ekRecordPaused, 0);
    EXPECT_NE(Form->Balloon(), nullptr);
    Bus->FireEvent(evRecord, ekRecordStopped, 0);
    EXPECT_EQ(Form->Balloon(), nullptr);
    EXPECT_TRUE(Form->SkinForm->Sizeable());
    for (TspSkinButton* Button : Editing)
        EXPECT_TRUE(Button->Enabled()) << Button->Name();
    EXPECT_TRUE(Form->btnAdd->Enabled());

    Bus->FireEvent(evTimeshift, ekTimeshiftStarted, 1);
    ASSERT_NE(Form->Balloon(), nullptr);
    EXPECT_EQ(Form->Balloon()->Caption(), "Timeshift was starting.");
    EXPECT_TRUE(Form->btnAdd->Enabled()) << "a timeshift leaves Add alone";
    EXPECT_FALSE(Form->btnUp->Enabled());
}

// The balloon shows its picture, a light speech balloon across the middle of the list, with the
// text inside its body (a text wider than the body broken into lines); around it the dimmed list
// shows through. So for the recording's and the time shift's texts, at the window's own width and
// at its least one.
void ExpectBalloonsTextInside(TfrmFavorites* Form, CEventsManager* Bus)
{
    struct TMessage
    {
        int Event, Start, Stop;
    };
    for (const TMessage M : {TMessage{evRecord, ekRecordStarted, ekRecordStopped},
                             TMessage{evTimeshift, ekTimeshiftStarted, ekTimeshiftStopped}})
        for (const int WindowWidth : {Form->Width(), Form->Constraints()->MinWidth()})
        {
            SCOPED_TRACE(testing::Message() << "event " << M.Event << ", width " << WindowWidth);
            Form->SetWidth(WindowWidth);
            PumpApplication();
            Bus->FireEvent(M.Event, M.Start, 0);
            TSkinListViewScreenshot* Balloon = Form->Balloon();
            ASSERT_NE(Balloon, nullptr);
            Balloon->Update();

            // The picture is centred on the covered panel and fits in it; its body lies between
            // the tail's room above it and the tail below it.
            const int Width = Form->imgListBallon->Picture()->Width();
            EXPECT_LT(Width, Balloon->Width());
            EXPECT_GT(Width, Balloon->Width() * 3 / 4);
            const int Left = (Balloon->Width() - Width) / 2;
            const int Top = (Balloon->Height() - BalloonPictureHeight) / 2;
            const TRect Body(Left, Top + 12, Left + Width, Top + BalloonPictureHeight - 12);
            const TRect Text = Balloon->CaptionRect();
            EXPECT_GT(Text.Width(), 0);
            EXPECT_GE(Text.left, Body.left + 8) << "the text stays inside the body";
            EXPECT_LE(Text.right, Body.right - 8);
            EXPECT_GE(Text.top, Body.top + 4);
            EXPECT_LE(Text.bottom, Body.bottom - 4);

            const int MiddleX = (Body.left + Body.right) / 2;
            const int MiddleY = (Body.top + Body.bottom) / 2;
            const auto At = [&](int X, int Y) {
                std::uint32_t Pixel = 0;
                EXPECT_TRUE(display::WindowPixel(Balloon->Handle(), X, Y, Pixel)) << X << "," << Y;
                return Pixel;
            };
            const std::uint32_t Light = 0xFFFFE1;
            const std::uint32_t Outline = 0x5A5A5A;
            // The body left and right of the text, its outline above and below the text.
            EXPECT_EQ(At(Body.left + 4, MiddleY), Light);
            EXPECT_EQ(At(Body.right - 5, MiddleY), Light);
            EXPECT_EQ(At(MiddleX, Body.top), Outline);
            EXPECT_EQ(At(MiddleX, Body.bottom - 1), Outline);
            // Outside the balloon (the picture's corner and the panel's) the grey shadow over the
            // list.
            const auto Grey = [](std::uint32_t Pixel) {
                return (Pixel & 0xFF) == (Pixel >> 8 & 0xFF) && (Pixel & 0xFF) == (Pixel >> 16 & 0xFF);
            };
            EXPECT_TRUE(Grey(At(Left + 1, Top + 1))) << "the picture's corner is transparent";
            EXPECT_TRUE(Grey(At(2, 2)));
            Bus->FireEvent(M.Event, M.Stop, 0);
        }
}

TEST_F(FavoritesWindowTest, BalloonShowsItsPictureWithTheTextInside)
{
    TfrmFavorites* Form = Open();
    Form->Show();
    PumpApplication();
    ExpectBalloonsTextInside(Form, Module->EventsManager.get());
}

// The German texts are wider than the balloon's body ("Der Zeitversatz wurde gestartet."): they
// are broken into lines inside it, not cut.
TEST_F(FavoritesWindowTest, BalloonBreaksAGermanTextInsideItsBody)
{
    QELRegistry Machine(HKEY_LOCAL_MACHINE, TLanguageData::ProgramKey);
    Machine.WriteString("PathToExe", std::string(QEL_APP_DIR) + "/QELMorvik");
    Machine.WriteInteger("CurLang", 1);
    auto Languages = std::make_unique<TLanguageData>(nullptr);
    TfrmFavorites* Form = Open();
    Form->Show();
    PumpApplication();
    ASSERT_EQ(Form->siLang1->GetTextOrDefault("lstTimeshiftStart"), "Der Zeitversatz wurde gestartet.");
    ExpectBalloonsTextInside(Form, Module->EventsManager.get());
    // The windows go before the language data their texts come from.
    delete frmFavorites;
    delete frmControl;
    delete frmScreen;
}

// The frame offers only its close button (no maximise, minimise or system menu), also after a
// balloon made the window fixed in size for a while; the close button hides the window.
TEST_F(FavoritesWindowTest, FrameHasOnlyTheCloseButtonWhichHides)
{
    TfrmFavorites* Form = Open();
    Form->Show();
    PumpApplication();
    const auto OnlyClose = [Form](const char* When) {
        EXPECT_EQ(Form->SkinForm->ButtonCount(), 1) << When;
        TspSkinStdButtonObject* Close = Form->SkinForm->FindButton(cmClose);
        ASSERT_NE(Close, nullptr) << When;
        EXPECT_TRUE(Close->Visible) << When;
        for (TspStdCommand Other : {cmMaximize, cmMinimize, cmSysMenu})
            EXPECT_EQ(Form->SkinForm->FindButton(Other), nullptr) << When << " " << Other;
    };
    OnlyClose("at start");
    Module->EventsManager->FireEvent(evTimeshift, ekTimeshiftStarted, 1);
    OnlyClose("under the balloon");
    Module->EventsManager->FireEvent(evTimeshift, ekTimeshiftStopped, 0);
    ASSERT_TRUE(Form->SkinForm->Sizeable());
    OnlyClose("sizeable again");
    // A double click on the caption does not maximise either.
    SendMessage(Form->Handle(), WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    EXPECT_EQ(Form->WindowState(), wsNormal);

    // A click on the close button, as the user makes it.
    TspSkinStdButtonObject* Close = Form->SkinForm->FindButton(cmClose);
    ASSERT_NE(Close, nullptr);
    const TPoint Centre(Form->Left() + (Close->ObjectRect.left + Close->ObjectRect.right) / 2,
                        Form->Top() + (Close->ObjectRect.top + Close->ObjectRect.bottom) / 2);
    ShowFavorites = true;
    WinInput::InjectMouseMove(Centre.x, Centre.y);
    PumpApplication();
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    PumpApplication();
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    PumpApplication();
    EXPECT_FALSE(IsWindowVisible(Form->Handle()));
    EXPECT_FALSE(ShowFavorites);
    EXPECT_EQ(frmFavorites, Form);
    EXPECT_EQ(Form->lvChannels->Items()->Count(), 12) << "the favourites stay loaded";
}

// "FavButtonsVisible" false starts the window with the three buttons hidden and the list 32
// pixels taller; the check mark is written back at destruction. Closing only hides the window.
TEST_F(FavoritesWindowTest, HiddenButtonsGiveATallerListAndCloseHides)
{
    TfrmFavorites* Form = Open();
    const int Shown = Form->PanelListChannels->Height();
    delete frmFavorites;
    ASSERT_TRUE(Module->UserSettings->ReadBool("FavButtonsVisible", false)) << "written at destruction";

    Module->UserSettings->WriteBool("FavButtonsVisible", false);
    Form = frmFavorites = new TfrmFavorites(nullptr);
    Form->Show();
    PumpApplication();
    EXPECT_EQ(Form->PanelListChannels->Height(), Shown + 32);
    EXPECT_FALSE(Form->ppiShowButtons->Checked());
    for (TspSkinButton* Button : {Form->btnAdd, Form->btnRemove, Form->btnClear})
        EXPECT_FALSE(Button->Visible()) << Button->Name();

    // The menu brings them back and gives the room back.
    Form->ppiShowButtons->Click();
    EXPECT_EQ(Form->PanelListChannels->Height(), Shown);
    EXPECT_TRUE(Form->btnAdd->Visible());

    ShowFavorites = true;
    Form->Close();
    PumpApplication();
    EXPECT_FALSE(IsWindowVisible(Form->Handle()));
    EXPECT_FALSE(ShowFavorites);
    EXPECT_NE(frmFavorites, nullptr);
}

// The hover hint of the third of twelve items; the same item does not raise it again until the
// hint is reset.
TEST_F(FavoritesWindowTest, HoverHintCountsThePosition)
{
    TfrmFavorites* Form = Open();
    Form->Show();
    PumpApplication();
    const TRect Third = Form->lvChannels->Items()->Item(2)->DisplayRect(drBounds);
    Form->lvChannels->OnMouseMove(Form->lvChannels, {}, Third.left + 10, Third.top + 2);
    EXPECT_EQ(Form->HoverHint(), "(3/12) Ch3");
    EXPECT_EQ(Form->HoverIndex(), 2);
    Form->ResetHoverHint();
    EXPECT_EQ(Form->HoverIndex(), -1);
    const TRect Fourth = Form->lvChannels->Items()->Item(3)->DisplayRect(drBounds);
    Form->lvChannels->OnMouseMove(Form->lvChannels, {}, Fourth.left + 10, Fourth.top + 2);
    EXPECT_EQ(Form->HoverHint(), "(4/12) Ch4");
}

// The window draws its items: the selected row (the current channel) in the form skin's button
// face, the others in the list's colour, both from 2 pixels right of the row's left edge; the two
// colours differ enough for the eye to find the current channel.
TEST_F(FavoritesWindowTest, SelectedRowIsPaintedInTheSkinsButtonFace)
{
    TfrmFavorites* Form = Open();
    Form->Show();
    Form->lvChannels->Items()->Item(1)->SetSelected(true);
    Form->lvChannels->Invalidate();
    PumpApplication();
    Form->lvChannels->Update();

    const auto Rgb = [](int Color) {
        const auto C = static_cast<std::uint32_t>(Color);
        return (C & 0xFF) << 16 | (C & 0xFF00) | (C >> 16 & 0xFF);
    };
    const std::uint32_t Face = Rgb(Module->FormSkinData->SkinColors().cBtnFace);
    const std::uint32_t Plain = Rgb(Form->lvChannels->Color());
    int Apart = 0;
    for (int Shift : {0, 8, 16})
        Apart = std::max(
            Apart, std::abs(static_cast<int>((Face >> Shift) & 0xFF) - static_cast<int>((Plain >> Shift) & 0xFF)));
    EXPECT_GE(Apart, 24);
    const TRect Selected = Form->lvChannels->Items()->Item(1)->DisplayRect(drBounds);
    const TRect Other = Form->lvChannels->Items()->Item(3)->DisplayRect(drBounds);
    std::uint32_t Pixel = 0;
    // Right of the caption, inside each row.
    ASSERT_TRUE(display::WindowPixel(Form->lvChannels->Handle(), Selected.right - 20, Selected.bottom - 2, Pixel));
    EXPECT_EQ(Pixel, Face);
    ASSERT_TRUE(display::WindowPixel(Form->lvChannels->Handle(), Other.right - 20, Other.bottom - 2, Pixel));
    EXPECT_EQ(Pixel, Plain);
}

// Properties without a server wrapper show no dialog and leave no state behind; the dialog goes
// 30 pixels in from the window's edge on the screen's nearer half.
TEST_F(FavoritesWindowTest, PropertiesDialogNeedsAWrapperAndGoesBesideTheWindow)
{
    TfrmFavorites* Form = Open();
    ASSERT_NE(Form->GetItemChannel(-252), nullptr);
    Form->ppiPropertiesClick(nullptr);
    EXPECT_EQ(frmChannelProperties, nullptr);
    EXPECT_FALSE(Module->Actions->HasState(stChannelPropertiesOpen));

    TForm Anchor(nullptr), Dialog(nullptr);
    Dialog.SetBounds(0, 0, 300, 200);
    struct Case
    {
        int Left;
        int X;
    };
    // The headless screen is 1024 pixels wide.
    for (const Case C : {Case{100, 130}, Case{511, 541}, Case{512, 512 + 242 - 300 - 30}})
    {
        Anchor.SetBounds(C.Left, 50, 242, 343);
        PlaceDialogBeside(&Anchor, &Dialog);
        EXPECT_EQ(Dialog.Left(), C.X) << C.Left;
        EXPECT_EQ(Dialog.Top(), 80);
        EXPECT_EQ(Dialog.Width(), 300);
    }
}
} // namespace
