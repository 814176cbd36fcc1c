/*
 * Exercises events, threads, mutexes, critical sections and interlocked arithmetic through the
 * Win32 calls, mostly by probing an object's state with zero-timeout waits. Where a second thread
 * is needed, the tests start one with CreateThread, std::thread or std::async and wait for it
 * before they read what it left behind. Most handles sit in a scope guard, so a failed assertion
 * still closes them. Long time-outs run against a fake clock that the test thread pushes forward
 * while another thread waits; the short waits of 20 and 30 ms do not install that clock.
 */
#include "win/Synch.h"
#include "win/Clock.h"
#include "win/CriticalSection.h"
#include "win/FakeClock.h"
#include "win/Interlocked.h"
#include "win/KernelObject.h"
#include "win/LastError.h"
#include "win/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <thread>

using WinKernel::FakeClock;

namespace
{
// Closes a handle at scope exit.
class Handle
{
public:
    // Takes ownership of the handle. Null is accepted, so a failed creation can be wrapped first
    // and asserted on afterwards.
    explicit Handle(HANDLE handle) : FHandle(handle) {}
    ~Handle()
    {
        if (FHandle)
            CloseHandle(FHandle);
    }
    // A copy would close the same handle a second time.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return FHandle; }

private:
    HANDLE FHandle;
};

// The detour through uintptr_t is needed because a pointer cannot be static_cast to a DWORD; where
// pointers are wider than 32 bits, the upper bits are dropped.
DWORD ReturnParameter(LPVOID parameter)
{
    return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(parameter));
}

// The wait result becomes the thread's exit code, so a test can read how the wait ended through
// GetExitCodeThread.
DWORD WaitOnEvent(LPVOID parameter)
{
    return WaitForSingleObject(static_cast<HANDLE>(parameter), INFINITE);
}

// Runs a wait on another thread, advancing the fake clock until it returns; yields its result and
// the fake time it took.
template <class Wait>
std::pair<DWORD, ULONGLONG> WaitWithFakeTime(FakeClock& clock, Wait wait, ULONGLONG step)
{
    // Only this flag is shared while both threads run. The plain result and took are written
    // before it is set and read after the join.
    std::atomic<bool> done{false};
    DWORD result = 0;
    ULONGLONG took = 0;
    std::thread waiter([&] {
        // Taken on the waiting thread, because the clock may already have advanced before that
        // thread gets going.
        const ULONGLONG start = GetTickCount64();
        result = wait();
        took = GetTickCount64() - start;
        done = true;
    });
    // Each round adds one step of fake time and about a millisecond of real time. A 20000 ms wait
    // with a step of 500 therefore needs 40 advances after it starts. The measured time can
    // overshoot the time-out, so callers compare with "at least".
    while (!done)
    {
        clock.Advance(step);
        // Gives the waiter real time to notice the advance; without the pause the fake clock would
        // race far ahead of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    waiter.join();
    return {result, took};
}
} // namespace

