#include "win/MessageQueue.h"
#include "win/Clock.h"
#include "win/FakeClock.h"
#include "win/Input.h"
#include "win/KernelObject.h"
#include "win/LastError.h"
#include "win/Synch.h"
#include "win/Thread.h"
#include "win/ThreadQueue.h"
#include "win/Waiter.h"
#include "win/WindowMessages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
// A thread with a message loop: records every message it retrieves and every item of work it
// runs, until WM_QUIT.
class LoopThread
{
public:
    LoopThread()
    {
        std::promise<DWORD> started;
        auto id = started.get_future();
        FThread = std::thread([this, &started] {
            MSG msg;
            PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE); // makes the queue
            started.set_value(GetCurrentThreadId());
            while (GetMessage(&msg, nullptr, 0, 0) > 0)
            {
                Record(msg.message);
                DispatchMessage(&msg);
            }
        });
        FId = id.get();
    }
    ~LoopThread()
    {
        PostThreadMessage(FId, WM_QUIT, 0, 0);
        FThread.join();
    }
    DWORD Id() const { return FId; }
    void Record(UINT what)
    {
        std::lock_guard guard(FLock);
        FSeen.push_back(what);
    }
    std::vector<UINT> Seen()
    {
        std::lock_guard guard(FLock);
        return FSeen;
    }

private:
    std::thread FThread;
    DWORD FId = 0;
    std::mutex FLock;
    std::vector<UINT> FSeen;
};

// Runs a test body on a fresh thread, so that each test starts with an empty queue.
template <class Body>
void OnFreshThread(Body body)
{
    std::thread(body).join();
}

std::atomic<int> g_timerCalls{0};
std::atomic<UINT_PTR> g_timerId{0};
void CountTimer(HWND, UINT message, UINT_PTR id, DWORD)
{
    if (message == WM_TIMER)
    {
        ++g_timerCalls;
        g_timerId = id;
    }
}

std::atomic<int> g_strayCalls{0};
void StrayTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ++g_strayCalls;
}
} // namespace

TEST(MessageQueue, MessagesArriveInPostingOrder)
{
    std::atomic<DWORD> id{0};
    HANDLE go = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    std::vector<MSG> received;
    std::thread reader([&] {
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        id = GetCurrentThreadId();
        WaitForSingleObject(go, INFINITE);
        while (GetMessage(&msg, nullptr, 0, 0) > 0)
            received.push_back(msg);
    });
    while (id == 0)
        std::this_thread::yield();
    for (UINT i = 0; i < 200; ++i)
        ASSERT_TRUE(PostThreadMessage(id, WM_USER + i % 7, i, -static_cast<LPARAM>(i)));
    ASSERT_TRUE(PostThreadMessage(id, WM_QUIT, 0, 0));
    SetEvent(go);
    reader.join();
    CloseHandle(go);
    ASSERT_EQ(received.size(), 200u);
    for (UINT i = 0; i < 200; ++i)
    {
        EXPECT_EQ(received[i].message, WM_USER + i % 7);
        EXPECT_EQ(received[i].wParam, i);
        EXPECT_EQ(received[i].lParam, -static_cast<LPARAM>(i));
        EXPECT_EQ(received[i].hwnd, nullptr);
    }
}

TEST(MessageQueue, FiltersNoRemoveAndQuitAfterPostedMessages)
{
    OnFreshThread([] {
        const DWORD self = GetCurrentThreadId();
        MSG msg;
        EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        PostQuitMessage(3);
        PostThreadMessage(self, WM_USER + 1, 1, 0);
        PostThreadMessage(self, WM_APP + 5, 2, 0);
        PostThreadMessage(self, WM_USER + 2, 3, 0);

        // A range picks the matching message first; the others keep their order.
        ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_APP, WM_APP + 0xFF, PM_REMOVE));
        EXPECT_EQ(msg.wParam, 2u);
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(msg.wParam, 1u);
        ASSERT_TRUE(PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.wParam, 1u);
        EXPECT_TRUE(GetMessage(&msg, nullptr, 0, 0));
        EXPECT_EQ(msg.wParam, 3u);
        // WM_QUIT comes once nothing else is posted, and passes any filter.
        EXPECT_EQ(GetMessage(&msg, nullptr, WM_USER, WM_USER), FALSE);
        EXPECT_EQ(msg.message, WM_QUIT);
        EXPECT_EQ(msg.wParam, 3u);
        EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    });
}

