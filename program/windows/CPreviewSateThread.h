#pragma once
// The preview watch: once a second, while the tuner is ready, it reads the live player's play
// time and decides whether the preview shows moving video. It keeps stVideoPresent up to date
// (set at the first moving tick, cleared once the picture is lost) and posts evPreviewState (0, 1)
// when moving video starts and (0, 0) once per loss: the picture is lost when it stood still for
// 5 s (4 s counted from a channel change). While stBusy is set (an operation interrupts the
// picture) it judges nothing.
//
// The wrapper is borrowed: its reads and every state change run synchronised with the user-
// interface thread (a state change re-enables action-linked controls), and the owner stops and
// joins the thread (Terminate, WaitFor) before the wrapper goes.

#include "vcl/TThread.h"
#include "win/WinTypes.h"

class CHestanWrapper;

class CPreviewSateThread : public TThread
{
public:
    // Starts at once; a null wrapper ends the thread at once.
    explicit CPreviewSateThread(CHestanWrapper* Wrapper);
    // Stops the thread and waits for it.
    ~CPreviewSateThread() override;

    // Wakes the thread from its sleep and asks it to end.
    void Stop();

protected:
    void Execute() override;

private:
    // One tick of the watch, on the user-interface thread.
    void Tick();

    CHestanWrapper* FWrapper;
    HANDLE FWake;
    // The last play time read from the player, ms.
    double FCurrentTime = 0;
    bool FBusy = false;
    // Locals of the watch kept between ticks (only Tick touches them).
    double FPreviousTime = 0;
    bool FReported = true;
    DWORD FDeadline = 0;
};
