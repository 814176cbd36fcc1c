/*
 * Implements events as a flag that Set raises and Reset clears, with handle functions that look
 * the object up and change it under the lock shared with the waiters.
 */
#include "win/EventObject.h"

#include "win/LastError.h"
#include "win/Synch.h"

#include <string_view>

namespace WinKernel
{
bool EventObject::IsSignaledFor(DWORD) const
{
    return FSignaled;
}

// An auto-reset event gives up its signal here, so the next check finds it unsignaled; a
// manual-reset event keeps it until Reset.
bool EventObject::Acquire(DWORD)
{
    if (!FManualReset)
        FSignaled = false;
    return false;
}

void EventObject::Set()
{
    FSignaled = true;
    WakeWaiters();
}

void EventObject::Reset()
{
    FSignaled = false;
}
} // namespace WinKernel

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName)
{
    // Only unnamed events are offered; an empty name counts as none.
    if (lpName && *lpName)
    {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return RegisterKernelObject(
        std::make_shared<WinKernel::EventObject>(bManualReset != FALSE, bInitialState != FALSE));
}

BOOL SetEvent(HANDLE hEvent)
{
    auto event = LookupKernelObjectAs<WinKernel::EventObject>(hEvent);
    if (!event)
        return FALSE;
    std::lock_guard guard(WinKernel::Waiter::Lock());
    event->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE hEvent)
{
    auto event = LookupKernelObjectAs<WinKernel::EventObject>(hEvent);
    if (!event)
        return FALSE;
    std::lock_guard guard(WinKernel::Waiter::Lock());
    event->Reset();
    return TRUE;
}
