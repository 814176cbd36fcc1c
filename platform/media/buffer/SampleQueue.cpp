/*
 * Keeps samples in arrival order between one writing side and the readers, with a running byte
 * total that each change to the deque updates under the same lock. Push adds at the back and may
 * trim the front, Pop waits on the condition variable and takes from the front, and a skip cuts
 * the front back to a point where decoding can start. Wake ends a wait without delivering a
 * sample.
 */
#include "media/buffer/SampleQueue.h"

#include <chrono>

namespace media
{
SampleQueue::SampleQueue() : FMaxBytes(64u << 20), FTrimBytes(48u << 20) {}

// A trim size above the maximum is cut to it, so limits of 10 and 20 give 10 and 10. Nothing is
// dropped here; new limits first act at the next Push.
void SampleQueue::SetLimits(std::size_t maxBytes, std::size_t trimBytes)
{
    std::lock_guard lock(FLock);
    FMaxBytes = maxBytes;
    FTrimBytes = trimBytes < maxBytes ? trimBytes : maxBytes;
}

std::size_t SampleQueue::MaxBytes() const
{
    std::lock_guard lock(FLock);
    return FMaxBytes;
}

std::size_t SampleQueue::TrimBytes() const
{
    std::lock_guard lock(FLock);
    return FTrimBytes;
}

void SampleQueue::Push(QueuedSample sample)
{
    {
        std::lock_guard lock(FLock);
        FBytes += sample.Bytes;
        FSamples.push_back(std::move(sample));
        // With the default limits, 1 MiB samples pile up to 64; the 65th makes the loop drop 17,
        // leaving 48. The gap between the limits keeps a full queue from trimming at every push.
        if (FBytes > FMaxBytes)
        {
            // Keep the newest sample even when it alone is over the limit.
            while (FSamples.size() > 1 && FBytes > FTrimBytes)
            {
                FBytes -= FSamples.front().Bytes;
                FSamples.pop_front();
                ++FDropped;
            }
        }
    }
    FChanged.notify_all();
}

bool SampleQueue::Pop(QueuedSample& sample, unsigned timeoutMs)
{
    std::unique_lock lock(FLock);
    // Taken under the lock, so only a Wake after this point ends the wait; an earlier one is not
    // remembered. A queued sample is still delivered when a Wake comes too.
    const std::uint64_t wake = FWakeCount;
    if (!FChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return !FSamples.empty() || FWakeCount != wake; }) ||
        FSamples.empty())
        return false;
    sample = std::move(FSamples.front());
    FSamples.pop_front();
    FBytes -= sample.Bytes;
    return true;
}

// Samples cleared here do not count as dropped.
void SampleQueue::Clear()
{
    std::deque<QueuedSample> dropped;
    {
        std::lock_guard lock(FLock);
        dropped.swap(FSamples);
        FBytes = 0;
    }
    // The objects are released outside the lock.
}

std::size_t SampleQueue::SkipToNewestEntryPoint(unsigned long long arrivedBefore)
{
    std::deque<QueuedSample> dropped;
    {
        std::lock_guard lock(FLock);
        if (FSamples.empty() || FSamples.front().Arrived >= arrivedBefore)
            return 0;
        // Ends as the index of the newest entry point plus one, or 0 without one. With entry
        // points at indexes 1 and 3 of five samples it is 4, and the loop below drops indexes 0 to
        // 2.
        std::size_t newest = FSamples.size();
        while (newest > 0 && !FSamples[newest - 1].EntryPoint)
            --newest;
        if (newest <= 1)
            return 0; // no entry point after the oldest sample
        bool discontinuity = false;
        for (std::size_t i = 0; i + 1 < newest; ++i)
        {
            FBytes -= FSamples.front().Bytes;
            discontinuity = discontinuity || FSamples.front().Discontinuity;
            dropped.push_back(std::move(FSamples.front()));
            FSamples.pop_front();
        }
        // The mark must outlive the sample that carried it, or the reader would not learn of the
        // break.
        FSamples.front().Discontinuity = FSamples.front().Discontinuity || discontinuity;
        FDropped += dropped.size();
    }
    // The objects are released outside the lock.
    return dropped.size();
}

void SampleQueue::Wake()
{
    {
        std::lock_guard lock(FLock);
        ++FWakeCount;
    }
    FChanged.notify_all();
}

std::uint64_t SampleQueue::DroppedCount() const
{
    std::lock_guard lock(FLock);
    return FDropped;
}

std::size_t SampleQueue::QueuedBytes() const
{
    std::lock_guard lock(FLock);
    return FBytes;
}

std::size_t SampleQueue::Count() const
{
    std::lock_guard lock(FLock);
    return FSamples.size();
}
} // namespace media
