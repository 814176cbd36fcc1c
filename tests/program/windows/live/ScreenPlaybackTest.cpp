// The screen window plays the recordings made since the start, on the simulated air with the live
// DVB-T picture behind: the order of the files, how many are played, next and previous at the
// ends, a file that cannot be played, the live sound after the playback, and a channel without a
// picture chosen while a file plays, told when the playback ends.

#include "ScreenProgramRig.h"

#include "controls/TKVDMultyTrim.h"
#include "controls/TQELGraphicPanel.h"
#include "core/AppEvents.h"
#include "core/CEventsBase.h"
#include "core/CEventsManager.h"
#include "core/CRecordedFiles.h"
#include "core/DataModule.h"
#include "core/TFormMessageDlg.h"
#include "core/TMessageTextView.h"
#include "devices/CHestanWrapper.h"
#include "display/Display.h"
#include "skin/TspSkinListView.h"
#include "support/TestRecording.h"
#include "vcl/TApplication.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TScreen.h"
#include "win/WindowMessages.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"
#include "windows/CVFPlayerWP.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmScreen.h"
#include "windows/TfrmScreenBar.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace screen_playback_test
{
using screen_test::ScreenProgramRig;

// The recordings' colours (Y, U, V) and what the picture shows of them.
enum class Colour
{
    Red,
    Green,
    Blue,
    White
};

struct TRecordingColour
{
    Colour Name;
    unsigned char Y, U, V;
};
constexpr TRecordingColour RecordingColours[] = {{Colour::Red, 81, 90, 240},
                                                 {Colour::Green, 145, 54, 34},
                                                 {Colour::Blue, 41, 240, 110},
                                                 {Colour::White, 235, 128, 128}};

// The colour a 0xRRGGBB pixel reads as; -1 for none of them.
int ColourOf(std::uint32_t Rgb)
{
    const int R = (Rgb >> 16) & 0xFF, G = (Rgb >> 8) & 0xFF, B = Rgb & 0xFF;
    if (R > 180 && G > 180 && B > 180)
        return static_cast<int>(Colour::White);
    if (R > 150 && G < 100 && B < 100)
        return static_cast<int>(Colour::Red);
    if (G > 150 && R < 100 && B < 100)
        return static_cast<int>(Colour::Green);
    if (B > 150 && R < 100 && G < 100)
        return static_cast<int>(Colour::Blue);
    return -1;
}

// The colour shown in the middle of the file player, -1 without one.
int ShownColour()
{
    CVFPlayerWP* Player = frmScreen->FilePlayer;
    if (!Player || !Player->PlayerCtrl)
        return -1;
    std::uint32_t Rgb = 0;
    const HWND Window = Player->PlayerCtrl->Handle();
    RECT R{};
    GetClientRect(Window, &R);
    if (!display::WindowPixel(Window, R.right / 2, R.bottom / 2, Rgb))
        return -1;
    return ColourOf(Rgb);
}

// The colour of a recording by its file name ("rec<colour>.mpg"), -1 for another.
int ColourOfName(const String& Name)
{
    return Name.size() == 8 && Name.rfind("rec", 0) == 0 ? Name[3] - '0' : -1;
}

bool InState(int State)
{
    return AppDataModule->Actions->HasState(State);
}

class ScreenPlaybackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Rig.KeepOnlyDevices({"Wavelet T"});
        Rig.Create();
        BeforeShow();
        Rig.Show();
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return InState(stTunerReady) && InState(stVideoPresent); }));
        Events.reset(AppDataModule->EventsManager->Subscribe());
        Events->OnFilePlayer = [this](std::int32_t Kind, std::int32_t) {
            Kinds.push_back(Kind);
            if (Kind == ekPlayStarted || Kind == ekPlayNextFile)
                Played.push_back(ColourOfName(AppDataModule->PlayInfo.FileName));
        };
    }

    // The four recordings, each Seconds long. Tests that look at one file while it plays take
    // files long enough that a loaded machine never sees it end and the next one start first.
    void WriteRecordings(double Seconds)
    {
        for (const TRecordingColour& C : RecordingColours)
        {
            const std::string Path = Rig.Root() + "/rec" + std::to_string(static_cast<int>(C.Name)) + ".mpg";
            ASSERT_TRUE(testing_support::WriteColourRecording(Path, 352, 288, Seconds, C.Y, C.U, C.V));
            Paths.push_back(Path);
        }
    }

    // Runs between the making of the windows and the tuner start.
    virtual void BeforeShow() {}

    void TearDown() override
    {
        if (AppDataModule && Events)
            AppDataModule->EventsManager->Unsubscribe(Events.get());
        Application->OnIdle = nullptr;
    }

    // The screen window's list holds these recordings (a missing one by name), none current.
    void UseRecordings(const std::vector<int>& Colours)
    {
        frmScreen->RecordedFiles()->Clear();
        for (int C : Colours)
            frmScreen->AddRecordedFile(C < 0 ? Rig.Root() + "/missing.mpg" : Paths[static_cast<size_t>(C)]);
        frmScreen->RecordedFiles()->CurrentFileIndex = -1;
        AppDataModule->Actions->IncludeState(stHasRecordedFile);
        Kinds.clear();
        Played.clear();
    }

    // Starts a playback as the recorded-files window does.
    static void Play(int Code, int Count)
    {
        frmScreen->PlayFile(Code, Count);
        if (frmScreen->FilePlayer)
            AppDataModule->Actions->IncludeState(stPlaying);
    }

    // Waits until the file at Index plays and shows its own picture: until its first one is
    // painted, the player's window may still show the file played before. Asked after every
    // message: while the file plays, its repaints may keep the queue from being empty.
    ::testing::AssertionResult PlayingIndex(int Index)
    {
        const int Wanted = ColourOfName(frmScreen->RecordedFiles()->Item(Index)->FileName);
        if (ScreenProgramRig::PumpEachUntil([&] {
                return frmScreen->FilePlayer && AppDataModule->PlayInfo.GetIndex() == Index &&
                       frmScreen->GetFilePlayPosition() > 300 && Wanted >= 0 && ShownColour() == Wanted;
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "player " << (frmScreen->FilePlayer != nullptr) << ", index " << AppDataModule->PlayInfo.GetIndex()
               << ", position " << frmScreen->GetFilePlayPosition() << ", colour " << ShownColour() << " (the file's "
               << Wanted << "), player events " << ::testing::PrintToString(Kinds);
    }

    static bool Stopped()
    {
        return ScreenProgramRig::PumpUntil([] { return !frmScreen->FilePlayer && !InState(stPlaying); });
    }

    ScreenProgramRig Rig;
    std::vector<std::string> Paths;
    std::unique_ptr<CEventsBase> Events;
    std::vector<int> Kinds;
    // The recording each started file was, by its colour.
    std::vector<int> Played;
};

// The same with two favourites of the DVB-T tuner: the service the tuner starts with and one that
// sends no picture (its key is missing).
class ScreenPlaybackOnFavouritesTest : public ScreenPlaybackTest
{
protected:
    void BeforeShow() override
    {
        screen_test::WriteDvbtFavourites(AppDataModule->Paths.FavoritesPath, 0,
                                         {{1001, {{"Spree TV", 0, 0}, {"Premium Kino", 2, 0, true}}}});
    }

    // A click on the favourite at Position (the list passes it on 200 ms later).
    static void ClickFavourite(int Position) { frmFavorites->lvChannels->Items()->Item(Position)->SetSelected(true); }

    // The screen window's page over the live picture is up with this text.
    static bool PageShows(const String& Text)
    {
        TQELGraphicPanel* Page = frmScreen->NoPreviewPage();
        return Page && Page->Visible() && Page->GraphicControls()->GetGraphicControl(0)->Caption() == Text;
    }

    static bool PageUp() { return frmScreen->NoPreviewPage() && frmScreen->NoPreviewPage()->Visible(); }
};

constexpr int Red = 0, Green = 1, Blue = 2, White = 3, Missing = -1;

// The files a playback plays, in order, and the events it fires, by list, code and count.
TEST_F(ScreenPlaybackTest, PlaysTheChosenRecordingsInOrderThenStops)
{
    WriteRecordings(2.5);
    EXPECT_EQ(frmScreen->GetFilePlayPosition(), -1) << "no file open";
    const struct
    {
        const char* Case;
        std::vector<int> Files;
        int Code, Count;
        std::vector<int> Played;
        std::vector<int> Kinds;
    } Cases[] = {
        {"the current (none) to the end", {Red, Green, Blue}, -252, -1, {Red, Green, Blue}, {1, 5, 5, 4}},
        {"only the third", {Red, Green, Blue, White}, 2, 1, {Blue}, {1, 4}},
        {"an index equal to the count plays the first", {Red, Green, Blue}, 3, 1, {Red}, {1, 4}},
        {"the last", {Red, Green, Blue}, -253, -1, {Blue}, {1, 4}},
        {"a missing file on the way is passed over", {Red, Missing, Green}, 0, -1, {Red, Green}, {1, 5, 4}},
    };
    for (const auto& C : Cases)
    {
        SCOPED_TRACE(C.Case);
        UseRecordings(C.Files);
        Play(C.Code, C.Count);
        ASSERT_TRUE(Stopped());
        EXPECT_EQ(Played, C.Played);
        EXPECT_EQ(Kinds, C.Kinds);
        EXPECT_EQ(frmScreen->GetFilePlayPosition(), -1);
    }
}

// The play action starts with the current file; previous on the first and next on the last file
// do nothing; next with no file left to play stops.
TEST_F(ScreenPlaybackTest, NextAndPreviousAtTheEnds)
{
    WriteRecordings(30);
    UseRecordings({Red, Green, Blue, White});
    frmScreen->RecordedFiles()->CurrentFileIndex = 0;
    AppDataModule->Actions->actPlay->Execute();
    ASSERT_TRUE(PlayingIndex(0));
    AppDataModule->Actions->actPlayPrev->Execute();
    EXPECT_TRUE(PlayingIndex(0));
    EXPECT_EQ(Kinds, (std::vector<int>{1})) << "previous on the first file";
    AppDataModule->Actions->actPlayNext->Execute();
    ASSERT_TRUE(PlayingIndex(1));
    EXPECT_EQ(ShownColour(), Green);
    AppDataModule->Actions->actPlayPrev->Execute();
    ASSERT_TRUE(PlayingIndex(0));
    EXPECT_EQ(ShownColour(), Red);
    AppDataModule->Actions->actStop->Execute();
    ASSERT_TRUE(Stopped());

    Kinds.clear();
    Play(-253, -1);
    ASSERT_TRUE(PlayingIndex(3));
    AppDataModule->Actions->actPlayNext->Execute();
    EXPECT_TRUE(PlayingIndex(3)) << "next on the last file";
    AppDataModule->Actions->actStop->Execute();
    ASSERT_TRUE(Stopped());
    EXPECT_EQ(Kinds, (std::vector<int>{1, 4}));

    // The third of four, alone: next finds no file left to play.
    Kinds.clear();
    Play(2, 1);
    ASSERT_TRUE(PlayingIndex(2));
    AppDataModule->Actions->actPlayNext->Execute();
    ASSERT_TRUE(Stopped());
    EXPECT_EQ(Kinds, (std::vector<int>{1, 4}));
}

// A click on a play bar during a playback comes as a press and a release at once: the press's
// pause waits for the player while it handles the messages that came in, the release among them.
// The file still goes to the click's point and plays on, from the control panel's bar and from the
// full-screen bar's.
TEST_F(ScreenPlaybackTest, AClickOnAPlayBarSeeksThereAndPlaysOn)
{
    WriteRecordings(30);
    UseRecordings({Red});
    Play(0, 1);
    ASSERT_TRUE(PlayingIndex(0));
    const double Duration = AppDataModule->PlayInfo.Duration();
    ASSERT_GT(Duration, 20000);
    for (const bool FullScreen : {false, true})
    {
        SCOPED_TRACE(FullScreen ? "the full-screen bar" : "the control panel");
        if (FullScreen)
        {
            AppDataModule->Actions->actFullScreen->Execute();
            ASSERT_NE(frmScreen->ScreenBar(), nullptr);
        }
        TKVDMultyTrim* Bar = FullScreen ? frmScreen->ScreenBar()->slPlay : frmControl->slPlay;
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] { return Bar->Enabled(); }));
        const double Part = FullScreen ? 0.25 : 0.6;
        const LPARAM Point = MAKEPOINTLPARAM(static_cast<int>(Bar->Width() * Part), Bar->Height() / 2);
        PostMessage(Bar->Handle(), WM_LBUTTONUP, 0, Point);
        Bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, Point);
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] { return Bar->Tag == 0; }, 5000)) << "the drag did not end";
        const double Target = Duration * Part;
        EXPECT_NEAR(frmScreen->GetFilePlayPosition(), Target, 1500);
        EXPECT_TRUE(
            ScreenProgramRig::PumpEachUntil([&] { return frmScreen->GetFilePlayPosition() > Target + 1000; }, 10000))
            << "the file does not play on: " << frmScreen->GetFilePlayPosition();
        EXPECT_FALSE(InState(stBusy));
    }
    AppDataModule->Actions->actFullScreen->Execute();
    AppDataModule->Actions->actStop->Execute();
    ASSERT_TRUE(Stopped());
}

