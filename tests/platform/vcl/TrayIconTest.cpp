/*
 * Drives a tray icon component against a simulated notification area and checks both sides: what
 * the area shows and which events the component raises. Component calls change the area's state,
 * read back as a list of icons and matched by window handle; simulated mouse and balloon actions
 * go the other way and reach the handlers when the main thread pumps messages. Balloon timeouts
 * and icon cycling run on a fake clock, so a test advances it and then pumps. Several tests pump
 * first, to clear messages left in the queue.
 */
#include "win/TrayIcon.h"
#include "display/Display.h"
#include "support/MessagePump.h"
#include "vcl/TBitmap.h"
#include "vcl/TBrush.h"
#include "vcl/TCanvas.h"
#include "vcl/TImageList.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TTrayIcon.h"
#include "win/Cursors.h"
#include "win/FakeClock.h"
#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/Thread.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace
{
using testing_support::PumpMessages;

// Sets up the headless screen once, before the first test of the suite.
class TrayIconTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { display::UseHeadless(SIZE{1024, 768}); }
};

// The result points into the list passed in, so the list must outlive it. With a temporary list,
// only a comparison with nullptr within the same statement is valid.
const WinShell::TrayIconState* FindIcon(const std::vector<WinShell::TrayIconState>& Icons, HWND Window)
{
    for (const auto& Icon : Icons)
        if (Icon.Window == Window)
            return &Icon;
    return nullptr;
}

// The colour of the top-left pixel of the picture the area shows for the icon (0xAARRGGBB).
std::uint32_t ShownColour(HWND Window)
{
    // Held in a local because the icon pointer refers into it. An icon not found, one without a
    // picture and a picture without pixels all give 0.
    const auto Icons = WinShell::TrayIcons();
    const auto* Icon = FindIcon(Icons, Window);
    if (!Icon || !Icon->Icon)
        return 0;
    const auto* Picture = WinCursors::Image(Icon->Icon);
    return Picture && !Picture->Pixels.empty() ? Picture->Pixels[0] : 0;
}

// The procedure the program puts in front of the icon's window, chaining to the old one.
WNDPROC OldProc = nullptr;
// Global, like the saved procedure, because a window procedure is a plain function and can capture
// nothing.
std::vector<LPARAM> SeenNotices;
// Notes tray notices and passes every message on, so the component keeps working behind it.
LRESULT ReplacementProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (Msg == WM_TRAYNOTIFY)
        SeenNotices.push_back(lParam);
    return CallWindowProc(OldProc, hWnd, Msg, wParam, lParam);
}
} // namespace

TEST_F(TrayIconTest, VisibleAndHintReachTheArea)
{
    // Held by pointer so that the test can free it halfway and look at what remains.
    auto Tray = std::make_unique<TTrayIcon>(nullptr);
    HWND Window = Tray->Handle();
    ASSERT_TRUE(IsWindow(Window));
    Tray->SetHint("QEL Morvik");
    // The window exists from the start, but the area lists no icon until Visible is set.
    EXPECT_EQ(FindIcon(WinShell::TrayIcons(), Window), nullptr);

    Tray->SetVisible(true);
    auto Icons = WinShell::TrayIcons();
    const auto* Icon = FindIcon(Icons, Window);
    ASSERT_NE(Icon, nullptr);
    EXPECT_EQ(Icon->Tip, "QEL Morvik");
    EXPECT_EQ(Icon->CallbackMessage, 2048u);

    // A hint longer than the area keeps is cut before a whole character, never inside one.
    const String Long = String(126, 'a') + "\xC3\xA9" + "tail";
    // The 126 letters and the two-byte character make 128 bytes. The tip ends after the letters
    // instead of keeping half a character, while Hint still returns the full text.
    Tray->SetHint(Long);
    Icons = WinShell::TrayIcons();
    EXPECT_EQ(FindIcon(Icons, Window)->Tip, String(126, 'a'));
    EXPECT_EQ(Tray->Hint(), Long);

    Tray->SetVisible(false);
    EXPECT_EQ(FindIcon(WinShell::TrayIcons(), Window), nullptr);
    Tray->SetVisible(true);
    ASSERT_NE(FindIcon(WinShell::TrayIcons(), Window), nullptr);
    // Freeing the component takes its icon and window away.
    Tray.reset();
    // Window is a saved copy of the handle, so it can still be looked up after the component is
    // gone.
    EXPECT_EQ(FindIcon(WinShell::TrayIcons(), Window), nullptr);
    EXPECT_FALSE(IsWindow(Window));
}

