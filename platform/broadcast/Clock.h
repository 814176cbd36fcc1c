#pragma once
// The time the generators pace themselves on. Real time by default; tests and benchmarks
// substitute their own to run faster than real time or to stand still.
#include <chrono>
#include <cstdint>

namespace broadcast
{
class Clock
{
public:
    virtual ~Clock() = default;
    // Monotonic time in microseconds from an arbitrary origin.
    virtual int64_t NowMicroseconds() const = 0;
    // Wall-clock time, for the time-of-day written into the streams.
    virtual std::chrono::system_clock::time_point UtcNow() const = 0;
    // Blocks until NowMicroseconds() reaches the given time, or returns at once when past.
    virtual void SleepUntil(int64_t microseconds) const = 0;
};
} // namespace broadcast
