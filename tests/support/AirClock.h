// The air's own clock for tests: the time stamp (90 kHz) of the newest picture a simulated tuner or
// card handed over, through the air tap. A recording's time stamps count on this clock, so its
// length is judged against this clock's start and stop, not against a busy test thread's wall
// clock (header only; links qel_dshow).
#pragma once

#include "dshow/devices/AirTap.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace testing_support
{
// 90 kHz ticks of one millisecond.
constexpr std::int64_t PtsPerMs = 90;

class AirClock
{
public:
    explicit AirClock(std::string DevicePath) : FPath(std::move(DevicePath))
    {
        dshow::devices::SetAirTap(FPath, [this](const dshow::devices::AirPicture& Picture) {
            std::lock_guard<std::mutex> Guard(FLock);
            if (Picture.Picture)
                FPts = Picture.Pts;
        });
    }
    ~AirClock() { dshow::devices::SetAirTap(FPath, nullptr); }
    AirClock(const AirClock&) = delete;
    AirClock& operator=(const AirClock&) = delete;

    // The newest picture's time stamp, 0 before the first.
    std::int64_t Pts() const
    {
        std::lock_guard<std::mutex> Guard(FLock);
        return FPts;
    }

private:
    const std::string FPath;
    mutable std::mutex FLock; // guards FPts
    std::int64_t FPts = 0;
};
} // namespace testing_support
