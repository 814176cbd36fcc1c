/*
 * Runs a start routine on a detached std::thread and reports its end through a ThreadObject shared
 * with the handle. The new thread adopts its id, runs the routine, finishes its thread state and
 * calls End, which wakes the waiters. GetExitCodeThread reads the result under the same lock.
 */
#include "win/ThreadObject.h"

#include "win/LastError.h"
#include "win/Thread.h"
#include "win/ThreadState.h"

#include <system_error>
#include <thread>

namespace WinKernel
{
namespace
{
HANDLE PseudoCurrentThread()
{
    return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2));
}
} // namespace

bool ThreadObject::IsSignaledFor(DWORD) const
{
    // Takes no lock itself, though End writes FEnded under Waiter::Lock().
    return FEnded;
}

// A wait uses nothing up: FEnded is never set back, so an ended thread stays signalled.
bool ThreadObject::Acquire(DWORD)
{
    return false;
}

void ThreadObject::End(DWORD exitCode)
{
    std::lock_guard guard(Waiter::Lock());
    FEnded = true;
    FExitCode = exitCode;
    WakeWaiters();
}

DWORD ThreadObject::ExitCode() const
{
    std::lock_guard guard(Waiter::Lock());
    return FEnded ? FExitCode : STILL_ACTIVE;
}
} // namespace WinKernel

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                    DWORD dwCreationFlags, LPDWORD lpThreadId)
{
    using namespace WinKernel;
    if (!lpStartAddress)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (dwCreationFlags & CREATE_SUSPENDED)
    {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    auto thread = std::make_shared<ThreadObject>();
    // Chosen before the start, so the caller and the new thread get the same id.
    const DWORD threadId = ThreadState::NewThreadId();
    try
    {
        // The captured shared pointer keeps the object alive until End has run, even if the handle
        // is closed earlier.
        std::thread([thread, threadId, lpStartAddress, lpParameter] {
            ThreadState::AdoptId(threadId);
            const DWORD exitCode = lpStartAddress(lpParameter);
            // Mutexes are abandoned and the queue closed before anyone sees the thread ended.
            ThreadState::Current().Finish();
            thread->End(exitCode);
        }).detach();
    }
    catch (const std::system_error&)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (lpThreadId)
        *lpThreadId = threadId;
    SetLastError(ERROR_SUCCESS);
    // The thread may have ended by now; the object keeps FEnded and the exit code for later calls.
    return RegisterKernelObject(thread);
}

DWORD GetCurrentThreadId()
{
    return WinKernel::ThreadState::Current().Id();
}

HANDLE GetCurrentThread()
{
    return WinKernel::PseudoCurrentThread();
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode)
{
    if (!lpExitCode)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Whoever passes the pseudo handle asks about itself, so it is still running and needs no
    // lookup.
    if (hThread == GetCurrentThread())
    {
        *lpExitCode = STILL_ACTIVE;
        return TRUE;
    }
    auto thread = LookupKernelObjectAs<WinKernel::ThreadObject>(hThread);
    if (!thread)
        return FALSE;
    *lpExitCode = thread->ExitCode();
    return TRUE;
}

BOOL SetThreadPriority(HANDLE hThread, int)
{
    if (hThread == GetCurrentThread())
        return TRUE;
    return LookupKernelObjectAs<WinKernel::ThreadObject>(hThread) ? TRUE : FALSE;
}
