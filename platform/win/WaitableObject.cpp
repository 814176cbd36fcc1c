/*
 * Keeps non-owning pointers to waiters in registration order and wakes them in that order; a
 * waiter stays listed until it is removed.
 */
#include "win/WaitableObject.h"

#include <algorithm>

namespace WinKernel
{
void WaitableObject::AddWaiter(Waiter* waiter)
{
    FWaiters.push_back(waiter);
}

void WaitableObject::RemoveWaiter(Waiter* waiter)
{
    auto it = std::find(FWaiters.begin(), FWaiters.end(), waiter);
    if (it != FWaiters.end())
        FWaiters.erase(it);
}

void WaitableObject::WakeWaiters()
{
    for (Waiter* waiter : FWaiters)
        waiter->Wake();
}
} // namespace WinKernel
