#include "win/Waiter.h"

#include "win/Clock.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace WinKernel
{
namespace
{
// Threads sleeping with a deadline, so that a fake clock can wake them when it moves.
std::vector<Waiter*>& TimedSleepers()
{
    static auto* sleepers = new std::vector<Waiter*>; // never destroyed: threads may wait during exit
    return *sleepers;
}
} // namespace

std::mutex& Waiter::Lock()
{
    static auto* lock = new std::mutex; // never destroyed, as above
    return *lock;
}

void Waiter::SleepUntil(std::unique_lock<std::mutex>& lock, ULONGLONG wakeAt)
{
    if (wakeAt == NoDeadline)
    {
        FCondition.wait(lock);
        return;
    }
    const ULONGLONG now = ClockNowMs();
    if (now >= wakeAt)
        return;
    auto& sleepers = TimedSleepers();
    sleepers.push_back(this);
    if (ClockIsFake())
        FCondition.wait(lock); // the fake clock wakes us when it moves
    else
        FCondition.wait_for(lock, std::chrono::milliseconds(wakeAt - now));
    sleepers.erase(std::find(sleepers.begin(), sleepers.end(), this));
}

void Waiter::WakeTimedSleepers()
{
    for (Waiter* waiter : TimedSleepers())
        waiter->Wake();
}
} // namespace WinKernel
