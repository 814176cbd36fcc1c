/*
 * Sends transport-stream bytes out of a tuner or a receiver component. The subtype given at
 * construction is the only one offered or accepted. DeliverStep cuts by StreamChunk, which is also
 * the minimum buffer size requested, so a full chunk fits the buffer asked for.
 */
#include "dshow/devices/BdaTransportPin.h"

#include "dshow/bda/BdaGuids.h"
#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/MediaGuids.h"

#include <algorithm>

namespace dshow::devices
{
BdaTransportPin::BdaTransportPin(BaseFilter& filter, std::string name, const GUID& subtype,
                                 std::optional<REGPINMEDIUM> medium)
    : BaseOutputPin(filter, std::move(name)), FSubtype(subtype)
{
    SetCategory(PINNAME_BDA_TRANSPORT);
    if (medium)
        SetMedium(*medium);
}

std::vector<MediaType> BdaTransportPin::MediaTypes() const
{
    MediaType type(MEDIATYPE_Stream, FSubtype, FORMAT_None, nullptr, 0);
    // Sample sizes vary, because the last chunk of a step holds just what is left over.
    type->bFixedSizeSamples = FALSE;
    type->lSampleSize = 0;
    return {type};
}

HRESULT BdaTransportPin::CheckMediaType(const AM_MEDIA_TYPE& mt) const
{
    return mt.majortype == MEDIATYPE_Stream && mt.subtype == FSubtype ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

void BdaTransportPin::DecideBufferSize(ALLOCATOR_PROPERTIES& request)
{
    // At least 8 buffers; with 188-byte packets each has room for 188 * 1024 = 192512 bytes.
    // Larger values in the request are kept.
    request.cBuffers = std::max<LONG>(request.cBuffers, 8);
    request.cbBuffer = std::max<LONG>(request.cbBuffer, static_cast<LONG>(StreamChunk));
    request.cbAlign = 1;
    request.cbPrefix = 0;
}

void BdaTransportPin::DeliverStep(const std::vector<uint8_t>& bytes, REFERENCE_TIME start, REFERENCE_TIME stop,
                                  bool discontinuity)
{
    // The constant true is the key-frame flag: transport steps are not told apart by picture type.
    DeliverBytes(bytes.data(), bytes.size(), start, stop, true, discontinuity, StreamChunk);
}
} // namespace dshow::devices
