/*
 * Each thread gets one lazily filled record of what must be undone when it ends. Current hands out
 * that record, the id and queue are made on first use, and Finish empties it under Waiter::Lock(),
 * the lock that also guards the queue and mutex list. The destructor calls Finish too, which does
 * nothing the second time.
 */
#include "win/ThreadState.h"

#include "win/MutexObject.h"
#include "win/ThreadQueue.h"

#include <atomic>

namespace WinKernel
{
ThreadState& ThreadState::Current()
{
    thread_local ThreadState state;
    return state;
}

DWORD ThreadState::NewThreadId()
{
    // Starts at 1 because an FId of 0 means that no id has been assigned yet.
    static std::atomic<DWORD> next{1};
    return next++;
}

void ThreadState::AdoptId(DWORD threadId)
{
    Current().FId = threadId;
}

ThreadState::~ThreadState()
{
    Finish();
}

DWORD ThreadState::Id()
{
    if (FId == 0)
        FId = NewThreadId();
    return FId;
}

ThreadQueue* ThreadState::EnsureQueue()
{
    if (!FQueue && !FFinished)
        FQueue = ThreadQueue::Create(Id(), FWaiter);
    return FQueue.get();
}

void ThreadState::AddOwnedMutex(const std::shared_ptr<MutexObject>& mutex)
{
    FOwnedMutexes.push_back(mutex);
}

void ThreadState::RemoveOwnedMutex(const MutexObject* mutex)
{
    for (auto it = FOwnedMutexes.begin(); it != FOwnedMutexes.end(); ++it)
    {
        if (it->get() == mutex)
        {
            FOwnedMutexes.erase(it);
            return;
        }
    }
}

void ThreadState::Finish()
{
    const DWORD id = Id();
    std::vector<std::shared_ptr<MutexObject>> owned;
    std::shared_ptr<ThreadQueue> queue;
    ThreadQueue::WorkList dropped;
    {
        std::lock_guard guard(Waiter::Lock());
        if (FFinished)
            return;
        // Set under the lock before the queue is moved out, so EnsureQueue returns null from here
        // on.
        FFinished = true;
        for (auto& mutex : FOwnedMutexes)
            mutex->Abandon(id);
        owned.swap(FOwnedMutexes);
        queue = std::move(FQueue);
        if (queue)
            dropped = queue->Close();
    }
    // Work that never ran and the last references to objects are released outside the lock.
    for (auto& item : dropped)
        item->Work = nullptr;
}
} // namespace WinKernel
