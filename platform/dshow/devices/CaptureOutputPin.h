#pragma once
// The common part of a card's streaming output pins (video capture, MPEG stream, sound): a list of
// formats with their capability records, the current format (IAMStreamConfig), and the card's
// stream while the pin runs (CardSink). A new format on a connected pin reconnects it with that
// format; it cannot change while the filter runs.

#include "dshow/analog/StreamConfig.h"
#include "dshow/devices/AnalogCard.h"
#include "dshow/devices/CardSink.h"
#include "dshow/graph/BaseOutputPin.h"

#include <memory>
#include <vector>

namespace dshow::devices
{
class CaptureOutputPin : public BaseOutputPin, public IAMStreamConfig, public CardSink
{
public:
    using Interfaces = InterfaceList<IPin, IAMStreamConfig, IKsPropertySet, IKsPin>;

    struct Format
    {
        MediaType Type;
        std::vector<BYTE> Caps; // a VIDEO_STREAM_CONFIG_CAPS or AUDIO_STREAM_CONFIG_CAPS
    };

    CaptureOutputPin(BaseFilter& filter, std::shared_ptr<AnalogCard> card, std::string name,
                     std::vector<Format> formats, std::size_t current);

    std::vector<MediaType> MediaTypes() const override;
    std::vector<MediaType> PreferredTypes() const override;
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& mt) const override;

    // IAMStreamConfig
    HRESULT STDMETHODCALLTYPE SetFormat(AM_MEDIA_TYPE* pmt) override;
    HRESULT STDMETHODCALLTYPE GetFormat(AM_MEDIA_TYPE** ppmt) override;
    HRESULT STDMETHODCALLTYPE GetNumberOfCapabilities(int* piCount, int* piSize) override;
    HRESULT STDMETHODCALLTYPE GetStreamCaps(int iIndex, AM_MEDIA_TYPE** ppmt, BYTE* pSCC) override;

    // CardSink
    void BeginStreamFlush() override { DeliverBeginFlush(); }
    void EndStreamFlush() override { DeliverEndFlush(); }

protected:
    AnalogCard& Card() const { return *FCard; }
    // The connection's format (the current one while connected); read on the pump thread, which
    // runs only while the connection cannot change.
    const MediaType& StreamFormat() const { return FStreamFormat; }
    HRESULT CompleteConnect(IPin* peer) override;

private:
    std::shared_ptr<AnalogCard> FCard;
    std::vector<Format> FFormats;
    std::size_t FCurrent;    // guarded by the filter lock
    MediaType FStreamFormat; // set when connected
};

// A capability record for a video format (size, frame interval and bit rate of the type's
// VIDEOINFOHEADER when it has one).
std::vector<BYTE> VideoCaps(const MediaType& type);
// A capability record for a PCM format.
std::vector<BYTE> AudioCaps(const MediaType& type);
} // namespace dshow::devices
