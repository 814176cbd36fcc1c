#include "WindowRecorder.h"

#include "support/ChildProcess.h"
#include "support/ScopedTestRoot.h"

#include "support/WithheldTime.h"
#include "win/Activation.h"
#include "win/DeviceNotification.h"
#include "win/Input.h"
#include "win/LastError.h"
#include "win/WindowMinMax.h"
#include "win/WindowPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>

using namespace window_test;

TEST(WindowInput, DragMoveByCaptionRunsTheMoveLoopWithItsMessagesInOrder)
{
    auto& rec = WindowRecorder::Instance();
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, RECT{100, 100, 300, 200});
    WinInput::InjectMouseMove(150, 120);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    Pump();
    rec.Clear();
    // The drag ends with the button's release; the moves wait in the queue until the loop runs.
    WinInput::InjectMouseMove(160, 125);
    WinInput::InjectMouseMove(190, 140);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | static_cast<WPARAM>(HTCAPTION), 0);

    RECT rect;
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.left, 140);
    EXPECT_EQ(rect.top, 120);
    EXPECT_EQ(rect.right - rect.left, 200);
    std::vector<UINT> seen;
    for (UINT m : rec.Messages(hwnd))
        if (m == WM_SYSCOMMAND || m == WM_WINDOWPOSCHANGING || m == WM_EXITSIZEMOVE || m == WM_ENTERSIZEMOVE)
            seen.push_back(m);
    EXPECT_EQ(seen, (std::vector<UINT>{274, WM_ENTERSIZEMOVE, 70, 70, 562}));
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(hwnd);
}

TEST(WindowInput, CaptionHitTestTurnsAButtonPressIntoADrag)
{
    auto& rec = WindowRecorder::Instance();
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, RECT{400, 400, 500, 500});
    rec.SetHandler(hwnd, [](HWND, UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (msg != WM_NCHITTEST)
            return false;
        result = HTCAPTION;
        return true;
    });
    WinInput::InjectMouseMove(410, 410);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    WinInput::InjectMouseMove(420, 430);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    rec.Clear();
    Pump();
    RECT rect;
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.left, 410);
    EXPECT_EQ(rect.top, 420);
    const auto messages = rec.Messages(hwnd);
    EXPECT_NE(std::find(messages.begin(), messages.end(), WM_NCLBUTTONDOWN), messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(), WM_EXITSIZEMOVE), messages.end());
    DestroyWindow(hwnd);
}

// A press whose handler posts the move command (rather than sending it): the move loop runs before
// the moves and the release that followed the press, as they come after posted messages, and the
// window follows the pointer, also where the pointer was let go beyond the window's place at the
// press. (Routed ahead of the posted command, the release went by before the loop started, or was
// lost over no window, and the loop moved the window with the moves of a later click.)
TEST(WindowInput, PressThatPostsTheMoveCommandDragsTheWindow)
{
    auto& rec = WindowRecorder::Instance();
    for (const POINT To : {POINT{420, 430}, POINT{530, 540}})
    {
        SCOPED_TRACE(std::to_string(To.x) + "," + std::to_string(To.y));
        HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, RECT{400, 400, 500, 500});
        rec.SetHandler(hwnd, [](HWND window, UINT msg, WPARAM, LPARAM, LRESULT& result) {
            if (msg != WM_LBUTTONDOWN)
                return false;
            ReleaseCapture();
            PostMessage(window, WM_SYSCOMMAND, SC_MOVE | static_cast<WPARAM>(HTCAPTION), 0);
            result = 0;
            return true;
        });
        // Should the loop wait for a release that went by, one comes after 10 s.
        const UINT_PTR Guard = SetTimer(nullptr, 0, 10000, [](HWND, UINT, UINT_PTR, DWORD) {
            WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
        });
        WinInput::InjectMouseMove(410, 410);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
        WinInput::InjectMouseMove((410 + To.x) / 2, (410 + To.y) / 2);
        WinInput::InjectMouseMove(To.x, To.y);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
        Pump();
        KillTimer(nullptr, Guard);
        RECT rect;
        GetWindowRect(hwnd, &rect);
        EXPECT_EQ(rect.left, 400 + To.x - 410);
        EXPECT_EQ(rect.top, 400 + To.y - 410);
        EXPECT_EQ(GetCapture(), nullptr);
        rec.SetHandler(hwnd, nullptr);
        DestroyWindow(hwnd);
    }
}

