#pragma once
// The MPEG output of a card: the program stream of its hardware encoder or the transport stream
// of its capture pin, each step's bytes cut into samples of at most StreamChunk bytes (whole
// transport packets). The first sample of a step carries its time, the key-picture flag as the
// sync point and the discontinuity after a retune (of this step or of earlier steps whose bytes
// the multiplexer held back).

#include "dshow/devices/CaptureOutputPin.h"
#include "mpeg/MpegNumbers.h"

namespace dshow::devices
{
class StreamCapturePin : public CaptureOutputPin
{
public:
    static constexpr std::size_t StreamChunk = mpeg::TsPacketSize * 1024;

    // subtype: MEDIASUBTYPE_MPEG2_PROGRAM or MEDIASUBTYPE_MPEG2_TRANSPORT.
    StreamCapturePin(BaseFilter& filter, std::shared_ptr<AnalogCard> card, std::string name, const GUID& subtype);

    Feed Takes() const override { return Feed::Stream; }
    void DeliverStep(const broadcast::AnalogOutput& step, const StepTiming& timing) override;

protected:
    void DecideBufferSize(ALLOCATOR_PROPERTIES& request) override;

private:
    bool FPendingKey = false;           // pump thread only
    bool FPendingDiscontinuity = false; // pump thread only
};
} // namespace dshow::devices
