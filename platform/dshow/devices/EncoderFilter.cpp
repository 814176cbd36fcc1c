#include "dshow/devices/EncoderFilter.h"

#include "dshow/analog/PropertyPageIds.h"
#include "dshow/devices/EncoderInputPin.h"
#include "dshow/devices/StreamCapturePin.h"
#include "dshow/graph/MediaGuids.h"

namespace dshow::devices
{
EncoderFilter::EncoderFilter(std::shared_ptr<AnalogCard> card)
    : DeviceFilter(std::move(card), {CLSID_VideoStreamConfigPropertyPage})
{
    FInput = AddPin<EncoderInputPin>("Video In", Card().Medium(CardConnection::EncoderVideo));
    AddPin<StreamCapturePin>(CardPtr(), "MPEG Out", MEDIASUBTYPE_MPEG2_PROGRAM);
}

bool EncoderFilter::Streams(CaptureOutputPin& pin) const
{
    return FInput->IsConnected() && pin.Streams();
}
} // namespace dshow::devices
