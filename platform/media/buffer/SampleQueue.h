#pragma once
// The queue between a buffer's receiver and its reader: media objects in arrival order, bounded
// in bytes. The writer never waits: beyond the limit the oldest samples are dropped (and counted)
// until the queue is down to its trim size. A reader that wants the present can have the samples
// that waited too long dropped, up to the newest one playing can start at.

#include "com/ComPtr.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

namespace media
{
struct QueuedSample
{
    ComPtr<IUnknown> Object;
    std::size_t Bytes = 0;
    double TimeStamp = 0.0;
    bool Audio = false;
    unsigned long long Arrived = 0; // tick count when it was queued
    bool EntryPoint = false;        // playing can start at it
    bool Discontinuity = false;     // it does not follow on from the sample before
    std::uint64_t Serial = 0;       // the buffer's count of samples taken before it
    bool Playable = true;           // it carries pictures or sound (not only scrambled packets)
};

class SampleQueue
{
public:
    // 64 MiB, trimmed to 48 MiB, until limits are set.
    SampleQueue();

    void SetLimits(std::size_t maxBytes, std::size_t trimBytes);
    std::size_t MaxBytes() const;
    std::size_t TrimBytes() const;

    void Push(QueuedSample sample);
    // Waits up to timeoutMs (real time) for a sample; false when none came or the queue was woken.
    bool Pop(QueuedSample& sample, unsigned timeoutMs);
    void Clear();
    // When the oldest sample arrived before `arrivedBefore`, drops every sample before the newest
    // entry point (counted as dropped; a discontinuity among them goes to the entry point); the
    // number dropped.
    std::size_t SkipToNewestEntryPoint(unsigned long long arrivedBefore);
    // Makes waiting readers return.
    void Wake();

    std::uint64_t DroppedCount() const;
    std::size_t QueuedBytes() const;
    std::size_t Count() const;

private:
    // guarded by FLock: every field below. A leaf: nothing else is locked while it is held.
    mutable std::mutex FLock;
    std::condition_variable FChanged; // a sample came, the queue was cleared or woken
    std::deque<QueuedSample> FSamples;
    std::size_t FBytes = 0;
    std::size_t FMaxBytes;
    std::size_t FTrimBytes;
    std::uint64_t FDropped = 0;
    std::uint64_t FWakeCount = 0;
};
} // namespace media
