#pragma once
// How threads of this layer block. All waitable state (events, mutexes, thread ends, message
// queues, sent work) changes under one lock, Waiter::Lock(). Each thread has one Waiter and
// sleeps on its own condition variable; whoever changes state that a thread waits for wakes that
// thread's Waiter, and the clock wakes the threads whose deadline may have come. A sleeper always
// re-checks what it waits for under the lock, so no wake-up is lost.

#include "win/WinTypes.h"

#include <condition_variable>
#include <mutex>

namespace WinKernel
{
class Waiter
{
public:
    // The lock all waitable state changes under.
    static std::mutex& Lock();

    // Sleeps until woken or until the clock reaches wakeAt (NoDeadline: until woken). Returns at
    // once when wakeAt has passed. Spurious returns are possible. Call with Lock() held.
    void SleepUntil(std::unique_lock<std::mutex>& lock, ULONGLONG wakeAt);

    // Wakes this waiter's thread if it sleeps. Call with Lock() held.
    void Wake() { FCondition.notify_one(); }

    // Wakes every thread that sleeps with a deadline; called when the clock changes. Lock() held.
    static void WakeTimedSleepers();

private:
    std::condition_variable FCondition;
};
} // namespace WinKernel
