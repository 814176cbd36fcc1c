/*
 * Checks window behaviour through the calls a program would make: creation, subclassing, z-order,
 * positioning, coordinates, focus, cross-thread sends, enumeration and timers. Tests create
 * windows with MakeWindow, act on them, then compare return values, error codes or the recorded
 * messages with an expected result. The recorder is shared by the whole process, so a test that
 * reads the log clears it before the step it measures. Tests also get rid of their windows,
 * because z-order and activation depend on whatever other windows exist.
 */
#include "WindowRecorder.h"

#include "win/Activation.h"
#include "win/FakeClock.h"
#include "win/Input.h"
#include "win/LastError.h"
#include "win/Monitors.h"
#include "win/Rects.h"
#include "win/Thread.h"
#include "win/WindowPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace window_test;

namespace
{
// Keeps the wanted messages in the order they were recorded, so a test can check a sequence
// without listing unrelated messages in between. Repeats are kept, so a message sent twice fails a
// comparison that expects it once. The order of the wanted list has no effect.
std::vector<UINT> Only(const std::vector<UINT>& messages, std::initializer_list<UINT> wanted)
{
    std::vector<UINT> out;
    for (UINT m : messages)
        if (std::find(wanted.begin(), wanted.end(), m) != wanted.end())
            out.push_back(m);
    return out;
}

// Counts down the sibling list from its first window, so 0 is the top and a smaller index lies
// higher: EXPECT_LT(ZIndex(x), ZIndex(y)) reads as "x is above y". A window the walk does not meet
// gives -1.
int ZIndex(HWND hwnd)
{
    int index = 0;
    for (HWND h = GetWindow(GetWindow(hwnd, GW_HWNDFIRST), GW_HWNDFIRST); h; h = GetWindow(h, GW_HWNDNEXT), ++index)
        if (h == hwnd)
            return index;
    return -1;
}
} // namespace

TEST(Window, CreationAndDestructionSendTheirMessagesInOrderAndInvalidateHandles)
{
    auto& rec = WindowRecorder::Instance();
    rec.Clear();
    HWND parent = MakeWindow(WS_POPUP, 0, RECT{10, 10, 210, 110});
    ASSERT_NE(parent, nullptr);
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, RECT{5, 5, 55, 25}, parent);
    ASSERT_NE(child, nullptr);
    // Creation messages arrive before MakeWindow returns the handle, so they can only be picked
    // out by window afterwards, from the log.
    EXPECT_EQ(Only(rec.Messages(parent), {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
    char name[64];
    // The returned length leaves out the terminator: "RecorderWindow" has 14 characters.
    EXPECT_EQ(GetClassName(child, name, sizeof name), 14);
    EXPECT_STREQ(name, "RecorderWindow");
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_TRUE(IsChild(parent, child));

    rec.Clear();
    ASSERT_TRUE(DestroyWindow(parent));
    // The check is about how the messages of two windows interleave, so it needs whole records;
    // Messages would drop the window each one belongs to.
    const auto records = rec.Records();
    std::vector<std::pair<HWND, UINT>> order;
    for (const Record& r : records)
        if (r.Message == WM_DESTROY || r.Message == WM_NCDESTROY)
            order.emplace_back(r.Window, r.Message);
    // WM_DESTROY travels from parent to child, WM_NCDESTROY from child to parent, so the child is
    // completely gone before the parent finishes.
    const std::vector<std::pair<HWND, UINT>> expected{
        {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(SendMessage(child, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(parent, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    RECT rect;
    EXPECT_FALSE(GetWindowRect(child, &rect));
}

TEST(Window, CreateFailsForUnknownClassAndChildWithoutParent)
{
    // Each error code is read directly after the failing call, before another call can replace it.
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    // The parent defaults to null here. MakeWindow has registered its class by then, so the
    // failure comes from the missing parent and not from the class.
    EXPECT_EQ(MakeWindow(WS_CHILD, 0, RECT{0, 0, 1, 1}), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
}

namespace
{
// These are globals because a window procedure is a plain function pointer and cannot capture.
// gOriginal has to be set before Subclass receives a message, as both of its paths forward there.
WNDPROC gOriginal = nullptr;
std::vector<std::string> gChain;

// Adding 100 to the inner reply makes both layers visible in one number: the handler's 7 comes
// back as 107. The entry in gChain is made before forwarding, so the outer procedure is listed
// first.
LRESULT Subclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_USER + 1)
    {
        gChain.push_back("subclass");
        return CallWindowProc(gOriginal, hwnd, msg, wParam, lParam) + 100;
    }
    return CallWindowProc(gOriginal, hwnd, msg, wParam, lParam);
}
} // namespace

TEST(Window, ProcedureCanBeReplacedAndChained)
{
    HWND hwnd = MakeWindow(WS_POPUP, 0, RECT{0, 0, 10, 10});
    // Returning true makes Proc answer with result; returning false lets the message go on to
    // DefWindowProc.
    WindowRecorder::Instance().SetHandler(hwnd, [](HWND, UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (msg != WM_USER + 1)
            return false;
        gChain.push_back("original");
        result = 7;
        return true;
    });
    gChain.clear();
    // SetWindowLongPtr returns the procedure it replaces, which is the one Subclass has to call.
    gOriginal = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass)));
    EXPECT_EQ(gOriginal, &WindowRecorder::Proc);
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 1, 0, 0), 107);
    EXPECT_EQ(gChain, (std::vector<std::string>{"subclass", "original"}));
    // Put back, the original answers alone.
    SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gOriginal));
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 1, 0, 0), 7);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, 1234);
    EXPECT_EQ(GetWindowLongPtr(hwnd, GWLP_USERDATA), 1234);
    EXPECT_TRUE(SetWindowText(hwnd, "Title"));
    char text[16];
    // The size of 3 includes the terminator, so only two characters of "Title" fit.
    EXPECT_EQ(GetWindowText(hwnd, text, 3), 2);
    EXPECT_STREQ(text, "Ti");
    SetProp(hwnd, "Key", reinterpret_cast<HANDLE>(5));
    // Property names ignore case, so "key" finds the value stored under "Key".
    EXPECT_EQ(GetProp(hwnd, "key"), reinterpret_cast<HANDLE>(5));
    EXPECT_EQ(RemoveProp(hwnd, "Key"), reinterpret_cast<HANDLE>(5));
    EXPECT_EQ(GetProp(hwnd, "Key"), nullptr);
    DestroyWindow(hwnd);
}

