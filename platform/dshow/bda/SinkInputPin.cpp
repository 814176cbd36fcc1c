/*
 * Checks types against a list fixed at construction and drops every sample received.
 */
#include "dshow/bda/SinkInputPin.h"

#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/MediaGuids.h"

namespace dshow::bda
{
SinkInputPin::SinkInputPin(BaseFilter& filter, std::string name, std::vector<std::pair<GUID, GUID>> accepted)
    : BaseInputPin(filter, std::move(name)), FAccepted(std::move(accepted))
{}

std::vector<MediaType> SinkInputPin::MediaTypes() const
{
    // An empty list has no front element to offer, and CheckMediaType then refuses everything.
    if (FAccepted.empty())
        return {};
    return {MediaType(FAccepted.front().first, FAccepted.front().second, FORMAT_None, nullptr, 0)};
}

HRESULT SinkInputPin::CheckMediaType(const AM_MEDIA_TYPE& mt) const
{
    // Both halves must match within one pair; mixing two pairs is refused.
    for (const auto& [major, sub] : FAccepted)
        if (mt.majortype == major && mt.subtype == sub)
            return S_OK;
    return VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT SinkInputPin::OnReceive(IMediaSample*)
{
    return S_OK;
}
} // namespace dshow::bda
