/*
 * Restricts a provider's output to antenna connections and reports each new one to the provider,
 * whose answer becomes the result of the connection step.
 */
#include "dshow/bda/NetworkProviderPin.h"

#include "dshow/bda/NetworkProviderFilter.h"
#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/MediaGuids.h"

namespace dshow::bda
{
NetworkProviderPin::NetworkProviderPin(NetworkProviderFilter& filter)
    : BasePin(filter, "Antenna Out", PINDIR_OUTPUT), FProvider(filter)
{}

std::vector<MediaType> NetworkProviderPin::MediaTypes() const
{
    return {MediaType(KSDATAFORMAT_TYPE_BDA_ANTENNA, GUID_NULL, GUID_NULL, nullptr, 0)};
}

HRESULT NetworkProviderPin::CheckMediaType(const AM_MEDIA_TYPE& mt) const
{
    // Only the major type counts; any subtype or format passes.
    return mt.majortype == KSDATAFORMAT_TYPE_BDA_ANTENNA ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT NetworkProviderPin::CompleteConnect(IPin* peer)
{
    return FProvider.TunerConnected(peer);
}
} // namespace dshow::bda
