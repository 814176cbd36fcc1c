#pragma once
// Runs a generator on its own thread and paces it on a clock: each step is handed over when the
// clock reaches the stream time it starts at, or at once when running as fast as possible.
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "broadcast/Clock.h"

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

    // realTime false: no waiting at all. The clock must outlive the pump.
    void Start(const Clock& clock, bool realTime, StepFunction step);
    // Stops after the step in progress and joins the thread.
    void Stop();
    bool Running() const { return FThread.joinable(); }

private:
    std::thread FThread;
    std::atomic<bool> FStop{false};
};
} // namespace broadcast
