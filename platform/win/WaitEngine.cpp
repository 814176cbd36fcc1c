/*
 * Blocks the calling thread until objects are signalled, queue input arrives or time runs out.
 * Resolve turns handles into object references without waiting; Wait then registers the thread's
 * Waiter on every object and loops under Waiter::Lock(), testing everything again after each
 * wake-up. Testing and acquiring happen under that same lock.
 */
#include "win/WaitEngine.h"

#include "win/Clock.h"
#include "win/LastError.h"
#include "win/MessageQueue.h"
#include "win/Synch.h"
#include "win/ThreadQueue.h"
#include "win/ThreadState.h"

#include <algorithm>

namespace WinKernel
{
namespace
{
// Keeps a waiter registered on every object of a wait while it lasts. Lives under the lock.
class WaiterRegistration
{
public:
    WaiterRegistration(const WaitEngine::ObjectList& objects, Waiter* waiter) : FObjects(objects), FWaiter(waiter)
    {
        for (auto& object : FObjects)
            object->AddWaiter(FWaiter);
    }
    ~WaiterRegistration()
    {
        for (auto& object : FObjects)
            object->RemoveWaiter(FWaiter);
    }
    WaiterRegistration(const WaiterRegistration&) = delete;
    WaiterRegistration& operator=(const WaiterRegistration&) = delete;

private:
    // A reference, so the list must outlive the registration.
    const WaitEngine::ObjectList& FObjects;
    Waiter* FWaiter;
};
} // namespace

bool WaitEngine::Resolve(DWORD count, const HANDLE* handles, bool waitAll, DWORD maxCount, ObjectList& objects,
                         DWORD& error)
{
    if (count > maxCount || (count > 0 && !handles))
    {
        error = ERROR_INVALID_PARAMETER;
        return false;
    }
    objects.clear();
    for (DWORD i = 0; i < count; ++i)
    {
        // A handle to a kernel object that cannot be waited on fails like an unknown one. The list
        // holds shared ownership, which keeps the objects alive during the wait.
        auto object = std::dynamic_pointer_cast<WaitableObject>(LookupKernelObject(handles[i]));
        if (!object)
        {
            error = ERROR_INVALID_HANDLE;
            return false;
        }
        // Waiting for all refuses the same object twice, even through two different handles;
        // waiting for any allows it.
        if (waitAll && std::find(objects.begin(), objects.end(), object) != objects.end())
        {
            error = ERROR_INVALID_PARAMETER;
            return false;
        }
        objects.push_back(std::move(object));
    }
    return true;
}

DWORD WaitEngine::Wait(const ObjectList& objects, bool waitAll, DWORD milliseconds, bool withQueue, DWORD wakeMask)
{
    ThreadState& me = ThreadState::Current();
    const DWORD threadId = me.Id();
    Waiter& waiter = me.GetWaiter();
    const ULONGLONG deadline = DeadlineAfter(milliseconds);
    const DWORD count = static_cast<DWORD>(objects.size());

    std::unique_lock lock(Waiter::Lock());
    ThreadQueue* queue = withQueue ? me.EnsureQueue() : nullptr;
    // Declared after the lock, so it is destroyed first and the waiter is removed from the objects
    // while the lock is still held.
    WaiterRegistration registration(objects, &waiter);
    for (;;)
    {
        if (queue && queue->RunSentWork(lock))
            continue; // the lock was released: look at everything again
        const bool input = queue && queue->HasInput(wakeMask);
        if (waitAll && count > 0)
        {
            const bool all = std::all_of(objects.begin(), objects.end(),
                                         [&](const auto& object) { return object->IsSignaledFor(threadId); });
            // Nothing is acquired until all objects are ready and, with a queue, input is there
            // too, so a wait that times out has taken none of them.
            if (all && (!queue || input))
            {
                DWORD result = WAIT_OBJECT_0;
                for (DWORD i = 0; i < count; ++i)
                {
                    // Every object is acquired, but the first abandoned one sets the result: if
                    // objects 1 and 2 of three were abandoned, it is WAIT_ABANDONED_0 + 1.
                    if (objects[i]->Acquire(threadId) && result == WAIT_OBJECT_0)
                        result = WAIT_ABANDONED_0 + i;
                }
                return result;
            }
        }
        else
        {
            for (DWORD i = 0; i < count; ++i)
            {
                // The lowest signalled index wins and only that object is acquired; objects also
                // come before input.
                if (objects[i]->IsSignaledFor(threadId))
                    return (objects[i]->Acquire(threadId) ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i;
            }
            if (input)
                return WAIT_OBJECT_0 + count;
        }
        // Tested after the objects, so one that is signalled just as time runs out still counts.
        if (ClockNowMs() >= deadline)
            return WAIT_TIMEOUT;
        ULONGLONG wakeAt = deadline;
        // Wakes early for a due timer: with the deadline at 5000 and a timer due at 1200, it
        // sleeps until 1200 and loops.
        if (queue && (wakeMask & QS_TIMER))
            wakeAt = std::min(wakeAt, queue->NextTimerDue(nullptr, 0, 0));
        waiter.SleepUntil(lock, wakeAt);
    }
}
} // namespace WinKernel

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    return WaitForMultipleObjects(1, &hHandle, FALSE, dwMilliseconds);
}

DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds)
{
    using namespace WinKernel;
    WaitEngine::ObjectList objects;
    DWORD error = ERROR_SUCCESS;
    // Wait itself accepts an empty list, so the zero count is refused here.
    if (nCount == 0)
        error = ERROR_INVALID_PARAMETER;
    if (error != ERROR_SUCCESS ||
        !WaitEngine::Resolve(nCount, lpHandles, bWaitAll, MAXIMUM_WAIT_OBJECTS, objects, error))
    {
        SetLastError(error);
        return WAIT_FAILED;
    }
    return WaitEngine::Wait(objects, bWaitAll != FALSE, dwMilliseconds, false, 0);
}
