/*
 * Reads steady time for waits and wall time for dates, so setting the system's time does not
 * disturb pacing.
 */
#include "broadcast/SystemClock.h"

#include <thread>

namespace broadcast
{
int64_t SystemClock::NowMicroseconds() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::chrono::system_clock::time_point SystemClock::UtcNow() const
{
    return std::chrono::system_clock::now();
}

void SystemClock::SleepUntil(int64_t microseconds) const
{
    const int64_t now = NowMicroseconds();
    // A time already reached returns at once, so a late caller catches up without sleeping.
    if (microseconds > now)
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds - now));
}

SystemClock& SystemClock::Instance()
{
    static SystemClock clock;
    return clock;
}
} // namespace broadcast