// Held keyboard messages wait in the queue, in order, for a retrieval with the hold off; a wait
// does not wake for them meanwhile.
TEST(MessageQueue, HeldKeyboardMessagesWaitForTheHoldToEnd)
{
    OnFreshThread([] {
        const DWORD self = GetCurrentThreadId();
        constexpr UINT KeyDown = 0x0100, KeyUp = 0x0101;
        EXPECT_FALSE(WinKernel::HoldKeyboardMessages(true));
        PostThreadMessage(self, KeyDown, 1, 0);
        PostThreadMessage(self, WM_USER, 2, 0);
        PostThreadMessage(self, KeyUp, 3, 0);
        MSG msg;
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.wParam, 2u);
        EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT), WAIT_TIMEOUT);

        EXPECT_TRUE(WinKernel::HoldKeyboardMessages(false));
        EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0);
        for (WPARAM expected : {1u, 3u})
        {
            ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
            EXPECT_EQ(msg.wParam, expected);
        }
    });
}

TEST(MessageQueue, PostingNeedsALiveQueue)
{
    DWORD noQueue = 0;
    DWORD ended = 0;
    std::thread([&] { noQueue = GetCurrentThreadId(); }).join();
    std::thread([&] {
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        ended = GetCurrentThreadId();
    }).join();
    for (DWORD target : {noQueue, ended, DWORD{0x7FFFFFF0}})
    {
        SetLastError(0);
        EXPECT_FALSE(PostThreadMessage(target, WM_USER, 0, 0));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
        EXPECT_FALSE(PostWorkToThread(target, [] {}));
        EXPECT_FALSE(RunOnThreadAndWait(target, [] {}));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
    }
}

TEST(MessageQueue, RunOnThreadAndWaitRunsOnTheTargetBeforePostedMessages)
{
    LoopThread loop;
    // Hold the loop in sent work while a message and more work queue up behind it.
    std::promise<void> release;
    auto released = release.get_future().share();
    std::atomic<bool> holding{false};
    PostWorkToThread(loop.Id(), [&loop, &holding, released] {
        loop.Record(1);
        holding = true;
        released.wait();
    });
    while (!holding)
        std::this_thread::yield();
    PostThreadMessage(loop.Id(), WM_USER + 9, 0, 0);

    DWORD ranOn = 0;
    int value = 0;
    auto caller = std::async(std::launch::async, [&] {
        return RunOnThreadAndWait(loop.Id(), [&] {
            ranOn = GetCurrentThreadId();
            loop.Record(2);
            value = 42;
        });
    });
    // Release the loop only once the sent work is queued behind the posted message.
    for (;;)
    {
        {
            std::lock_guard guard(WinKernel::Waiter::Lock());
            const WinKernel::ThreadQueue* queue = WinKernel::ThreadQueue::Find(loop.Id());
            if (queue && queue->HasSentWork())
                break;
        }
        std::this_thread::yield();
    }
    release.set_value();
    ASSERT_TRUE(caller.get());
    EXPECT_EQ(ranOn, loop.Id());
    EXPECT_EQ(value, 42); // visible as soon as the call returned

    ASSERT_TRUE(RunOnThreadAndWait(loop.Id(), [] {})); // the loop has taken its message by now
    const std::vector<UINT> seen = loop.Seen();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], 1u);
    EXPECT_EQ(seen[1], 2u);
    EXPECT_EQ(seen[2], WM_USER + 9);
}

