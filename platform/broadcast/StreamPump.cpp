#include "broadcast/StreamPump.h"

namespace broadcast
{
StreamPump::~StreamPump()
{
    Stop();
}

void StreamPump::Start(const Clock& clock, bool realTime, StepFunction step)
{
    Stop();
    FStop = false;
    FThread = std::thread([this, &clock, realTime, step = std::move(step)] {
        const int64_t origin = clock.NowMicroseconds();
        while (!FStop)
        {
            const int64_t reached = step();
            if (realTime && !FStop)
                clock.SleepUntil(origin + reached);
        }
    });
}

void StreamPump::Stop()
{
    FStop = true;
    if (FThread.joinable())
        FThread.join();
}
} // namespace broadcast
