#pragma once
// What this layer keeps per thread: the thread's id, its Waiter, its message queue (made on the
// first queue call) and the mutexes it owns. When the thread ends, Finish marks the mutexes it
// still owns abandoned and closes its queue, which releases the threads waiting for sent work.
// Threads made by CreateThread run Finish before their handle is signalled; other threads run it
// from their thread-local destructor.

#include "win/Waiter.h"

#include <memory>
#include <vector>

namespace WinKernel
{
class MutexObject;
class ThreadQueue;

class ThreadState
{
public:
    // The calling thread's state.
    static ThreadState& Current();

    // A fresh thread id, never given out before in this process.
    static DWORD NewThreadId();

    // Gives the calling thread an id chosen in advance; must come before anything else asks.
    static void AdoptId(DWORD threadId);

    ThreadState(const ThreadState&) = delete;
    ThreadState& operator=(const ThreadState&) = delete;
    ~ThreadState();

    DWORD Id();
    Waiter& GetWaiter() { return FWaiter; }

    // The thread's message queue or null. Lock held.
    ThreadQueue* Queue() const { return FQueue.get(); }
    // The thread's message queue, made now when it has none. Lock held. Null after Finish.
    ThreadQueue* EnsureQueue();

    // Bookkeeping of owned mutexes. Lock held.
    void AddOwnedMutex(const std::shared_ptr<MutexObject>& mutex);
    void RemoveOwnedMutex(const MutexObject* mutex);

    // The end of the thread: abandons owned mutexes and closes the queue. Runs once.
    void Finish();

private:
    ThreadState() = default;

    DWORD FId = 0;
    bool FFinished = false;
    Waiter FWaiter;
    std::shared_ptr<ThreadQueue> FQueue;
    std::vector<std::shared_ptr<MutexObject>> FOwnedMutexes;
};
} // namespace WinKernel
