#pragma once
// What this process knows of one program it started: its id and, once the program has ended and
// been reaped, its exit code. Every handle to the program shares one record. A program is only
// signalled while it is not yet reaped, so its id cannot have passed to another process.

#include "win/WinTypes.h"

#include <mutex>
#include <sys/types.h>

class ChildProcessRecord
{
public:
    explicit ChildProcessRecord(pid_t pid) : FPid(pid) {}

    pid_t Pid() const { return FPid; }

    // STILL_ACTIVE while the program runs, else its exit code (128 plus the signal number when a
    // signal ended it, the code given to Terminate when that ended it).
    DWORD ExitCode();

    // True once the program has been reaped.
    bool HasEnded();

    // Kills the program and reaps it; false (ERROR_ACCESS_DENIED) when it has already ended.
    bool Terminate(DWORD exitCode);

private:
    // Reaps the program if it has ended; blocking waits until it has. Called with FLock held.
    void Reap(bool blocking);

    const pid_t FPid;
    std::mutex FLock; // guarded by FLock: FReaped, FExitCode
    bool FReaped = false;
    DWORD FExitCode = 0;
};