TEST_F(TrayIconTest, BalloonTimesOutOnTheClockThroughAReplacedWindowProcedure)
{
    PumpMessages();
    WinKernel::FakeClock Clock;
    TTrayIcon Tray(nullptr);
    int Timeouts = 0;
    int Clicks = 0;
    Tray.OnBalloonHintTimeout = [&](TObject*) { ++Timeouts; };
    Tray.OnBalloonHintClick = [&](TObject*) { ++Clicks; };
    // Not shown while the icon is hidden.
    Tray.ShowBalloonHint("Title", "Please wait...");
    EXPECT_FALSE(Tray.BalloonShown());
    Tray.SetVisible(true);

    SeenNotices.clear();
    // The call returns the procedure it replaces; that has to be kept, both for chaining and for
    // putting it back later.
    OldProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(Tray.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ReplacementProc)));
    ASSERT_NE(OldProc, nullptr);

    Tray.ShowBalloonHint("Title", "Please wait...", bitWarning, 15000);
    EXPECT_TRUE(Tray.BalloonShown());
    auto Icons = WinShell::TrayIcons();
    const auto* Icon = FindIcon(Icons, Tray.Handle());
    ASSERT_NE(Icon, nullptr);
    EXPECT_TRUE(Icon->BalloonShown);
    EXPECT_EQ(Icon->BalloonTitle, "Title");
    EXPECT_EQ(Icon->BalloonText, "Please wait...");
    EXPECT_EQ(Icon->BalloonFlags, NIIF_WARNING);

    // 14999 ms is one short of the 15000 asked for; the next millisecond brings the timeout.
    Clock.Advance(14999);
    PumpMessages();
    EXPECT_EQ(Timeouts, 0);
    Clock.Advance(1);
    PumpMessages();
    EXPECT_EQ(Timeouts, 1);
    EXPECT_FALSE(Tray.BalloonShown());
    // Two notices went through the replacement, the first when the balloon appeared. The timeout
    // handler ran as well, which shows that chaining delivered them to the component.
    EXPECT_EQ(SeenNotices, (std::vector<LPARAM>{NIN_BALLOONSHOW, 1028}));

    // The procedure put back; a clicked balloon does not time out afterwards.
    SetWindowLongPtr(Tray.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OldProc));
    Tray.ShowBalloonHint("Title", "Again");
    EXPECT_TRUE(WinShell::TrayBalloonClicked(Tray.Handle(), 1));
    // Well past the earlier 15000 ms, to prove that the click ended the wait: the timeout count
    // stays at 1.
    Clock.Advance(30000);
    PumpMessages();
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Timeouts, 1);
    // Still the two earlier notices, since the replacement was taken out before this balloon.
    EXPECT_EQ(SeenNotices.size(), 2u);

    // Hiding takes the balloon away at once.
    Tray.ShowBalloonHint("Title", "Third");
    Tray.HideBalloonHint();
    EXPECT_FALSE(Tray.BalloonShown());
    // The list is a snapshot, so it is fetched again to see the change.
    Icons = WinShell::TrayIcons();
    EXPECT_FALSE(FindIcon(Icons, Tray.Handle())->BalloonShown);
    Clock.Advance(30000);
    PumpMessages();
    EXPECT_EQ(Timeouts, 1);
}

TEST_F(TrayIconTest, MouseNoticesFromAnotherThreadRunTheEventsOnTheMainThread)
{
    PumpMessages();
    TTrayIcon Tray(nullptr);
    std::vector<DWORD> DblClicks;
    int Clicks = 0;
    Tray.OnDblClick = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &Tray);
        DblClicks.push_back(GetCurrentThreadId());
    };
    Tray.OnClick = [&](TObject*) { ++Clicks; };
    Tray.SetVisible(true);
    std::thread Backend([&] {
        WinShell::TrayIconMouse(Tray.Handle(), 1, WM_LBUTTONDBLCLK);
        WinShell::TrayIconMouse(Tray.Handle(), 1, WM_LBUTTONUP);
    });
    // Joining first makes the next check certain: both notices have been sent, yet no handler has
    // run, because they wait for the main thread to pump.
    Backend.join();
    EXPECT_TRUE(DblClicks.empty());
    PumpMessages();
    // The handler ran once, on this thread, which is why the plain vector and counter need no
    // lock.
    EXPECT_EQ(DblClicks, (std::vector<DWORD>{GetCurrentThreadId()}));
    EXPECT_EQ(Clicks, 1);
}

