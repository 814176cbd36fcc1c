/*
 * Offers one stream format and sends each step's bytes downstream in chunks, carrying the key and
 * discontinuity flags over steps that bring no bytes.
 */
#include "dshow/devices/StreamCapturePin.h"

#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/MediaGuids.h"

#include <algorithm>

namespace dshow::devices
{
namespace
{
std::vector<CaptureOutputPin::Format> StreamFormats(const GUID& subtype)
{
    MediaType type(MEDIATYPE_Stream, subtype, FORMAT_None, nullptr, 0);
    type->bFixedSizeSamples = FALSE;
    type->lSampleSize = 0;
    // The caps are made from the type, so this must come before the type is moved into the format.
    std::vector<BYTE> caps = VideoCaps(type);
    std::vector<CaptureOutputPin::Format> formats;
    formats.push_back({std::move(type), std::move(caps)});
    return formats;
}
} // namespace

StreamCapturePin::StreamCapturePin(BaseFilter& filter, std::shared_ptr<AnalogCard> card, std::string name,
                                   const GUID& subtype)
    : CaptureOutputPin(filter, std::move(card), std::move(name), StreamFormats(subtype), 0)
{
    SetCategory(PIN_CATEGORY_CAPTURE);
}

void StreamCapturePin::DecideBufferSize(ALLOCATOR_PROPERTIES& request)
{
    // The request is only raised, never lowered: with 188-byte packets, 2 buffers of 65536 bytes
    // become 4 of 192512, so one buffer holds a whole chunk. Alignment and prefix are overwritten
    // whatever was asked.
    request.cBuffers = std::max<LONG>(request.cBuffers, 4);
    request.cbBuffer = std::max<LONG>(request.cbBuffer, static_cast<LONG>(StreamChunk));
    request.cbAlign = 1;
    request.cbPrefix = 0;
}

void StreamCapturePin::DeliverStep(const broadcast::AnalogOutput& step, const StepTiming& timing)
{
    // A multiplexer may hold a step's bytes back: its flags go with the next bytes that come out.
    FPendingKey = FPendingKey || timing.KeyFrame;
    // If a key step brings no bytes and the next, ordinary step does, that next step goes out
    // marked as key, with its own times.
    FPendingDiscontinuity = FPendingDiscontinuity || timing.Discontinuity;
    if (step.Stream.empty())
        return;
    DeliverBytes(step.Stream.data(), step.Stream.size(), timing.Start, timing.Stop, FPendingKey, FPendingDiscontinuity,
                 StreamChunk);
    // Cleared only after a step with bytes; the early return above keeps the flags pending.
    FPendingKey = FPendingDiscontinuity = false;
}
} // namespace dshow::devices
