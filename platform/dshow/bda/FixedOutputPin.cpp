/*
 * Offers exactly one media type, fixed at construction, with no format block.
 */
#include "dshow/bda/FixedOutputPin.h"

#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/MediaGuids.h"

namespace dshow::bda
{
FixedOutputPin::FixedOutputPin(BaseFilter& filter, std::string name, const GUID& major, const GUID& sub)
    : BasePin(filter, std::move(name), PINDIR_OUTPUT), FMajor(major), FSub(sub)
{}

std::vector<MediaType> FixedOutputPin::MediaTypes() const
{
    return {MediaType(FMajor, FSub, FORMAT_None, nullptr, 0)};
}

HRESULT FixedOutputPin::CheckMediaType(const AM_MEDIA_TYPE& mt) const
{
    // Only major type and subtype count; the format is ignored, so a proposal with a format other
    // than FORMAT_None is accepted too.
    return mt.majortype == FMajor && mt.subtype == FSub ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}
} // namespace dshow::bda
