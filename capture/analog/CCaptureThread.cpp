/*
 * Runs a worker thread that passes each grabbed sample to the host. Start makes the events and the
 * thread; Run then waits on the grabber's ready event and the wake event together, calls the host
 * and signals done. Stop only asks for the end, while Join waits for it and closes the handles, so
 * they are called in that order.
 */
#include "analog/CCaptureThread.h"

#include "com/Apartment.h"
#include "win/Clock.h"
#include "win/KernelObject.h"
#include "win/Synch.h"
#include "win/Thread.h"

namespace analog
{
CCaptureThread::CCaptureThread(CaptureThreadHost& host, CaptureLog& log, ComPtr<ISkelly> grabber)
    : FHost(host), FLog(log), FGrabber(std::move(grabber))
{}

CCaptureThread::~CCaptureThread()
{
    Stop();
    Join();
}

bool CCaptureThread::Start()
{
    if (FThread || !FGrabber)
        return false;
    // Both events are manual-reset: polling the run event in Run does not clear it, and a wake
    // stays set until Join closes it.
    FRunEvent = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    FWakeEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    if (FRunEvent && FWakeEvent)
        FThread = CreateThread(nullptr, 0, &CCaptureThread::Procedure, this, 0, nullptr);
    if (!FThread)
    {
        Join();
        return false;
    }
    SetThreadPriority(FThread, THREAD_PRIORITY_ABOVE_NORMAL);
    return true;
}

void CCaptureThread::Stop()
{
    if (FRunEvent)
        ResetEvent(FRunEvent);
    if (FWakeEvent)
        SetEvent(FWakeEvent);
}

void CCaptureThread::Join()
{
    // The thread still waits on the events, so they are closed only after it has ended. Called on
    // that thread itself, this would never return.
    if (FThread)
    {
        WaitForSingleObject(FThread, INFINITE);
        CloseHandle(FThread);
        FThread = nullptr;
    }
    for (HANDLE* event : {&FRunEvent, &FWakeEvent})
        if (*event)
        {
            CloseHandle(*event);
            *event = nullptr;
        }
}

DWORD CCaptureThread::Procedure(LPVOID self)
{
    if (self)
        static_cast<CCaptureThread*>(self)->Run();
    return 0;
}

void CCaptureThread::Run()
{
    const HRESULT apartment = CoInitialize(nullptr);
    HANDLE done = nullptr, ready = nullptr;
    FGrabber->GetEvents(&done, &ready);
    const ULONGLONG start = GetTickCount64();
    FLog.WriteLog("Start current time = %d\r\n", 0);
    const HANDLE waits[2] = {ready, FWakeEvent};
    while (ready && WaitForSingleObject(FRunEvent, 0) == WAIT_OBJECT_0)
    {
        // When both are signalled the lower index wins: the sample is handed over first, then the
        // run event ends the loop.
        const DWORD result = WaitForMultipleObjects(2, waits, FALSE, WaitMs);
        if (result == WAIT_OBJECT_0 + 1)
            break; // asked to end
        if (result == WAIT_OBJECT_0)
        {
            ResetEvent(ready);
            FHost.SampleReady(FGrabber, static_cast<DWORD>(GetTickCount64() - start));
            FTimeOuts = 0;
        }
        else
        {
            ResetEvent(ready);
            // Only empty waits while streaming count: 20 pass, the 21st reports after about 42 s,
            // and the count starts again.
            if (FHost.Streaming() && ++FTimeOuts > TimeOutLimit)
            {
                FLog.WriteLog("\tError: No data signal detected!\r\n");
                FHost.NoDataSignal();
                FTimeOuts = 0;
            }
        }
        if (done)
            SetEvent(done);
    }
    FHost.ThreadEnding();
    FLog.WriteLog("Stop current time = %d\r\n", static_cast<int>(GetTickCount64() - start));
    if (SUCCEEDED(apartment))
        CoUninitialize();
}
} // namespace analog
