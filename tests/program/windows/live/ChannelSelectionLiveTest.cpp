// Channel selection through the favourites window on the simulated air: the start-up selection of
// the saved favourite, the channel keys, the channel viewed before, typed numbers on the test
// clock, a request made while a selection runs and Back while it waits, keys pressed during a
// change, F7 pressed as a change begins (alone, and with the next step), an audio stream chosen in
// the channel's properties, surfing, a recording and a time shift holding their channel, and an
// analog favourite and its properties.

#include "ScreenProgramRig.h"

#include "analog/IVantorATV.h"
#include "broadcast/DeviceSet.h"
#include "com/ComPtr.h"
#include "controls/TQELGraphicPanel.h"
#include "core/AppActions.h"
#include "core/AppEvents.h"
#include "core/CEventsManager.h"
#include "core/CRecordedFiles.h"
#include "core/DataModule.h"
#include "devices/CATVControlWrapper.h"
#include "devices/CChannelList.h"
#include "devices/CDTVControlWrapper.h"
#include "devices/CHestanWrapper.h"
#include "devices/TfrmChannelProperties.h"
#include "devices/TfrmSettings.h"
#include "devices/_tagChannel.h"
#include "devices/_tagDTVChannel.h"
#include "gdi/ImageCodecs.h"
#include "media/core/QELOstrel3.h"
#include "media/player/QELKessar.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinListView.h"
#include "skin/TspSkinStdLabel.h"
#include "support/TestCardBand.h"
#include "support/WithheldDeadline.h"
#include "support/WithheldTime.h"
#include "tuner/host/TCHestan4.h"
#include "utils/QELUTILSDisks.h"
#include "vcl/DateUtils.h"
#include "vcl/TAction.h"
#include "vcl/TApplication.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPanel.h"
#include "vcl/TStrings.h"
#include "vcl/TTimer.h"
#include "win/Activation.h"
#include "win/Disks.h"
#include "win/Input.h"
#include "win/WindowPlacement.h"
#include "windows/AppWindowTargets.h"
#include "windows/CTaskList.h"
#include "windows/TInfoPanel.h"
#include "windows/TInfoRow.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmScreen.h"
#include "windows/TfrmSnapshots.h"
#include "windows/__tagSchedullerTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
using screen_test::ScreenProgramRig;

bool SelectionState(int State)
{
    return AppDataModule && AppDataModule->Actions->HasState(State);
}

// A service of the DVB-T air: its network in the installation's file, its position in the
// multiplex (its card's tint) and its service id.
struct AirService
{
    const char* Name;
    int Network;
    int Num;
    int Id;
};
constexpr AirService SpreeTv{"Spree TV", 0, 0, 769};
constexpr AirService HavelTv{"Havel TV", 0, 1, 770};
constexpr AirService SpreeRadio{"Spree Radio", 0, 3, 772};
constexpr AirService StadtTv{"Stadt TV", 2, 0, 801};

// Twelve favourites of the DVB-T tuner in list order (services repeat), in two groups, with the
// third one saved as the last selected.
const AirService Favourites[12] = {SpreeTv, StadtTv, HavelTv, SpreeRadio, SpreeTv, HavelTv,
                                   StadtTv, SpreeTv, HavelTv, StadtTv,    SpreeTv, HavelTv};

void WriteFavourites(const std::string& Path)
{
    std::string Groups[2];
    for (int I = 0; I < 12; ++I)
    {
        const AirService& S = Favourites[I];
        Groups[S.Network == 0 ? 0 : 1] += "<channel name=\"" + std::string(S.Name) + " " + std::to_string(I + 1) +
                                          "\" num=\"" + std::to_string(S.Num) + "\" index=\"" + std::to_string(I) +
                                          "\" provider=\"0\" network=\"" + std::to_string(S.Network) +
                                          "\" audioindex=\"0\" dtype=\"" + (S.Id == 772 ? "2" : "1") +
                                          "\" protect=\"False\"/>";
    }
    std::ofstream(Path, std::ios::binary)
        << "<?xml version=\"1.0\"?><settings><device name=\"" << screen_test::DvbtTunerName << "\" type=\""
        << screen_test::DvbtTypeWord << "\"><channels last=\"2\"><group uid=\"1001\">" << Groups[0]
        << "</group><group uid=\"1003\">" << Groups[1] << "</group></channels></device></settings>";
}

// The lower band of the live picture, as the tuner's snapshot gives it, shows the tint of the
// channel.
bool LiveBandShows(unsigned Tint)
{
    ComPtr<IUnknown> Object;
    Object.Attach(frmScreen->HestanWrapper()->GetSnapShot(true));
    ComPtr<IQELUncompressedVideoFrame> Frame;
    if (!Object || FAILED(Object->QueryInterface(IID_PPV_ARGS(&Frame))) || !Frame)
        return false;
    LONG Width = 0, Height = 0, Stride = 0, Space = 0;
    Frame->get_Width(&Width);
    Frame->get_Height(&Height);
    Frame->get_Stride(0, &Stride);
    Frame->get_ColorSpace(&Space);
    BYTE* Pixels = nullptr;
    Frame->get_Buffer(&Pixels);
    if (!Pixels || Width <= 16 || Height <= 16)
        return false;
    const LONG Row = (Space & QEL_CS_BOTTOM_UP) ? 8 : Height - 8;
    const BYTE* P = Pixels + Row * Stride + (Width - 16) * 4;
    const auto Expected = testing_support::TestCardBand(Tint);
    for (size_t C = 0; C < 3; ++C)
        if (std::abs(P[C] - Expected[C]) > 24)
            return false;
    return true;
}

bool LiveCardShowsTint(unsigned Tint)
{
    return ScreenProgramRig::PumpUntil([Tint] { return LiveBandShows(Tint); }, 20000);
}

// Runs Open, answering the favourite's channel properties with OK (or Cancel) once they show;
// whether they showed.
bool AnswerChannelProperties(bool Ok, const std::function<void()>& Open)
{
    bool Shown = false;
    const screen_test::WhenShown Driver(
        [] { return frmChannelProperties && frmChannelProperties->Visible(); },
        [&] {
            Shown = true;
            (Ok ? frmChannelProperties->btnOK : frmChannelProperties->btnCancel)->Click();
        });
    Open();
    return Shown;
}

int SelectedPosition()
{
    return frmFavorites->GetSelectedIndex();
}

int SelectedServiceId()
{
    CDTVControlWrapper* Digital = frmFavorites->GetDTVWrapper();
    CDTVControlWrapper::CPSProperties* Properties = Digital ? Digital->GetCPSProperties() : nullptr;
    return Properties ? Properties->serviceID : 0;
}

int TypedDigit(char Digit)
{
    return TfrmFavorites::TypedDigitCode << 16 | Digit;
}

// The index of the first log line containing Text at or after From; -1 when none.
int LogLineIndex(const std::vector<std::string>& Lines, const std::string& Text, int From = 0)
{
    for (int I = std::max(From, 0); I < static_cast<int>(Lines.size()); ++I)
        if (Lines[static_cast<size_t>(I)].find(Text) != std::string::npos)
            return I;
    return -1;
}

