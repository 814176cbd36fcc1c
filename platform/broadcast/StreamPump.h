#pragma once
// Runs a generator on its own thread and paces it on the system's clock (win/Clock.h): each step
// is handed over when the tick count reaches the stream time it starts at, or at once when running
// as fast as possible. A test that installs a fake clock drives a real-time pump by advancing it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "win/Waiter.h"
#include "win/WinTypes.h"

namespace broadcast
{
class StreamPump
{
public:
    // Produces and delivers one step; returns the stream time in microseconds its end reaches.
    using StepFunction = std::function<int64_t()>;

    StreamPump() = default;
    ~StreamPump();
    StreamPump(const StreamPump&) = delete;
    StreamPump& operator=(const StreamPump&) = delete;

    // realTime false: no waiting at all. Stream time 0 is the tick count at this call.
    void Start(bool realTime, StepFunction step);
    // Stops after the step in progress (a wait for the next step ends at once) and joins the thread.
    void Stop();
    bool Running() const { return FThread.joinable(); }
    // True while a real-time pump has handed over everything due and waits for the clock to reach
    // its next step (on a fake clock: until the test advances it).
    bool WaitingForClock() const;

private:
    void Run(bool realTime, ULONGLONG originMs, const StepFunction& step);

    std::thread FThread;
    std::atomic<bool> FStop{false};       // set under Waiter::Lock() so that a sleeping pump sees it
    std::atomic<ULONGLONG> FWaitUntil{0}; // the tick the pump waits for; 0 while it works
    WinKernel::Waiter FWaiter;            // the pump thread sleeps on it until its next step; Stop wakes it
};
} // namespace broadcast
