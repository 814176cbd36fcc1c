/*
 * Offers a single media type without format data and accepts a connection on the major type alone,
 * so subtype and format are not compared.
 */
#include "dshow/devices/WiringPin.h"

#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/MediaGuids.h"

namespace dshow::devices
{
WiringPin::WiringPin(BaseFilter& filter, std::string name, PIN_DIRECTION direction, const GUID& majorType,
                     std::optional<REGPINMEDIUM> medium)
    : BasePin(filter, std::move(name), direction), FMajorType(majorType)
{
    // Without a medium the pin is left as BasePin set it up.
    if (medium)
        SetMedium(*medium);
}

std::vector<MediaType> WiringPin::MediaTypes() const
{
    return {MediaType(FMajorType, MEDIASUBTYPE_None, FORMAT_None, nullptr, 0)};
}

HRESULT WiringPin::CheckMediaType(const AM_MEDIA_TYPE& mt) const
{
    return mt.majortype == FMajorType ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}
} // namespace dshow::devices