TEST(MessageQueue, RunOnThreadAndWaitOnItselfAndWithExceptions)
{
    bool ran = false;
    EXPECT_TRUE(RunOnThreadAndWait(GetCurrentThreadId(), [&] { ran = true; }));
    EXPECT_TRUE(ran);

    LoopThread loop;
    EXPECT_THROW(RunOnThreadAndWait(loop.Id(), [] { throw std::runtime_error("failed"); }), std::runtime_error);
    // The loop survived.
    EXPECT_TRUE(RunOnThreadAndWait(loop.Id(), [] {}));
}

TEST(MessageQueue, CallerIsReleasedWhenTheTargetEnds)
{
    HANDLE finish = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    std::promise<DWORD> started;
    std::thread target([&] {
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        started.set_value(GetCurrentThreadId());
        WaitForSingleObject(finish, INFINITE); // never looks at its queue again
    });
    const DWORD targetId = started.get_future().get();
    std::atomic<bool> ran{false};
    auto caller = std::async(std::launch::async, [&] {
        const BOOL result = RunOnThreadAndWait(targetId, [&] { ran = true; });
        return std::make_pair(result, GetLastError());
    });
    EXPECT_EQ(caller.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    SetEvent(finish);
    target.join();
    auto [result, error] = caller.get();
    EXPECT_FALSE(result);
    EXPECT_EQ(error, ERROR_INVALID_THREAD_ID);
    EXPECT_FALSE(ran);
    CloseHandle(finish);
}

TEST(MessageQueue, ThreadsCallingEachOtherDoNotDeadlock)
{
    LoopThread loop;
    OnFreshThread([&] {
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        const DWORD self = GetCurrentThreadId();
        DWORD innerRanOn = 0;
        ASSERT_TRUE(RunOnThreadAndWait(
            loop.Id(), [&] { EXPECT_TRUE(RunOnThreadAndWait(self, [&] { innerRanOn = GetCurrentThreadId(); })); }));
        EXPECT_EQ(innerRanOn, self);
    });
}

TEST(MessageQueue, MsgWaitReturnsForObjectsMessagesAndTimeOut)
{
    OnFreshThread([] {
        HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
        EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_TIMEOUT);
        PostThreadMessage(GetCurrentThreadId(), WM_USER, 0, 0);
        EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
        EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_TIMER), WAIT_TIMEOUT);
        SetEvent(event);
        EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0);
        EXPECT_TRUE(WaitMessage()); // the message is still there
        CloseHandle(event);

        // Sent work runs inside the wait, which then goes on waiting.
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
        const DWORD self = GetCurrentThreadId();
        std::atomic<bool> ran{false};
        auto sender = std::async(std::launch::async, [&] { return RunOnThreadAndWait(self, [&] { ran = true; }); });
        EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT), WAIT_TIMEOUT);
        EXPECT_TRUE(sender.get());
        EXPECT_TRUE(ran);
    });
}

TEST(MessageQueue, PostedWorkRunsOnTheTargetWithoutWaiting)
{
    LoopThread loop;
    std::promise<DWORD> ranOn;
    auto result = ranOn.get_future();
    ASSERT_TRUE(PostWorkToThread(loop.Id(), [&ranOn] { ranOn.set_value(GetCurrentThreadId()); }));
    EXPECT_EQ(result.get(), loop.Id());
}

TEST(Timers, FireByTheFakeClockAndCallTheirTimerProc)
{
    OnFreshThread([] {
        WinKernel::FakeClock clock;
        g_timerCalls = 0;
        const UINT_PTR id = SetTimer(nullptr, 0, 1000, &CountTimer);
        ASSERT_NE(id, 0u);
        MSG msg;
        EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        clock.Advance(999);
        EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        clock.Advance(1);
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, WM_TIMER);
        EXPECT_EQ(msg.wParam, id);
        DispatchMessage(&msg);
        EXPECT_EQ(g_timerCalls, 1);
        EXPECT_EQ(g_timerId, id);

        // A late loop gets one WM_TIMER, not one per missed interval.
        clock.Advance(5000);
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));

        // Posted messages come before a due timer.
        clock.Advance(1000);
        PostThreadMessage(GetCurrentThreadId(), WM_USER, 0, 0);
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, WM_USER);

        // Setting the same id again keeps the id; killing it stops the messages.
        EXPECT_EQ(SetTimer(nullptr, id, 2000, &CountTimer), id);
        EXPECT_TRUE(KillTimer(nullptr, id));
        EXPECT_FALSE(KillTimer(nullptr, id));
        clock.Advance(10000);
        EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    });
}

