#pragma once
// An input that takes samples of the types it is given and lets them go: the demultiplexer's
// input (the servers demultiplex with their own component) and the inputs of the system's BDA
// components, which have nothing to do with the data here.

#include "dshow/graph/BaseInputPin.h"

#include <utility>
#include <vector>

namespace dshow::bda
{
class SinkInputPin : public BaseInputPin
{
public:
    // accepted: (major type, subtype) pairs; the first is offered as the pin's own type.
    SinkInputPin(BaseFilter& filter, std::string name, std::vector<std::pair<GUID, GUID>> accepted);

    std::vector<MediaType> MediaTypes() const override;
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& mt) const override;

protected:
    HRESULT OnReceive(IMediaSample* sample) override;

private:
    std::vector<std::pair<GUID, GUID>> FAccepted;
};
} // namespace dshow::bda
