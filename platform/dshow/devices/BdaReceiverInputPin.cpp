/*
 * Connects only to a pin that shares its medium, then hands what arrives to the receiver filter.
 * Type and medium are checked while connecting; after that, samples and both ends of a flush
 * travel through PassOn and FlushOutput to the output pin.
 */
#include "dshow/devices/BdaReceiverInputPin.h"

#include "dshow/devices/BdaReceiverFilter.h"
#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/MediaGuids.h"

#include <cstring>

namespace dshow::devices
{
BdaReceiverInputPin::BdaReceiverInputPin(BdaReceiverFilter& filter, const REGPINMEDIUM& medium)
    : BaseInputPin(filter, "MPEG2 Transport In"), FReceiver(filter)
{
    SetMedium(medium);
}

std::vector<MediaType> BdaReceiverInputPin::MediaTypes() const
{
    return {MediaType(MEDIATYPE_Stream, KSDATAFORMAT_SUBTYPE_BDA_MPEG2_TRANSPORT, FORMAT_None, nullptr, 0)};
}

HRESULT BdaReceiverInputPin::CheckMediaType(const AM_MEDIA_TYPE& mt) const
{
    // The format type and format block are not looked at, so a peer may fill them as it likes.
    return mt.majortype == MEDIATYPE_Stream && mt.subtype == KSDATAFORMAT_SUBTYPE_BDA_MPEG2_TRANSPORT
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT BdaReceiverInputPin::CheckConnect(IPin* peer)
{
    if (const HRESULT hr = BaseInputPin::CheckConnect(peer); FAILED(hr))
        return hr;
    // Only the tuner this component belongs to: a pin without the same medium is refused.
    const std::optional<REGPINMEDIUM> own = Medium();
    const std::optional<REGPINMEDIUM> theirs = QueryPinMedium(peer);
    // Class and dw1 must both match, while dw2 is not compared.
    if (!own || !theirs || theirs->clsMedium != own->clsMedium || theirs->dw1 != own->dw1)
        return VFW_E_NO_ACCEPTABLE_TYPES;
    return S_OK;
}

HRESULT BdaReceiverInputPin::OnReceive(IMediaSample* sample)
{
    return FReceiver.PassOn(sample);
}

void BdaReceiverInputPin::OnBeginFlush()
{
    FReceiver.FlushOutput(true);
}

HRESULT BdaReceiverInputPin::EndFlush()
{
    // The output's flush ends before the base class ends this pin's own, so downstream is ready
    // before new samples are let in here.
    FReceiver.FlushOutput(false);
    return BaseInputPin::EndFlush();
}
} // namespace dshow::devices
