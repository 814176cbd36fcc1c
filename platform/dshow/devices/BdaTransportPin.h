#pragma once
// The transport-stream output of a simulated BDA device: the tuner's own output (with a receiver
// component behind it, the tuner's side of their wiring) and the receiver component's output. The
// tuner's output takes the tuner's steps while its filter runs, each step cut into samples of at
// most StreamChunk bytes (whole packets); the receiver's output passes on what its input receives.

#include "dshow/devices/BdaStreamSink.h"
#include "dshow/graph/BaseOutputPin.h"
#include "mpeg/MpegNumbers.h"

#include <optional>

namespace dshow::devices
{
class BdaTransportPin : public BaseOutputPin, public BdaStreamSink
{
public:
    static constexpr std::size_t StreamChunk = mpeg::TsPacketSize * 1024;

    // subtype: the BDA transport subtype on a tuner, MPEG-2 transport on a receiver component;
    // medium: the wiring to the tuner's receiver component, if it has one.
    BdaTransportPin(BaseFilter& filter, std::string name, const GUID& subtype, std::optional<REGPINMEDIUM> medium);

    std::vector<MediaType> MediaTypes() const override;
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& mt) const override;

    // BdaStreamSink
    void DeliverStep(const std::vector<uint8_t>& bytes, REFERENCE_TIME start, REFERENCE_TIME stop,
                     bool discontinuity) override;
    void BeginStreamFlush() override { DeliverBeginFlush(); }
    void EndStreamFlush() override { DeliverEndFlush(); }

protected:
    void DecideBufferSize(ALLOCATOR_PROPERTIES& request) override;

private:
    GUID FSubtype;
};
} // namespace dshow::devices