// A message pass takes what the queue held as it began: the posted messages, the input (with
// the message its routing posts, though newer messages wait by then) and the timers due. What is
// posted meanwhile, and a timer due again, wait for the next retrieval, so a pass ends however
// fast new messages come.
TEST(MessageQueue, APassTakesOnlyWhatWasQueuedWhenItBegan)
{
    OnFreshThread([] {
        WinKernel::FakeClock clock;
        const DWORD self = GetCurrentThreadId();
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE); // makes the queue
        const UINT_PTR timer = SetTimer(nullptr, 0, 100, nullptr);
        PostThreadMessage(self, WM_USER + 1, 0, 0);
        PostInputToThread(self, [self] { PostThreadMessage(self, WM_USER + 2, 0, 0); });
        clock.Advance(100);
        WinKernel::MessagePass pass = WinKernel::BeginMessagePass();
        std::vector<UINT> taken;
        while (WinKernel::PeekPassMessage(&msg, pass))
        {
            taken.push_back(msg.message);
            // Each message handled asks for another, as a picture asks for a repaint.
            PostThreadMessage(self, WM_USER + 9, 0, 0);
            clock.Advance(100);
        }
        EXPECT_EQ(taken, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_TIMER}));
        // The next pass takes what waits now.
        WinKernel::MessagePass next = WinKernel::BeginMessagePass();
        taken.clear();
        while (WinKernel::PeekPassMessage(&msg, next))
            taken.push_back(msg.message);
        EXPECT_EQ(taken, (std::vector<UINT>{WM_USER + 9, WM_USER + 9, WM_USER + 9, WM_TIMER}));
        KillTimer(nullptr, timer);
    });
}

// What the handler of an input event posts comes before the next input event, also in a message
// pass begun before it was posted (a press that starts a drag by posting its command: the drag
// must see the release). A pass without input routes none and takes what the routing posted
// later, in order.
TEST(MessageQueue, APassTakesWhatAnInputsHandlerPostedBeforeTheNextInput)
{
    OnFreshThread([] {
        const DWORD self = GetCurrentThreadId();
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE); // makes the queue
        constexpr UINT Press = WM_USER + 1, Drag = WM_USER + 2, Release = WM_USER + 3, Picture = WM_USER + 4;
        const auto Route = [self](UINT message) {
            PostInputToThread(self, [self, message] { PostThreadMessage(self, message, 0, 0); });
        };
        const auto Pass = [&](bool withInput) {
            WinKernel::MessagePass pass = WinKernel::BeginMessagePass(withInput);
            std::vector<UINT> taken;
            while (WinKernel::PeekPassMessage(&msg, pass))
            {
                taken.push_back(msg.message);
                if (msg.message == Press)
                    PostThreadMessage(self, Drag, 0, 0);
            }
            return taken;
        };
        Route(Press);
        Route(Release);
        PostThreadMessage(self, Picture, 0, 0);
        EXPECT_EQ(Pass(false), (std::vector<UINT>{Picture}));
        std::vector<UINT> taken = Pass(true);
        for (std::vector<UINT> next = Pass(true); !next.empty(); next = Pass(true))
            taken.insert(taken.end(), next.begin(), next.end());
        EXPECT_EQ(taken, (std::vector<UINT>{Press, Drag, Release}));
    });
}