// The DVB-T tuner alone, started with the twelve favourites.
class ChannelSelectionLive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Rig.KeepOnlyDevices({"Wavelet T"});
        Rig.Create();
        WriteFavourites(AppDataModule->Paths.FavoritesPath);
        Rig.Show();
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([] {
            return SelectionState(stTunerReady) && SelectionState(stVideoPresent) &&
                   !SelectionState(stChannelSelecting);
        }));
    }

    // Waits until no selection runs and the picture moves again (or a radio service plays).
    static void Settle()
    {
        ScreenProgramRig::PumpUntil(
            [] {
                return !SelectionState(stChannelSelecting) &&
                       (SelectionState(stVideoPresent) || SelectionState(stRadioChannel));
            },
            20000);
    }

    ScreenProgramRig Rig;
};

TEST_F(ChannelSelectionLive, StartupKeysBackAndTypedNumbers)
{
    // The start tuned the favourite saved as the last one, on its worker thread's hand-over.
    EXPECT_EQ(SelectedPosition(), 2);
    EXPECT_EQ(SelectedServiceId(), HavelTv.Id);
    EXPECT_TRUE(LiveCardShowsTint(HavelTv.Num));
    EXPECT_TRUE(Rig.Logged("execute thread on select channel"));
    EXPECT_TRUE(Rig.Logged("channel is selected"));
    EXPECT_FALSE(Rig.Logged("initialize DVBT"));
    EXPECT_FALSE(SelectionState(stBusy));
    TAppActions* Actions = AppDataModule->Actions;

    // Nothing was viewed before the first channel: back does nothing.
    EXPECT_TRUE(frmFavorites->GoToChannel(-253));
    EXPECT_EQ(SelectedPosition(), 2);
    Actions->UpdateActions();
    Actions->actChannelNext->Execute();
    Settle();
    EXPECT_EQ(SelectedPosition(), 3);
    EXPECT_TRUE(SelectionState(stRadioChannel));
    for (const int Expected : {2, 3, 2})
    {
        EXPECT_TRUE(frmFavorites->GoToChannel(-253));
        Settle();
        EXPECT_EQ(SelectedPosition(), Expected);
    }
    EXPECT_FALSE(SelectionState(stRadioChannel));

    // The keys wrap at both ends.
    EXPECT_TRUE(frmFavorites->GoToChannel(11));
    Settle();
    Actions->UpdateActions();
    Actions->actChannelNext->Execute();
    Settle();
    EXPECT_EQ(SelectedPosition(), 0);
    EXPECT_EQ(SelectedServiceId(), SpreeTv.Id);
    Actions->UpdateActions();
    Actions->actChannelPrev->Execute();
    Settle();
    EXPECT_EQ(SelectedPosition(), 11);
    // With a channel selected, a code that is no position names nothing.
    EXPECT_FALSE(frmFavorites->GoToChannel(-1));
    EXPECT_FALSE(frmFavorites->GoToChannel(12));

    // Typed numbers on the test clock (twelve favourites: two digits make a number).
    struct Step
    {
        const char* Digits;
        unsigned WaitMs; // after the digits
        int Expected;    // the selected position afterwards
    };
    const Step Steps[] = {
        {"1", 1200, 0},                  // one digit and 1000 ms: the first
        {"", 2100, 0},                   // (the guard after an entry runs out)
        {"12", 100, 11},                 // both digits: the twelfth at once
        {"", 2100, 11},  {"05", 100, 4}, // a leading zero
        {"", 2100, 4},   {"99", 0, 4},   // beyond the list: nothing, but a completed entry
        {"2", 1200, 4},                  // within 2000 ms of the entry: ignored
    };
    for (const Step& S : Steps)
    {
        for (const char* D = S.Digits; *D; ++D)
            EXPECT_TRUE(frmFavorites->GoToChannel(TypedDigit(*D)) || std::string(S.Digits) == "99") << S.Digits;
        ScreenProgramRig::RunClock(S.WaitMs);
        Settle();
        EXPECT_EQ(SelectedPosition(), S.Expected) << "after \"" << S.Digits << "\"";
    }
}

// The positions of the selections started in the log lines from the one given on.
std::vector<int> SelectionsFrom(const std::vector<std::string>& Lines, size_t From)
{
    std::vector<int> Positions;
    const std::string Start = "fv: start ";
    for (size_t I = From; I < Lines.size(); ++I)
        if (const size_t At = Lines[I].find(Start); At != std::string::npos)
            Positions.push_back(std::atoi(Lines[I].c_str() + At + Start.size()));
    return Positions;
}

TEST_F(ChannelSelectionLive, ARequestDuringASelectionFollowsItTheLastWinning)
{
    bool Asked = false;
    std::unique_ptr<CEventsBase> Subscriber(AppDataModule->EventsManager->Subscribe());
    Subscriber->OnChannelChange = [&](std::int32_t Kind, std::int32_t) {
        if (Kind != ekChannelChanging || Asked)
            return;
        Asked = true;
        // Both wait for the running selection; the later one replaces the earlier.
        EXPECT_FALSE(frmFavorites->SelectFavoriteChannel(5, true));
        EXPECT_FALSE(frmFavorites->SelectFavoriteChannel(7, true));
    };
    const size_t Before = Rig.LogLines().size();
    EXPECT_TRUE(frmFavorites->GoToChannel(1));
    EXPECT_TRUE(Asked);
    EXPECT_TRUE(
        ScreenProgramRig::PumpUntil([] { return SelectedPosition() == 7 && frmFavorites->PendingSelection() < 0; }));
    Settle();
    AppDataModule->EventsManager->Unsubscribe(Subscriber.get());
    EXPECT_EQ(SelectedServiceId(), SpreeTv.Id);
    const std::vector<std::string> Lines = Rig.LogLines();
    const int First = LogLineIndex(Lines, "fv: start 1 channel select", static_cast<int>(Before));
    const int Finished = LogLineIndex(Lines, "fv: select channel finished", First);
    const int Second = LogLineIndex(Lines, "fv: start 7 channel select", First);
    ASSERT_GE(First, 0);
    EXPECT_GT(Second, Finished);
    EXPECT_GT(Finished, First);
    EXPECT_EQ(LogLineIndex(Lines, "fv: start 5 channel select", First), -1);

    // Back while a request waits: the request is dropped, and the channel whose change runs (the
    // one shown once it ends) stays; the channel before it is not gone back to.
    Asked = false;
    Subscriber.reset(AppDataModule->EventsManager->Subscribe());
    Subscriber->OnChannelChange = [&](std::int32_t Kind, std::int32_t) {
        if (Kind != ekChannelChanging || Asked)
            return;
        Asked = true;
        EXPECT_FALSE(frmFavorites->SelectFavoriteChannel(5, true));
        AppDataModule->Actions->actChannelBack->Execute();
        EXPECT_LT(frmFavorites->PendingSelection(), 0);
    };
    const size_t BeforeBack = Rig.LogLines().size();
    EXPECT_TRUE(frmFavorites->GoToChannel(9));
    EXPECT_TRUE(Asked);
    Settle();
    AppDataModule->EventsManager->Unsubscribe(Subscriber.get());
    EXPECT_EQ(SelectionsFrom(Rig.LogLines(), BeforeBack), std::vector<int>{9});
    EXPECT_EQ(SelectedPosition(), 9);
    EXPECT_EQ(SelectedServiceId(), StadtTv.Id);

    // A position outside the list ends the selection at once, and the next one runs.
    EXPECT_FALSE(frmFavorites->SelectFavoriteChannel(12, true));
    EXPECT_TRUE(Rig.Logged("fv: channel index is not valid"));
    EXPECT_FALSE(SelectionState(stChannelSelecting));
    EXPECT_FALSE(SelectionState(stBusy));
    EXPECT_TRUE(frmFavorites->SelectFavoriteChannel(2, true));
    EXPECT_EQ(SelectedServiceId(), HavelTv.Id);
}

