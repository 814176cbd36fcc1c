#pragma once
// Base of the kernel objects a thread can wait for: events, mutexes and threads. Their state is
// read and changed only under Waiter::Lock(); a state change that may satisfy a wait wakes the
// threads waiting on the object.

#include "win/KernelObject.h"
#include "win/Waiter.h"

#include <vector>

namespace WinKernel
{
class WaitableObject : public KernelObject
{
public:
    // Whether a wait by the given thread would be satisfied now. Lock held.
    virtual bool IsSignaledFor(DWORD threadId) const = 0;

    // Takes the object for the thread after its wait was satisfied (an auto-reset event resets,
    // a mutex becomes owned). Returns true when the object was a mutex abandoned by a thread that
    // ended while owning it. Lock held.
    virtual bool Acquire(DWORD threadId) = 0;

    // Registration of the threads sleeping on this object. Lock held.
    void AddWaiter(Waiter* waiter);
    void RemoveWaiter(Waiter* waiter);

protected:
    // Wakes every thread sleeping on this object. Lock held.
    void WakeWaiters();

private:
    std::vector<Waiter*> FWaiters;
};
} // namespace WinKernel
