// The air's own clock for tests: the time stamp (90 kHz) of the newest picture a simulated tuner or
// card handed over, through the air tap. A recording's time stamps count on this clock, so its
// length is judged against this clock's start and stop, not against a busy test thread's wall
// clock. A tuned tuner's stream starts again with its clock at its start: the clock counts those
// restarts, so that a time read before one is not compared with one read after (header only;
// links qel_dshow).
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
            if (!Picture.Picture)
                return;
            if (Picture.Pts < FPts)
            {
                ++FRestarts;
                FStreamStart = Picture.Pts;
            }
            else if (FPts == 0)
                FStreamStart = Picture.Pts;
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
    // How often the stream started again (its time stamps went back), and the first time stamp
    // of the stream now running.
    int Restarts() const
    {
        std::lock_guard<std::mutex> Guard(FLock);
        return FRestarts;
    }
    std::int64_t StreamStart() const
    {
        std::lock_guard<std::mutex> Guard(FLock);
        return FStreamStart;
    }

private:
    const std::string FPath;
    mutable std::mutex FLock; // guards FPts, FRestarts, FStreamStart
    std::int64_t FPts = 0;
    int FRestarts = 0;
    std::int64_t FStreamStart = 0;
};
} // namespace testing_support