// Keys pressed while a change to the other multiplex waits for its service information: taken
// after it, each a step in the order pressed, none lost. Page Down then Ctrl+Page Up pressed at
// once: the step, then back from it to the channel shown before. Page Down then a click on Record:
// the change comes first, and the click finds the new channel before its picture moves: nothing
// refused, nothing recorded.
TEST_F(ChannelSelectionLive, KeysPressedDuringAChangeAreEachTakenInOrder)
{
    bool Pressed = false;
    std::unique_ptr<CEventsBase> Subscriber(AppDataModule->EventsManager->Subscribe());
    Subscriber->OnChannelChange = [&](std::int32_t Kind, std::int32_t) {
        if (Kind != ekChannelChanging || Pressed)
            return;
        Pressed = true;
        for (int Key = 0; Key < 3; ++Key)
        {
            WinInput::InjectKey(VK_NEXT, true);
            WinInput::InjectKey(VK_NEXT, false);
        }
    };
    SetForegroundWindow(frmScreen->Handle());
    ::SetFocus(frmScreen->Handle());
    size_t Before = Rig.LogLines().size();
    // From Havel TV 3 to Stadt TV 7, on the other multiplex.
    EXPECT_TRUE(frmFavorites->GoToChannel(6));
    ASSERT_TRUE(Pressed);
    EXPECT_TRUE(ScreenProgramRig::PumpUntil([] { return SelectedPosition() == 9; }, 30000));
    Settle();
    AppDataModule->EventsManager->Unsubscribe(Subscriber.get());
    EXPECT_EQ(SelectionsFrom(Rig.LogLines(), Before), (std::vector<int>{6, 7, 8, 9}));
    EXPECT_EQ(SelectedServiceId(), StadtTv.Id);

    // A step and back at once.
    Before = Rig.LogLines().size();
    SetForegroundWindow(frmScreen->Handle());
    ::SetFocus(frmScreen->Handle());
    WinInput::InjectKey(VK_NEXT, true);
    WinInput::InjectKey(VK_NEXT, false);
    WinInput::InjectKey(VK_CONTROL, true);
    WinInput::InjectKey(VK_PRIOR, true);
    WinInput::InjectKey(VK_PRIOR, false);
    WinInput::InjectKey(VK_CONTROL, false);
    EXPECT_TRUE(ScreenProgramRig::PumpUntil([&] { return SelectionsFrom(Rig.LogLines(), Before).size() >= 2; }));
    Settle();
    EXPECT_EQ(SelectionsFrom(Rig.LogLines(), Before), (std::vector<int>{10, 9}));
    EXPECT_EQ(SelectedPosition(), 9);

    // A step, then a click on Record.
    Before = Rig.LogLines().size();
    SetForegroundWindow(frmScreen->Handle());
    ::SetFocus(frmScreen->Handle());
    const TPoint Record = frmControl->btnRecord->ClientToScreen(
        TPoint(frmControl->btnRecord->Width() / 2, frmControl->btnRecord->Height() / 2));
    WinInput::InjectKey(VK_NEXT, true);
    WinInput::InjectKey(VK_NEXT, false);
    WinInput::InjectMouseMove(Record.x, Record.y);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    EXPECT_TRUE(ScreenProgramRig::PumpUntil([&] { return !SelectionsFrom(Rig.LogLines(), Before).empty(); }));
    Settle();
    EXPECT_EQ(SelectionsFrom(Rig.LogLines(), Before), std::vector<int>{10});
    EXPECT_EQ(SelectedPosition(), 10);
    EXPECT_EQ(LogLineIndex(Rig.LogLines(), "fv: channel change refused", static_cast<int>(Before)), -1);
    // Record stays disabled until the new channel's picture moves, and the click came before: it
    // records nothing, neither the channel left nor the new one.
    EXPECT_FALSE(SelectionState(stRecording));
    EXPECT_EQ(frmScreen->RecordedFiles()->Count(), 0);
    EXPECT_FALSE(frmScreen->HestanWrapper()->IsRecording());
}

// F7 pressed as a channel change begins, which keeps the action disabled until the new channel's
// picture moves: the snapshot is taken then, of that channel, within the multiplex and across
// multiplexes (whose tuning waits for the new network's service information); on a sound-only
// channel the user is told over the picture that none was taken. Each step's channel has another
// tint than the one before, so that a picture of the channel left would show.
TEST_F(ChannelSelectionLive, F7DuringAChannelChangeSnapsTheNewChannelOrTellsWhyNot)
{
    AppDataModule->WindowTargets->WriteFirstStart(false); // past the first start's hints
    bool Pressed = false;
    int Saved = 0;
    std::unique_ptr<CEventsBase> Subscriber(AppDataModule->EventsManager->Subscribe());
    Subscriber->OnChannelChange = [&](std::int32_t Kind, std::int32_t) {
        if (Pressed)
            return;
        Pressed = true;
        // Taken as the user's key is: through the program's keyboard map, after the change.
        WinInput::InjectKey(VK_F7, true);
        WinInput::InjectKey(VK_F7, false);
        EXPECT_EQ(Kind, ekChannelChanging);
    };
    Subscriber->OnSnapshotSaved = [&](std::int32_t, std::int32_t) { ++Saved; };
    const struct
    {
        int Position;
        const AirService* Service;
    } Steps[] = {
        {1, &StadtTv}, {5, &HavelTv}, {4, &SpreeTv}, {3, &SpreeRadio}, {6, &StadtTv},
    };
    ASSERT_EQ(SelectedServiceId(), HavelTv.Id);
    for (const auto& Step : Steps)
    {
        SCOPED_TRACE(Step.Service->Name);
        const size_t Before = frmSnapshots->Snapshots.size();
        Pressed = false;
        Saved = 0;
        frmScreen->ResetInfoPanel();
        SetForegroundWindow(frmScreen->Handle());
        ::SetFocus(frmScreen->Handle());
        EXPECT_TRUE(frmFavorites->GoToChannel(Step.Position));
        ASSERT_TRUE(Pressed);
        EXPECT_EQ(SelectedServiceId(), Step.Service->Id);
        if (Step.Service->Id == SpreeRadio.Id)
        {
            TInfoPanel* Panel = frmScreen->InfoPanel;
            EXPECT_TRUE(ScreenProgramRig::PumpUntil([Panel] {
                const String Told = Panel->GetRow(1)->GetText(0)->Text;
                return Panel->Tag == 3 && Told.find("No snapshot taken") != String::npos && Panel->IsFullyShown();
            }));
            // Seen over the radio picture.
            const POINT Middle{Panel->Left() + Panel->Width() / 2, Panel->Top() + Panel->Height() / 2};
            EXPECT_EQ(ChildWindowFromPointEx(frmScreen->CapturePanel->Handle(), Middle, CWP_SKIPINVISIBLE),
                      Panel->Handle());
            EXPECT_EQ(frmSnapshots->Snapshots.size(), Before);
            continue;
        }
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] { return frmSnapshots->Snapshots.size() == Before + 1; }, 20000));
        // Begun once the new channel's picture moves.
        EXPECT_TRUE(SelectionState(stVideoPresent));
        EXPECT_FALSE(SelectionState(stChannelSelecting));
        // The picture saved is the new channel's.
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] { return Saved == 1; }));
        const gdi::RasterImage Picture = gdi::LoadImageFile(frmSnapshots->Snapshots.back()->GetFullPath());
        ASSERT_GT(Picture.Width(), 16);
        ASSERT_GT(Picture.Height(), 16);
        const std::uint8_t* Band = Picture.Row(Picture.Height() - 8) + (Picture.Width() - 16) * 4;
        const auto Expected = testing_support::TestCardBand(Step.Service->Num);
        for (size_t C = 0; C < 3; ++C)
            EXPECT_NEAR(Band[C], Expected[C], 24) << "colour " << C;
        Settle();
    }
    AppDataModule->EventsManager->Unsubscribe(Subscriber.get());
}

