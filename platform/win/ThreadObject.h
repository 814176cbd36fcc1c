#pragma once
// The kernel object behind a thread handle: signalled once the thread has ended.

#include "win/WaitableObject.h"

namespace WinKernel
{
class ThreadObject : public WaitableObject
{
public:
    bool IsSignaledFor(DWORD threadId) const override;
    bool Acquire(DWORD threadId) override;

    // The thread's end with its exit code. Takes the lock.
    void End(DWORD exitCode);

    // STILL_ACTIVE or the exit code. Takes the lock.
    DWORD ExitCode() const;

private:
    bool FEnded = false;
    DWORD FExitCode = 0;
};
} // namespace WinKernel
