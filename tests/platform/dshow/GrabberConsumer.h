#pragma once
// The consumer side of the sample grabber, driven the way the capture threads drive it: wait for
// ready, reset it, take the sample, release it, signal done. It keeps a copy of every sample.

#include "com/ComPtr.h"
#include "media/grabber/QELSkelly.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dshow_test
{
struct GrabbedSample
{
    LONG Stream = 0;
    std::vector<BYTE> Bytes;
    REFERENCE_TIME Start = 0;
    REFERENCE_TIME Stop = 0;
    bool Sync = false;
    bool Discontinuity = false;
};

class GrabberConsumer
{
public:
    explicit GrabberConsumer(IUnknown* grabber);
    ~GrabberConsumer();

    void Stop();
    std::vector<GrabbedSample> Samples() const;
    std::size_t Count(LONG stream) const;
    // The start time of the last sample of a stream (0 before the first).
    REFERENCE_TIME StreamTimeReached(LONG stream) const;
    // The bytes of one stream, in order.
    std::vector<BYTE> Bytes(LONG stream) const;
    // Waits (in real time) until the condition holds; false after the time-out.
    bool WaitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;

private:
    void Run();

    ComPtr<ISkelly> FGrabber;
    HANDLE FDone = nullptr;
    HANDLE FReady = nullptr;
    std::atomic<bool> FStop{false};
    mutable std::mutex FLock; // guarded by FLock: FSamples
    std::vector<GrabbedSample> FSamples;
    std::thread FThread;
};
} // namespace dshow_test
