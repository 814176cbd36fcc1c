#pragma once
// The analog capture thread: while its graph runs it waits for the sample grabber, hands each
// sample to its host (the engine, which wraps and sends it under its lock) and tells the grabber
// it is done; it reports a stalled stream after more than 20 empty waits of 2000 ms in a row.
//
// The thread object owns its run event and its thread handle. Stop() asks the thread to end and
// wakes its wait at once; Join() waits until it has ended, so whatever it uses may be freed after
// Join() returns. Waits run on the platform's clock (a test's fake clock drives the time-outs).

#include "com/ComPtr.h"
#include "common/CaptureLog.h"
#include "media/grabber/QELSkelly.h"

#include <atomic>

namespace analog
{
class CaptureThreadHost
{
public:
    // While preview or capture is on.
    virtual bool Streaming() = 0;
    // A sample is ready: take it from the grabber and hand it on (sinceStartMs: since the start).
    virtual void SampleReady(ISkelly* grabber, DWORD sinceStartMs) = 0;
    // The 21st empty wait in a row while streaming.
    virtual void NoDataSignal() = 0;
    // The last thing the thread does for its host.
    virtual void ThreadEnding() = 0;

protected:
    ~CaptureThreadHost() = default;
};

class CCaptureThread
{
public:
    static constexpr DWORD WaitMs = 2000;
    static constexpr ULONG TimeOutLimit = 20;

    CCaptureThread(CaptureThreadHost& host, CaptureLog& log, ComPtr<ISkelly> grabber);
    // Stops and joins.
    ~CCaptureThread();
    CCaptureThread(const CCaptureThread&) = delete;
    CCaptureThread& operator=(const CCaptureThread&) = delete;

    // Starts the thread at above-normal priority; false when it could not be made.
    bool Start();
    void Stop();
    void Join();
    bool Running() const { return FThread != nullptr; }
    // Empty waits in a row while streaming (reset by a sample and after each report).
    ULONG ConsecutiveTimeOuts() const { return FTimeOuts; }

private:
    static DWORD Procedure(LPVOID self);
    void Run();

    CaptureThreadHost& FHost;
    CaptureLog& FLog;
    ComPtr<ISkelly> FGrabber;
    HANDLE FRunEvent = nullptr;  // signalled while the thread is to run
    HANDLE FWakeEvent = nullptr; // set by Stop: ends the current wait
    HANDLE FThread = nullptr;
    std::atomic<ULONG> FTimeOuts{0};
};
} // namespace analog
