#pragma once
// The two threads of the tuner control, a base of the control class T:
// - the operation thread ticks every operation interval (10 ms sleeps until the interval has
//   passed since the last tick began) and runs the dispatch step (OperationTick) on each tick,
//   also the one after its run flag was cleared;
// - the event timer's thread takes the control's interface Itf out of a marshalled stream (a
//   proxy that runs each call on the control's thread) and calls _OnTimer through it on every
//   tick, so the ticks and whatever they fire run on the thread that owns the control, which must
//   process messages. The thread ends when its run flag is cleared or when the control's thread
//   has gone (a call answers RPC_E_DISCONNECTED).
//
// Both threads are started by the control's thread and stopped by clearing their run flags. The
// timer thread holds a reference to the control (its proxy) until it ends; the operation thread
// calls into the object, so the control waits for it (WaitForThreads) before it is freed.
// WaitForThreads runs the calls other threads send to the waiting thread meanwhile, so a tick
// being delivered through the proxy (and the proxy's last release) completes instead of
// deadlocking.

#include "com/Apartment.h"
#include "com/Marshal.h"
#include "win/Clock.h"
#include "win/Interlocked.h"
#include "win/KernelObject.h"
#include "win/MessageQueue.h"
#include "win/Synch.h"
#include "win/Thread.h"

#include <new>

template <class T, class Itf, const IID* piid>
class CTimer
{
public:
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    bool OperationThreadRunning() const { return Read(FOperationRun) != 0; }
    bool TimerRunning() const { return Read(FTimerRun) != 0; }

protected:
    CTimer() = default;
    virtual ~CTimer()
    {
        if (FOperationThread)
            CloseHandle(FOperationThread);
        if (FTimerThread)
            CloseHandle(FTimerThread);
        if (FStream)
            FStream->Release();
    }

    // The dispatch step: nothing here.
    virtual void OperationTick() {}

    // Starts the operation thread unless it runs. False when it cannot be started.
    bool StartOperationThread(DWORD interval)
    {
        if (OperationThreadRunning())
            return true;
        WaitForThread(FOperationThread); // a stopped one finishes its last tick first
        FOperationInterval = interval;
        InterlockedExchange(&FOperationRun, 1);
        FOperationThread = CreateThread(nullptr, 0, &CTimer::OperationThreadProc, this, 0, &FOperationThreadId);
        if (!FOperationThread)
            InterlockedExchange(&FOperationRun, 0);
        return FOperationThread != nullptr;
    }

    // Starts the event timer unless it runs: marshals the control's interface for the timer
    // thread and starts it. Called on the thread that owns the control.
    bool StartTimer(DWORD interval)
    {
        if (TimerRunning())
            return true;
        WaitForThread(FTimerThread);
        WinKernel::EnsureThreadQueue();
        IStream* stream = nullptr;
        if (FAILED(CoMarshalInterThreadInterfaceInStream(*piid, static_cast<Itf*>(static_cast<T*>(this)), &stream)))
            return false;
        FTimerInterval = interval;
        FStream = stream;
        InterlockedExchange(&FTimerRun, 1);
        FTimerThread = CreateThread(nullptr, 0, &CTimer::TimerThreadProc, this, 0, &FTimerThreadId);
        if (!FTimerThread)
        {
            InterlockedExchange(&FTimerRun, 0);
            FStream = nullptr;
            stream->Release();
            return false;
        }
        return true;
    }

    void StopOperationThread() { InterlockedExchange(&FOperationRun, 0); }
    void StopTimer() { InterlockedExchange(&FTimerRun, 0); }

    // Waits until the threads started so far have ended (their run flags must be clear), running
    // the work other threads send to this one meanwhile. The operation thread never waits for
    // itself.
    void WaitForThreads()
    {
        if (GetCurrentThreadId() != FOperationThreadId)
            WaitForThread(FOperationThread);
        if (GetCurrentThreadId() != FTimerThreadId)
            WaitForThread(FTimerThread);
    }

    DWORD OperationThreadId() const { return FOperationThreadId; }

private:
    static LONG Read(const volatile LONG& flag)
    {
        return InterlockedCompareExchange(const_cast<volatile LONG*>(&flag), 0, 0);
    }

    static void WaitForThread(HANDLE& thread)
    {
        if (!thread)
            return;
        while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, 0) != WAIT_OBJECT_0)
        {}
        CloseHandle(thread);
        thread = nullptr;
    }

    // Sleeps in 10 ms steps while the flag is set and fewer than interval ms have passed since t0.
    static void WaitForTick(const volatile LONG& run, DWORD interval, DWORD t0)
    {
        while (Read(run) && GetTickCount() - t0 < interval)
            Sleep(10);
    }

    static DWORD OperationThreadProc(LPVOID parameter)
    {
        auto* self = static_cast<CTimer*>(parameter);
        DWORD t0 = GetTickCount();
        while (Read(self->FOperationRun))
        {
            WaitForTick(self->FOperationRun, self->FOperationInterval, t0);
            t0 = GetTickCount();
            self->OperationTick();
        }
        return 0;
    }

    static DWORD TimerThreadProc(LPVOID parameter)
    {
        auto* self = static_cast<CTimer*>(parameter);
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        Itf* control = nullptr;
        IStream* stream = self->FStream;
        self->FStream = nullptr;
        if (SUCCEEDED(CoGetInterfaceAndReleaseStream(stream, *piid, reinterpret_cast<void**>(&control))) && control)
        {
            // The proxy holds the control: self stays valid until it is released below.
            DWORD t0 = GetTickCount();
            while (Read(self->FTimerRun))
            {
                WaitForTick(self->FTimerRun, self->FTimerInterval, t0);
                t0 = GetTickCount();
                if (!Read(self->FTimerRun) || control->_OnTimer() == RPC_E_DISCONNECTED)
                    break;
            }
            InterlockedExchange(&self->FTimerRun, 0);
            control->Release(); // self may be gone from here on
        }
        CoUninitialize();
        return 0;
    }

    DWORD FTimerInterval = 20;
    DWORD FOperationInterval = 20;
    HANDLE FOperationThread = nullptr;
    DWORD FOperationThreadId = 0;
    volatile LONG FOperationRun = 0; // interlocked
    HANDLE FTimerThread = nullptr;
    DWORD FTimerThreadId = 0;
    volatile LONG FTimerRun = 0; // interlocked
    IStream* FStream = nullptr;  // the marshalled interface until the timer thread takes it
};
