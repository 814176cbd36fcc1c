/*
 * Pulls samples from a grabber on a thread of its own and keeps copies that the test thread can
 * query. The constructor fetches the grabber's two events and starts the thread; Run appends under
 * FLock, and the query methods read under the same lock. Stop ends and joins the thread, after
 * which the stored samples no longer change.
 */
#include "GrabberConsumer.h"

#include "support/WithheldDeadline.h"
#include "win/Synch.h"

namespace dshow_test
{
GrabberConsumer::GrabberConsumer(IUnknown* grabber)
{
    grabber->QueryInterface(IID_PPV_ARGS(&FGrabber));
    if (FGrabber)
        FGrabber->GetEvents(&FDone, &FReady);
    FThread = std::thread([this] { Run(); });
}

GrabberConsumer::~GrabberConsumer()
{
    Stop();
}

void GrabberConsumer::Stop()
{
    FStop = true;
    // Wakes Run at once instead of letting it sit out its 50 ms wait.
    if (FReady)
        SetEvent(FReady);
    // The check lets the destructor call Stop again after a test has already done so.
    if (FThread.joinable())
        FThread.join();
}

void GrabberConsumer::Run()
{
    // Without the grabber interface there are no events to wait on, so the thread ends at once.
    if (!FGrabber)
        return;
    while (!FStop)
    {
        if (WaitForSingleObject(FReady, 50) == WAIT_OBJECT_0)
        {
            // Reset before the sample is taken, so that a signal raised during the copying stays
            // set for the next wait.
            ResetEvent(FReady);
            LONG stream = 0;
            IMediaSample* sample = nullptr;
            if (FGrabber->GetSample(&stream, &sample) == S_OK && sample)
            {
                GrabbedSample got;
                got.Stream = stream;
                BYTE* data = nullptr;
                sample->GetPointer(&data);
                got.Bytes.assign(data, data + sample->GetActualDataLength());
                sample->GetTime(&got.Start, &got.Stop);
                got.Sync = sample->IsSyncPoint() == S_OK;
                got.Discontinuity = sample->IsDiscontinuity() == S_OK;
                sample->Release();
                std::lock_guard lock(FLock);
                FSamples.push_back(std::move(got));
            }
        }
        SetEvent(FDone);
    }
}

std::vector<GrabbedSample> GrabberConsumer::Samples() const
{
    std::lock_guard lock(FLock);
    return FSamples;
}

std::size_t GrabberConsumer::Count(LONG stream) const
{
    std::lock_guard lock(FLock);
    std::size_t n = 0;
    for (const GrabbedSample& s : FSamples)
        n += s.Stream == stream;
    return n;
}

REFERENCE_TIME GrabberConsumer::StreamTimeReached(LONG stream) const
{
    std::lock_guard lock(FLock);
    REFERENCE_TIME reached = 0;
    for (const GrabbedSample& s : FSamples)
        if (s.Stream == stream)
            reached = s.Start;
    return reached;
}

std::vector<BYTE> GrabberConsumer::Bytes(LONG stream) const
{
    std::lock_guard lock(FLock);
    std::vector<BYTE> bytes;
    for (const GrabbedSample& s : FSamples)
        if (s.Stream == stream)
            bytes.insert(bytes.end(), s.Bytes.begin(), s.Bytes.end());
    return bytes;
}

bool GrabberConsumer::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) const
{
    testing_support::WithheldDeadline giveUp(timeout);
    // The condition runs without FLock held, since Count and the other queries lock that
    // non-recursive mutex themselves.
    while (!condition())
    {
        if (giveUp.Passed())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
} // namespace dshow_test