TEST_F(TrayIconTest, CycleIconsStepsThroughTheImageListOnTheTimer)
{
    PumpMessages();
    WinKernel::FakeClock Clock;
    TImageList Images(nullptr);
    TBitmap Strip;
    Strip.SetSize(48, 16);
    const TColor Colours[] = {clRed, clLime, clBlue};
    for (int I = 0; I < 3; ++I)
    {
        Strip.Canvas()->Brush()->SetColor(Colours[I]);
        // Paints one 16-pixel square for each colour: columns 0 to 15 red, 16 to 31 lime, 32 to 47
        // blue.
        Strip.Canvas()->FillRect(TRect(I * 16, 0, I * 16 + 16, 16));
    }
    // A single Add cuts the 48-pixel strip into three images.
    Images.Add(&Strip, nullptr);
    ASSERT_EQ(Images.Count(), 3);

    TTrayIcon Tray(nullptr);
    Tray.SetVisible(true);
    Tray.SetIcons(&Images);
    // Index 0 shows before any cycling: opaque red, with alpha in the top byte.
    EXPECT_EQ(ShownColour(Tray.Handle()), 0xFFFF0000u);
    Tray.SetCycleInterval(100);
    Tray.SetCycleIcons(true);

    std::vector<int> Indexes;
    std::vector<std::uint32_t> Shown;
    for (int Step = 0; Step < 4; ++Step)
    {
        Clock.Advance(100);
        PumpMessages();
        Indexes.push_back(Tray.IconIndex());
        Shown.push_back(ShownColour(Tray.Handle()));
    }
    // Each 100 ms advance moves one image on, and after index 2 the cycle wraps to 0. The colours
    // show that the area's picture follows the index.
    EXPECT_EQ(Indexes, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(Shown, (std::vector<std::uint32_t>{0xFF00FF00u, 0xFF0000FFu, 0xFFFF0000u, 0xFF00FF00u}));

    // Off: the index stays; without the image list the icon shows nothing drawn from it.
    Tray.SetCycleIcons(false);
    Clock.Advance(500);
    PumpMessages();
    EXPECT_EQ(Tray.IconIndex(), 1);
    Tray.SetIcons(nullptr);
    EXPECT_EQ(ShownColour(Tray.Handle()), 0u);

    // An image list freed while in use is let go of; the cycle stops.
    auto Gone = std::make_unique<TImageList>(nullptr);
    Gone->Add(&Strip, nullptr);
    Tray.SetIcons(Gone.get());
    Tray.SetCycleIcons(true);
    // The list goes while the component still refers to it. The component must drop the reference,
    // or the next cycle step would use a freed object.
    Gone.reset();
    EXPECT_EQ(Tray.Icons(), nullptr);
    EXPECT_EQ(ShownColour(Tray.Handle()), 0u);
    Clock.Advance(500);
    PumpMessages();
    // Cycling is still switched on, but without a list the index stays where it was.
    EXPECT_EQ(Tray.IconIndex(), 1);
}

TEST_F(TrayIconTest, RightClickPopsUpTheMenu)
{
    PumpMessages();
    TPopupMenu Menu(nullptr);
    std::vector<String> Chosen;
    for (const char* Caption : {"Restore", "Hide"})
    {
        // The menu owns the item, so the test does not free it.
        auto* Item = new TMenuItem(&Menu);
        Item->SetCaption(Caption);
        // Caption is captured by value because the loop variable is gone when the handler runs.
        Item->OnClick = [&Chosen, Caption](TObject*) { Chosen.push_back(Caption); };
        Menu.Items()->Add(Item);
    }
    TComponent* PoppedFor = nullptr;
    // Down, Down, Enter picks the second item once the menu is up.
    Menu.OnPopup = [&](TObject*) {
        // The keys are injected from this event because the menu holds control until a choice is
        // made. The first Down selects Restore, the second Hide, and Enter picks it.
        PoppedFor = Menu.PopupComponent();
        for (UINT Key : {VK_DOWN, VK_DOWN, VK_RETURN})
        {
            WinInput::InjectKey(Key, true);
            WinInput::InjectKey(Key, false);
        }
    };

    TTrayIcon Tray(nullptr);
    Tray.SetPopupMenu(&Menu);
    Tray.SetVisible(true);
    SetCursorPos(900, 700);
    ASSERT_TRUE(WinShell::TrayIconMouse(Tray.Handle(), 1, WM_RBUTTONUP));
    PumpMessages();
    EXPECT_EQ(PoppedFor, &Tray);
    EXPECT_EQ(Chosen, (std::vector<String>{"Hide"}));

    // A left click does not pop the menu up.
    PoppedFor = nullptr;
    // PoppedFor was cleared just above, so a value left from the right click cannot be mistaken
    // for a new popup.
    WinShell::TrayIconMouse(Tray.Handle(), 1, WM_LBUTTONUP);
    PumpMessages();
    EXPECT_EQ(PoppedFor, nullptr);
}
