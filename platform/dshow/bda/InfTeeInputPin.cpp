/*
 * Hands incoming samples and both ends of a flush to the tee filter, which passes them to its
 * outputs.
 */
#include "dshow/bda/InfTeeInputPin.h"

#include "dshow/bda/InfTeeFilter.h"
#include "dshow/graph/GraphErrors.h"

namespace dshow::bda
{
InfTeeInputPin::InfTeeInputPin(InfTeeFilter& filter) : BaseInputPin(filter, "Input"), FTee(filter) {}

HRESULT InfTeeInputPin::CheckMediaType(const AM_MEDIA_TYPE& mt) const
{
    return mt.majortype == GUID_NULL ? VFW_E_TYPE_NOT_ACCEPTED : S_OK;
}

HRESULT InfTeeInputPin::OnReceive(IMediaSample* sample)
{
    // Delivery returns no result, so a failing output is not reported upstream.
    FTee.DeliverToOutputs(sample);
    return S_OK;
}

void InfTeeInputPin::OnBeginFlush()
{
    FTee.FlushOutputs(true);
}

HRESULT InfTeeInputPin::EndFlush()
{
    FTee.FlushOutputs(false);
    return BaseInputPin::EndFlush();
}
} // namespace dshow::bda
