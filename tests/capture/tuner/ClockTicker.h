#pragma once
// Moves the test clock on while it runs (Step ms of clock every Interval of real time), so that
// code that sleeps or waits on the test clock goes on; paused, time moves only by hand. Now()
// reads the clock's tick count.

#include "win/Clock.h"
#include "win/FakeClock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace tuner_tests
{
class ClockTicker
{
public:
    ClockTicker(WinKernel::FakeClock& clock, ULONGLONG step, std::chrono::microseconds interval) : FClock(clock)
    {
        FThread = std::thread([this, step, interval] {
            while (!FStop)
            {
                if (FRunning)
                    FClock.Advance(step);
                std::this_thread::sleep_for(interval);
            }
        });
    }
    ~ClockTicker()
    {
        FStop = true;
        FThread.join();
    }
    ClockTicker(const ClockTicker&) = delete;
    ClockTicker& operator=(const ClockTicker&) = delete;

    void Pause() { FRunning = false; }
    void Resume() { FRunning = true; }
    static ULONGLONG Now() { return GetTickCount64(); }

private:
    WinKernel::FakeClock& FClock;
    std::atomic<bool> FRunning{true};
    std::atomic<bool> FStop{false};
    std::thread FThread;
};
} // namespace tuner_tests
