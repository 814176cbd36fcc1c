/*
 * Sorts media types by stream and forwards received samples to the filter together with the pin's
 * flushing flag.
 */
#include "dshow/graph/SkellyInputPin.h"

#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/MediaGuids.h"
#include "dshow/graph/SkellyFilter.h"

namespace dshow
{
SkellyInputPin::SkellyInputPin(SkellyFilter& filter, std::string name, LONG stream)
    : BaseInputPin(filter, std::move(name)), FGrabber(filter), FStream(stream)
{}

HRESULT SkellyInputPin::CheckMediaType(const AM_MEDIA_TYPE& mt) const
{
    const bool sound = mt.majortype == MEDIATYPE_Audio;
    if (mt.majortype == GUID_NULL)
        return VFW_E_TYPE_NOT_ACCEPTED;
    // Both sides must agree: a video type on stream 2 compares false with true and is refused, and
    // so is sound on stream 1.
    return sound == (FStream == 2) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT SkellyInputPin::OnReceive(IMediaSample* sample)
{
    return FGrabber.DeliverSample(sample, FStream, FlushingFlag());
}

void SkellyInputPin::OnBeginFlush()
{
    FGrabber.ReleaseDeliveries();
}
} // namespace dshow