// F7 and a second PgDn pressed as a change begins: the change that F7 waits on is left before its
// picture came, for the next one. One outcome per F7: no snapshot, and the user told that the
// channel was left before its picture came (not that it shows none); the step is taken. Whether
// the first change goes to the other multiplex (whose picture comes late) or stays on its own.
TEST_F(ChannelSelectionLive, F7AndAQuickSecondStepGiveOneOutcome)
{
    AppDataModule->WindowTargets->WriteFirstStart(false); // past the first start's hints
    const struct
    {
        const char* Name;
        int Position; // the first step's
    } Cases[] = {{"to the other multiplex", 6}, {"within the multiplex", 4}};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Settle();
        bool Pressed = false;
        int Saved = 0;
        std::unique_ptr<CEventsBase> Subscriber(AppDataModule->EventsManager->Subscribe());
        Subscriber->OnChannelChange = [&](std::int32_t Kind, std::int32_t) {
            if (Kind != ekChannelChanging || Pressed)
                return;
            Pressed = true;
            for (const WORD Key : {VK_F7, VK_NEXT})
            {
                WinInput::InjectKey(Key, true);
                WinInput::InjectKey(Key, false);
            }
        };
        Subscriber->OnSnapshotSaved = [&](std::int32_t, std::int32_t) { ++Saved; };
        const size_t Before = frmSnapshots->Snapshots.size();
        frmScreen->ResetInfoPanel();
        SetForegroundWindow(frmScreen->Handle());
        ::SetFocus(frmScreen->Handle());
        // Every message told over the picture, in order (a text that stays is told once).
        std::vector<String> Told;
        const auto Watch = [&] {
            TInfoPanel* Panel = frmScreen->InfoPanel;
            const String Text = Panel->Tag == 3 ? Panel->GetRow(1)->GetText(0)->Text : String();
            if (!Text.empty() && (Told.empty() || Told.back() != Text))
                Told.push_back(Text);
        };
        EXPECT_TRUE(frmFavorites->GoToChannel(Case.Position));
        ASSERT_TRUE(Pressed);
        // The step, then as long as a snapshot could still come (the wait for a picture and the
        // snapshot's own).
        EXPECT_TRUE(ScreenProgramRig::PumpEachUntil(
            [&] {
                Watch();
                return SelectedPosition() == Case.Position + 1;
            },
            30000));
        Settle();
        testing_support::WithheldDeadline Quiet(std::chrono::milliseconds(12000));
        ScreenProgramRig::PumpEachUntil(
            [&] {
                Watch();
                return Quiet.Passed();
            },
            600000);
        AppDataModule->EventsManager->Unsubscribe(Subscriber.get());
        EXPECT_EQ(frmSnapshots->Snapshots.size(), Before);
        EXPECT_EQ(Saved, 0);
        EXPECT_EQ(Told, std::vector<String>{"No snapshot taken: the channel was left before its picture came."});
        EXPECT_FALSE(AppDataModule->Actions->SnapshotWanted());
    }
}

// The favourites' channel properties of the channel on screen: another audio stream chosen there
// plays at once (the preview is made again with it), the picture goes on being seen, and OK keeps
// the stream with the favourite.
TEST_F(ChannelSelectionLive, AnAudioStreamChosenInThePropertiesPlaysAtOnce)
{
    ASSERT_TRUE(frmFavorites->GoToChannel(0)); // Spree TV: two languages
    Settle();
    ASSERT_EQ(SelectedServiceId(), SpreeTv.Id);
    CDTVControlWrapper::CPSProperties* Properties = frmFavorites->GetDTVWrapper()->GetCPSProperties();
    ASSERT_NE(Properties, nullptr);
    const int FirstAudioPID = Properties->audioPID;
    ComPtr<IUnknown> PlayerObject;
    ASSERT_EQ(frmScreen->dxCapture->DefaultInterface()->GetControlInterface(TUNER_CONTROL_VIDEO_PLAYER, &PlayerObject),
              S_OK);
    ComPtr<IKessarCore> Player;
    ASSERT_TRUE(PlayerObject && SUCCEEDED(PlayerObject.As(Player)));
    ComPtr<IUnknown> SourceBefore;
    Player->get_VideoSource(&SourceBefore);

    int Listed = 0;
    TTimer Driver(nullptr);
    Driver.SetInterval(50);
    Driver.SetOnTimer([&](TObject*) {
        if (!frmChannelProperties || !frmChannelProperties->Visible())
            return;
        Driver.SetEnabled(false);
        Listed = frmChannelProperties->cmbDTVAudioStream->Items()->Count();
        frmChannelProperties->cmbDTVAudioStream->SetItemIndex(1);
        frmChannelProperties->btnOK->Click();
    });
    Driver.SetEnabled(true);
    frmFavorites->ppiPropertiesClick(nullptr);
    EXPECT_EQ(Listed, 2);
    // At once: the preview reads another source, of the second stream.
    EXPECT_EQ(Properties->previewedAudioStream, 1);
    EXPECT_NE(Properties->audioPID, FirstAudioPID);
    ComPtr<IUnknown> SourceAfter;
    Player->get_VideoSource(&SourceAfter);
    EXPECT_TRUE(SourceAfter && SourceAfter != SourceBefore);
    auto* Favourite = dynamic_cast<_tagDTVChannel*>(frmFavorites->GetItemChannel(0));
    ASSERT_NE(Favourite, nullptr);
    EXPECT_EQ(Favourite->audioindex, 1);
    // The picture goes on being seen: no message of a missing picture in the seconds after.
    bool Told = false;
    ScreenProgramRig::PumpEachUntil(
        [&] {
            TQELGraphicPanel* Page = frmScreen->NoPreviewPage();
            Told = Told || (Page && Page->Visible());
            return false;
        },
        9000);
    EXPECT_FALSE(Told);
    EXPECT_TRUE(SelectionState(stVideoPresent));
    EXPECT_TRUE(LiveCardShowsTint(SpreeTv.Num));
}