// A drag asked for by a press whose release the thread has already taken (the command reached the
// window late, after a wait that handled the release) does not start: it would wait for a release
// that went by and take the next click for its own.
TEST(WindowInput, DragAskedForAfterItsReleaseDoesNotStart)
{
    auto& rec = WindowRecorder::Instance();
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, RECT{400, 400, 500, 500});
    // Should the loop wait for a release that went by, one comes after 10 s.
    const UINT_PTR Guard = SetTimer(nullptr, 0, 10000, [](HWND, UINT, UINT_PTR, DWORD) {
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    });
    WinInput::InjectMouseMove(410, 410);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    Pump();
    rec.Clear();
    const auto Asked = std::chrono::steady_clock::now();
    testing_support::WithheldTime Withheld;
    SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | static_cast<WPARAM>(HTCAPTION), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - Asked, Withheld.Allow(std::chrono::seconds(5)));
    KillTimer(nullptr, Guard);
    const auto messages = rec.Messages(hwnd);
    EXPECT_EQ(std::find(messages.begin(), messages.end(), WM_ENTERSIZEMOVE), messages.end());
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(hwnd);
}

TEST(WindowInput, ClicksDoubleClicksAndKeysReachTheRightWindow)
{
    auto& rec = WindowRecorder::Instance();
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, RECT{600, 600, 700, 700});
    WinInput::InjectMouseMove(610, 620);
    Pump();
    rec.Clear();
    for (int i = 0; i < 2; ++i)
    {
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    }
    Pump();
    std::vector<Record> buttons;
    for (const Record& r : rec.Records())
        if (r.Window == hwnd && r.Message >= WM_LBUTTONDOWN && r.Message <= WM_LBUTTONDBLCLK)
            buttons.push_back(r);
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_EQ(buttons[0].Message, WM_LBUTTONDOWN);
    EXPECT_EQ(buttons[2].Message, WM_LBUTTONDBLCLK);
    EXPECT_EQ(GET_X_LPARAM(buttons[0].LParam), 10);
    EXPECT_EQ(GET_Y_LPARAM(buttons[0].LParam), 20);
    EXPECT_EQ(buttons[0].WParam & MK_LBUTTON, MK_LBUTTON);

    // A double click stays one when the window is busy with its first click for longer than the
    // double-click time: it is judged on when the buttons went down, not on when they were routed.
    bool Busy = true;
    rec.SetHandler(hwnd, [&Busy](HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == WM_LBUTTONUP && Busy)
        {
            Busy = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(GetDoubleClickTime() + 300));
        }
        return false;
    });
    rec.Clear();
    for (int i = 0; i < 2; ++i)
    {
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    }
    Pump();
    rec.SetHandler(hwnd, nullptr);
    EXPECT_FALSE(Busy);
    const std::vector<UINT> slow = rec.Messages(hwnd);
    EXPECT_NE(std::find(slow.begin(), slow.end(), WM_LBUTTONDBLCLK), slow.end());

    // Right Ctrl is told apart from left Ctrl; keys go to the focus window.
    SetFocus(hwnd);
    rec.Clear();
    WinInput::InjectKey(VK_RCONTROL, true);
    Pump();
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetKeyState(VK_RCONTROL), 0);
    EXPECT_GE(GetKeyState(VK_LCONTROL), 0);
    WinInput::InjectKey(VK_RCONTROL, false);
    WinInput::InjectKey('A', true);
    WinInput::InjectKey('A', false);
    MSG msg;
    std::vector<UINT> keys;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.hwnd == hwnd && msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
            keys.push_back(msg.message);
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    // The character TranslateMessage posts comes before the input that followed its key.
    EXPECT_EQ(keys, (std::vector<UINT>{WM_KEYUP, WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    const auto records = rec.Records();
    auto ch = std::find_if(records.begin(), records.end(), [](const Record& r) { return r.Message == WM_CHAR; });
    ASSERT_NE(ch, records.end());
    EXPECT_EQ(ch->WParam, static_cast<WPARAM>('a'));
    DestroyWindow(hwnd);
}

// While a window is disabled (a modal dialog runs) nothing inside it takes a click: not its
// children, which are enabled themselves, and the press does not activate it either.
TEST(WindowInput, ADisabledTopLevelWindowKeepsClicksFromItsChildren)
{
    auto& rec = WindowRecorder::Instance();
    HWND other = MakeWindow(WS_POPUP | WS_VISIBLE, 0, RECT{900, 100, 1000, 200});
    HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 0, RECT{700, 100, 850, 250});
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, RECT{10, 10, 110, 60}, top);
    SetActiveWindow(other);
    EnableWindow(top, FALSE);
    EXPECT_EQ(WindowFromPoint(POINT{730, 130}), top);
    WinInput::InjectMouseMove(730, 130);
    Pump();
    rec.Clear();
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    Pump();
    for (const Record& r : rec.Records())
        EXPECT_FALSE(r.Message >= WM_LBUTTONDOWN && r.Message <= WM_LBUTTONDBLCLK)
            << "button message " << r.Message << " reached " << (r.Window == child ? "the child" : "a window");
    EXPECT_EQ(GetActiveWindow(), other);

    // Enabled again, the same click reaches the child.
    EnableWindow(top, TRUE);
    EXPECT_EQ(WindowFromPoint(POINT{730, 130}), child);
    rec.Clear();
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    Pump();
    const std::vector<UINT> messages = rec.Messages(child);
    EXPECT_NE(std::find(messages.begin(), messages.end(), WM_LBUTTONDOWN), messages.end());
    for (HWND h : {top, other})
        DestroyWindow(h);
}

