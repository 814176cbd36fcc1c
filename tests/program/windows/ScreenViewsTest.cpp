// The screen window's views on the installed skins without a tuner, on the test clock: the
// full-screen bar's slide out and in with the cursor, the picture keeping the keyboard in full
// screen, compact view's placement and its always-on-top rule, the caption's maximise button and
// system menu, the compact start-up setting, and the tray icon (double click by view, the balloon
// time-out of a tray start).

#include "ModuleFixture.h"
#include "controls/TKVDMultyTrim.h"
#include "core/AppActions.h"
#include "core/AppStates.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "tuner/host/TCHestan4.h"
#include "vcl/TApplication.h"
#include "vcl/TForm.h"
#include "vcl/THintWindow.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPanel.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TTimer.h"
#include "vcl/TTrayIcon.h"
#include "win/Activation.h"
#include "win/Clock.h"
#include "win/FakeClock.h"
#include "win/Input.h"
#include "win/TrayIcon.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessages.h"
#include "win/WindowPlacement.h"
#include "windows/TNewTitleButton.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmScreen.h"
#include "windows/TfrmScreenBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace screen_views_test
{
using testing_support::PumpApplication;

RECT ScreenRect(HWND Window)
{
    RECT R{};
    GetWindowRect(Window, &R);
    return R;
}

bool Topmost(HWND Window)
{
    return (GetWindowLong(Window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

class ScreenViewsTest : public screen_windows_test::ModuleFixture
{
protected:
    void SetUp() override
    {
        Clock = std::make_unique<WinKernel::FakeClock>();
        ModuleFixture::SetUp();
        AppClosing = false;
        StartCompact = false;
        ShowScreen = true;
        // Made as the program makes it: the application's main form.
        Application->CreateForm(frmScreen);
        ASSERT_EQ(Application->MainForm(), frmScreen);
        frmScreen->Show();
        // No tuner search: only the views count here.
        frmScreen->StartTimer->SetEnabled(false);
        PumpApplication();
    }

    void TearDown() override
    {
        WinInput::InjectKey(VK_SHIFT, false);
        delete frmScreen;
        ModuleFixture::TearDown();
        Clock.reset();
    }

    // Moves the clock on by Ms in 10 ms steps, handling the messages of each step.
    void Run(unsigned Ms)
    {
        for (unsigned T = 0; T < Ms; T += 10)
        {
            Clock->Advance(10);
            PumpApplication();
        }
    }

    TAppActions* Actions() { return Module->Actions; }
    bool Has(int State) { return Actions()->HasState(State); }
    TWinControl* Picture()
    {
        return frmScreen->dxCapture ? static_cast<TWinControl*>(frmScreen->dxCapture)
                                    : static_cast<TWinControl*>(frmScreen->CapturePanel);
    }

    std::unique_ptr<WinKernel::FakeClock> Clock;
};

// Full screen takes the capture panel out of the window over the whole monitor with the bar at
// its bottom. Left alone the bar stays 4000 ms after the first tick that finds the mouse idle,
// then slides out 5 px per 20 ms and the cursor over the picture goes; a mouse move brings the
// cursor back and slides the bar in 10 px per 20 ms. Leaving puts the panel back where it was.
TEST_F(ScreenViewsTest, FullScreenBarSlidesOutWhenIdleAndInOnAMove)
{
    WinInput::InjectMouseMove(500, 300);
    PumpApplication();
    // The handler keeps the position of every move, also outside full screen.
    frmScreen->OnScreenMouseMove(MAKELPARAM(500, 300), 0);
    const TRect Bounds = frmScreen->CapturePanel->BoundsRect();
    const HWND Panel = frmScreen->CapturePanel->Handle();

    frmScreen->ToggleFullScreen();
    PumpApplication();
    ASSERT_TRUE(Has(stFullScreen));
    TfrmScreenBar* Bar = frmScreen->ScreenBar();
    ASSERT_NE(Bar, nullptr);
    const RECT Monitor = ScreenRect(Panel);
    EXPECT_EQ(Monitor.left, 0);
    EXPECT_EQ(Monitor.top, 0);
    EXPECT_EQ(Monitor.right, 1024);
    EXPECT_EQ(Monitor.bottom, 768);
    EXPECT_TRUE(Topmost(Panel));
    EXPECT_NE(GetParent(Panel), frmScreen->Handle());
    EXPECT_FALSE(Actions()->actCompactView->Enabled());
    EXPECT_TRUE(frmScreen->TrayIcon->Visible());
    EXPECT_FALSE(IsWindowVisible(Application->Handle()));
    const int Line = 768 - Bar->Height();
    EXPECT_EQ(Bar->Top(), Line);
    EXPECT_TRUE(Bar->Visible());

    // Idle ticks at 1000..5000 ms: the one at 5000 finds the mouse idle; 4000 ms later the bar
    // begins to move.
    Run(8990);
    EXPECT_EQ(Bar->Top(), Line);
    std::vector<int> Tops;
    for (int Step = 0; Step < 40 && Bar->Visible(); ++Step)
    {
        Run(10);
        if (Tops.empty() ? Bar->Top() != Line : Bar->Top() != Tops.back())
            Tops.push_back(Bar->Top());
    }
    ASSERT_FALSE(Bar->Visible());
    std::vector<int> Expected;
    for (int Top = Line + 5; Top <= 768; Top += 5)
        Expected.push_back(Top);
    EXPECT_EQ(Tops, Expected);
    EXPECT_EQ(Picture()->Cursor(), crNone);

    // A move with the same position and no button is no move.
    frmScreen->OnScreenMouseMove(MAKELPARAM(500, 300), 0);
    Run(100);
    EXPECT_FALSE(Bar->Visible());
    // A real move reaches the step through the application's message handler.
    WinInput::InjectMouseMove(501, 300);
    PumpApplication();
    EXPECT_EQ(Picture()->Cursor(), crDefault);
    Tops.clear();
    for (int Step = 0; Step < 40 && Bar->Top() != Line; ++Step)
    {
        const int Before = Bar->Top();
        Run(10);
        if (Bar->Top() != Before)
            Tops.push_back(Bar->Top());
    }
    EXPECT_TRUE(Bar->Visible());
    EXPECT_EQ(Tops, (std::vector<int>{758, 748, 738, Line}));
    Run(20);
    EXPECT_EQ(frmScreen->CursorTimer->Tag, TfrmScreen::ctagIdle);
    EXPECT_EQ(frmScreen->CursorTimer->Interval(), 1000u);

    frmScreen->ToggleFullScreen();
    PumpApplication();
    EXPECT_FALSE(Has(stFullScreen));
    EXPECT_EQ(frmScreen->ScreenBar(), nullptr);
    EXPECT_EQ(GetParent(Panel), frmScreen->Handle());
    EXPECT_EQ(frmScreen->CapturePanel->BoundsRect(), Bounds);
    EXPECT_FALSE(Topmost(Panel));
    EXPECT_TRUE(Actions()->actCompactView->Enabled());
    EXPECT_FALSE(frmScreen->TrayIcon->Visible());
    EXPECT_EQ(Picture()->Cursor(), crDefault);
}

// The bar stays while the mouse rests on it, however long.
TEST_F(ScreenViewsTest, FullScreenBarStaysWhileTheMouseRestsOnIt)
{
    frmScreen->ToggleFullScreen();
    PumpApplication();
    TfrmScreenBar* Bar = frmScreen->ScreenBar();
    ASSERT_NE(Bar, nullptr);
    WinInput::InjectMouseMove(500, 766);
    PumpApplication();
    Run(15000);
    EXPECT_TRUE(Bar->Visible());
    EXPECT_EQ(Bar->Top(), 768 - Bar->Height());
    frmScreen->ToggleFullScreen();
}

// In full screen the picture has the keyboard: the bar shows, slides in and is clicked without
// taking it. A control of the bar that took the focus (Space gives it to the pause button) gives
// the keyboard back to the picture as the bar slides out, not to a window under the picture.
TEST_F(ScreenViewsTest, ThePictureKeepsTheKeyboardInFullScreen)
{
    // Another window of the program, owned by the screen window as the favourites window is: above
    // it, and under the picture in full screen.
    TForm Beside(nullptr);
    Beside.SetBounds(600, 100, 200, 200);
    SetWindowLongPtr(Beside.Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(frmScreen->Handle()));
    Beside.Show();
    SetForegroundWindow(frmScreen->Handle());
    WinInput::InjectMouseMove(500, 300);
    PumpApplication();
    frmScreen->ToggleFullScreen();
    PumpApplication();
    TfrmScreenBar* Bar = frmScreen->ScreenBar();
    ASSERT_NE(Bar, nullptr);
    ASSERT_TRUE(Bar->Visible());
    const HWND Panel = frmScreen->CapturePanel->Handle();
    const auto PictureHasTheKeyboard = [&] {
        return GetActiveWindow() == Panel && (GetFocus() == Panel || IsChild(Panel, GetFocus()));
    };
    EXPECT_TRUE(PictureHasTheKeyboard());
    const TPoint Name = Bar->lblChannelName->ClientToScreen(TPoint(4, 4));
    WinInput::InjectMouseMove(Name.x, Name.y);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    PumpApplication();
    EXPECT_TRUE(PictureHasTheKeyboard()) << "after a click on the bar";

    WinInput::InjectMouseMove(500, 300);
    PumpApplication();
    // As Space gives the focus to the bar's pause button (off here, without a tuner).
    ::SetFocus(Bar->slVolume->Handle());
    ASSERT_EQ(GetActiveWindow(), Bar->Handle());
    Run(9000);
    for (int Step = 0; Step < 40 && Bar->Visible(); ++Step)
        Run(10);
    ASSERT_FALSE(Bar->Visible());
    EXPECT_TRUE(PictureHasTheKeyboard()) << "after the bar slid out";
    frmScreen->ToggleFullScreen();
    PumpApplication();
}

// The pointer goes to the bottom of the picture in one move and rests where a button of the bar
// comes as the bar slides in under it: no mouse message tells the button, yet its hint shows after
// the hint's pause, as after a move onto it, right above the pointer and whole on the screen. The
// application's idle time runs here as in the program's loop.
TEST_F(ScreenViewsTest, FullScreenBarButtonThatSlidesUnderTheRestingPointerShowsItsHint)
{
    frmScreen->ToggleFullScreen();
    PumpApplication();
    TfrmScreenBar* Bar = frmScreen->ScreenBar();
    ASSERT_NE(Bar, nullptr);
    TspSkinButton* Mute = Bar->btnMute;
    ASSERT_FALSE(Mute->Hint().empty());
    const TPoint OnMute = Mute->ClientToScreen(TPoint(Mute->Width() / 2, Mute->Height() / 2));
    // Left alone, the bar slides out.
    WinInput::InjectMouseMove(500, 300);
    PumpApplication();
    for (int Step = 0; Step < 1500 && Bar->Visible(); ++Step)
        Run(10);
    ASSERT_FALSE(Bar->Visible());

    auto HintShown = [] { return Application->HintWindow() && Application->HintWindow()->Visible(); };
    Application->OnIdle = [](TObject*, bool& Done) { Done = false; };
    WinInput::InjectMouseMove(OnMute.x, OnMute.y);
    for (int Step = 0; Step < 300 && !HintShown(); ++Step)
    {
        Run(10);
        Application->HandleMessage();
    }
    Application->OnIdle = nullptr;
    EXPECT_EQ(Bar->Top(), 768 - Bar->Height());
    ASSERT_TRUE(HintShown());
    THintWindow* Hint = Application->HintWindow();
    EXPECT_EQ(Hint->Caption(), Mute->Hint());
    const RECT Place = ScreenRect(Hint->Handle());
    EXPECT_LT(Place.bottom, OnMute.y);
    EXPECT_GE(Place.top, 0);
    EXPECT_LE(Place.right, 1024);
    Application->CancelHint();
    frmScreen->ToggleFullScreen();
}

// The first compact view sits at 250 x 200 in the bottom right corner of the work area, a later
// one where the last one was left; outside it the window has its normal bounds.
TEST_F(ScreenViewsTest, CompactViewFirstAtTheBottomRightThenWhereItWasLeft)
{
    const TRect Normal = frmScreen->BoundsRect();
    Actions()->actCompactView->Execute();
    PumpApplication();
    ASSERT_TRUE(Has(stCompactView));
    EXPECT_EQ(frmScreen->BoundsRect(), TRect(1024 - 250, 768 - 200, 1024, 768));
    EXPECT_EQ(frmScreen->SkinForm->MinWidth(), 240);
    EXPECT_TRUE(frmScreen->TrayIcon->Visible());
    EXPECT_FALSE(IsWindowVisible(Application->Handle()));
    frmScreen->SetBounds(100, 120, 300, 240);

    Actions()->actCompactView->Execute();
    PumpApplication();
    ASSERT_FALSE(Has(stCompactView));
    EXPECT_EQ(frmScreen->BoundsRect(), Normal);
    EXPECT_EQ(frmScreen->SkinForm->MinWidth(), 360);
    EXPECT_FALSE(frmScreen->TrayIcon->Visible());
    // The skin's maximise button is ours again: it runs full screen.
    EXPECT_NE(dynamic_cast<TNewTitleButton*>(frmScreen->SkinForm->FindButton(cmMaximize)), nullptr);

    Actions()->actCompactView->Execute();
    PumpApplication();
    EXPECT_EQ(frmScreen->BoundsRect(), TRect(100, 120, 400, 360));
    Actions()->actCompactView->Execute();
}

// Compact view switches always on top on when it was off and back off when it ends; a choice the
// user made (before, or during compact view) stands.
TEST_F(ScreenViewsTest, CompactViewAlwaysOnTopRule)
{
    struct Case
    {
        const char* Name;
        bool OnBefore;
        int ClicksDuring;
        bool OnAfter;
    };
    const Case Cases[] = {
        {"off before", false, 0, false},
        {"on before", true, 0, true},
        {"switched off and on again during", false, 2, true},
        {"switched off during", false, 1, false},
    };
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        if (C.OnBefore)
            frmScreen->ppmOnTopClick(nullptr);
        Actions()->actCompactView->Execute();
        PumpApplication();
        EXPECT_TRUE(Has(stAlwaysOnTop));
        EXPECT_TRUE(Topmost(frmScreen->Handle()));
        EXPECT_TRUE(frmScreen->ppmOnTop->Checked());
        for (int I = 0; I < C.ClicksDuring; ++I)
            frmScreen->ppmOnTopClick(nullptr);
        Actions()->actCompactView->Execute();
        PumpApplication();
        EXPECT_EQ(Has(stAlwaysOnTop), C.OnAfter);
        EXPECT_EQ(Topmost(frmScreen->Handle()), C.OnAfter);
        EXPECT_EQ(frmScreen->ppmOnTop->Checked(), C.OnAfter);
        if (Has(stAlwaysOnTop))
            frmScreen->ppmOnTopClick(nullptr);
    }
}

// The system menu's maximise item runs full screen; a maximise of the skin frame is undone.
TEST_F(ScreenViewsTest, MaximiseMeansFullScreen)
{
    frmScreen->SkinForm->OnSkinMenuOpen(frmScreen->SkinForm);
    TMenuItem* Item = frmScreen->SkinForm->FindSysMenuItem("DSF_MAXITEM");
    ASSERT_NE(Item, nullptr);
    EXPECT_EQ(Item->Action(), Actions()->actFullScreen);
    Item->Click();
    PumpApplication();
    EXPECT_TRUE(Has(stFullScreen));
    Actions()->actFullScreen->Execute();
    EXPECT_FALSE(Has(stFullScreen));

    frmScreen->SkinForm->MaximizeAll();
    PumpApplication();
    EXPECT_NE(frmScreen->WindowState(), wsMaximized);

    // The caption button runs its action only when released over it.
    const RECT Button = ScreenRect(frmScreen->btnMaximize->Handle());
    WinInput::InjectMouseMove(Button.left - 30, Button.top + 5);
    PumpApplication();
    frmScreen->BtnClick(frmScreen->btnMaximize);
    EXPECT_FALSE(Has(stFullScreen));
    WinInput::InjectMouseMove(Button.left + 2, Button.top + 2);
    PumpApplication();
    frmScreen->BtnClick(frmScreen->btnMaximize);
    EXPECT_TRUE(Has(stFullScreen));
    Actions()->actFullScreen->Execute();
}

// "Run in compact mode" keeps bit 1 of "StartDefaultTuner"; with a default tuner saved (bit 0)
// no question is asked.
TEST_F(ScreenViewsTest, CompactStartupKeepsItsBit)
{
    Module->UserSettings->WriteInteger("StartDefaultTuner", 1);
    frmScreen->ppiCompactStartup->Click();
    EXPECT_TRUE(frmScreen->ppiCompactStartup->Checked());
    EXPECT_EQ(Module->UserSettings->ReadInteger("StartDefaultTuner", 0), 3);
    frmScreen->ppiCompactStartup->Click();
    EXPECT_FALSE(frmScreen->ppiCompactStartup->Checked());
    EXPECT_EQ(Module->UserSettings->ReadInteger("StartDefaultTuner", 0), 1);
}

// A double click on the tray icon leaves the view in force: full screen, compact view (with
// Shift it hides or shows the window instead); a double click while one runs is dropped.
TEST_F(ScreenViewsTest, TrayDoubleClickByView)
{
    auto DoubleClick = [] {
        for (const WinShell::TrayIconState& Icon : WinShell::TrayIcons())
            if (Icon.Window == frmScreen->TrayIcon->Handle())
                WinShell::TrayIconMouse(Icon.Window, Icon.Id, WM_LBUTTONDBLCLK);
        PumpApplication();
    };

    frmScreen->ToggleFullScreen();
    frmScreen->TrayIcon->Tag = 1;
    DoubleClick();
    EXPECT_TRUE(Has(stFullScreen)) << "a double click while one runs";
    frmScreen->TrayIcon->Tag = 0;
    DoubleClick();
    EXPECT_FALSE(Has(stFullScreen));

    Actions()->actCompactView->Execute();
    PumpApplication();
    ASSERT_TRUE(Has(stCompactView));
    WinInput::InjectKey(VK_SHIFT, true);
    PumpApplication();
    DoubleClick();
    EXPECT_TRUE(Has(stCompactView));
    EXPECT_FALSE(ShowScreen);
    EXPECT_FALSE(IsWindowVisible(frmScreen->Handle()));
    EXPECT_EQ(frmScreen->ppmTrayHide->Caption(), frmScreen->Text("ppmTrayShow"));
    DoubleClick();
    EXPECT_TRUE(ShowScreen);
    EXPECT_TRUE(IsWindowVisible(frmScreen->Handle()));
    EXPECT_EQ(frmScreen->ppmTrayHide->Caption(), frmScreen->Text("ppmTrayHide"));
    WinInput::InjectKey(VK_SHIFT, false);
    PumpApplication();
    DoubleClick();
    EXPECT_FALSE(Has(stCompactView));
    EXPECT_EQ(frmScreen->TrayIcon->Tag, 0);
}

// During a tray start the tray window's procedure reports the balloon's time-out to the screen
// window, which stops the balloons and puts the procedure back; other notices still reach the
// icon. A click on a balloon stops them as well.
TEST_F(ScreenViewsTest, TrayBalloonTimeOutEndsTheBalloonsOfATrayStart)
{
    TTrayIcon* Tray = frmScreen->TrayIcon;
    Tray->SetVisible(true);
    const LONG_PTR Own = GetWindowLongPtr(Tray->Handle(), GWLP_WNDPROC);
    frmScreen->HookTrayWindow();
    EXPECT_NE(OldTrayWindowProc, nullptr);
    EXPECT_EQ(GetWindowLongPtr(Tray->Handle(), GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&TfrmScreen::TrayWindowProc));
    int DoubleClicks = 0;
    Tray->OnDblClick = [&](TObject*) { ++DoubleClicks; };
    WinShell::TrayIconState Icon = WinShell::TrayIcons().front();
    WinShell::TrayIconMouse(Icon.Window, Icon.Id, WM_LBUTTONDBLCLK);
    PumpApplication();
    EXPECT_EQ(DoubleClicks, 1);

    Tray->ShowBalloonHint("QEL Morvik", "Load programm settings.");
    Run(9000);
    EXPECT_TRUE(frmScreen->TrayBalloons());
    Run(1100);
    EXPECT_FALSE(Tray->BalloonShown());
    EXPECT_FALSE(frmScreen->TrayBalloons());
    EXPECT_EQ(OldTrayWindowProc, nullptr);
    EXPECT_EQ(GetWindowLongPtr(Tray->Handle(), GWLP_WNDPROC), Own);
    // Another message of that number from elsewhere changes nothing.
    SendMessage(frmScreen->Handle(), WM_TRAYBALLOONTIMEOUT, 0, 7);
}

TEST_F(ScreenViewsTest, ClickOnTheTrayBalloonEndsTheBalloons)
{
    TTrayIcon* Tray = frmScreen->TrayIcon;
    Tray->SetVisible(true);
    Tray->ShowBalloonHint("QEL Morvik", "Load programm settings.");
    const WinShell::TrayIconState Icon = WinShell::TrayIcons().front();
    ASSERT_TRUE(Icon.BalloonShown);
    WinShell::TrayBalloonClicked(Icon.Window, Icon.Id);
    PumpApplication();
    EXPECT_FALSE(frmScreen->TrayBalloons());
    EXPECT_FALSE(WinShell::TrayIcons().front().BalloonShown);
}
} // namespace screen_views_test
