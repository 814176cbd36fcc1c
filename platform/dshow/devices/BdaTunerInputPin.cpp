/*
 * Offers the bare antenna type and narrows connections by the peer's owner: CheckConnect compares
 * the class of the filter behind the peer pin with the provider class given at construction.
 */
#include "dshow/devices/BdaTunerInputPin.h"

#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/MediaGuids.h"
#include "dshow/graph/PinQueries.h"

namespace dshow::devices
{
BdaTunerInputPin::BdaTunerInputPin(BaseFilter& filter, const CLSID& provider)
    : BasePin(filter, "Input0", PINDIR_INPUT), FProvider(provider)
{}

std::vector<MediaType> BdaTunerInputPin::MediaTypes() const
{
    return {MediaType(KSDATAFORMAT_TYPE_BDA_ANTENNA, GUID_NULL, GUID_NULL, nullptr, 0)};
}

HRESULT BdaTunerInputPin::CheckMediaType(const AM_MEDIA_TYPE& mt) const
{
    // Subtype and format are ignored; the major type alone decides.
    return mt.majortype == KSDATAFORMAT_TYPE_BDA_ANTENNA ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT BdaTunerInputPin::CheckConnect(IPin* peer)
{
    if (const HRESULT hr = BasePin::CheckConnect(peer); FAILED(hr))
        return hr;
    CLSID provider = GUID_NULL;
    const ComPtr<IBaseFilter> filter = PinFilter(peer);
    // A peer without a filter, or one that cannot tell its class, is refused like a wrong
    // provider.
    if (!filter || FAILED(filter->GetClassID(&provider)) || provider != FProvider)
        return VFW_E_NO_ACCEPTABLE_TYPES;
    return S_OK;
}
} // namespace dshow::devices
