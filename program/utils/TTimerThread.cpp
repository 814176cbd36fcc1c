#include "utils/TTimerThread.h"

#include "win/Clock.h"
#include "win/Waiter.h"

TTimerThread::TTimerThread(bool CreateSuspended, const TThreadMethod& Callback, DWORD Delay)
    : TThread(true), FDelay(Delay), FCallback(Callback), FStartTick(GetTickCount64())
{
    FreeOnTerminate = true;
    if (!CreateSuspended)
        Start();
}

void TTimerThread::Execute()
{
    NameThreadForDebugging("TTimerThread");
    // Sleep until an absolute deadline on the 64-bit tick clock: no busy wait, no 32-bit wrap,
    // and a clock that moves before this thread gets to run is still seen.
    const ULONGLONG WakeAt = FStartTick + FDelay;
    {
        WinKernel::Waiter Sleeper;
        std::unique_lock<std::mutex> Lock(WinKernel::Waiter::Lock());
        while (WinKernel::ClockNowMs() < WakeAt)
            Sleeper.SleepUntil(Lock, WakeAt);
    }
    if (!FCallback)
        return;
    try
    {
        FCallback();
    }
    catch (...)
    {
        // A failing callback ends the thread quietly.
    }
}
