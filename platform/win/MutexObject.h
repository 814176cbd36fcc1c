#pragma once
// The kernel object behind a mutex handle: ownership by one thread with a recursion count, and
// for a named mutex the machine-wide lock that makes its name visible to other processes.

#include "win/NamedMutexLock.h"
#include "win/WaitableObject.h"

#include <memory>

namespace WinKernel
{
class MutexObject : public WaitableObject, public std::enable_shared_from_this<MutexObject>
{
public:
    explicit MutexObject(std::unique_ptr<NamedMutexLock> nameLock = nullptr) : FNameLock(std::move(nameLock)) {}

    bool IsSignaledFor(DWORD threadId) const override;
    bool Acquire(DWORD threadId) override;

    // Gives up one level of ownership; false when the thread does not own the mutex. Lock held.
    bool Release(DWORD threadId);

    // The owner thread ended: the mutex becomes free and abandoned. Lock held.
    void Abandon(DWORD threadId);

private:
    std::unique_ptr<NamedMutexLock> FNameLock;
    DWORD FOwner = 0;
    DWORD FCount = 0;
    bool FAbandoned = false;
};
} // namespace WinKernel
