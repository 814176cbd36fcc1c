#pragma once
// The stream-format reading after a tuner start, a channel change or a settings change: for at
// most 10 s it waits until the tuner control knows the live stream's format, then copies it into
// the data module's format record (__tagFormat) and posts evFormatReady. Never known: no event
// and the record stays cleared. Every call into the borrowed wrapper and every write of the
// record run synchronised with the user-interface thread; the owner stops and joins the thread
// before the wrapper goes. A failing read ends the thread without the event. However the reading
// ends, the OnEnded handler given at the start then runs on the user-interface thread.

#include "vcl/TThread.h"

class CHestanWrapper;

class CReadFormatThread : public TThread
{
public:
    // Starts at once; a null wrapper ends the thread at once. OnEnded (the thread as its sender)
    // becomes the thread's OnTerminate before it starts; it runs also for a thread the owner
    // stopped, whose Terminated() then is true.
    explicit CReadFormatThread(CHestanWrapper* Wrapper, TNotifyEvent OnEnded = nullptr);
    ~CReadFormatThread() override;

protected:
    void Execute() override;

private:
    void ClearFormat();
    void CheckOnce();
    // Fills the record from the wrapper's format objects; throws when a read fails.
    void FillFormat();

    CHestanWrapper* FWrapper;
    bool FFormatReady = false;
    bool FKnown = false;
};