TEST_F(ChannelSelectionLive, SurfingStepsUntilAClickOrADigit)
{
    // One step every channel-change delay + 5500 ms after the previous step's selection ended.
    AppDataModule->TuneChannelDelay = 200;
    constexpr unsigned long long Interval = 200 + 5500;
    // A step's timer waits, as every timer does, for the user-interface thread: on a busy machine
    // the live picture's paints keep that thread behind the clock by seconds. So the step is
    // judged on that thread's own queue: the test clock stops where each selection ends (the step
    // timer starts on that tick), a probe timer starts there one clock step longer, and the clock
    // runs on. A step due later than Interval after its selection lets the probe fire first.
    std::vector<unsigned long long> Changing, Changed;
    std::vector<bool> ProbeFiredBefore;
    bool StopAtChanged = true;
    bool ProbeFired = false;
    TTimer Probe(nullptr);
    Probe.SetOnTimer(TNotifyEvent([&](TObject*) {
        Probe.SetEnabled(false);
        ProbeFired = true;
    }));
    std::unique_ptr<CEventsBase> Subscriber(AppDataModule->EventsManager->Subscribe());
    Subscriber->OnChannelChange = [&](std::int32_t Kind, std::int32_t) {
        if (Kind == ekChannelChanging)
        {
            Changing.push_back(ScreenProgramRig::Now());
            ProbeFiredBefore.push_back(ProbeFired);
            return;
        }
        Changed.push_back(ScreenProgramRig::Now());
        if (StopAtChanged)
            Rig.StopClock();
    };
    // However the test ends, the clock runs on for what follows.
    struct ClockRunsOn
    {
        ScreenProgramRig& Rig;
        bool& StopAtChanged;
        ~ClockRunsOn()
        {
            StopAtChanged = false;
            Rig.RunClockOn();
        }
    } RunsOn{Rig, StopAtChanged};
    int Started = 0, Stopped = 0;
    Subscriber->OnSurfingStarted = [&] { ++Started; };
    Subscriber->OnSurfingStopped = [&] { ++Stopped; };
    TAppActions* Actions = AppDataModule->Actions;
    Actions->UpdateActions();
    Actions->actChannelsSerfing->Execute();
    // The first step at once: the favourite after the selected one.
    EXPECT_TRUE(SelectionState(stSurfing));
    EXPECT_FALSE(SelectionState(stSurfingStarting));
    EXPECT_EQ(Started, 1);
    EXPECT_EQ(SelectedPosition(), 3);
    EXPECT_EQ(frmScreen->InfoPanel->Tag, 4);
    for (size_t Step = 1; Step < 3; ++Step)
    {
        ASSERT_EQ(Changed.size(), Step);
        ProbeFired = false;
        Probe.SetEnabled(false);
        Probe.SetInterval(static_cast<unsigned>(Interval) + 10);
        Probe.SetEnabled(true);
        Rig.RunClockOn();
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] { return Changed.size() > Step; }, 30000)) << Step;
        EXPECT_GE(Changing[Step] - Changed[Step - 1], Interval) << Step;
        EXPECT_FALSE(ProbeFiredBefore[Step]) << Step;
    }
    StopAtChanged = false;
    Probe.SetEnabled(false);
    Rig.RunClockOn();
    EXPECT_EQ(SelectedPosition(), 5);

    // A click on a favourite stops surfing and tunes it, 200 ms later.
    Settle();
    frmFavorites->lvChannels->Items()->Item(9)->SetSelected(true);
    EXPECT_TRUE(SelectionState(stSurfing));
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return !SelectionState(stSurfing); }));
    EXPECT_EQ(Stopped, 1);
    Settle();
    EXPECT_EQ(SelectedPosition(), 9);
    EXPECT_EQ(SelectedServiceId(), StadtTv.Id);
    EXPECT_FALSE(SelectionState(stBusy));

    // A digit takes the surfing timer: the steps end, the surfing state stays until stopped.
    Actions->UpdateActions();
    Actions->actChannelsSerfing->Execute();
    EXPECT_EQ(SelectedPosition(), 10);
    EXPECT_TRUE(frmFavorites->GoToChannel(TypedDigit('1')));
    ScreenProgramRig::RunClock(1200);
    Settle();
    EXPECT_EQ(SelectedPosition(), 0);
    const size_t Changes = Changed.size();
    ScreenProgramRig::RunClock(7000);
    EXPECT_EQ(Changed.size(), Changes);
    EXPECT_TRUE(SelectionState(stSurfing));
    Actions->UpdateActions();
    Actions->actChannelsSerfing->Execute();
    EXPECT_FALSE(SelectionState(stSurfing));
    EXPECT_EQ(Stopped, 2);
    AppDataModule->EventsManager->Unsubscribe(Subscriber.get());
}