// The file the playback starts with cannot be played: the user is told, the next file is not
// started, and the playback stops.
TEST_F(ScreenPlaybackTest, AFirstFileThatCannotBePlayedIsReportedAndStops)
{
    WriteRecordings(1);
    UseRecordings({Missing, Red});
    std::vector<String> Boxes;
    Application->OnIdle = [&](TObject*, bool& Done) {
        Done = false;
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (auto* Box = dynamic_cast<TFormMessageDlg*>(Screen->Forms(i)); Box && Box->Visible())
            {
                Boxes.push_back(Box->edMsg()->Text());
                Box->SetModalResult(mrOk);
            }
    };
    Play(0, -1);
    Application->OnIdle = nullptr;
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Can not play file missing.mpg.\nPossible file is damage or not contain video data.");
    AppDataModule->Actions->IncludeState(stPlaying); // as the play action leaves it
    ASSERT_TRUE(Stopped());
    EXPECT_EQ(Kinds, (std::vector<int>{4}));
}

// A favourite without a picture clicked while a recording plays: its page does not cover the file,
// and the moment the playback ends the live picture's page says what it was told meanwhile, as over
// live TV: that the channel is being tuned, then, at the preview watch's time, that no video comes.
TEST_F(ScreenPlaybackOnFavouritesTest, AChannelWithoutPictureChosenDuringAPlaybackIsToldWhenItEnds)
{
    WriteRecordings(30);
    const String NoVideo = frmScreen->Text("cNoPreview");
    String Tuning = frmScreen->Text("cTuneChannel");
    Tuning.replace(Tuning.find("%1"), 2, "Premium Kino");
    int Losses = 0;
    std::vector<bool> ChangedWhilePlaying;
    // The program's clock when the channel changed: the preview watch counts from there.
    unsigned long long Selected = 0;
    Events->OnPreviewState = [&](std::int32_t, std::int32_t Moving) { Losses += Moving == 0; };
    Events->OnChannelChange = [&](std::int32_t Kind, std::int32_t) {
        if (Kind != ekChannelChanged)
            return;
        if (ChangedWhilePlaying.empty())
            Selected = ScreenProgramRig::Now();
        ChangedWhilePlaying.push_back(InState(stPlaying));
    };
    const struct
    {
        const char* Case;
        // The preview watch tells of the missing picture before the playback ends.
        bool LossToldFirst;
        // The file plays to its end; else the stop button ends the playback.
        bool ToItsEnd;
    } Cases[] = {
        {"the loss told during the playback, which then plays to its end", true, true},
        {"the playback stopped before the loss is told", false, false},
    };
    for (const auto& C : Cases)
    {
        SCOPED_TRACE(C.Case);
        UseRecordings({Red});
        frmControl->btnPlay->Click();
        ASSERT_TRUE(PlayingIndex(0));
        Losses = 0;
        ChangedWhilePlaying.clear();
        // The file plays on from its start again while the tuning and the loss are awaited: on a
        // busy machine they take longer than the file lasts.
        const auto KeepPlaying = [] {
            if (InState(stPlaying) &&
                AppDataModule->PlayInfo.GetPosition() > AppDataModule->PlayInfo.Duration() - 10000)
                frmScreen->SeekFilePlayback(0);
        };
        ClickFavourite(1);
        ASSERT_TRUE(ScreenProgramRig::PumpEachUntil(
            [&] {
                KeepPlaying();
                return !ChangedWhilePlaying.empty() && !InState(stChannelSelecting);
            },
            60000));
        ASSERT_TRUE(ChangedWhilePlaying[0]) << "tuned while the file played";
        if (C.LossToldFirst)
        {
            ASSERT_TRUE(ScreenProgramRig::PumpEachUntil(
                [&] {
                    KeepPlaying();
                    return Losses > 0 || !InState(stPlaying);
                },
                60000));
            ASSERT_TRUE(InState(stPlaying)) << "the loss is told before the file's end";
        }
        EXPECT_FALSE(PageUp()) << "nothing over the playing file";
        if (C.ToItsEnd)
            frmScreen->SeekFilePlayback(AppDataModule->PlayInfo.Duration() - 500);
        else
            frmControl->btnStop->Click();
        ASSERT_TRUE(ScreenProgramRig::PumpEachUntil([] { return !InState(stPlaying); }));
        // What the page was told last: on a busy machine the loss may come before the stop.
        EXPECT_TRUE(PageShows(Losses > 0 ? NoVideo : Tuning)) << "at the end of the playback";
        EXPECT_EQ(frmScreen->FilePlayer, nullptr);
        // No video is told about 5 s after the tuning, on the program's clock, and so it stays.
        EXPECT_TRUE(ScreenProgramRig::PumpUntil([&] { return PageShows(NoVideo); }, 20000));
        const unsigned long long Told = ScreenProgramRig::Now() - Selected;
        EXPECT_GE(Told, 3000u);
        ScreenProgramRig::PumpUntil([&] { return !PageShows(NoVideo); }, 3000);
        EXPECT_TRUE(PageShows(NoVideo));
        EXPECT_EQ(Losses, 1);
        // Back to the picture, which takes the page away.
        ClickFavourite(0);
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return InState(stVideoPresent) && !PageUp(); }));
    }
}

// While a file plays the live sound is muted; afterwards it has the player's last mute state.
TEST_F(ScreenPlaybackTest, TheLiveSoundTakesThePlayersMuteState)
{
    WriteRecordings(30);
    CHestanWrapper* Wrapper = frmScreen->HestanWrapper();
    for (const bool PlayerMute : {true, false})
    {
        SCOPED_TRACE(PlayerMute ? "muted in the player" : "sound on in the player");
        Wrapper->SetMute(!PlayerMute);
        UseRecordings({Red, Green});
        Play(0, -1);
        ASSERT_TRUE(PlayingIndex(0));
        EXPECT_EQ(frmScreen->FilePlayer->GetMute(), !PlayerMute) << "the player starts with the live state";
        EXPECT_TRUE(Wrapper->IsMuted()) << "live is quiet during playback";
        frmScreen->FilePlayer->SetMute(PlayerMute);
        AppDataModule->Actions->actStop->Execute();
        ASSERT_TRUE(Stopped());
        EXPECT_EQ(Wrapper->IsMuted(), PlayerMute);
    }
}
} // namespace screen_playback_test