// A click whose routing moves the activation queues the repaints of the windows it changes
// before its own message. The handler of that message waits holding input: the pass takes the
// repaints (a window has one queued: passed over, its picture would stand until the wait ends),
// but neither the next click nor the message its routing posts.
TEST(MessageQueue, APassWithoutInputTakesTheRepaintsAClicksRoutingQueued)
{
    OnFreshThread([] {
        const DWORD self = GetCurrentThreadId();
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE); // makes the queue
        PostInputToThread(self, [self] {
            PostThreadMessage(self, WM_PAINT, 0, 0);
            PostThreadMessage(self, WM_LBUTTONDOWN, 0, 0);
        });
        PostInputToThread(self, [self] { PostThreadMessage(self, WM_LBUTTONUP, 0, 0); });
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        ASSERT_EQ(msg.message, WM_LBUTTONDOWN);
        WinKernel::MessagePass held = WinKernel::BeginMessagePass(false);
        std::vector<UINT> taken;
        while (WinKernel::PeekPassMessage(&msg, held))
            taken.push_back(msg.message);
        EXPECT_EQ(taken, std::vector<UINT>{WM_PAINT});
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, WM_LBUTTONUP);
    });
}

// The input waiting can be looked at before it is routed, and let go: the presses, the wheel's
// turns and the moves go (each one's drop runs, in order, so the key state follows), with the
// messages of that kind routed input posted and nobody took; the releases, the input told as
// nothing in particular and the repaints stay, in order.
TEST(MessageQueue, WaitingInputIsToldAndItsPressesAreDropped)
{
    OnFreshThread([] {
        using Kind = WinKernel::InputEvent::Kind;
        const DWORD self = GetCurrentThreadId();
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE); // makes the queue
        // Routed now: a press whose message waits, and a repaint its routing queued.
        PostInputToThread(self, [self] {
            PostThreadMessage(self, WM_PAINT, 0, 0);
            PostThreadMessage(self, WM_LBUTTONDOWN, 0, 0);
        });
        std::vector<UINT> dropped;
        const auto Queue = [&](Kind what, UINT message) {
            WinKernel::InputEvent event;
            event.What = what;
            event.Key = message;
            event.Point = POINT{static_cast<LONG>(message), 1};
            PostInputToThread(
                self, [self, message] { PostThreadMessage(self, message, 0, 0); }, event,
                [&dropped, message] { dropped.push_back(message); });
        };
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)); // routes the first event
        Queue(Kind::Release, WM_LBUTTONUP);
        Queue(Kind::KeyDown, WM_KEYDOWN);
        Queue(Kind::Move, WM_MOUSEMOVE);
        Queue(Kind::KeyUp, WM_KEYUP);
        Queue(Kind::Press, WM_RBUTTONDOWN);
        Queue(Kind::Wheel, WM_MOUSEWHEEL);
        PostInputToThread(self, [self] { PostThreadMessage(self, WM_USER + 1, 0, 0); });

        const std::vector<WinKernel::InputEvent> waiting = WinKernel::WaitingInput();
        ASSERT_EQ(waiting.size(), 7u);
        EXPECT_EQ(waiting[1].What, Kind::KeyDown);
        EXPECT_EQ(waiting[1].Key, WM_KEYDOWN);
        EXPECT_EQ(waiting[2].Point.x, static_cast<LONG>(WM_MOUSEMOVE));
        const std::vector<WinKernel::InputEvent> later = WinKernel::WaitingInput(waiting[4].Sequence);
        ASSERT_EQ(later.size(), 2u);
        EXPECT_EQ(later[0].What, Kind::Wheel);

        // Four events and the press's message go.
        EXPECT_EQ(WinKernel::DropWaitingInput(), 5u);
        EXPECT_EQ(dropped, (std::vector<UINT>{WM_KEYDOWN, WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_MOUSEWHEEL}));
        std::vector<UINT> taken;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            taken.push_back(msg.message);
        EXPECT_EQ(taken, (std::vector<UINT>{WM_LBUTTONUP, WM_KEYUP, WM_USER + 1, WM_PAINT}));
    });
}