// A recording and a time shift hold their channel against every road of a channel change: the
// channel keys (also past the action rules that disable them), numbers typed on the main keys and
// on the numeric pad, the channel menu, a click in the list and an arrow key in it, a change asked
// by position (the scheduler's viewing task) and the channel's properties (Ctrl+P), which do not
// open. The tuner's service, the picture, the list's selection, the panel's channel name and the
// favourite saved as the last one stay; no change is announced; the favourites' buttons stay
// disabled under the balloon.
TEST_F(ChannelSelectionLive, ARecordingOrATimeShiftHoldsItsChannelOnEveryRoad)
{
    TAppActions* Actions = AppDataModule->Actions;
    AppDataModule->WindowTargets->WriteFirstStart(false);
    Disks::SetTestFreeSpace(QELUTILS::DrivePart(AppDataModule->Paths.RecordFolder), 1000000000);
    // A channel viewed before the one shown, for Ctrl+Page Up.
    ASSERT_TRUE(frmFavorites->GoToChannel(0));
    Settle();
    ASSERT_TRUE(frmFavorites->GoToChannel(2));
    Settle();
    ASSERT_EQ(SelectedServiceId(), HavelTv.Id);
    int Changes = 0;
    auto Unsubscribe = [](CEventsBase* Subscriber) {
        AppDataModule->EventsManager->Unsubscribe(Subscriber);
        delete Subscriber;
    };
    std::unique_ptr<CEventsBase, decltype(Unsubscribe)> Subscriber(AppDataModule->EventsManager->Subscribe(),
                                                                   Unsubscribe);
    Subscriber->OnChannelChange = [&](std::int32_t, std::int32_t) { ++Changes; };
    // The keys one after another on the focused control of a window.
    auto Press = [](std::initializer_list<UINT> Keys, TWinControl* Window, TWinControl* Focus) {
        SetForegroundWindow(Window->Handle());
        ::SetFocus(Focus->Handle());
        for (const UINT Key : Keys)
        {
            WinInput::InjectKey(Key, true);
            Application->ProcessMessages();
            WinInput::InjectKey(Key, false);
            Application->ProcessMessages();
        }
    };
    // The action rules disable the channel keys' actions first. Enabled for the key (and the rules
    // applied again after it), the keys go on to the favourites, whose selection must refuse them.
    auto PressPastTheRules = [&](TAction* Action, UINT Key, bool LeftCtrl) {
        Action->SetEnabled(true);
        if (LeftCtrl)
            WinInput::InjectKey(VK_LCONTROL, true);
        Press({Key}, frmScreen, frmScreen);
        if (LeftCtrl)
            WinInput::InjectKey(VK_LCONTROL, false);
        Actions->UpdateActions();
    };
    struct Road
    {
        const char* Name;
        std::function<void()> Ask;
        // Whether the request reaches the favourites' selection, there answered at once, after a
        // typed number's wait or after the list's delay.
        bool Reaches;
        bool Typed;
    };
    TspSkinListView* List = frmFavorites->lvChannels;
    const Road Roads[] = {
        {"Page Down", [&] { PressPastTheRules(Actions->actChannelNext, VK_NEXT, false); }, true, false},
        {"Page Up", [&] { PressPastTheRules(Actions->actChannelPrev, VK_PRIOR, false); }, true, false},
        {"Ctrl+Page Up", [&] { PressPastTheRules(Actions->actChannelBack, VK_PRIOR, true); }, true, false},
        {"1 and its wait", [&] { Press({'1'}, frmScreen, frmScreen); }, true, true},
        {"0 5 on the numeric pad",
         [&] {
             Press({VK_NUMPAD0, VK_NUMPAD0 + 5}, frmScreen, frmScreen);
         },
         true, true},
        {"the channel menu",
         [&] {
             frmScreen->FillChannelsMenu();
             frmScreen->ppmChannels->Items(6)->Click();
         },
         true, false},
        {"a click in the list", [&] { List->Items()->Item(9)->SetSelected(true); }, true, false},
        {"Down in the list", [&] { Press({VK_DOWN}, frmFavorites, List); }, true, false},
        {"by position", [&] { EXPECT_TRUE(frmFavorites->GoToChannel(0)); }, true, false},
        // The properties retune the tuner as their controls move: they do not open.
        {"Ctrl+P and the properties' OK",
         [&] {
             EXPECT_FALSE(AnswerChannelProperties(true, [&] {
                 WinInput::InjectKey(VK_LCONTROL, true);
                 Press({'P'}, frmScreen, frmScreen);
                 WinInput::InjectKey(VK_LCONTROL, false);
             }));
         },
         false, false},
    };
    auto Refusals = [&] {
        const std::vector<std::string> Lines = Rig.LogLines();
        return std::count_if(Lines.begin(), Lines.end(), [](const std::string& Line) {
            return Line.find("fv: channel change refused") != std::string::npos;
        });
    };
    for (const bool Recording : {true, false})
    {
        SCOPED_TRACE(Recording ? "recording" : "time shift");
        if (Recording)
            Actions->actRecordExecute(nullptr);
        else
            Actions->actPauseExecute(nullptr);
        ASSERT_TRUE(SelectionState(Recording ? stRecording : stTimeshift));
        Actions->UpdateActions();
        const String Name = frmControl->lblChannelName->Caption();
        EXPECT_EQ(Name, "Havel TV 3");
        for (const Road& R : Roads)
        {
            SCOPED_TRACE(R.Name);
            Changes = 0;
            const auto Before = Refusals();
            R.Ask();
            if (R.Reaches)
            {
                EXPECT_TRUE(ScreenProgramRig::PumpUntil([&] { return Changes > 0 || Refusals() > Before; }, 20000));
            }
            Application->ProcessMessages();
            EXPECT_EQ(Changes, 0);
            EXPECT_EQ(SelectedPosition(), 2);
            EXPECT_EQ(SelectedServiceId(), HavelTv.Id);
            EXPECT_EQ(frmControl->lblChannelName->Caption(), Name);
            for (TspSkinButton* Button : {frmFavorites->btnUp, frmFavorites->btnDown, frmFavorites->btnRename,
                                          frmFavorites->btnRemove, frmFavorites->btnClear})
                EXPECT_FALSE(Button->Enabled()) << Button->Name();
            if (Recording)
            {
                EXPECT_FALSE(frmFavorites->btnAdd->Enabled());
            }
            // A completed number keeps digits off for 2000 ms: the next road's digits count.
            if (R.Typed)
                ScreenProgramRig::RunClock(2100);
        }
        EXPECT_TRUE(LiveCardShowsTint(HavelTv.Num));
        ASSERT_TRUE(frmFavorites->SaveChannels());
        CChannelList Saved;
        Saved.SetDevice(screen_test::DvbtTunerName, screen_test::DvbtTypeWord);
        ASSERT_TRUE(Saved.LoadFromFile(AppDataModule->Paths.FavoritesPath));
        EXPECT_EQ(Saved.Last, 2);
        Actions->actStopExecute(nullptr);
        ASSERT_FALSE(SelectionState(stRecording) || SelectionState(stTimeshift));
        EXPECT_EQ(SelectedPosition(), 2);
        EXPECT_EQ(frmControl->lblChannelName->Caption(), Name);
        Settle();
    }
    Disks::ClearTestFreeSpace();
}

