/*
 * Implements mutexes owned by one thread at a time, with or without a name. Creating or opening a
 * name looks first in the process's table, then joins the name's machine-wide lock and enters a
 * new object in the table. That lock only shows that the name is in use; ownership itself lives in
 * the object's fields, which the calls here change under Waiter::Lock(), and each thread's state
 * lists the mutexes it owns.
 */
#include "win/MutexObject.h"

#include "win/LastError.h"
#include "win/Synch.h"
#include "win/ThreadState.h"

#include <map>
#include <string>

namespace WinKernel
{
namespace
{
// The named mutexes of this process, so that every handle to one name in the process reaches the
// same object. Guarded by its own lock, taken before Waiter::Lock() and never inside it.
struct NameTable
{
    std::mutex Lock; // guarded by Lock: Mutexes
    // Weak, so that the table does not keep a mutex alive; an expired entry is treated as a
    // missing one.
    std::map<std::string, std::weak_ptr<MutexObject>> Mutexes;
};

NameTable& Names()
{
    static auto* table = new NameTable; // never destroyed: handles may be closed during exit
    return *table;
}

void TakeInitialOwnership(MutexObject& mutex)
{
    const DWORD threadId = ThreadState::Current().Id();
    std::lock_guard guard(Waiter::Lock());
    mutex.Acquire(threadId);
}
} // namespace

bool MutexObject::IsSignaledFor(DWORD threadId) const
{
    return FOwner == 0 || FOwner == threadId;
}

bool MutexObject::Acquire(DWORD threadId)
{
    // A nested acquire only counts: two acquires take two releases before another thread can own
    // the mutex.
    if (FOwner == threadId)
    {
        ++FCount;
        return false;
    }
    FOwner = threadId;
    FCount = 1;
    // The list belongs to the calling thread, so threadId has to name that thread;
    // shared_from_this also needs the object to be held by a shared_ptr already.
    ThreadState::Current().AddOwnedMutex(shared_from_this());
    // The abandoned state is told to one new owner only, then cleared.
    const bool abandoned = FAbandoned;
    FAbandoned = false;
    return abandoned;
}

bool MutexObject::Release(DWORD threadId)
{
    if (FOwner != threadId || FCount == 0)
        return false;
    if (--FCount == 0)
    {
        FOwner = 0;
        ThreadState::Current().RemoveOwnedMutex(this);
        WakeWaiters();
    }
    return true;
}

void MutexObject::Abandon(DWORD threadId)
{
    if (FOwner != threadId)
        return;
    FOwner = 0;
    FCount = 0;
    FAbandoned = true;
    WakeWaiters();
}
} // namespace WinKernel

HANDLE CreateMutex(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR lpName)
{
    using namespace WinKernel;
    if (!lpName || !*lpName)
    {
        auto mutex = std::make_shared<MutexObject>();
        if (bInitialOwner)
            TakeInitialOwnership(*mutex);
        SetLastError(ERROR_SUCCESS);
        return RegisterKernelObject(mutex);
    }
    const std::string name = lpName;
    auto& names = Names();
    std::lock_guard guard(names.Lock);
    // The subscript enters an empty pointer for a new name, which is why the failure path erases
    // it again.
    if (auto existing = names.Mutexes[name].lock())
    {
        HANDLE handle = RegisterKernelObject(existing);
        SetLastError(ERROR_ALREADY_EXISTS);
        return handle;
    }
    bool existed = false;
    DWORD error = ERROR_SUCCESS;
    auto nameLock = NamedMutexLock::Create(name, existed, error);
    if (!nameLock)
    {
        names.Mutexes.erase(name);
        SetLastError(error);
        return nullptr;
    }
    auto mutex = std::make_shared<MutexObject>(std::move(nameLock));
    names.Mutexes[name] = mutex;
    // When the name is already taken elsewhere, bInitialOwner is ignored and ERROR_ALREADY_EXISTS
    // tells the caller so.
    if (bInitialOwner && !existed)
        TakeInitialOwnership(*mutex);
    HANDLE handle = RegisterKernelObject(mutex);
    // Set last, so that nothing done while registering can replace the code the caller checks.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

HANDLE OpenMutex(DWORD, BOOL, LPCSTR lpName)
{
    using namespace WinKernel;
    if (!lpName || !*lpName)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::string name = lpName;
    auto& names = Names();
    std::lock_guard guard(names.Lock);
    if (auto existing = names.Mutexes[name].lock())
    {
        SetLastError(ERROR_SUCCESS);
        return RegisterKernelObject(existing);
    }
    DWORD error = ERROR_SUCCESS;
    auto nameLock = NamedMutexLock::Open(name, error);
    if (!nameLock)
    {
        names.Mutexes.erase(name);
        SetLastError(error);
        return nullptr;
    }
    auto mutex = std::make_shared<MutexObject>(std::move(nameLock));
    names.Mutexes[name] = mutex;
    SetLastError(ERROR_SUCCESS);
    return RegisterKernelObject(mutex);
}

BOOL ReleaseMutex(HANDLE hMutex)
{
    using namespace WinKernel;
    auto mutex = LookupKernelObjectAs<MutexObject>(hMutex);
    if (!mutex)
        return FALSE;
    const DWORD threadId = ThreadState::Current().Id();
    std::lock_guard guard(Waiter::Lock());
    if (!mutex->Release(threadId))
    {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}
