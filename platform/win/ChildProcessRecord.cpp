/*
 * Polls waitpid under the record's lock: each query first tries to reap without blocking, then
 * answers from the stored result.
 */
#include "win/ChildProcessRecord.h"

#include "win/LastError.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>

namespace
{
// Exit statuses end at 255, so only a code given to Terminate can equal this.
constexpr DWORD kStillActive = 259;
}

void ChildProcessRecord::Reap(bool blocking)
{
    // Another waitpid would fail and overwrite the stored code with 0.
    if (FReaped)
        return;
    int status = 0;
    pid_t result;
    do
        result = waitpid(FPid, &status, blocking ? 0 : WNOHANG);
    while (result < 0 && errno == EINTR);
    if (result == 0)
        return; // still running
    FReaped = true;
    if (result < 0)
        FExitCode = 0; // reaped elsewhere: its code is lost
    else if (WIFEXITED(status))
        FExitCode = static_cast<DWORD>(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        FExitCode = 128u + static_cast<DWORD>(WTERMSIG(status));
}

DWORD ChildProcessRecord::ExitCode()
{
    std::lock_guard guard(FLock);
    Reap(false);
    return FReaped ? FExitCode : kStillActive;
}

bool ChildProcessRecord::HasEnded()
{
    std::lock_guard guard(FLock);
    Reap(false);
    return FReaped;
}

bool ChildProcessRecord::Terminate(DWORD exitCode)
{
    std::lock_guard guard(FLock);
    Reap(false);
    if (FReaped)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (kill(FPid, SIGKILL) != 0)
    {
        SetLastError(Win32ErrorFromErrno(errno));
        return false;
    }
    // Waits for the kill to take effect; Reap stores 128 + 9 = 137, which the caller's code then
    // replaces.
    Reap(true);
    FExitCode = exitCode;
    return true;
}