// The tuner pulled out and plugged back: while only showing, while recording, in a time shift
// playing and paused, and during the waits for the tuner of a time shift's Stop, of its resume and
// of its paused start. The loss is told at once and ends what runs; the tuner comes back with the
// favourite it showed, in a few seconds, without an error, and a task armed before the loss is
// armed again, and saved so at the close.
TEST_F(ChannelSelectionLive, APluggedBackTunerShowsItsFavouriteAgain)
{
    const std::string Device = ScreenProgramRig::DevicePath("Wavelet T");
    TAppActions* Actions = AppDataModule->Actions;
    AppDataModule->WindowTargets->WriteFirstStart(false);
    AppDataModule->Paths.SetFolders(Rig.Root() + "/Video", "", Rig.Root() + "/Video/Timeshift");
    Disks::SetTestFreeSpace(QELUTILS::DrivePart(AppDataModule->Paths.RecordFolder), 1000000000);
    // A recording planned for an hour from now, armed as a tuner start arms a stored one.
    {
        CTaskList Stored;
        Stored.SetDevice(AppDataModule->DeviceInfo);
        auto* Task = new __tagSchedullerTask();
        Task->name = "planned";
        Task->channel = static_cast<std::int32_t>(frmFavorites->GetChannelAt(1)->uid);
        Task->action = taRecord;
        Task->duration = 60000;
        Task->start = Now().Val + 1.0 / 24;
        Task->status = TaskStatus::tsExpect;
        Stored.AddTask(Task);
        ASSERT_TRUE(Stored.SaveTaskList(AppDataModule->Paths.SettingsPath));
        frmControl->OnTunerStarted();
        ASSERT_EQ(frmControl->taskList.GetCount(), 1);
        ASSERT_EQ(frmControl->taskList.GetTask(0)->GetStatus(), TaskStatus::tsExpect);
    }
    // What runs when the tuner goes, and the step during whose wait for the tuner it is pulled (none:
    // pulled after Before).
    struct TRoad
    {
        const char* Name;
        std::function<void()> Before;
        std::function<void()> During;
    };
    const TRoad Roads[] = {
        {"showing", [] {}, nullptr},
        {"recording", [&] { Actions->actRecordExecute(nullptr); }, nullptr},
        {"time shift playing", [&] { Actions->actTimeshiftExecute(nullptr); }, nullptr},
        {"time shift paused", [&] { Actions->actPauseExecute(nullptr); }, nullptr},
        {"during the Stop of a time shift", [&] { Actions->actTimeshiftExecute(nullptr); },
         [&] { Actions->actStopExecute(nullptr); }},
        {"during the resume of a time shift", [&] { Actions->actPauseExecute(nullptr); },
         [&] { Actions->actPauseExecute(nullptr); }},
        {"during the paused start of a time shift", [] {}, [&] { Actions->actPauseExecute(nullptr); }},
    };
    for (const TRoad& Road : Roads)
    {
        SCOPED_TRACE(Road.Name);
        const int Restarted = Rig.TunerRestarted;
        Actions->UpdateActions();
        Road.Before();
        ScreenProgramRig::RunClock(1000);
        const size_t Before = Rig.LogLines().size();
        testing_support::WithheldTime Withheld;
        const auto Unplugged = std::chrono::steady_clock::now();
        bool Pulled = false;
        if (Road.During)
        {
            // Pulled at the first timer tick, which the step's wait for the tuner handles.
            bool Inside = false;
            TTimer Puller(nullptr);
            Puller.SetInterval(10);
            Puller.SetOnTimer([&](TObject*) {
                Puller.SetEnabled(false);
                ASSERT_TRUE(Inside);
                Pulled = broadcast::DeviceSet::Instance().Unplug(Device);
            });
            Puller.SetEnabled(true);
            Inside = true;
            Road.During();
            Inside = false;
            ASSERT_TRUE(Pulled) << "the step did not wait for the tuner";
        }
        else
            ASSERT_TRUE(broadcast::DeviceSet::Instance().Unplug(Device));
        // The loss is told at once (well within a second on an idle machine), whatever waits for
        // the tuner.
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return SelectionState(stTunerLost); }, 60000));
        EXPECT_LE(std::chrono::steady_clock::now() - Unplugged, Withheld.Allow(std::chrono::seconds(5)));
        EXPECT_NE(frmScreen->OverlayPage(), nullptr) << "the lost page";
        EXPECT_TRUE(ScreenProgramRig::PumpUntil(
            [] { return !SelectionState(stRecording) && !SelectionState(stTimeshift); }, 20000));
        ScreenProgramRig::RunClock(8000);
        const auto Plugged = std::chrono::steady_clock::now();
        testing_support::WithheldTime WithheldSincePlug;
        ASSERT_TRUE(broadcast::DeviceSet::Instance().Plug(Device));
        ASSERT_TRUE(ScreenProgramRig::PumpUntil(
            [&] { return Rig.TunerRestarted > Restarted && SelectionState(stVideoPresent); }, 60000));
        EXPECT_TRUE(LiveCardShowsTint(HavelTv.Num));
        // The favourite itself was tuned, not the tuner's first service on the way.
        EXPECT_EQ(LogLineIndex(Rig.LogLines(), "initialize DVBT", static_cast<int>(Before)), -1);
        EXPECT_EQ(LogLineIndex(Rig.LogLines(), "preview is not started", static_cast<int>(Before)), -1);
        const auto Took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                Plugged);
        // A few seconds on an idle machine; the bound leaves room for a loaded one, and the time the
        // machine withheld comes on top.
        EXPECT_LE(Took, WithheldSincePlug.Allow(std::chrono::seconds(20))) << Took.count() << " ms";
        EXPECT_EQ(AppDataModule->ErrorInfo.GetCode(), 0);
        EXPECT_EQ(SelectedPosition(), 2);
        EXPECT_EQ(SelectedServiceId(), HavelTv.Id);
        EXPECT_FALSE(SelectionState(stTunerLost));
        EXPECT_FALSE(SelectionState(stTimeshift) || SelectionState(stPaused) || SelectionState(stBusy));
        EXPECT_FALSE(frmScreen->HestanWrapper()->IsTimeshiftMode());
        EXPECT_EQ(frmControl->taskList.GetTask(0)->GetStatus(), TaskStatus::tsExpect) << "armed again";
    }
    Disks::ClearTestFreeSpace();
    const std::string Settings = AppDataModule->Paths.SettingsPath;
    Rig.Close();
    std::ifstream In(Settings, std::ios::binary);
    const std::string Saved((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    EXPECT_NE(Saved.find("name=\"planned\""), std::string::npos) << Saved;
    EXPECT_NE(Saved.find("status=\"1\""), std::string::npos) << Saved;
}

// The favourite saved as the last one names a network that is not in the network file (a damaged
// record): it is not tuned, and every start shows the tuner's first network instead of no picture.
TEST(ChannelSelectionStart, AFavouriteOfNoListedNetworkDoesNotSpoilTheStart)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Wavelet T"});
    for (int Start = 0; Start < 2; ++Start)
    {
        SCOPED_TRACE(Start == 0 ? "first start" : "next start");
        Rig.Create();
        std::ofstream(AppDataModule->Paths.FavoritesPath, std::ios::binary)
            << "<?xml version=\"1.0\"?><settings><device name=\"" << screen_test::DvbtTunerName << "\" type=\""
            << screen_test::DvbtTypeWord << "\"><channels last=\"0\"><group uid=\"1001\"><channel name=\"Absurd\" "
            << "num=\"0\" index=\"0\" provider=\"0\" network=\"2147483647\" audioindex=\"0\" dtype=\"1\"/>"
            << "</group></channels></device></settings>";
        Rig.Show();
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return SelectionState(stTunerReady); }));
        EXPECT_TRUE(Rig.Logged("fv: the favourite's network is not in the network file"));
        EXPECT_TRUE(Rig.Logged("initialize DVBT"));
        EXPECT_TRUE(LiveCardShowsTint(SpreeTv.Num));
        Rig.Close();
    }
}

TEST(ChannelSelectionAnalog, AFavouriteTunesItsStation)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Encorder 250"});
    Rig.Create();
    Rig.Show();
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return SelectionState(stTunerReady); }));
    // No favourites: the start tuned the defaults itself.
    EXPECT_FALSE(Rig.Logged("execute thread on select channel"));
    EXPECT_EQ(frmFavorites->GetSelectedIndex(), -1);

    // Two German stations as favourites, on the input, mode and standard the tuner uses.
    ASSERT_TRUE(ScreenProgramRig::AddAnalogFavourites({5, 27}));
    for (const int Position : {1, 0})
    {
        EXPECT_TRUE(frmFavorites->GoToChannel(Position));
        EXPECT_EQ(SelectedPosition(), Position);
        EXPECT_TRUE(LiveCardShowsTint(Position == 0 ? 5 : 27)) << Position;
    }
    EXPECT_TRUE(Rig.Logged("fv: apply ATV tuner settings"));
    EXPECT_TRUE(Rig.Logged("fv: set channel num"));
    EXPECT_FALSE(SelectionState(stChannelSelecting));
}

