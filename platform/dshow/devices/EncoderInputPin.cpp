/*
 * Limits the encoder's input to YUY2 or UYVY video from a peer that has a device medium.
 */
#include "dshow/devices/EncoderInputPin.h"

#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/MediaGuids.h"

namespace dshow::devices
{
EncoderInputPin::EncoderInputPin(BaseFilter& filter, std::string name, const REGPINMEDIUM& medium)
    : BasePin(filter, std::move(name), PINDIR_INPUT)
{
    SetMedium(medium);
}

HRESULT EncoderInputPin::CheckMediaType(const AM_MEDIA_TYPE& mt) const
{
    const bool raw = mt.subtype == MEDIASUBTYPE_YUY2 || mt.subtype == MEDIASUBTYPE_UYVY;
    return mt.majortype == MEDIATYPE_Video && raw ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT EncoderInputPin::CheckConnect(IPin* peer)
{
    if (const HRESULT hr = BasePin::CheckConnect(peer); FAILED(hr))
        return hr;
    // Reached only when the base's checks pass; a peer without a device medium is refused here
    // even if its formats would fit.
    return IsDeviceMedium(QueryPinMedium(peer)) ? S_OK : VFW_E_NO_ACCEPTABLE_TYPES;
}
} // namespace dshow::devices