// The wheel turns the window under the cursor, not only the focused one (a list scrolls with the
// pointer over it while a button has the focus); over a disabled window it turns nothing.
TEST(WindowInput, TheWheelGoesToTheWindowUnderTheCursor)
{
    auto& rec = WindowRecorder::Instance();
    HWND focused = MakeWindow(WS_POPUP | WS_VISIBLE, 0, RECT{900, 300, 1000, 400});
    HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 0, RECT{700, 300, 850, 450});
    HWND list = MakeWindow(WS_CHILD | WS_VISIBLE, 0, RECT{10, 10, 110, 60}, top);
    SetActiveWindow(focused);
    SetFocus(focused);
    WinInput::InjectMouseMove(730, 330);
    Pump();
    const auto wheels = [&](HWND h) {
        const std::vector<UINT> messages = rec.Messages(h);
        return std::count(messages.begin(), messages.end(), static_cast<UINT>(WM_MOUSEWHEEL));
    };
    rec.Clear();
    WinInput::InjectMouseWheel(-WHEEL_DELTA);
    Pump();
    EXPECT_EQ(wheels(list), 1);
    EXPECT_EQ(wheels(focused), 0);

    EnableWindow(top, FALSE);
    rec.Clear();
    WinInput::InjectMouseWheel(-WHEEL_DELTA);
    Pump();
    EXPECT_EQ(wheels(list) + wheels(top) + wheels(focused), 0);
    for (HWND h : {top, focused})
        DestroyWindow(h);
}