// The favourites' channel properties of the analog station on screen, closed with OK and with
// Cancel without a change: the station stays tuned, no error of the tuner is left behind and the
// preview runs on (the tuner control stops it on an error of the capture server).
TEST(ChannelSelectionAnalog, ClosingTheChannelPropertiesKeepsThePictureRunning)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Encorder 250"});
    Rig.Create();
    Rig.Show();
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return SelectionState(stTunerReady); }));
    ASSERT_TRUE(ScreenProgramRig::AddAnalogFavourites({5, 27}));
    ASSERT_TRUE(frmFavorites->GoToChannel(0));
    ASSERT_TRUE(LiveCardShowsTint(5));
    std::unique_ptr<CATVControlWrapper> Analog(frmScreen->HestanWrapper()->CreateATVWrapper());
    ASSERT_TRUE(Analog && Analog->Server());
    const auto Tuned = [&] {
        LONG Frequency = 0;
        Analog->Server()->get_channelVideoFrequency(&Frequency);
        return Frequency;
    };
    const LONG Station = Tuned();
    ASSERT_NE(Station, 0);
    AppDataModule->ErrorInfo.GetCode(); // nothing of the start counts

    for (const bool Ok : {true, false})
    {
        SCOPED_TRACE(Ok ? "OK" : "Cancel");
        ASSERT_TRUE(AnswerChannelProperties(Ok, [] { frmFavorites->ppiPropertiesClick(nullptr); }));
        EXPECT_EQ(frmChannelProperties, nullptr);
        EXPECT_EQ(Tuned(), Station);
        // The tuner control looks at the server's errors every 20 ms.
        bool Stopped = false;
        ScreenProgramRig::PumpUntil(
            [&] {
                Stopped = Stopped || !frmScreen->HestanWrapper()->IsPreviewOn();
                return Stopped;
            },
            2000);
        EXPECT_FALSE(Stopped);
        EXPECT_EQ(AppDataModule->ErrorInfo.GetCode(), 0);
        EXPECT_TRUE(LiveCardShowsTint(5));
        EXPECT_EQ(frmFavorites->GetItemChannel(0)->name, "Channel 5");
    }
}
// A fresh profile on each digital standard: the settings window's scan of one network (the scan
// switches the preview off), its first service chosen in the window's list, OK, then the same
// service chosen in the favourites window. Mostly it is the service the start already showed: the
// picture comes back all the same with its multiplex's signal values and the service's properties,
// and time shift starts on it.
TEST(ChannelSelectionScan, AFreshProfileScansAndShowsTheChosenService)
{
    struct TCase
    {
        const char* Device;
        const char* Entry;  // the network list's entry scanned
        const char* Chosen; // its first service
        bool StartShows;    // the first start's tuning finds a picture (ATSC tunes its lowest RF
                            // channel, empty on this air)
        int Quality;        // the multiplex's signal on the air, % and dB
        int Strength;
    };
    const TCase Cases[] = {
        {"Sat 2 PCI", "1.007 Nordlicht 3/4", "Nord Eins", true, 94, -41},
        {"Wavelet C", "", "Kabel Eins Nord", true, 99, -35},
        {"Wavelet T", "", "Spree TV", true, 97, -38},
        {"HA-1", "RF Channel 33", "WNYA-HD", false, 90, -44},
    };
    for (const TCase& C : Cases)
    {
        SCOPED_TRACE(C.Device);
        ScreenProgramRig Rig;
        Rig.KeepOnlyDevices({C.Device});
        Rig.Create();
        Rig.Show();
        ASSERT_TRUE(ScreenProgramRig::PumpUntil(
            [&] { return SelectionState(stTunerReady) && (SelectionState(stVideoPresent) || !C.StartShows); }));
        TAppActions* Actions = AppDataModule->Actions;
        // The settings window driven from inside its modal loop: scan of the network (DVB-C and
        // DVB-T: entry 1, their first network), the first found service chosen in its list (live
        // tuning), then OK.
        int Found = -1;
        bool PreviewAfterScan = true, PreviewAfterChoice = false;
        TTimer Driver(nullptr);
        Driver.SetInterval(50);
        Driver.SetOnTimer([&](TObject*) {
            if (!frmSettings || !frmSettings->Visible())
                return;
            Driver.SetEnabled(false);
            const int Entry = frmSettings->cmbDTVNetwork->Items()->IndexOf(C.Entry);
            frmSettings->cmbDTVNetwork->SetItemIndex(Entry > 0 ? Entry : 1);
            frmSettings->btnStartScan->Click();
            Found = frmSettings->lvChannels->Items()->Count();
            PreviewAfterScan = frmScreen->HestanWrapper()->IsPreviewOn();
            if (Found > 0)
            {
                TListItem* First = frmSettings->lvChannels->Items()->Item(0);
                First->SetSelected(true);
                frmSettings->lvChannelsSelectItem(frmSettings->lvChannels, First, true);
            }
            PreviewAfterChoice = frmScreen->HestanWrapper()->IsPreviewOn();
            frmSettings->btnOK->Click();
        });
        Driver.SetEnabled(true);
        Actions->ShowSettings(0);
        ASSERT_GT(Found, 1);
        EXPECT_FALSE(PreviewAfterScan);
        EXPECT_TRUE(PreviewAfterChoice);
        // The favourites list selects its first item again after the dialog; let that run.
        ScreenProgramRig::RunClock(1000);
        ScreenProgramRig::PumpUntil([] { return !SelectionState(stChannelSelecting); }, 20000);
        int Position = -1;
        for (int I = 0; _tagChannel* Channel = frmFavorites->GetChannelAt(I); ++I)
            if (Channel->name == C.Chosen)
                Position = I;
        ASSERT_GE(Position, 0);
        EXPECT_TRUE(frmFavorites->GoToChannel(Position));
        EXPECT_TRUE(ScreenProgramRig::PumpUntil(
            [] { return !SelectionState(stChannelSelecting) && SelectionState(stVideoPresent); }, 20000));
        EXPECT_TRUE(LiveCardShowsTint(0));
        // The favourites' service properties (what its channel properties show) describe it, also
        // when the selection found it on screen already.
        CDTVControlWrapper::CPSProperties* Properties = frmFavorites->GetDTVWrapper()->GetCPSProperties();
        ASSERT_NE(Properties, nullptr);
        EXPECT_EQ(Properties->name, C.Chosen);
        int Quality = 0, Strength = 0;
        AppDataModule->GetSignalInfo(Quality, Strength);
        EXPECT_EQ(Quality, C.Quality);
        EXPECT_EQ(Strength, C.Strength);
        EXPECT_FALSE(AppDataModule->WindowTargets->ReadFirstStart());
        Disks::SetTestFreeSpace(QELUTILS::DrivePart(AppDataModule->Paths.TimeshiftFolder), 1000000000);
        Actions->UpdateActions();
        Actions->actTimeshiftExecute(nullptr);
        EXPECT_TRUE(SelectionState(stTimeshift));
        Actions->actStopExecute(nullptr);
        Disks::ClearTestFreeSpace();
    }
}

// A scan of another network than the one watched ends there with no service selected: closing the
// settings window (OK or Cancel) leaves the preview to the favourite selected again after it, so
// no error of the tuner is logged and the favourite's picture comes back.
TEST(ChannelSelectionScan, AScanOfAnotherNetworkLeavesNoTunerErrorAndThePictureComesBack)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Wavelet T"});
    Rig.Create();
    screen_test::WriteTwoMultiplexFavourites(AppDataModule->Paths.FavoritesPath, 1);
    Rig.Show();
    ASSERT_TRUE(ScreenProgramRig::PumpUntil(
        [] { return SelectionState(stVideoPresent) && !SelectionState(stChannelSelecting); }));
    ASSERT_TRUE(LiveCardShowsTint(HavelTv.Num));
    for (const bool Ok : {true, false})
    {
        SCOPED_TRACE(Ok ? "OK" : "Cancel");
        int Found = -1;
        const screen_test::WhenShown Driver([] { return frmSettings && frmSettings->Visible(); },
                                            [&] {
                                                // Stadt TV's network; the favourite is on the first.
                                                frmSettings->cmbDTVNetwork->SetItemIndex(StadtTv.Network + 1);
                                                frmSettings->btnStartScan->Click();
                                                Found = frmSettings->lvChannels->Items()->Count();
                                                (Ok ? frmSettings->btnOK : frmSettings->btnCancel)->Click();
                                            });
        AppDataModule->Actions->ShowSettings(0);
        EXPECT_GT(Found, 0);
        EXPECT_TRUE(ScreenProgramRig::PumpUntil(
            [] { return !SelectionState(stChannelSelecting) && frmScreen->HestanWrapper()->IsPreviewOn(); }, 20000));
        EXPECT_TRUE(LiveCardShowsTint(HavelTv.Num));
    }
    for (const std::string& Line : Rig.LogLines())
        EXPECT_EQ(Line.find("error: num"), std::string::npos) << Line;
}
} // namespace