TEST(Window, TopmostWindowsStayAboveAndOwnedWindowsAboveTheirOwner)
{
    // All four windows cover the same rectangle, so which one WindowFromPoint finds depends on
    // z-order and visibility alone.
    HWND a = MakeWindow(WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 100, 100});
    HWND b = MakeWindow(WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 100, 100});
    HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST, RECT{0, 0, 100, 100});
    // Without WS_CHILD the parent argument names an owner, so this is a separate top-level window
    // tied to a.
    HWND owned = MakeWindow(WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 100, 100}, a);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), a);

    // Bringing a normal window to the top leaves it under the topmost one.
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_LT(ZIndex(top), ZIndex(b));
    // Raising the owner raises what it owns above it.
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_LT(ZIndex(owned), ZIndex(a));
    EXPECT_LT(ZIndex(a), ZIndex(b));
    // Topmost and back.
    SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_TRUE(GetWindowLongPtr(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // HWND_TOPMOST puts b at the front of the topmost band, ahead of the window that was already
    // there.
    EXPECT_EQ(ZIndex(b), 0);
    SetWindowPos(b, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(GetWindowLongPtr(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Leaving the band puts b at the front of the normal windows: below top, but above owned and
    // a.
    EXPECT_LT(ZIndex(top), ZIndex(b));
    EXPECT_LT(ZIndex(b), ZIndex(a));
    // A topmost window put after a normal one stops being topmost.
    SetWindowPos(top, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(GetWindowLongPtr(top, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Inserting after a means directly below it, and indexes grow downwards, hence the plus one.
    EXPECT_EQ(ZIndex(top), ZIndex(a) + 1);
    // The window under a point is the topmost visible one there.
    SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowFromPoint(POINT{50, 50}), b);
    ShowWindow(b, SW_HIDE);
    EXPECT_NE(WindowFromPoint(POINT{50, 50}), b);
    // The owned window goes first, because destroying a would destroy it too and leave its handle
    // dead for the next call.
    for (HWND h : {owned, a, b, top})
        DestroyWindow(h);
}

// An owned window follows its owner into the topmost band and out of it again: once the owner is
// back among the normal windows, a window brought to the top later lies above both.
TEST(Window, OwnedWindowsLeaveTheTopmostBandWithTheirOwner)
{
    HWND owner = MakeWindow(WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 100, 100});
    HWND owned = MakeWindow(WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 100, 100}, owner);
    HWND later = MakeWindow(WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 100, 100});
    SetWindowPos(owner, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Only the owner was moved, so the flag on owned shows that the change was passed on.
    EXPECT_TRUE(GetWindowLongPtr(owned, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SetWindowPos(owner, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(GetWindowLongPtr(owned, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SetWindowPos(later, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // HWND_TOP raises a normal window only within the normal band. Had owned kept its place among
    // the topmost windows, it would still lie above later.
    EXPECT_LT(ZIndex(later), ZIndex(owned));
    EXPECT_LT(ZIndex(owned), ZIndex(owner));
    for (HWND h : {later, owned, owner})
        DestroyWindow(h);
}

TEST(Window, WindowPosChangingHandlerCorrectsThePositionInPlace)
{
    auto& rec = WindowRecorder::Instance();
    HWND hwnd = MakeWindow(WS_POPUP, 0, RECT{0, 0, 100, 50});
    // lParam points at the WINDOWPOS that the pending move will use, so edits made here change the
    // outcome. The handler returns false because it only adjusts the request and leaves the
    // default processing in place.
    rec.SetHandler(hwnd, [](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT&) {
        if (msg == WM_WINDOWPOSCHANGING)
        {
            auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
            // With SWP_NOMOVE set the position is not in use, so there is nothing to snap.
            // Otherwise integer division drops the last digit: 37 / 10 is 3, giving 30.
            if (!(wp->flags & SWP_NOMOVE))
                wp->x = (wp->x / 10) * 10; // snap to a grid of 10
            wp->flags |= SWP_NOSIZE;
        }
        return false;
    });
    // Creation logs move and size messages of its own, which would spoil the sequence checked
    // below.
    rec.Clear();
    ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 37, 22, 300, 300, SWP_NOZORDER | SWP_NOACTIVATE));
    RECT rect;
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.top, 22);
    EXPECT_EQ(rect.right - rect.left, 100); // the handler refused the resize
    // No WM_SIZE is expected, because the handler added SWP_NOSIZE to the request for 300 x 300.
    EXPECT_EQ(Only(rec.Messages(hwnd), {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}));
    // A deferred batch applies every entry.
    HWND other = MakeWindow(WS_POPUP, 0, RECT{0, 0, 10, 10});
    HDWP batch = BeginDeferWindowPos(2);
    // The handle is taken anew from each DeferWindowPos call, since the batch may move when it
    // grows and null reports a failure.
    batch = DeferWindowPos(batch, other, nullptr, 200, 210, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_NE(batch, nullptr);
    EXPECT_TRUE(EndDeferWindowPos(batch));
    GetWindowRect(other, &rect);
    EXPECT_EQ(rect.left, 200);
    EXPECT_EQ(rect.top, 210);
    DestroyWindow(other);
    DestroyWindow(hwnd);
}

TEST(Window, CoordinatesMapThroughParentsAndMonitorGivesWorkArea)
{
    HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 0, RECT{100, 200, 500, 600});
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, RECT{10, 20, 110, 120}, top);
    HWND grandchild = MakeWindow(WS_CHILD | WS_VISIBLE, 0, RECT{1, 2, 11, 12}, child);
    POINT pt{0, 0};
    ClientToScreen(grandchild, &pt);
    // The offsets add up through the parents: 100 + 10 + 1 = 111 and 200 + 20 + 2 = 222. Taking
    // off the child's origin at (110, 220) then leaves (1, 2).
    EXPECT_EQ(pt.x, 111);
    EXPECT_EQ(pt.y, 222);
    ScreenToClient(child, &pt);
    EXPECT_EQ(pt.x, 1);
    EXPECT_EQ(pt.y, 2);
    EXPECT_EQ(WindowFromPoint(POINT{112, 223}), grandchild);
    // The point is in the client coordinates of top. It also lies inside the grandchild, but this
    // call looks only at direct children; a point over none of them, such as (5, 5), gives the
    // parent itself.
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{15, 25}), child);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{5, 5}), top);
    RECT client;
    GetClientRect(child, &client);
    // A client rectangle starts at 0, so right is the width: 110 - 10.
    EXPECT_EQ(client.right, 100);
    MONITORINFO info;
    RECT probe{0, 0, 10, 10};
    ASSERT_TRUE(GetMonitorInfo(MonitorFromRect(&probe, MONITOR_DEFAULTTONEAREST), &info));
    EXPECT_GT(info.rcWork.right, 0);
    // MONITOR_DEFAULTTONULL reports a rectangle that touches no monitor as null, where the
    // nearest-monitor flag above falls back to one.
    RECT off{-5000, -5000, -4000, -4000};
    EXPECT_EQ(MonitorFromRect(&off, MONITOR_DEFAULTTONULL), nullptr);
    DestroyWindow(top);
}

TEST(Window, FocusAndActivationSendTheirMessages)
{
    auto& rec = WindowRecorder::Instance();
    HWND first = MakeWindow(WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 50, 50});
    HWND second = MakeWindow(WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 50, 50});
    HWND edit = MakeWindow(WS_CHILD | WS_VISIBLE, 0, RECT{0, 0, 10, 10}, first);
    // The window shown last holds activation, so the focus change below has to take it away from
    // second.
    EXPECT_EQ(GetActiveWindow(), second);
    rec.Clear();
    // Focusing a child activates its top-level window, so this one call moves both focus and
    // activation.
    SetFocus(edit);
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Only(rec.Messages(second), {WM_ACTIVATE, WM_KILLFOCUS}), (std::vector<UINT>{WM_ACTIVATE, WM_KILLFOCUS}));
    const auto toEdit = rec.Messages(edit);
    EXPECT_NE(std::find(toEdit.begin(), toEdit.end(), WM_SETFOCUS), toEdit.end());
    EXPECT_EQ(SetCapture(edit), nullptr);
    rec.Clear();
    ReleaseCapture();
    // The log is compared unfiltered, so releasing the capture must send this window exactly one
    // message.
    EXPECT_EQ(rec.Messages(edit), (std::vector<UINT>{WM_CAPTURECHANGED}));
    // Destroying the active window hands activation on.
    DestroyWindow(first);
    // Destroying first also destroys edit, which held the focus, so both focus and activation have
    // to move to second.
    EXPECT_EQ(GetFocus(), second);
    EXPECT_EQ(GetActiveWindow(), second);
    DestroyWindow(second);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST(Window, SendMessageToAnotherThreadRunsThereAndReturnsTheReply)
{
    // Both threads use these values, and the thread's lambdas hold references to them, so the test
    // has to join the thread before they go out of scope.
    std::atomic<HWND> hwnd{nullptr};
    std::atomic<DWORD> ownerThread{0};
    std::atomic<DWORD> handledOn{0};
    std::thread owner([&] {
        ownerThread = GetCurrentThreadId();
        HWND w = MakeWindow(WS_POPUP, 0, RECT{0, 0, 10, 10});
        WindowRecorder::Instance().SetHandler(w, [&](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
            if (msg == WM_USER + 5)
            {
                handledOn = GetCurrentThreadId();
                result = static_cast<LRESULT>(wParam * 2);
                return true;
            }
            // Ending the loop hangs on this: WM_CLOSE leads to destruction by default, WM_DESTROY
            // posts the quit message, and GetMessage then returns 0.
            if (msg == WM_DESTROY)
                PostQuitMessage(0);
            return false;
        });
        // The handle is published last. Once the test thread sees it, the handler is installed and
        // ownerThread is set.
        hwnd = w;
        MSG msg;
        // Messages sent from another thread are run while this thread is inside GetMessage, so the
        // loop is what lets SendMessage return.
        while (GetMessage(&msg, nullptr, 0, 0) > 0)
            DispatchMessage(&msg);
    });
    while (!hwnd)
        std::this_thread::yield();
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 5, 21, 0), 42);
    EXPECT_EQ(handledOn.load(), ownerThread.load());
    EXPECT_FALSE(DestroyWindow(hwnd)); // only the owner thread may
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Closing has to be requested by message, because the destruction must run on the owner
    // thread. Without it the join below would wait for ever.
    PostMessage(hwnd, WM_CLOSE, 0, 0);
    owner.join();
    EXPECT_FALSE(IsWindow(hwnd));
}

