/*
 * Turns system timers that have no window into OnTimer calls. The setters end in UpdateTimer,
 * which kills the running timer and starts a new one if the settings allow it. The system's
 * callback gets only an id, so a map shared by all threads, guarded by TimersLock, leads back to
 * the object.
 */
#include "vcl/TTimer.h"

#include "vcl/EOutOfMemory.h"
#include "win/MessageQueue.h"
#include "win/Thread.h"

#include <map>
#include <mutex>
#include <utility>

namespace
{
// Running timers by owner thread and timer id, for the timer procedure.
std::mutex TimersLock; // guards Timers()
std::map<std::pair<DWORD, UINT_PTR>, TTimer*>& Timers()
{
    static std::map<std::pair<DWORD, UINT_PTR>, TTimer*> Map;
    return Map;
}
} // namespace

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer()
{
    // With FEnabled false, UpdateTimer only kills and unregisters, so a late tick finds no entry
    // for this object.
    FEnabled = false;
    UpdateTimer();
}

void TTimer::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned Value)
{
    if (Value == FInterval)
        return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::SetOnTimer(const TNotifyEvent& Value)
{
    FOnTimer = Value;
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    if (FTimerId)
    {
        KillTimer(nullptr, FTimerId);
        std::lock_guard Lock(TimersLock);
        Timers().erase({FThreadId, FTimerId});
        FTimerId = 0;
    }
    if (!FEnabled || FInterval == 0 || !FOnTimer)
        return;
    // The thread that makes the last change runs the timer; TimerProc looks it up by that thread's
    // id.
    FThreadId = GetCurrentThreadId();
    FTimerId = SetTimer(nullptr, 0, FInterval, &TTimer::TimerProc);
    if (!FTimerId)
        throw EOutOfMemory("Not enough timers available");
    std::lock_guard Lock(TimersLock);
    Timers()[{FThreadId, FTimerId}] = this;
}

void TTimer::TimerProc(HWND, UINT, UINT_PTR IdEvent, DWORD)
{
    TTimer* Timer = nullptr;
    {
        std::lock_guard Lock(TimersLock);
        const auto It = Timers().find({GetCurrentThreadId(), IdEvent});
        if (It == Timers().end())
            return;
        Timer = It->second;
    }
    // Called without the lock: a handler that changes or frees a timer takes TimersLock again in
    // UpdateTimer.
    Timer->Timer();
}

void TTimer::Timer()
{
    // The handler may free the timer: nothing of it is used afterwards.
    const TNotifyEvent Handler = FOnTimer;
    if (Handler)
        Handler(this);
}
