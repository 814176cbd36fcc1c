#pragma once
#include "broadcast/Clock.h"

namespace broadcast
{
// The real clock: steady time for pacing, the system clock for the time of day.
class SystemClock : public Clock
{
public:
    int64_t NowMicroseconds() const override;
    std::chrono::system_clock::time_point UtcNow() const override;
    void SleepUntil(int64_t microseconds) const override;

    static SystemClock& Instance();
};
} // namespace broadcast
