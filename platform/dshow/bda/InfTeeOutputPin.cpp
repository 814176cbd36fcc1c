/*
 * Ties each output's connection to the input's: without an input type nothing is offered or
 * accepted, and a completed connection makes the tee add a free pin.
 */
#include "dshow/bda/InfTeeOutputPin.h"

#include "dshow/bda/InfTeeFilter.h"
#include "dshow/graph/GraphErrors.h"

#include <algorithm>

namespace dshow::bda
{
InfTeeOutputPin::InfTeeOutputPin(InfTeeFilter& filter, std::string name)
    : BaseOutputPin(filter, std::move(name)), FTee(filter)
{}

std::vector<MediaType> InfTeeOutputPin::MediaTypes() const
{
    MediaType input = FTee.InputType();
    if (input.IsEmpty())
        return {};
    return {input};
}

HRESULT InfTeeOutputPin::CheckMediaType(const AM_MEDIA_TYPE& mt) const
{
    const MediaType input = FTee.InputType();
    if (input.IsEmpty())
        return VFW_E_NOT_CONNECTED;
    // The format block is not compared, so a type that differs only there is accepted.
    return mt.majortype == input->majortype && mt.subtype == input->subtype ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT InfTeeOutputPin::CheckConnect(IPin* peer)
{
    if (FTee.InputType().IsEmpty())
        return VFW_E_NOT_CONNECTED;
    return BaseOutputPin::CheckConnect(peer);
}

HRESULT InfTeeOutputPin::CompleteConnect(IPin* peer)
{
    const HRESULT hr = BaseOutputPin::CompleteConnect(peer);
    // A failed connection leaves this pin free, so another is added only on success.
    if (SUCCEEDED(hr))
        FTee.OutputConnected();
    return hr;
}

void InfTeeOutputPin::DecideBufferSize(ALLOCATOR_PROPERTIES& request)
{
    // The tee hands on the input's own samples; its allocator is only the connection's formality.
    request.cBuffers = std::max<LONG>(request.cBuffers, 1);
    // Zero is raised to 1 and larger requests stand: 0 becomes 1, 4096 stays 4096.
    request.cbBuffer = std::max<LONG>(request.cbBuffer, 1);
    request.cbAlign = 1;
}
} // namespace dshow::bda
