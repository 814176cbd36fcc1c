#pragma once
// The running outputs of a simulated device's stream (a card's streaming pins, a tuner's transport
// outputs) and the protocol the device keeps with them. The pump thread hands each step to the
// sinks registered at that moment, under the dispatch lock. A sink that leaves is flushed first, so
// that a delivery waiting for its consumer downstream is let go, and Remove returns once no step
// reaches it any more. Pulling the device out flushes every sink around the pump's stop.
//
// Sink: a class with BeginStreamFlush() and EndStreamFlush() (downstream lets go of what it holds
// and refuses samples / takes them again).
//
// Lock order: FDispatchLock, then FSinkLock. The device takes its own pump control before either.

#include "win/Invariant.h"

#include <algorithm>
#include <mutex>
#include <span>
#include <vector>

namespace dshow::devices
{
template <class Sink>
class StreamSinks
{
public:
    void Add(Sink* sink)
    {
        std::lock_guard lock(FSinkLock);
        QEL_INVARIANT(std::find(FSinks.begin(), FSinks.end(), sink) == FSinks.end());
        FSinks.push_back(sink);
    }

    // False, and nothing done, for a sink that is not registered.
    bool Remove(Sink* sink)
    {
        {
            std::lock_guard lock(FSinkLock);
            auto it = std::find(FSinks.begin(), FSinks.end(), sink);
            if (it == FSinks.end())
                return false;
            FSinks.erase(it);
        }
        // A step being handed to this sink may wait for a consumer downstream: let it go, then wait
        // until the step is through.
        sink->BeginStreamFlush();
        {
            std::lock_guard dispatch(FDispatchLock);
        }
        sink->EndStreamFlush();
        return true;
    }

    std::vector<Sink*> Registered() const
    {
        std::lock_guard lock(FSinkLock);
        return FSinks;
    }

    // On the pump thread: handOut(sinks) with the sinks registered now, under the dispatch lock.
    template <class HandOut>
    void Dispatch(HandOut handOut)
    {
        std::lock_guard dispatch(FDispatchLock);
        const std::vector<Sink*> sinks = Registered();
        handOut(std::span<Sink* const>(sinks));
    }

    // Every sink's downstream lets go while stopPump runs (a delivery waiting for its consumer
    // would hold the pump's stop up), then takes samples again.
    template <class StopPump>
    void FlushAround(StopPump stopPump)
    {
        {
            std::lock_guard lock(FSinkLock);
            for (Sink* sink : FSinks)
                sink->BeginStreamFlush();
        }
        stopPump();
        std::lock_guard lock(FSinkLock);
        for (Sink* sink : FSinks)
            sink->EndStreamFlush();
    }

private:
    std::mutex FDispatchLock;     // held while a step is handed to the sinks
    mutable std::mutex FSinkLock; // guarded by FSinkLock: FSinks
    std::vector<Sink*> FSinks;
};
} // namespace dshow::devices
