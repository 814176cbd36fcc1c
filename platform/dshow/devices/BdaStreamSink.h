#pragma once
// A running transport-stream output of a simulated BDA tuner: the tuner's pump hands it every step
// (one picture period of the multiplex) while it is registered, and flushes it when the tuner must
// stop at once.

#include "media/grabber/IMediaSample.h"

#include <cstdint>
#include <vector>

namespace dshow::devices
{
class BdaStreamSink
{
public:
    virtual ~BdaStreamSink() = default;
    // On the pump thread. start/stop: 100 ns stream time of the tuner; discontinuity after a retune.
    virtual void DeliverStep(const std::vector<uint8_t>& bytes, REFERENCE_TIME start, REFERENCE_TIME stop,
                             bool discontinuity) = 0;
    virtual void BeginStreamFlush() = 0;
    virtual void EndStreamFlush() = 0;
};
} // namespace dshow::devices
