#include "broadcast/StreamPump.h"

#include <algorithm>
#include <stdexcept>

#include "win/Clock.h"
#include "win/KernelObject.h"
#include "win/Synch.h"

namespace broadcast
{
StreamPump::StreamPump() : FStopEvent(CreateEvent(nullptr, TRUE, FALSE, nullptr))
{
    if (!FStopEvent)
        throw std::runtime_error("StreamPump: cannot create its stop event");
}

StreamPump::~StreamPump()
{
    Stop();
    CloseHandle(FStopEvent);
}

void StreamPump::Start(bool realTime, StepFunction step)
{
    Stop();
    FStop = false;
    ResetEvent(FStopEvent);
    const ULONGLONG origin = GetTickCount64();
    FThread = std::thread([this, realTime, origin, step = std::move(step)] { Run(realTime, origin, step); });
}

void StreamPump::Run(bool realTime, ULONGLONG originMs, const StepFunction& step)
{
    while (!FStop)
    {
        const int64_t reachedUs = step();
        if (!realTime)
            continue;
        // The next step starts where this one ended: wait until the clock gets there, rounding
        // up so that a step is never handed over before its time.
        const ULONGLONG due = originMs + static_cast<ULONGLONG>((reachedUs + 999) / 1000);
        for (;;)
        {
            const ULONGLONG now = GetTickCount64();
            if (now >= due || FStop)
                break;
            FWaitUntil = due;
            const ULONGLONG wait = std::min<ULONGLONG>(due - now, 0x7FFFFFFF);
            const bool stopped = WaitForSingleObject(FStopEvent, static_cast<DWORD>(wait)) == WAIT_OBJECT_0;
            FWaitUntil = 0;
            if (stopped)
                return;
        }
    }
}

bool StreamPump::WaitingForClock() const
{
    // Not compared with the clock: the wait's time-out is taken from the clock an instant before
    // the wait begins, so an advance in between moves its deadline on. A pump that has not yet
    // woken for a tick already reached is still waiting for the clock to move.
    return FWaitUntil != 0;
}

void StreamPump::Stop()
{
    FStop = true;
    SetEvent(FStopEvent);
    if (FThread.joinable())
        FThread.join();
}
} // namespace broadcast
