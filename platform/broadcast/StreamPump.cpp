#include "broadcast/StreamPump.h"

#include <pthread.h>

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
    // Named, so that measurements of a capture path can leave the simulated card's work out.
    pthread_setname_np(pthread_self(), "qel-card-stream");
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
            // The clock is read again after the wait is announced: a test that moved it on in
            // between is seen here, not by a time-out that would start from the moved clock.
            const ULONGLONG announced = GetTickCount64();
            if (announced >= due)
            {
                FWaitUntil = 0;
                break;
            }
            const ULONGLONG wait = std::min<ULONGLONG>(due - announced, 0x7FFFFFFF);
            const bool stopped = WaitForSingleObject(FStopEvent, static_cast<DWORD>(wait)) == WAIT_OBJECT_0;
            FWaitUntil = 0;
            if (stopped)
                return;
        }
    }
}

bool StreamPump::WaitingForClock() const
{
    // A pump whose tick has come but that has not yet run on is not waiting: it is about to
    // deliver. (An advance in the instant between the clock's last reading and the wait's start
    // moves the wait's end past its tick; a test that drives the clock moves it on again when the
    // pump stays quiet.)
    const ULONGLONG due = FWaitUntil;
    return due != 0 && GetTickCount64() < due;
}

void StreamPump::Stop()
{
    FStop = true;
    SetEvent(FStopEvent);
    if (FThread.joinable())
        FThread.join();
}
} // namespace broadcast
