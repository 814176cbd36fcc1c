#include "broadcast/StreamPump.h"

#include <pthread.h>

#include <mutex>

#include "win/Clock.h"
#include "win/Waiter.h"

namespace broadcast
{
StreamPump::~StreamPump()
{
    Stop();
}

void StreamPump::Start(bool realTime, StepFunction step)
{
    Stop();
    FStop = false;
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
        // The wait ends at an absolute tick, checked under the lock the clock moves under: an
        // advance of a test's clock at any instant is seen, never turned into a later deadline.
        std::unique_lock lock(WinKernel::Waiter::Lock());
        FWaitUntil = due;
        while (!FStop && GetTickCount64() < due)
            FWaiter.SleepUntil(lock, due);
        FWaitUntil = 0;
    }
}

bool StreamPump::WaitingForClock() const
{
    // A pump whose tick has come but that has not yet run on is not waiting: it is about to
    // deliver.
    const ULONGLONG due = FWaitUntil;
    return due != 0 && GetTickCount64() < due;
}

void StreamPump::Stop()
{
    {
        std::lock_guard guard(WinKernel::Waiter::Lock());
        FStop = true;
        FWaiter.Wake();
    }
    if (FThread.joinable())
        FThread.join();
}
} // namespace broadcast