TEST(Events, ManualResetStaysSignalledAutoResetReleasesOneWait)
{
    // The second argument selects manual reset and the third the initial state: this event starts
    // unset, the automatic one starts set.
    Handle manual(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    Handle automatic(CreateEvent(nullptr, FALSE, TRUE, nullptr));
    ASSERT_TRUE(manual.Get() && automatic.Get());

    EXPECT_EQ(WaitForSingleObject(manual.Get(), 0), WAIT_TIMEOUT);
    ASSERT_TRUE(SetEvent(manual.Get()));
    EXPECT_EQ(WaitForSingleObject(manual.Get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual.Get(), 0), WAIT_OBJECT_0);
    ASSERT_TRUE(ResetEvent(manual.Get()));
    EXPECT_EQ(WaitForSingleObject(manual.Get(), 0), WAIT_TIMEOUT);

    EXPECT_EQ(WaitForSingleObject(automatic.Get(), 0), WAIT_OBJECT_0); // initially set
    EXPECT_EQ(WaitForSingleObject(automatic.Get(), 0), WAIT_TIMEOUT);
}

TEST(Events, SetEventWakesAThreadWaitingForever)
{
    Handle event(CreateEvent(nullptr, FALSE, FALSE, nullptr));
    DWORD id = 0;
    Handle thread(CreateThread(nullptr, 0, &WaitOnEvent, event.Get(), 0, &id));
    ASSERT_TRUE(thread.Get());
    EXPECT_NE(id, 0u);
    // The time-out shows the thread is still running, held by the unset event.
    EXPECT_EQ(WaitForSingleObject(thread.Get(), 20), WAIT_TIMEOUT);
    SetEvent(event.Get());
    EXPECT_EQ(WaitForSingleObject(thread.Get(), INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread.Get(), &code));
    EXPECT_EQ(code, WAIT_OBJECT_0);
}

TEST(Events, AutoResetEventReleasesExactlyOneOfTwoWaiters)
{
    Handle event(CreateEvent(nullptr, FALSE, FALSE, nullptr));
    Handle a(CreateThread(nullptr, 0, &WaitOnEvent, event.Get(), 0, nullptr));
    Handle b(CreateThread(nullptr, 0, &WaitOnEvent, event.Get(), 0, nullptr));
    const HANDLE threads[] = {a.Get(), b.Get()};
    // It does not matter whether either thread is waiting yet: an auto-reset event stays set until
    // one wait takes it.
    SetEvent(event.Get());
    const DWORD first = WaitForMultipleObjects(2, threads, FALSE, INFINITE);
    // Must hold before first is used in 1 - first, which picks the other thread: 0 gives 1 and 1
    // gives 0.
    ASSERT_LT(first, 2u);
    EXPECT_EQ(WaitForSingleObject(threads[1 - first], 30), WAIT_TIMEOUT);
    SetEvent(event.Get());
    // The thread that ended earlier still counts, since a finished thread's handle stays
    // signalled.
    EXPECT_EQ(WaitForMultipleObjects(2, threads, TRUE, INFINITE), WAIT_OBJECT_0);
}

TEST(Events, NamedEventsAreRefused)
{
    EXPECT_EQ(CreateEvent(nullptr, TRUE, FALSE, "Name"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST(Threads, ExitCodeAndIdentity)
{
    DWORD id = 0;
    std::atomic<DWORD> seenInside{0};
    // A lambda passed as a thread function cannot capture, so the address of the result travels
    // through the parameter. The context lives on this stack, so the thread has to finish before
    // the test returns.
    struct Context
    {
        std::atomic<DWORD>* seen;
    } context{&seenInside};
    Handle thread(CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            static_cast<Context*>(p)->seen->store(GetCurrentThreadId());
            return 42;
        },
        &context, 0, &id));
    ASSERT_TRUE(thread.Get());
    ASSERT_EQ(WaitForSingleObject(thread.Get(), INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(seenInside.load(), id);
    EXPECT_NE(id, GetCurrentThreadId());
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread.Get(), &code));
    EXPECT_EQ(code, 42u);
    // The calling thread is still running, so it has no exit code yet.
    ASSERT_TRUE(GetExitCodeThread(GetCurrentThread(), &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    // The thread has already ended here; the open handle is enough for the call to succeed.
    EXPECT_TRUE(SetThreadPriority(thread.Get(), THREAD_PRIORITY_ABOVE_NORMAL));
    // Suspended creation is refused with null, so the function never runs and there is no handle
    // to close.
    EXPECT_EQ(CreateThread(nullptr, 0, &ReturnParameter, nullptr, CREATE_SUSPENDED, nullptr), nullptr);
}

TEST(Threads, RunningThreadReportsStillActive)
{
    Handle event(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    Handle thread(CreateThread(nullptr, 0, &WaitOnEvent, event.Get(), 0, nullptr));
    DWORD code = 0;
    // Reliable without any delay: whether or not the thread has reached its wait, it cannot end
    // before the event is set.
    ASSERT_TRUE(GetExitCodeThread(thread.Get(), &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    SetEvent(event.Get());
    // Lets the thread finish before the guards close the event it waits on.
    WaitForSingleObject(thread.Get(), INFINITE);
}

TEST(Waits, WaitAnyReturnsTheFirstSignalledIndexWaitAllNeedsAll)
{
    Handle a(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    Handle b(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    Handle c(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    const HANDLE handles[] = {a.Get(), b.Get(), c.Get()};

    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_TIMEOUT);
    SetEvent(c.Get());
    // Only c is set, so its index 2 is returned. Once b is set too, the lower index 1 wins,
    // although c was signalled first.
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 2);
    SetEvent(b.Get());
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 1);
    // a is still unset, so two signalled handles out of three are not enough.
    EXPECT_EQ(WaitForMultipleObjects(3, handles, TRUE, 0), WAIT_TIMEOUT);
    SetEvent(a.Get());
    EXPECT_EQ(WaitForMultipleObjects(3, handles, TRUE, 0), WAIT_OBJECT_0);
}

TEST(Waits, WaitAllTakesAutoResetEventsOnlyTogether)
{
    Handle a(CreateEvent(nullptr, FALSE, TRUE, nullptr));
    Handle b(CreateEvent(nullptr, FALSE, FALSE, nullptr));
    const HANDLE handles[] = {a.Get(), b.Get()};
    EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, 0), WAIT_TIMEOUT);
    // The failed wait-all left a signalled: nothing was taken.
    EXPECT_EQ(WaitForSingleObject(a.Get(), 0), WAIT_OBJECT_0);
    // The single wait above consumed a's signal, so both events have to be set for the wait-all to
    // succeed. It then resets both, as the last two checks show.
    SetEvent(a.Get());
    SetEvent(b.Get());
    EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(a.Get(), 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(b.Get(), 0), WAIT_TIMEOUT);
}

TEST(Waits, TimeOutsRunOnTheFakeClock)
{
    // Installed before the waits start, so that their time-outs are measured in fake time.
    FakeClock clock;
    Handle event(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    Handle other(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    const HANDLE both[] = {event.Get(), other.Get()};

    auto [single, singleTook] = WaitWithFakeTime(
        clock, [&] { return WaitForSingleObject(event.Get(), 20000); }, 500);
    EXPECT_EQ(single, WAIT_TIMEOUT);
    EXPECT_GE(singleTook, 20000u);

    auto [any, anyTook] = WaitWithFakeTime(
        clock, [&] { return WaitForMultipleObjects(2, both, FALSE, 2000); }, 100);
    EXPECT_EQ(any, WAIT_TIMEOUT);
    EXPECT_GE(anyTook, 2000u);

    // One signalled event out of two must not shorten a wait-all: it still runs its full 1000 ms.
    SetEvent(event.Get());
    auto [all, allTook] = WaitWithFakeTime(
        clock, [&] { return WaitForMultipleObjects(2, both, TRUE, 1000); }, 100);
    EXPECT_EQ(all, WAIT_TIMEOUT);
    EXPECT_GE(allTook, 1000u);
}

TEST(Waits, BadArgumentsFail)
{
    Handle event(CreateEvent(nullptr, TRUE, TRUE, nullptr));
    const HANDLE twice[] = {event.Get(), event.Get()};
    // The same handle twice is refused for a wait-all, even though the event is set and a wait
    // would otherwise succeed at once.
    EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0); // allowed for wait-any
    EXPECT_EQ(WaitForMultipleObjects(0, twice, FALSE, 0), WAIT_FAILED);
    // The array holds just two handles, so the count has to be rejected before the entries are
    // read.
    EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, twice, FALSE, 0), WAIT_FAILED);

    // Kept out of the Handle guard, whose destructor would close it a second time.
    HANDLE closed = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    CloseHandle(closed);
    EXPECT_EQ(WaitForSingleObject(closed, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(SetEvent(closed));
}

TEST(Mutexes, RecursiveOwnershipAndReleaseByOwnerOnly)
{
    // The creating thread owns the mutex from the start, so this is level one and the wait below
    // makes level two.
    Handle mutex(CreateMutex(nullptr, TRUE, nullptr));
    ASSERT_TRUE(mutex.Get());
    EXPECT_EQ(WaitForSingleObject(mutex.Get(), 0), WAIT_OBJECT_0); // second level
    // Ownership belongs to a thread, so the probe needs a real second one; launch::async
    // guarantees it and get() blocks until it is done. When the wait succeeds, the release leaves
    // the mutex free again.
    auto otherWait = [&] {
        return std::async(std::launch::async,
                          [&] {
                              const DWORD result = WaitForSingleObject(mutex.Get(), 0);
                              const BOOL released = ReleaseMutex(mutex.Get());
                              return std::make_pair(result, released);
                          })
            .get();
    };
    auto [taken, releasedByOther] = otherWait();
    EXPECT_EQ(taken, WAIT_TIMEOUT);
    EXPECT_FALSE(releasedByOther);

    EXPECT_TRUE(ReleaseMutex(mutex.Get()));
    EXPECT_EQ(otherWait().first, WAIT_TIMEOUT); // one level still held
    EXPECT_TRUE(ReleaseMutex(mutex.Get()));
    // Two levels were taken and two released, so this thread is no longer the owner.
    EXPECT_FALSE(ReleaseMutex(mutex.Get()));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    auto [takenNow, releasedNow] = otherWait();
    EXPECT_EQ(takenNow, WAIT_OBJECT_0);
    EXPECT_TRUE(releasedNow);
}

TEST(Mutexes, MutexOfAnEndedOwnerIsAbandoned)
{
    Handle mutex(CreateMutex(nullptr, FALSE, nullptr));
    Handle event(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    // The thread ends without releasing, and the join makes sure it is gone before the mutex is
    // examined.
    std::thread([&] { EXPECT_EQ(WaitForSingleObject(mutex.Get(), 0), WAIT_OBJECT_0); }).join();
    const HANDLE handles[] = {event.Get(), mutex.Get()};
    // The event is unset, so the mutex at index 1 satisfies the wait, and the result is the
    // abandoned base plus that index.
    EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 0), WAIT_ABANDONED_0 + 1);
    // Now owned by this thread, no longer abandoned.
    EXPECT_EQ(WaitForSingleObject(mutex.Get(), 0), WAIT_OBJECT_0);
    // Two releases, because the wait that reported the abandonment also granted ownership.
    EXPECT_TRUE(ReleaseMutex(mutex.Get()));
    EXPECT_TRUE(ReleaseMutex(mutex.Get()));
}

TEST(Mutexes, AbandonedBeforeTheThreadHandleIsSignalled)
{
    Handle mutex(CreateMutex(nullptr, FALSE, nullptr));
    // The thread takes the mutex and returns while still holding it.
    Handle thread(CreateThread(
        nullptr, 0, [](LPVOID m) -> DWORD { return WaitForSingleObject(static_cast<HANDLE>(m), 0); }, mutex.Get(), 0,
        nullptr));
    ASSERT_EQ(WaitForSingleObject(thread.Get(), INFINITE), WAIT_OBJECT_0);
    // The zero time-out checks the order: once the thread handle is signalled, the mutex must
    // already be marked abandoned, with no moment when it still looks owned.
    EXPECT_EQ(WaitForSingleObject(mutex.Get(), 0), WAIT_ABANDONED_0);
    ReleaseMutex(mutex.Get());
}

TEST(CriticalSections, NestOnTheOwnerAndExcludeOthers)
{
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    EnterCriticalSection(&cs);
    // A successful try counts as a third level, so three leaves are needed before another thread
    // can enter.
    EXPECT_TRUE(TryEnterCriticalSection(&cs));
    auto otherTry = [&] {
        return std::async(std::launch::async,
                          [&] {
                              const BOOL entered = TryEnterCriticalSection(&cs);
                              // Leaves only after a successful entry, so the probe does not change
                              // the section's state.
                              if (entered)
                                  LeaveCriticalSection(&cs);
                              return entered;
                          })
            .get();
    };
    EXPECT_FALSE(otherTry());
    LeaveCriticalSection(&cs);
    LeaveCriticalSection(&cs);
    EXPECT_FALSE(otherTry()); // still entered once
    LeaveCriticalSection(&cs);
    EXPECT_TRUE(otherTry());
    DeleteCriticalSection(&cs);
}

TEST(Interlocked, ReturnsNewOrPreviousValuesAndWraps)
{
    volatile LONG value = INT32_MAX;
    // Incrementing the largest value wraps to the smallest, and the decrement wraps back.
    EXPECT_EQ(InterlockedIncrement(&value), INT32_MIN);
    EXPECT_EQ(InterlockedDecrement(&value), INT32_MAX);
    EXPECT_EQ(InterlockedExchange(&value, 5), INT32_MAX);
    // Returns the old 5 and leaves 8, which is why comparing with 7 below changes nothing.
    EXPECT_EQ(InterlockedExchangeAdd(&value, 3), 5);
    EXPECT_EQ(InterlockedCompareExchange(&value, 100, 7), 8); // no match: unchanged
    EXPECT_EQ(value, 8);
    EXPECT_EQ(InterlockedCompareExchange(&value, 100, 8), 8);
    EXPECT_EQ(value, 100);

    // Four threads add 10000 each; a single lost update would leave the total below 40000.
    volatile LONG counter = 0;
    std::thread workers[4];
    for (auto& worker : workers)
        worker = std::thread([&] {
            for (int i = 0; i < 10000; ++i)
                InterlockedIncrement(&counter);
        });
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(counter, 40000);
}