// EnumThreadWindows gives the top-level windows of one thread, owned ones too, not children and
// not another thread's.
TEST(Window, EnumThreadWindowsGivesTheThreadsTopLevelWindows)
{
    const auto listOf = [](DWORD thread) {
        std::vector<HWND> found;
        // The callback is a plain function pointer, so the lambda captures nothing and the vector
        // travels through the LPARAM.
        EnumThreadWindows(
            thread,
            [](HWND h, LPARAM p) -> BOOL {
                reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    };
    HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 100, 100});
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, RECT{0, 0, 10, 10}, top);
    HWND owned = MakeWindow(WS_POPUP, 0, RECT{0, 0, 10, 10}, top);
    std::atomic<HWND> elsewhere{nullptr};
    std::atomic<DWORD> otherThread{0};
    std::atomic<bool> seen{false};
    std::thread other([&] {
        otherThread = GetCurrentThreadId();
        HWND w = MakeWindow(WS_POPUP, 0, RECT{0, 0, 10, 10}); // hidden: no activation to ask of this thread
        elsewhere = w;
        // The window must exist until both lists are taken, so the thread holds it here. It spins
        // without handling messages, so the test must not wait for a reply from w in the meantime.
        while (!seen)
            std::this_thread::yield();
        DestroyWindow(w);
    });
    while (!elsewhere)
        std::this_thread::yield();
    const std::vector<HWND> mine = listOf(GetCurrentThreadId());
    const std::vector<HWND> theirs = listOf(otherThread);
    // This has to come before the join, as the other thread leaves its wait only when it sees the
    // flag.
    seen = true;
    other.join();
    EXPECT_NE(std::find(mine.begin(), mine.end(), top), mine.end());
    EXPECT_NE(std::find(mine.begin(), mine.end(), owned), mine.end());
    EXPECT_EQ(std::find(mine.begin(), mine.end(), child), mine.end());
    EXPECT_EQ(std::find(mine.begin(), mine.end(), elsewhere.load()), mine.end());
    // The other thread made a single window, so its list can be compared whole, while this
    // thread's list is only searched for particular handles.
    EXPECT_EQ(theirs, (std::vector<HWND>{elsewhere.load()}));
    // A callback that says stop ends the walk, and the call says so.
    int calls = 0;
    EXPECT_FALSE(EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND, LPARAM p) -> BOOL {
            ++*reinterpret_cast<int*>(p);
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&calls)));
    EXPECT_EQ(calls, 1);
    DestroyWindow(top);
}

