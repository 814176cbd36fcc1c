#pragma once
// A streaming output of a simulated card: the card's pump hands it every step (one picture period)
// while it is registered, and flushes it when the card must stop at once.

#include "broadcast/AnalogSource.h"
#include "media/grabber/IMediaSample.h"

namespace dshow::devices
{
struct StepTiming
{
    REFERENCE_TIME Start = 0; // 100 ns, stream time of the card since its stream started
    REFERENCE_TIME Stop = 0;
    bool KeyFrame = false;
    bool Discontinuity = false;
    int Width = 0; // of the step's raw picture
    int Height = 0;
};

class CardSink
{
public:
    enum class Feed
    {
        Stream, // the card's MPEG stream (program or transport)
        Video,  // raw pictures
        Sound,  // PCM
    };

    virtual ~CardSink() = default;
    virtual Feed Takes() const = 0;
    // On the pump thread: the part of the step this sink takes, pushed downstream.
    virtual void DeliverStep(const broadcast::AnalogOutput& step, const StepTiming& timing) = 0;
    // Downstream lets go of what it holds and refuses samples / takes them again.
    virtual void BeginStreamFlush() = 0;
    virtual void EndStreamFlush() = 0;
};
} // namespace dshow::devices