// A window repainted picture after picture (each paint asks for the next, as a video's frames
// do) never holds input back: the key's routing runs and its message comes before the next
// repaint, whether the thread takes its messages with GetMessage, PeekMessage or a message pass.
TEST(MessageQueue, InputComesBeforeRepaintsThatNeverStop)
{
    enum class Retrieval
    {
        Get,
        Peek,
        Pass
    };
    for (const Retrieval How : {Retrieval::Get, Retrieval::Peek, Retrieval::Pass})
        OnFreshThread([How] {
            const DWORD self = GetCurrentThreadId();
            MSG msg;
            PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE); // makes the queue
            PostThreadMessage(self, WM_PAINT, 0, 0);
            PostInputToThread(self, [self] { PostThreadMessage(self, WM_KEYDOWN, VK_ESCAPE, 0); });
            std::vector<UINT> taken;
            for (int i = 0; i < 20 && (taken.empty() || taken.back() != WM_KEYDOWN); ++i)
            {
                bool got = false;
                if (How == Retrieval::Get)
                    got = GetMessage(&msg, nullptr, 0, 0) > 0;
                else if (How == Retrieval::Peek)
                    got = PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE;
                else
                {
                    WinKernel::MessagePass pass = WinKernel::BeginMessagePass();
                    got = WinKernel::PeekPassMessage(&msg, pass) != FALSE;
                }
                if (!got)
                    break;
                taken.push_back(msg.message);
                if (msg.message == WM_PAINT)
                    PostThreadMessage(self, WM_PAINT, 0, 0); // the next picture is in
            }
            EXPECT_EQ(taken, std::vector<UINT>{WM_KEYDOWN}) << "retrieval " << static_cast<int>(How);
            // The repaint is still there for the next retrieval.
            EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
            EXPECT_EQ(msg.message, WM_PAINT);
        });
}

TEST(Timers, GetMessageWakesForATimerByTheFakeClock)
{
    WinKernel::FakeClock clock;
    std::atomic<bool> done{false};
    ULONGLONG waited = 0;
    std::thread loop([&] {
        const ULONGLONG start = GetTickCount64();
        SetTimer(nullptr, 0, 20000, nullptr);
        MSG msg;
        EXPECT_TRUE(GetMessage(&msg, nullptr, 0, 0));
        EXPECT_EQ(msg.message, WM_TIMER);
        waited = GetTickCount64() - start;
        done = true;
    });
    while (!done)
    {
        clock.Advance(500);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    loop.join();
    EXPECT_GE(waited, 20000u);
}

TEST(Timers, DispatchCallsOnlyTheProcOfALiveTimer)
{
    OnFreshThread([] {
        g_strayCalls = 0;
        MSG forged;
        forged.message = WM_TIMER;
        forged.wParam = 77;
        forged.lParam = reinterpret_cast<LPARAM>(&StrayTimer);
        DispatchMessage(&forged);
        EXPECT_EQ(g_strayCalls, 0);
    });
}

TEST(MessageQueue, WindowMessagesGoToTheWindowDispatcher)
{
    OnFreshThread([] {
        const HWND window = reinterpret_cast<HWND>(0x1234);
        std::vector<UINT> dispatched;
        WinKernel::SetWindowHooks({[&](const MSG& msg) -> LRESULT {
                                       dispatched.push_back(msg.message);
                                       return 7;
                                   },
                                   [&](HWND hwnd) -> DWORD { return hwnd == window ? GetCurrentThreadId() : 0; }});
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE); // makes the queue
        msg.hwnd = window;
        msg.message = WM_USER + 3;
        ASSERT_TRUE(PostMessageToThreadQueue(GetCurrentThreadId(), msg));
        PostThreadMessage(GetCurrentThreadId(), WM_USER + 4, 0, 0);
        ASSERT_TRUE(PeekMessage(&msg, window, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.hwnd, window);
        EXPECT_EQ(DispatchMessage(&msg), 7);
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(DispatchMessage(&msg), 0); // no window: nothing to deliver to

        EXPECT_NE(SetTimer(window, 5, 100, nullptr), 0u);
        EXPECT_TRUE(KillTimer(window, 5));
        EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(0x999), 5, 100, nullptr), 0u);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        WinKernel::SetWindowHooks({});
        EXPECT_EQ(dispatched, std::vector<UINT>{WM_USER + 3});
    });
}