TEST(Window, WindowTimerFiresInsideANestedLoop)
{
    // Drains messages left by earlier tests, since the unfiltered GetMessage below must return the
    // message posted here.
    Pump();
    WinKernel::FakeClock clock;
    auto& rec = WindowRecorder::Instance();
    HWND hwnd = MakeWindow(WS_POPUP, 0, RECT{0, 0, 10, 10});
    int timerTicks = 0;
    bool nestedDone = false;
    // This handler is re-entered: the nested loop dispatches to the same window while the WM_USER
    // + 1 call is still running.
    rec.SetHandler(hwnd, [&](HWND h, UINT msg, WPARAM wParam, LPARAM, LRESULT&) {
        if (msg == WM_TIMER && wParam == 9)
        {
            ++timerTicks;
            // The second tick posts the message that ends the nested loop. The clock then moves on
            // once more, but the posted message is taken before another timer message, so the
            // count stays at 2.
            if (timerTicks == 2)
                PostMessage(h, WM_USER + 2, 0, 0);
        }
        if (msg == WM_USER + 1)
        {
            // A nested loop, as a modal window runs, until WM_USER + 2 arrives.
            MSG m;
            while (!nestedDone && GetMessage(&m, nullptr, 0, 0) > 0)
            {
                if (m.message == WM_USER + 2)
                    nestedDone = true;
                DispatchMessage(&m);
                // Time passes only when the test advances it, so without this step no second tick
                // would come and GetMessage would have nothing to return.
                if (m.message == WM_TIMER && !nestedDone)
                    clock.Advance(100);
            }
        }
        return false;
    });
    ASSERT_EQ(SetTimer(hwnd, 9, 100, nullptr), 9u);
    PostMessage(hwnd, WM_USER + 1, 0, 0);
    // The timer is already due when the first message is fetched, which is what makes the order
    // check below meaningful.
    clock.Advance(100);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1)); // posted messages come before timers
    DispatchMessage(&m);
    EXPECT_TRUE(nestedDone);
    EXPECT_EQ(timerTicks, 2);
    DestroyWindow(hwnd);
    // The destroyed window's timer is gone with it.
    clock.Advance(1000);
    EXPECT_FALSE(PeekMessage(&m, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE));
}