TEST(WindowInput, DeviceChangeReachesRegisteredWindowsOfTheClassOnly)
{
    const GUID capture{0x65E8773D, 0x8F56, 0x11D0, {0xA3, 0xB9, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96}};
    const GUID tuner{0x71985F48, 0x1CA1, 0x11D3, {0x9C, 0xC8, 0x00, 0xC0, 0x4F, 0x79, 0x71, 0xE0}};
    auto& rec = WindowRecorder::Instance();
    HWND registered = MakeWindow(WS_POPUP, 0, RECT{0, 0, 1, 1});
    HWND otherClass = MakeWindow(WS_POPUP, 0, RECT{0, 0, 1, 1});
    HWND unregistered = MakeWindow(WS_POPUP, 0, RECT{0, 0, 1, 1});
    std::string received;
    rec.SetHandler(registered, [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT&) {
        if (msg == WM_DEVICECHANGE)
        {
            const auto* hdr = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
            if (hdr->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE)
                received = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE*>(lParam)->dbcc_name;
        }
        return false;
    });
    DEV_BROADCAST_DEVICEINTERFACE filter{};
    filter.dbcc_size = sizeof(filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = tuner;
    HDEVNOTIFY a = RegisterDeviceNotification(registered, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    HDEVNOTIFY b = RegisterDeviceNotification(unregistered, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    filter.dbcc_classguid = capture;
    HDEVNOTIFY c = RegisterDeviceNotification(otherClass, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    ASSERT_TRUE(a && b && c);
    ASSERT_TRUE(UnregisterDeviceNotification(b));
    EXPECT_FALSE(UnregisterDeviceNotification(b));
    rec.Clear();
    // Sent from another thread, as the device simulation does; delivered on the window's thread.
    std::thread([&] {
        WinDevices::BroadcastDeviceInterfaceChange(DBT_DEVICEARRIVAL, tuner, "\\\\?\\sim#tuner#1");
    }).join();
    Pump();
    EXPECT_EQ(received, "\\\\?\\sim#tuner#1");
    auto count = [&](HWND h) {
        auto m = rec.Messages(h);
        return std::count(m.begin(), m.end(), WM_DEVICECHANGE);
    };
    EXPECT_EQ(count(registered), 1);
    EXPECT_EQ(count(unregistered), 0);
    EXPECT_EQ(count(otherClass), 0);
    UnregisterDeviceNotification(a);
    UnregisterDeviceNotification(c);
    for (HWND h : {registered, otherClass, unregistered})
        DestroyWindow(h);
}

namespace
{
LRESULT ScreenProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == 0x416)
        return lParam == 74 ? 4242 : 1;
    if (msg == WM_USER + 99)
    {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
} // namespace

// Owns a "TfrmScreen" window and answers until told to stop.
QEL_CHILD_MAIN(ScreenOwner)
{
    WNDCLASSEX cls;
    cls.lpfnWndProc = &ScreenProc;
    cls.lpszClassName = "TfrmScreen";
    RegisterClassEx(&cls);
    HWND hwnd = CreateWindowEx(0, "TfrmScreen", "Screen", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (!hwnd)
        return 2;
    std::ofstream(args.at(0)) << "ready";
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) > 0)
        DispatchMessage(&msg);
    return 0;
}

TEST(WindowInput, FindWindowAndSendMessageReachAnotherProcess)
{
    testing_support::ScopedTestRoot root;
    const std::string ready = root.Path() + "/ready";
    const pid_t child = testing_support::SpawnChild("ScreenOwner", {ready});
    ASSERT_GT(child, 0);
    HWND found = nullptr;
    for (int i = 0; i < 500 && !found; ++i)
    {
        if (std::ifstream(ready).good())
            found = FindWindow("TfrmScreen", nullptr);
        if (!found)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(IsWindow(found));
    EXPECT_EQ(SendMessage(found, 0x416, 0, 74), 4242);
    // Messages that carry pointers do not travel.
    EXPECT_EQ(SendMessage(found, WM_SETTEXT, 0, 0), 0);
    EXPECT_TRUE(PostMessage(found, WM_USER + 99, 0, 0));
    EXPECT_EQ(testing_support::WaitChild(child), 0);
    // The dead process's announcement is ignored.
    EXPECT_EQ(FindWindow("TfrmScreen", nullptr), nullptr);
    EXPECT_FALSE(IsWindow(found));
}

TEST(WindowInput, SizeLimitsFromGetMinMaxInfoBindSizingMaximizeAndTheSizeLoop)
{
    auto& rec = WindowRecorder::Instance();
    auto limit = [](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
        if (msg != WM_GETMINMAXINFO)
            return false;
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = POINT{100, 80};
        info->ptMaxTrackSize = POINT{400, 300};
        info->ptMaxSize = POINT{500, 200};
        info->ptMaxPosition = POINT{10, 20};
        result = 0;
        return true;
    };
    HWND framed = MakeWindow(WS_POPUP | WS_THICKFRAME | WS_VISIBLE, 0, RECT{100, 100, 300, 200});
    HWND frameless = MakeWindow(WS_POPUP | WS_VISIBLE, 0, RECT{100, 100, 300, 200});
    rec.SetHandler(framed, limit);
    rec.SetHandler(frameless, limit);
    auto size = [](HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        return std::vector<LONG>{r.left, r.top, r.right - r.left, r.bottom - r.top};
    };

    // SetWindowPos keeps a framed window within its limits; a frameless popup takes any size.
    SetWindowPos(framed, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(size(framed), (std::vector<LONG>{100, 100, 100, 80}));
    SetWindowPos(framed, nullptr, 0, 0, 1000, 1000, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(size(framed), (std::vector<LONG>{100, 100, 400, 300}));
    SetWindowPos(frameless, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(size(frameless), (std::vector<LONG>{100, 100, 50, 50}));

    // Maximizing goes to the given place, no larger than the tracking limit; restoring comes back.
    ShowWindow(frameless, SW_MAXIMIZE);
    EXPECT_EQ(size(frameless), (std::vector<LONG>{10, 20, 400, 200}));
    EXPECT_TRUE(IsZoomed(frameless));
    EXPECT_TRUE(GetWindowLongPtr(frameless, GWL_STYLE) & WS_MAXIMIZE);
    ShowWindow(frameless, SW_RESTORE);
    EXPECT_EQ(size(frameless), (std::vector<LONG>{100, 100, 50, 50}));
    EXPECT_FALSE(IsZoomed(frameless));

    // Dragging the top-left corner of the frameless window: its limits hold, the bottom-right
    // corner stays where it was.
    SetWindowPos(frameless, nullptr, 100, 100, 200, 100, SWP_NOZORDER);
    WinInput::InjectMouseMove(100, 100);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    Pump();
    WinInput::InjectMouseMove(250, 180);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    SendMessage(frameless, WM_SYSCOMMAND, SC_SIZE | WMSZ_TOPLEFT, MAKEPOINTLPARAM(100, 100));
    EXPECT_EQ(size(frameless), (std::vector<LONG>{200, 120, 100, 80}));
    DestroyWindow(framed);
    DestroyWindow(frameless);
}

TEST(DeviceNotificationMounts, MountPointsThatComeAndGoAreArrivalsAndRemovals)
{
    struct TCase
    {
        std::vector<std::string> Before, After, Arrived, Removed;
    };
    const TCase Cases[] = {
        {{"/", "/media/usb"}, {"/"}, {}, {"/media/usb"}},
        {{"/"}, {"/", "/media/cd"}, {"/media/cd"}, {}},
        {{"/", "/a"}, {"/", "/b"}, {"/b"}, {"/a"}},
        {{"/", "/a"}, {"/", "/a"}, {}, {}},
    };
    for (const TCase& Case : Cases)
    {
        const WinDevices::MountChanges Changes = WinDevices::CompareMounts(Case.Before, Case.After);
        EXPECT_EQ(Changes.Arrived, Case.Arrived);
        EXPECT_EQ(Changes.Removed, Case.Removed);
    }
}
