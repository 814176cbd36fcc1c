/*
 * Checks hooks on sent window messages: their order around the window procedure, the result they
 * see, removal during a call, the thread they run on and the installs that are refused. The
 * callbacks and the doubling window add lines to one shared list, so a single comparison covers
 * the whole order. Each callback passes the call on with its own handle from a global, which the
 * tests set before sending their message. The list has no lock; in the cross-thread test the
 * sender is blocked while the other thread's hook writes.
 */
#include "WindowRecorder.h"

#include "win/LastError.h"
#include "win/Thread.h"
#include "win/WindowHooks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace window_test;

namespace
{
// What the hooks of a test saw, as "name:message:wParam[:result]".
std::vector<std::string>& Seen()
{
    static std::vector<std::string> seen;
    return seen;
}
HHOOK gOlderCall = nullptr;
HHOOK gNewerCall = nullptr;
HHOOK gReturn = nullptr;
bool gUnhookSelf = false;

LRESULT OlderCall(int code, WPARAM wParam, LPARAM lParam)
{
    // lParam points at the message about to be delivered. The hook's own wParam is not the
    // message's: it is 1 when the sender is on the window's thread and 0 when it is on another.
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (cwp->message == WM_USER + 1)
        Seen().push_back("older:" + std::to_string(cwp->wParam) + ":" + std::to_string(wParam));
    return CallNextHookEx(gOlderCall, code, wParam, lParam);
}

LRESULT NewerCall(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (cwp->message == WM_USER + 1)
        Seen().push_back("newer:" + std::to_string(cwp->wParam) + ":" + std::to_string(wParam));
    // Removal comes before passing on, so the call below uses a handle that is already unhooked
    // and must still reach OlderCall.
    if (gUnhookSelf)
        UnhookWindowsHookEx(gNewerCall);
    return CallNextHookEx(gNewerCall, code, wParam, lParam);
}

// Runs after the window procedure, so it can record the result: wParam 21 gives "return:21:1:42".
LRESULT Return(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* ret = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (ret->message == WM_USER + 1)
        Seen().push_back("return:" + std::to_string(ret->wParam) + ":" + std::to_string(wParam) + ":" +
                         std::to_string(ret->lResult));
    return CallNextHookEx(gReturn, code, wParam, lParam);
}

// The window answers WM_USER + 1 with twice its wParam, so a sender that gets 42 for 21 knows the
// procedure itself replied.
HWND MakeDoubler()
{
    HWND hwnd = MakeWindow(WS_POPUP, 0, RECT{0, 0, 10, 10});
    WindowRecorder::Instance().SetHandler(hwnd, [](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
        if (msg != WM_USER + 1)
            return false;
        Seen().push_back("proc:" + std::to_string(wParam));
        result = static_cast<LRESULT>(wParam * 2);
        return true;
    });
    return hwnd;
}
} // namespace

TEST(WindowHooks, SentMessagesPassTheChainNewestFirstAndReturnHooksSeeTheResult)
{
    Seen().clear();
    HWND hwnd = MakeDoubler();
    gOlderCall = SetWindowsHookEx(WH_CALLWNDPROC, &OlderCall, nullptr, GetCurrentThreadId());
    // Installed between the two call hooks, which shows that each kind has its own chain:
    // NewerCall still passes straight to OlderCall.
    gReturn = SetWindowsHookEx(WH_CALLWNDPROCRET, &Return, nullptr, GetCurrentThreadId());
    gNewerCall = SetWindowsHookEx(WH_CALLWNDPROC, &NewerCall, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(gOlderCall && gReturn && gNewerCall);

    EXPECT_EQ(SendMessage(hwnd, WM_USER + 1, 21, 0), 42);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"newer:21:1", "older:21:1", "proc:21", "return:21:1:42"}));

    // Posted messages do not go through the hooks.
    Seen().clear();
    PostMessage(hwnd, WM_USER + 1, 5, 0);
    Pump();
    EXPECT_EQ(Seen(), (std::vector<std::string>{"proc:5"}));

    // A hook that removes itself while it runs still passes on, and is gone afterwards.
    Seen().clear();
    gUnhookSelf = true;
    SendMessage(hwnd, WM_USER + 1, 1, 0);
    gUnhookSelf = false;
    SendMessage(hwnd, WM_USER + 1, 2, 0);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"newer:1:1", "older:1:1", "proc:1", "return:1:1:2", "older:2:1",
                                                "proc:2", "return:2:1:4"}));
    // NewerCall has already removed itself, so its handle must be refused here.
    EXPECT_FALSE(UnhookWindowsHookEx(gNewerCall));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HOOK_HANDLE);
    EXPECT_TRUE(UnhookWindowsHookEx(gOlderCall));
    EXPECT_TRUE(UnhookWindowsHookEx(gReturn));

    Seen().clear();
    SendMessage(hwnd, WM_USER + 1, 3, 0);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"proc:3"}));
    DestroyWindow(hwnd);
}

TEST(WindowHooks, HooksRunOnTheWindowsThreadForMessagesFromOtherThreads)
{
    Seen().clear();
    std::atomic<HWND> hwnd{nullptr};
    std::atomic<DWORD> hookThread{0};
    std::thread owner([&] {
        HWND w = MakeDoubler();
        gOlderCall = SetWindowsHookEx(WH_CALLWNDPROC, &OlderCall, nullptr, GetCurrentThreadId());
        hookThread = GetCurrentThreadId();
        // Takes the place of MakeDoubler's handler: it adds one, so 9 gives 10, and records
        // nothing, which is why no "proc:9" is expected.
        WindowRecorder::Instance().SetHandler(w, [](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
            if (msg == WM_DESTROY)
                PostQuitMessage(0);
            if (msg != WM_USER + 1)
                return false;
            result = static_cast<LRESULT>(wParam + 1);
            return true;
        });
        // Published last, so the thread spinning on hwnd goes on only once the hook and the
        // handler are in place.
        hwnd = w;
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0) > 0)
            DispatchMessage(&msg);
        UnhookWindowsHookEx(gOlderCall);
    });
    while (!hwnd)
        std::this_thread::yield();
    // A hook of the owner thread does not see messages of this thread's windows.
    HWND mine = MakeDoubler();
    SendMessage(mine, WM_USER + 1, 7, 0);
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 1, 9, 0), 10);
    // The owner's loop must close the window on its own thread: default handling destroys it,
    // WM_DESTROY posts the quit message, GetMessage returns 0 and the join can finish.
    PostMessage(hwnd, WM_CLOSE, 0, 0);
    owner.join();
    DestroyWindow(mine);
    // Sent from another thread: wParam 0.
    EXPECT_EQ(Seen(), (std::vector<std::string>{"proc:7", "older:9:0"}));
}

TEST(WindowHooks, OnlyThreadHooksOfTheTwoKindsAreTaken)
{
    struct Case
    {
        int Kind;
        DWORD Thread;
        DWORD Error;
    };
    // The first case has a valid thread but a refused kind; the second has a valid kind, but
    // thread 0 asks for a hook on all threads, which needs a module.
    for (const Case& c : {Case{2 /* keyboard */, GetCurrentThreadId(), ERROR_INVALID_HOOK_FILTER},
                          Case{WH_CALLWNDPROC, 0, ERROR_HOOK_NEEDS_HMOD}})
    {
        // Reset so that each case has to set its own error and cannot pass on a leftover one.
        SetLastError(0);
        EXPECT_EQ(SetWindowsHookEx(c.Kind, &OlderCall, nullptr, c.Thread), nullptr);
        EXPECT_EQ(GetLastError(), c.Error);
    }
}
