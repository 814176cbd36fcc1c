/*
 * Takes one notification-area icon through add, balloon, timeout, click and delete, and checks the
 * notices its window receives. A fake clock replaces real time, so the test advances it and then
 * pumps messages to reach the balloon's timeout. WindowRecorder keeps what the window received,
 * and Notices narrows that record to the icon's callback message.
 */
#include "WindowRecorder.h"

#include "win/FakeClock.h"
#include "win/TrayIcon.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace window_test;

namespace
{
constexpr UINT TrayCallback = WM_USER + 1024;

std::vector<LPARAM> Notices(HWND hwnd)
{
    std::vector<LPARAM> out;
    for (const Record& r : WindowRecorder::Instance().Records())
        if (r.Window == hwnd && r.Message == TrayCallback)
            out.push_back(r.LParam);
    return out;
}
} // namespace

TEST(TrayIcon, BalloonTimesOutWithItsNoticeAndUserActionsComeBack)
{
    Pump();
    WinKernel::FakeClock clock;
    HWND hwnd = MakeWindow(WS_POPUP, 0, RECT{0, 0, 1, 1});
    NOTIFYICONDATA data;
    data.hWnd = hwnd;
    data.uID = 1;
    data.uFlags = NIF_MESSAGE | NIF_TIP;
    data.uCallbackMessage = TrayCallback;
    std::strcpy(data.szTip, "Tip");
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &data));
    data.uFlags = NIF_INFO;
    std::strcpy(data.szInfoTitle, "Title");
    std::strcpy(data.szInfo, "Text");
    data.uTimeout = 15000;
    ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &data));
    auto icons = WinShell::TrayIcons();
    ASSERT_EQ(icons.size(), 1u);
    // The modify carried NIF_INFO alone, so the tip from the add has to survive it.
    EXPECT_EQ(icons[0].Tip, "Tip");
    EXPECT_TRUE(icons[0].BalloonShown);
    EXPECT_EQ(icons[0].BalloonTitle, "Title");

    // The show notice is still queued here, so clearing the record does not lose it; the next Pump
    // delivers it.
    WindowRecorder::Instance().Clear();
    clock.Advance(14999);
    Pump();
    EXPECT_EQ(Notices(hwnd), (std::vector<LPARAM>{NIN_BALLOONSHOW}));
    // 14999 + 1 reaches the 15000 ms of uTimeout, so the notice is due now and not a millisecond
    // earlier.
    clock.Advance(1);
    Pump();
    EXPECT_EQ(Notices(hwnd), (std::vector<LPARAM>{NIN_BALLOONSHOW, NIN_BALLOONTIMEOUT}));
    EXPECT_FALSE(WinShell::TrayIcons()[0].BalloonShown);

    // A clicked balloon does not time out afterwards.
    ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &data));
    EXPECT_TRUE(WinShell::TrayBalloonClicked(hwnd, 1));
    EXPECT_TRUE(WinShell::TrayIconMouse(hwnd, 1, WM_LBUTTONDBLCLK));
    // Twice the timeout: a timer left from the clicked balloon would add a second
    // NIN_BALLOONTIMEOUT.
    clock.Advance(30000);
    Pump();
    EXPECT_EQ(Notices(hwnd), (std::vector<LPARAM>{NIN_BALLOONSHOW, NIN_BALLOONTIMEOUT, NIN_BALLOONSHOW,
                                                  NIN_BALLOONUSERCLICK, WM_LBUTTONDBLCLK}));
    EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &data));
    EXPECT_TRUE(WinShell::TrayIcons().empty());
    DestroyWindow(hwnd);
}
