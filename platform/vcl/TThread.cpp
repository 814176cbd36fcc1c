#include "vcl/TThread.h"

#include "vcl/EThread.h"
#include "win/KernelObject.h"
#include "win/MessageQueue.h"
#include "win/Synch.h"
#include "win/Thread.h"

#include <pthread.h>

namespace
{
// Gives the main thread its message queue early, so that work can be handed to it before it
// first looks for messages.
DWORD InitMainThread()
{
    MSG Msg;
    PeekMessage(&Msg, nullptr, 0, 0, PM_NOREMOVE);
    return GetCurrentThreadId();
}
} // namespace

DWORD MainThreadID = InitMainThread();
TNotifyEvent ApplicationHandleException;

bool CheckSynchronize()
{
    if (GetCurrentThreadId() != MainThreadID)
        throw EThread("CheckSynchronize called from a thread other than the main thread");
    // Retrieving messages runs the work sent to this thread and the work posted to it.
    MSG Msg;
    return PeekMessage(&Msg, nullptr, 0, 0, PM_NOREMOVE) != FALSE;
}

TThread::TThread(bool CreateSuspended)
{
    FFinishedEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    if (!CreateSuspended)
        Start();
}

TThread::~TThread()
{
    if (FStarted && !FFinished && !(FreeOnTerminate && GetCurrentThreadId() == FThreadID))
    {
        Terminate();
        if (!FreeOnTerminate)
            WaitFor();
    }
    if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id())
        Join();
    else if (FThread.joinable())
        FThread.detach(); // a self-freeing thread deleting itself
    CloseHandle(FFinishedEvent);
}

void TThread::Start()
{
    if (FStarted.exchange(true))
        throw EThread("Cannot call Start on a running or suspended thread");
    std::lock_guard<std::mutex> Guard(FStartLock);
    FThread = std::thread([this] { Run(); });
}

void TThread::Run()
{
    {
        std::lock_guard<std::mutex> Guard(FStartLock);
    }
    FThreadID = GetCurrentThreadId();
    try
    {
        if (!Terminated())
            Execute();
    }
    catch (...)
    {
        FFatalException = std::current_exception();
    }
    try
    {
        DoTerminate();
    }
    catch (...)
    {
        if (!FFatalException)
            FFatalException = std::current_exception();
    }
    const bool FreeSelf = FreeOnTerminate;
    FFinished = true;
    if (FreeSelf)
    {
        delete this;
        return;
    }
    // Nothing of this object is touched after the event: the owner may free it right away.
    SetEvent(FFinishedEvent);
}

void TThread::Terminate()
{
    FTerminated = true;
}

void TThread::Join()
{
    std::call_once(FJoined, [this] {
        if (FThread.joinable())
            FThread.join();
    });
}

int TThread::WaitFor()
{
    if (FreeOnTerminate)
        throw EThread("Cannot call WaitFor on a thread that frees itself");
    if (!FStarted)
        throw EThread("Cannot wait for a thread that was not started");
    if (GetCurrentThreadId() == FThreadID)
        throw EThread("A thread cannot wait for itself");
    if (GetCurrentThreadId() == MainThreadID)
    {
        // Keep running the worker's Synchronize calls while waiting for it.
        // (Work handed to this thread runs inside the wait.)
        while (MsgWaitForMultipleObjects(1, &FFinishedEvent, FALSE, INFINITE, 0) != WAIT_OBJECT_0)
        {}
    }
    else
        WaitForSingleObject(FFinishedEvent, INFINITE);
    Join();
    return ReturnValue;
}

void TThread::DoTerminate()
{
    if (OnTerminate)
        Synchronize([this] { OnTerminate(this); });
}

void TThread::Synchronize(TThread*, const TThreadMethod& Method)
{
    if (!Method)
        return;
    if (GetCurrentThreadId() == MainThreadID)
    {
        Method();
        return;
    }
    if (!RunOnThreadAndWait(MainThreadID, [&Method] { Method(); }))
        throw EThread("The main thread cannot run synchronized work");
}

void TThread::Queue(TThread*, const TThreadMethod& Method)
{
    if (!Method)
        return;
    if (GetCurrentThreadId() == MainThreadID)
    {
        Method();
        return;
    }
    const TThreadMethod Copy = Method;
    PostWorkToThread(MainThreadID, [Copy] {
        try
        {
            Copy();
        }
        catch (...)
        {
            if (ApplicationHandleException)
                ApplicationHandleException(nullptr);
        }
    });
}

void TThread::NameThreadForDebugging(const String& Name, DWORD ThreadID)
{
    if (ThreadID != static_cast<DWORD>(-1) && ThreadID != GetCurrentThreadId())
        return; // only the calling thread can be named here
    pthread_setname_np(pthread_self(), Name.substr(0, 15).c_str());
}
