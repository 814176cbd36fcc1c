#pragma once
// A short-lived thread that waits a number of milliseconds by the tick clock and then runs one
// callback. It frees itself when it ends; nobody keeps it or waits for it.

#include "vcl/TThread.h"
#include "win/WinTypes.h"

class TTimerThread : public TThread
{
public:
    // The delay counts from construction. With CreateSuspended false the thread runs at once;
    // otherwise the caller starts it with Start (the delay still counts from construction).
    TTimerThread(bool CreateSuspended, const TThreadMethod& Callback, DWORD Delay);

protected:
    void Execute() override;

private:
    DWORD FDelay;
    TThreadMethod FCallback;
    ULONGLONG FStartTick;
};
