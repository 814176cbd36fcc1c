#pragma once
// An output that offers one media type and carries nothing: the demultiplexer's outputs and the
// MPE filter's IP output. It connects to any input that accepts its type.

#include "dshow/graph/BasePin.h"

namespace dshow::bda
{
class FixedOutputPin : public BasePin
{
public:
    FixedOutputPin(BaseFilter& filter, std::string name, const GUID& major, const GUID& sub);

    std::vector<MediaType> MediaTypes() const override;
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& mt) const override;

private:
    GUID FMajor;
    GUID FSub;
};
} // namespace dshow::bda
