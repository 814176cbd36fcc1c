#pragma once
// What the scheduler tests share: a test clock at a known local time, and a pump for the work
// worker threads hand to this (the user-interface) thread.

#include "vcl/DateUtils.h"
#include "vcl/TThread.h"
#include "win/FakeClock.h"

#include <chrono>
#include <thread>

namespace scheduler_tests
{
// One millisecond as a date-time number.
constexpr double Ms = 1.0 / 86400000.0;

// Runs queued work on this thread until the condition holds or a real-time limit ends.
template <class Pred>
bool PumpUntil(Pred done, std::chrono::milliseconds limit = std::chrono::milliseconds(3000))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done())
    {
        CheckSynchronize();
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The fake clock; Base is the local date-time the test starts at.
struct TSchedulerClock
{
    WinKernel::FakeClock Clock;
    const double Base = Now().Val;
};
} // namespace scheduler_tests
