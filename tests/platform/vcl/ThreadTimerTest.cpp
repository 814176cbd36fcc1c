/*
 * Checks worker threads and timers against the main thread's message loop. Workers hand calls to
 * the main thread with Synchronize, which waits for the call, or Queue, which does not, and both
 * need the main thread to pump or to sit in WaitFor. Timer tests replace real time with a fake
 * clock: advancing it makes a timer due, and pumping then runs the handler. The clock therefore
 * has to exist before the timer or the time reading that depends on it.
 */
#include "support/MessagePump.h"
#include "vcl/DateUtils.h"
#include "vcl/EThread.h"
#include "vcl/SysUtilsDateTime.h"
#include "vcl/TThread.h"
#include "vcl/TTimer.h"
#include "win/Clock.h"
#include "win/FakeClock.h"
#include "win/MessageQueue.h"
#include "win/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace
{
using testing_support::PumpMessages;

// Pumps until Done or about five seconds have passed.
template <class F>
bool PumpUntil(F Done)
{
    // Up to 500 waits of 10 ms; a message ends a wait early, so a busy queue shortens the limit.
    // Done is asked again at the end, since the last pump may have fulfilled it.
    for (int I = 0; I < 500 && !Done(); ++I)
    {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        PumpMessages();
    }
    return Done();
}

// A worker that records which thread its synchronized calls run on. The base is constructed
// suspended in either case, so Execute cannot start before the members below exist.
class TWorker : public TThread
{
public:
    explicit TWorker(bool Suspended) : TThread(true)
    {
        if (!Suspended)
            Start();
    }
    ~TWorker() override
    {
        // Stop before this class's members go.
        Terminate();
        // A worker that was not started would not finish, so waiting for it here could hang.
        if (!Suspended() && !FreeOnTerminate && !Finished())
            WaitFor();
    }

    // Needs no lock: the main thread appends while the worker is blocked in Synchronize.
    std::vector<DWORD> SeenOn;
    std::atomic<int> Queued{0};
    // A plain bool, so it must be set before the thread is started.
    bool Throw = false;

protected:
    void Execute() override
    {
        for (int I = 0; I < 3; ++I)
            Synchronize([this] { SeenOn.push_back(GetCurrentThreadId()); });
        Queue([this] { ++Queued; });
        // The exception travels back through Synchronize into Execute, so the return value below
        // is not set and WaitFor gives 0.
        if (Throw)
            Synchronize([] { throw std::runtime_error("from the main thread"); });
        ReturnValue = 7;
    }
};
} // namespace

TEST(Thread, SynchronizeRunsOnTheMainThreadWhileItPumps)
{
    TWorker Worker(false);
    ASSERT_TRUE(PumpUntil([&] { return Worker.Finished(); }));
    EXPECT_EQ(Worker.SeenOn, std::vector<DWORD>(3, MainThreadID));
    // The worker does not wait for its queued call, so Finished may be true before that call has
    // run; this pump delivers it.
    PumpMessages();
    EXPECT_EQ(Worker.Queued, 1);
    EXPECT_EQ(Worker.WaitFor(), 7);
    EXPECT_NE(Worker.ThreadID(), MainThreadID);
    EXPECT_FALSE(Worker.FatalException());
}

TEST(Thread, WaitForRunsSynchronizeMeanwhileAndExceptionsReachTheWorker)
{
    TWorker Worker(true);
    Worker.Throw = true;
    EXPECT_TRUE(Worker.Suspended());
    Worker.Resume();
    // A second Resume is harmless, while Start on a thread already started raises.
    Worker.Resume();
    EXPECT_THROW(Worker.Start(), EThread);
    // Nothing pumps here, so WaitFor itself has to run the synchronized calls; otherwise worker
    // and main thread would wait for each other forever.
    EXPECT_EQ(Worker.WaitFor(), 0) << "Execute ended by the exception";
    EXPECT_EQ(Worker.SeenOn.size(), 3u);
    ASSERT_TRUE(Worker.FatalException());
    EXPECT_THROW(std::rethrow_exception(Worker.FatalException()), std::runtime_error);
}

