#pragma once
// A pin of a card's wiring between its filters (analog picture or sound): it carries no samples,
// only ties two filters of one card together through its medium.

#include "dshow/graph/BasePin.h"

namespace dshow::devices
{
class WiringPin : public BasePin
{
public:
    WiringPin(BaseFilter& filter, std::string name, PIN_DIRECTION direction, const GUID& majorType,
              std::optional<REGPINMEDIUM> medium);

    std::vector<MediaType> MediaTypes() const override;
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& mt) const override;

private:
    GUID FMajorType;
};
} // namespace dshow::devices
