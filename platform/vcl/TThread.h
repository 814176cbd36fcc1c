#pragma once
// A thread object: derive, put the work in Execute, and start it (at once or later with Start).
// Execute checks Terminated to stop early. Synchronize runs a method on the main thread while the
// worker waits; Queue hands one over without waiting. The main thread runs them whenever it
// retrieves messages (its message loop, ProcessMessages, CheckSynchronize, or WaitFor on a thread).

#include "vcl/Closure.h"
#include "vcl/TObject.h"
#include "win/WinTypes.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

using TThreadMethod = TClosure<void()>;

enum TThreadPriority
{
    tpIdle,
    tpLowest,
    tpLower,
    tpNormal,
    tpHigher,
    tpHighest,
    tpTimeCritical
};

// The thread that loaded the class library: the user-interface thread.
extern DWORD MainThreadID;

// Called on the main thread for an exception that escaped a queued method (set by the
// application object); when not assigned such exceptions are dropped.
extern TNotifyEvent ApplicationHandleException;

// Runs the Synchronize and Queue work waiting for the main thread; true when there was any.
// Call only on the main thread.
bool CheckSynchronize();

class TThread : public TObject
{
public:
    // With CreateSuspended false the thread starts inside this constructor, before any derived
    // part exists, so only a class with nothing of its own may pass false. A derived class that
    // runs at once passes true and calls Start() as the last step of its own constructor.
    explicit TThread(bool CreateSuspended);
    // Asks a running thread to terminate and waits for it (unless it frees itself). By then the
    // derived part of the object is gone: a class whose Execute uses its own members calls
    // Terminate and WaitFor in its own destructor.
    ~TThread() override;

    void Start();
    // Starts a thread created suspended; nothing for one that runs. (Running threads cannot be
    // suspended here.)
    void Resume()
    {
        if (Suspended())
            Start();
    }
    void Terminate();
    bool Terminated() const { return FTerminated.load(); }
    // Waits for Execute to end (running Synchronize work meanwhile when called on the main thread);
    // the thread's ReturnValue. EThread for a FreeOnTerminate thread.
    int WaitFor();

    bool Finished() const { return FFinished.load(); }
    bool Suspended() const { return !FStarted.load(); }
    // The thread's id once it has begun running (0 before).
    DWORD ThreadID() const { return FThreadID.load(); }
    // The exception that ended Execute, if one did.
    std::exception_ptr FatalException() const { return FFatalException; }

    // The object deletes itself once Execute and OnTerminate are done.
    bool FreeOnTerminate = false;
    // Kept for callers; scheduling priorities are not changed.
    TThreadPriority Priority() const { return FPriority; }
    void SetPriority(TThreadPriority Value) { FPriority = Value; }
    // Runs on the main thread after Execute.
    TNotifyEvent OnTerminate;

    // Runs Method on the main thread and returns when it has run; an exception it raises comes
    // back here. On the main thread, Method runs at once.
    static void Synchronize(TThread* Thread, const TThreadMethod& Method);
    // Hands Method to the main thread to run later; on the main thread it runs at once.
    static void Queue(TThread* Thread, const TThreadMethod& Method);
    // The name shown for the thread (at most 15 characters reach the system). ThreadID
    // (DWORD)-1 means the calling thread.
    static void NameThreadForDebugging(const String& Name, DWORD ThreadID = static_cast<DWORD>(-1));

protected:
    virtual void Execute() = 0;
    // Calls OnTerminate on the main thread.
    virtual void DoTerminate();
    void Synchronize(const TThreadMethod& Method) { Synchronize(this, Method); }
    void Queue(const TThreadMethod& Method) { Queue(this, Method); }

    int ReturnValue = 0;

private:
    void Run();
    void Join();

    std::thread FThread;
    // guarded by FStartLock: FThread while Start stores it. The new thread takes the lock before
    // it runs, so a thread that frees itself cannot end before Start is done with the object.
    std::mutex FStartLock;
    std::once_flag FJoined;
    HANDLE FFinishedEvent = nullptr;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    std::atomic<bool> FStarted{false};
    std::atomic<DWORD> FThreadID{0};
    std::exception_ptr FFatalException;
    TThreadPriority FPriority = tpNormal;
};