TEST(Thread, FreeOnTerminateAndOnTerminateOnTheMainThread)
{
    class TSelfFreeing : public TThread
    {
    public:
        TSelfFreeing(std::atomic<bool>& Freed) : TThread(true), FFreed(Freed) {}
        // The flag lives in the test, not in the object, so it can be read after the thread object
        // has freed itself.
        ~TSelfFreeing() override { FFreed = true; }

    protected:
        void Execute() override {}

    private:
        std::atomic<bool>& FFreed;
    };
    std::atomic<bool> Freed{false};
    DWORD TerminatedOn = 0;
    auto* Thread = new TSelfFreeing(Freed);
    Thread->FreeOnTerminate = true;
    Thread->OnTerminate = [&](TObject*) { TerminatedOn = GetCurrentThreadId(); };
    EXPECT_THROW(Thread->WaitFor(), EThread);
    // From here on the pointer must not be used, as the object may already be gone.
    Thread->Start();
    ASSERT_TRUE(PumpUntil([&] { return Freed.load(); }));
    EXPECT_EQ(TerminatedOn, MainThreadID);
}

TEST(Thread, TerminateEndsALoopingWorker)
{
    class TLooper : public TThread
    {
    public:
        TLooper() : TThread(true) { Start(); }
        ~TLooper() override
        {
            // Both steps belong in this destructor: Execute uses Rounds, which is destroyed as
            // soon as this body ends.
            Terminate();
            WaitFor();
        }
        std::atomic<int> Rounds{0};

    protected:
        void Execute() override
        {
            NameThreadForDebugging("TTimerThread");
            while (!Terminated())
            {
                ++Rounds;
                Sleep(1);
            }
        }
    };
    auto* Looper = new TLooper;
    // Makes sure the loop is really running, so that the delete stops a live loop and not a thread
    // that has yet to begin.
    while (Looper->Rounds == 0)
        Sleep(1);
    delete Looper; // terminates and waits
}

TEST(Timer, FiresByTheTestClockAndCanBeOneShot)
{
    WinKernel::FakeClock Clock;
    TComponent Owner(nullptr);
    auto* Timer = new TTimer(&Owner);
    Timer->Tag = 17;
    std::vector<std::intptr_t> Fired;
    Timer->SetInterval(500);
    Timer->SetOnTimer([&](TObject* Sender) { Fired.push_back(static_cast<TTimer*>(Sender)->Tag); });
    // One millisecond short of the 500 ms period nothing fires; the next millisecond completes it.
    Clock.Advance(499);
    PumpMessages();
    EXPECT_TRUE(Fired.empty());
    Clock.Advance(1);
    PumpMessages();
    EXPECT_EQ(Fired.size(), 1u);
    Clock.Advance(500);
    PumpMessages();
    EXPECT_EQ(Fired, (std::vector<std::intptr_t>{17, 17}));

    // One shot: the handler disables the timer; a new handler can be put in at any time.
    int Shots = 0;
    Timer->SetOnTimer([&](TObject* Sender) {
        ++Shots;
        static_cast<TTimer*>(Sender)->SetEnabled(false);
    });
    // Four periods pass, but the handler disables the timer at the first, so one shot is counted.
    for (int I = 0; I < 4; ++I)
    {
        Clock.Advance(500);
        PumpMessages();
    }
    EXPECT_EQ(Shots, 1);
    EXPECT_FALSE(Timer->Enabled());

    // Re-enabling starts a fresh period; Interval 0 stops it.
    Timer->SetEnabled(true);
    // 300 of 500 ms have passed when the interval becomes 0, so the 1000 ms that follow bring no
    // shot.
    Clock.Advance(300);
    Timer->SetInterval(0);
    Clock.Advance(1000);
    PumpMessages();
    EXPECT_EQ(Shots, 1);

    // A handler may free its own timer.
    Timer->SetInterval(100);
    // The timer must not touch itself after its handler returns. Deletion also takes it off its
    // owner's list, so the owner does not free it again.
    Timer->SetOnTimer([&](TObject* Sender) { delete Sender; });
    Clock.Advance(100);
    PumpMessages();
    EXPECT_EQ(Owner.ComponentCount(), 0);
}

TEST(Timer, NowFollowsTheTestClock)
{
    SYSTEMTIME Start{};
    Start.wYear = 2024;
    Start.wMonth = 1;
    Start.wDay = 1;
    Start.wHour = 12;
    WinKernel::FakeClock Clock(1000, Start);
    const TDateTime Before = Now();
    Clock.Advance(90 * 1000);
    EXPECT_EQ(SecondsBetween(Now(), Before), 90);
    // Starting at noon gives Now a fraction of about one half, so the comparison shows that Date
    // drops the time of day.
    EXPECT_EQ(Date().Val, std::trunc(Now().Val));
}
