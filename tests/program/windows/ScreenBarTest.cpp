#include "ModuleFixture.h"
#include "controls/TKVDMTSelection.h"
#include "controls/TKVDMTSelections.h"
#include "controls/TKVDMultyTrim.h"
#include "core/AppActions.h"
#include "core/AppEvents.h"
#include "core/CEventsManager.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinPanel.h"
#include "skin/TspSkinStdLabel.h"
#include "vcl/DateUtils.h"
#include "vcl/SysUtilsDateTime.h"
#include "vcl/TAction.h"
#include "vcl/TApplication.h"
#include "vcl/THintWindow.h"
#include "vcl/TImage.h"
#include "vcl/TTimer.h"
#include "win/Clock.h"
#include "win/FakeClock.h"
#include "win/Input.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessages.h"
#include "win/WindowPlacement.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmScreenBar.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace screen_bar_test
{
using testing_support::PumpApplication;

class ScreenBarTest : public screen_windows_test::ModuleFixture
{
protected:
    void TearDown() override
    {
        Bar.reset();
        ModuleFixture::TearDown();
    }

    // The bar as the screen window makes it over the 1024 x 768 monitor, shown.
    void ShowBar()
    {
        Bar = std::make_unique<TfrmScreenBar>(nullptr);
        Bar->SetPlacement(TRect{0, 0, 1024, 768});
        Bar->SetChannelName("Channel One");
        Bar->Show();
        PumpApplication();
    }

    void Fire(std::int32_t Code, std::int32_t A, std::int32_t B = 0) { Module->EventsManager->FireEvent(Code, A, B); }
    TAppActions* Actions() { return Module->Actions; }
    String Time() { return Bar->lblTime->Caption(); }

    std::unique_ptr<TfrmScreenBar> Bar;
};

// The bar lies along the bottom of the monitor, topmost; its clock, state and channel name sit in
// the skin's areas on the panel; every button is drawn from its own skin record, bound to its
// action, and shows on the bar's picture where it is placed.
TEST_F(ScreenBarTest, LaysItselfOutAlongTheMonitorsBottomFromTheSkin)
{
    Bar = std::make_unique<TfrmScreenBar>(nullptr);
    Bar->SetPlacement(TRect{0, 0, 1024, 768});
    Bar->GetScreenVolume = [] { return 40000; };
    Bar->IsScreenMuted = [] { return true; };
    Bar->Show();
    PumpApplication();

    RECT Window{};
    GetWindowRect(Bar->Handle(), &Window);
    EXPECT_EQ(Window.left, 0);
    EXPECT_EQ(Window.right, 1024);
    EXPECT_EQ(Window.bottom, 768);
    EXPECT_EQ(Window.bottom - Window.top, Bar->pnlBack->Height());
    EXPECT_TRUE(GetWindowLong(Bar->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(Bar->IsShown());

    RECT Area{};
    ASSERT_TRUE(Module->ScreenSkinData->GetAreaRect("fscrtimearea", Area));
    EXPECT_EQ(Bar->lblTime->Parent(), Bar->pnlBack);
    EXPECT_EQ(Bar->lblTime->Top(), Area.top);
    EXPECT_EQ(Bar->lblTime->Left() + Bar->lblTime->Width(),
              Area.left + std::min(Bar->lblTime->Width(), TfrmScreenBar::MaxTimeWidth));
    ASSERT_TRUE(Module->ScreenSkinData->GetAreaRect("stateareafscr", Area));
    EXPECT_EQ(Bar->imgState->Left(), Area.left);
    EXPECT_EQ(Bar->imgState->Top(), Area.top);
    EXPECT_EQ(Bar->lblState->Left(), Area.left + 15);
    ASSERT_TRUE(Module->ScreenSkinData->GetAreaRect("chnameareafscr", Area));
    EXPECT_EQ(Bar->lblChannelName->BoundsRect(), TRect(Area));

    // The sound as the screen window has it.
    EXPECT_EQ(Bar->slVolume->Value(), 40000);
    EXPECT_EQ(Bar->btnMute->SkinDataName(), "btnmuteofffscr");
    EXPECT_EQ(Bar->slVolume->Left() + Bar->slVolume->Width(), 1024 - 8) << "the volume bar keeps to the right edge";

    struct Row
    {
        TspSkinButton* Button;
        TAction* Action;
    };
    const Row Rows[] = {
        {Bar->btnPlay, Actions()->actPlay},
        {Bar->btnPause, Actions()->actPause},
        {Bar->btnStop, Actions()->actStop},
        {Bar->btnRecord, Actions()->actRecord},
        {Bar->btnTimeshift, Actions()->actTimeshift},
        {Bar->btnMute, Actions()->actMute},
        {Bar->btnChannelUp, Actions()->actChannelPrev},
        {Bar->btnChannelDown, Actions()->actChannelNext},
        {Bar->btnBackChannel, Actions()->actChannelBack},
        {Bar->btnPrevFile, Actions()->actPlayPrev},
        {Bar->btnNextFile, Actions()->actPlayNext},
        {Bar->btnFiles, Actions()->actShowFiles},
    };
    for (const Row& R : Rows)
    {
        SCOPED_TRACE(R.Button->Name());
        EXPECT_GE(R.Button->SkinIndex(), 0) << R.Button->SkinDataName();
        EXPECT_EQ(R.Button->Action(), R.Action);
        // The button's face differs from the panel in the gap just right of it.
        const int Y = R.Button->Top() + R.Button->Height() / 2;
        std::uint32_t Face = 0, Gap = 0;
        ASSERT_TRUE(display::WindowPixel(Bar->Handle(), R.Button->Left() + 4, Y, Face));
        ASSERT_TRUE(display::WindowPixel(Bar->Handle(), R.Button->Left() + R.Button->Width() + 1, Y, Gap));
        EXPECT_NE(Face, Gap);
    }
}

// The mute button shows the sound as it is: the speaker with its waves while the sound is on, the
// speaker crossed out in red while it is muted.
TEST_F(ScreenBarTest, MuteButtonShowsTheSoundAsItIs)
{
    for (const bool Muted : {false, true})
    {
        SCOPED_TRACE(Muted ? "muted" : "sound on");
        Bar = std::make_unique<TfrmScreenBar>(nullptr);
        Bar->SetPlacement(TRect{0, 0, 1024, 768});
        Bar->IsScreenMuted = [Muted] { return Muted; };
        Bar->Show();
        PumpApplication();
        TspSkinButton* Mute = Bar->btnMute;
        const TPoint Origin = Mute->ClientToScreen(TPoint(0, 0));
        RECT Window{};
        GetWindowRect(Bar->Handle(), &Window);
        int Red = 0;
        for (int Y = 0; Y < Mute->Height(); ++Y)
            for (int X = 0; X < Mute->Width(); ++X)
            {
                std::uint32_t Rgb = 0;
                display::WindowPixel(Bar->Handle(), Origin.x - Window.left + X, Origin.y - Window.top + Y, Rgb);
                if (((Rgb >> 16) & 0xFF) > 0xC0 && ((Rgb >> 8) & 0xFF) < 0x80)
                    ++Red;
            }
        EXPECT_EQ(Red > 0, Muted) << Red << " red pixels";
        Bar.reset();
    }
}

// A recording started while the bar is visible counts from its event; a pause freezes the clock
// and the time after the resume goes on from there; the stop shows the channel name again.
TEST_F(ScreenBarTest, RecordingClockCountsWithoutThePause)
{
    WinKernel::FakeClock Clock;
    auto Run = [&](int Ms) {
        for (int T = 0; T < Ms; T += 100)
        {
            Clock.Advance(100);
            PumpApplication();
        }
    };
    ShowBar();
    EXPECT_TRUE(Bar->lblChannelName->Visible());
    Actions()->IncludeState(stRecording);
    Fire(evRecord, ekRecordStarted);
    EXPECT_EQ(Bar->lblState->Caption(), "Record");
    EXPECT_TRUE(Bar->imgState->Visible());
    EXPECT_FALSE(Bar->lblChannelName->Visible());
    Run(5000);
    EXPECT_EQ(Time(), "00:00:05");

    const DWORD PauseTick = GetTickCount();
    Fire(evRecord, ekRecordPaused);
    Actions()->IncludeState(stPaused);
    EXPECT_EQ(Bar->lblState->Caption(), "Pause");
    Run(3000);
    EXPECT_EQ(Time(), "00:00:05");

    Actions()->ExcludeState(stPaused, false);
    Fire(evRecord, ekRecordResumed, static_cast<std::int32_t>(PauseTick));
    Run(2000);
    EXPECT_EQ(Time(), "00:00:07");

    Actions()->ExcludeState(stRecording, false);
    Fire(evRecord, ekRecordStopped);
    EXPECT_FALSE(Bar->lblState->Visible());
    EXPECT_FALSE(Bar->imgState->Visible());
    EXPECT_TRUE(Bar->lblChannelName->Visible());
    EXPECT_EQ(Bar->lblTime->Tag, tmWallClock);
}

// Windows whose control panel reports a recording started at tick 1,000,000 and paused at
// 1,065,000.
class PausedRecordingTargets : public TAppWindowTargets
{
public:
    std::uint32_t GetRecordStartTick() override { return 1000000; }
    std::uint32_t GetPauseStartTick() override { return 1065000; }
};

// Shown in the middle of a paused recording, the bar says "Pause" with the clock at the recorded
// length; after the resume the clock goes on from there.
TEST_F(ScreenBarTest, ShownDuringAPausedRecordingTheClockWaitsAtTheRecordedLength)
{
    WinKernel::FakeClock Clock(1100000);
    PausedRecordingTargets Paused;
    Module.reset();
    Module = std::make_unique<TAppDataModule>(nullptr, &Paused);
    AppDataModule = Module.get();
    Actions()->IncludeState(stRecording);
    Actions()->IncludeState(stPaused);
    ShowBar();
    EXPECT_EQ(Bar->lblState->Caption(), "Pause");
    EXPECT_EQ(Time(), "00:01:05");
    Clock.Advance(1000);
    PumpApplication();
    EXPECT_EQ(Time(), "00:01:05");

    Actions()->ExcludeState(stPaused, false);
    Fire(evRecord, ekRecordResumed, 1065000);
    for (int T = 0; T < 2000; T += 100)
    {
        Clock.Advance(100);
        PumpApplication();
    }
    EXPECT_EQ(Time(), "00:01:07");
    Bar.reset();
    Module.reset();
    AppDataModule = nullptr;
}

// Clicking the clock cycles the modes of the running operation; any other mode goes to the wall
// clock.
TEST_F(ScreenBarTest, ClockClicksCycleTheRunningOperationsModes)
{
    struct Case
    {
        int State;
        int Start;
        std::vector<int> Modes;
    };
    const Case Cases[] = {
        {stPlaying, tmPlayPosition, {tmPlayRemaining, tmWallClock, tmPlayPosition}},
        {stTimeshift, tmTimeshiftDelay, {tmTimeshiftLength, tmWallClock, tmTimeshiftDelay}},
        {stRecording, tmRecordElapsed, {tmRecordWallClock, tmWallClock, tmRecordElapsed}},
        {stRecording, tmPlayPosition, {tmWallClock, tmRecordElapsed, tmRecordWallClock}},
        {stNone, tmRecordElapsed, {tmWallClock, tmWallClock}},
    };
    ShowBar();
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(C.State);
        if (C.State != stNone)
            Actions()->IncludeState(static_cast<std::int8_t>(C.State));
        Bar->lblTime->Tag = C.Start;
        std::vector<int> Seen;
        for (size_t I = 0; I < C.Modes.size(); ++I)
        {
            Bar->lblTimeClick(Bar->lblTime);
            Seen.push_back(static_cast<int>(Bar->lblTime->Tag));
        }
        EXPECT_EQ(Seen, C.Modes);
        if (C.State != stNone)
            Actions()->ExcludeState(static_cast<std::int8_t>(C.State), false);
    }
}

// Playback and timeshift show their state and enable the play bar; a timeshift tick that finds no
// buffer changes nothing and keeps the timer running; the stops hide the state again.
TEST_F(ScreenBarTest, PlaybackAndTimeshiftEventsShowTheirState)
{
    ShowBar();
    Actions()->IncludeState(stPlaying);
    Fire(evFilePlayer, ekPlayStarted);
    EXPECT_EQ(Bar->lblState->Caption(), "Play");
    EXPECT_TRUE(Bar->slPlay->Enabled());
    EXPECT_TRUE(Bar->PlayTimer->Enabled());
    EXPECT_EQ(Bar->lblTime->Tag, tmPlayPosition);
    EXPECT_FALSE(Bar->lblChannelName->Visible());
    Fire(evFilePlayer, ekPlayPaused);
    EXPECT_EQ(Bar->lblState->Caption(), "Pause");
    EXPECT_FALSE(Bar->PlayTimer->Enabled());
    Actions()->ExcludeState(stPlaying, false);
    Fire(evFilePlayer, ekPlayStopped);
    EXPECT_FALSE(Bar->slPlay->Enabled());
    EXPECT_FALSE(Bar->lblState->Visible());
    EXPECT_TRUE(Bar->lblChannelName->Visible());

    Actions()->IncludeState(stTimeshift);
    Fire(evTimeshift, ekTimeshiftStarted, 1);
    EXPECT_EQ(Bar->lblState->Caption(), "Timeshift");
    EXPECT_EQ(Bar->lblTime->Tag, tmTimeshiftDelay);
    Bar->lblTime->SetCaption("-00:00:03");
    Bar->OnPlayTimer(Bar->PlayTimer);
    EXPECT_EQ(Time(), "-00:00:03");
    EXPECT_TRUE(Bar->PlayTimer->Enabled());
    Fire(evTimeshift, ekTimeshiftPaused);
    EXPECT_EQ(Bar->lblState->Caption(), "Pause");
    Actions()->ExcludeState(stTimeshift, false);
    Fire(evTimeshift, ekTimeshiftStopped);
    EXPECT_FALSE(Bar->PlayTimer->Enabled());
    EXPECT_FALSE(Bar->lblState->Visible());
    EXPECT_EQ(Bar->lblTime->Tag, tmWallClock);
}

// The volume bar's filled part ends at its value; freeing the bar leaves the event bus.
TEST_F(ScreenBarTest, VolumeFillsToTheValueAndTheBarLeavesTheBus)
{
    const int Before = Module->EventsManager->SubscriberCount();
    ShowBar();
    EXPECT_EQ(Module->EventsManager->SubscriberCount(), Before + 1);
    Bar->slVolume->SetValue(30000);
    EXPECT_EQ(Bar->slVolume->Selections()->GetSelection(0)->End(), 30000);
    // A click jumps to the point under the pointer, and the filled part follows.
    TKVDMultyTrim* Volume = Bar->slVolume;
    const int X = Volume->PixelOf(60000, true, false, true), Y = Volume->Height() / 2;
    Volume->Perform(WM_LBUTTONDOWN, MK_LBUTTON, static_cast<LPARAM>(X | (Y << 16)));
    Volume->Perform(WM_LBUTTONUP, 0, static_cast<LPARAM>(X | (Y << 16)));
    EXPECT_NEAR(Volume->Value(), 60000, 3000) << "within a few pixels of the click";
    EXPECT_EQ(Volume->Selections()->GetSelection(0)->End(), Volume->Value());
    EXPECT_FALSE(Volume->JumpWhenClick) << "the click's own settings come back";
    EXPECT_TRUE(Volume->OnMouseDown);
    Bar.reset();
    EXPECT_EQ(Module->EventsManager->SubscriberCount(), Before);
    Fire(evRecord, ekRecordStarted);
}
// The brightest colour value (the largest of red, green and blue) of a button as its window shows
// it: its symbol, on the dark skin.
int Peak(TCustomForm* Form, TControl* Button)
{
    Form->Repaint();
    PumpApplication();
    const TPoint Origin = Button->ClientToScreen(TPoint(0, 0));
    RECT Window{};
    GetWindowRect(Form->Handle(), &Window);
    int Peak = 0;
    for (int Y = 2; Y < Button->Height() - 2; ++Y)
        for (int X = 2; X < Button->Width() - 2; ++X)
        {
            std::uint32_t Rgb = 0;
            if (display::WindowPixel(Form->Handle(), Origin.x - Window.left + X, Origin.y - Window.top + Y, Rgb))
                Peak = std::max({Peak, static_cast<int>(Rgb >> 16 & 0xFF), static_cast<int>(Rgb >> 8 & 0xFF),
                                 static_cast<int>(Rgb & 0xFF)});
        }
    return Peak;
}

// A button its action disables looks disabled, on the control panel and on the full-screen bar:
// Play while a time shift runs, and every other button of both, shows its symbol dimmed to less
// than half its brightness, the coloured ones (Record, the red of the muted speaker) too.
TEST_F(ScreenBarTest, DisabledButtonsLookDisabled)
{
    ShowBar();
    auto Panel = std::make_unique<TfrmControl>(nullptr);
    Panel->Show();
    PumpApplication();

    Actions()->IncludeState(stHasRecordedFile);
    ASSERT_TRUE(Actions()->actPlay->Enabled());
    const int PlayOnPanel = Peak(Panel.get(), Panel->btnPlay), PlayOnBar = Peak(Bar.get(), Bar->btnPlay);
    Actions()->IncludeState(stTimeshift);
    ASSERT_FALSE(Panel->btnPlay->Enabled());
    EXPECT_LT(2 * Peak(Panel.get(), Panel->btnPlay), PlayOnPanel);
    EXPECT_LT(2 * Peak(Bar.get(), Bar->btnPlay), PlayOnBar);
    Actions()->ExcludeState(stTimeshift, true);

    for (TCustomForm* Form : {static_cast<TCustomForm*>(Panel.get()), static_cast<TCustomForm*>(Bar.get())})
        for (int I = 0; I < Form->ComponentCount(); ++I)
        {
            auto* Button = dynamic_cast<TspSkinButton*>(Form->Components(I));
            if (!Button || !Button->Visible())
                continue;
            SCOPED_TRACE(Form->Name() + "." + Button->Name() + " (" + Button->SkinDataName() + ")");
            auto* Action = dynamic_cast<TAction*>(Button->Action());
            auto Enable = [&](bool Enabled) { Action ? Action->SetEnabled(Enabled) : Button->SetEnabled(Enabled); };
            Enable(true);
            const int Enabled = Peak(Form, Button);
            Enable(false);
            ASSERT_FALSE(Button->Enabled());
            EXPECT_LT(2 * Peak(Form, Button), Enabled);
            Enable(true);
        }
    Panel.reset();
}
// The bar lies along the screen's bottom edge: a button's hint, which shows below the pointer
// where there is room, shows above it here, whole on the screen (the right-most button's too).
TEST_F(ScreenBarTest, ButtonHintsShowAboveThePointerOnTheScreen)
{
    ShowBar();
    for (TspSkinButton* Button : {Bar->btnMute, Bar->btnPlay, Bar->btnFiles})
    {
        SCOPED_TRACE(Button->Name());
        ASSERT_FALSE(Button->Hint().empty());
        // The right-most point of the button.
        const TPoint Pointer = Button->ClientToScreen(TPoint(Button->Width() - 1, Button->Height() / 2));
        Application->ActivateHint(Pointer);
        THintWindow* Hint = Application->HintWindow();
        ASSERT_TRUE(Hint && Hint->Visible());
        RECT Place{};
        GetWindowRect(Hint->Handle(), &Place);
        EXPECT_GE(Place.left, 0);
        EXPECT_GE(Place.top, 0);
        EXPECT_LE(Place.right, 1024);
        EXPECT_LE(Place.bottom, Pointer.y) << "over the pointer or below the screen's edge";
        Application->CancelHint();
    }
}
} // namespace screen_bar_test
