/*
 * Builds one filter class in four variants, chosen by a BdaComponent value that sets the class id,
 * the accepted input types and whether there is an output. Create passes the value to the
 * constructor, which makes the pins once; Pins then lists them. For example, Mpe yields "Input"
 * for MPEG-2 sections and "IP Out", whose type is the one the IPSink variant accepts.
 */
#include "dshow/bda/BdaComponentFilter.h"

#include "dshow/bda/BdaGuids.h"
#include "dshow/graph/MediaGuids.h"
#include "dshow/graph/OwnedObject.h"

namespace dshow::bda
{
namespace
{
const CLSID& ClassOf(BdaComponent component)
{
    switch (component)
    {
    case BdaComponent::TransportInformation:
        return CLSID_BDA_TIF;
    case BdaComponent::Mpe:
        return CLSID_BDA_MPE;
    case BdaComponent::SlipDeframer:
        return CLSID_BDA_SlipDeframer;
    // Leaves the switch, so the return below serves this case and also gives the function a result
    // on every path.
    case BdaComponent::IPSink:
        break;
    }
    return CLSID_BDA_IPSink;
}

// Pairs of major type and subtype; the transport information variant accepts two, DVB or ATSC
// sections, the others one.
std::vector<std::pair<GUID, GUID>> InputTypes(BdaComponent component)
{
    switch (component)
    {
    case BdaComponent::TransportInformation:
        return {{MEDIATYPE_MPEG2_SECTIONS, KSDATAFORMAT_SUBTYPE_DVB_SI},
                {MEDIATYPE_MPEG2_SECTIONS, KSDATAFORMAT_SUBTYPE_ATSC_SI}};
    case BdaComponent::Mpe:
        return {{MEDIATYPE_MPEG2_SECTIONS, MEDIASUBTYPE_MPEG2DATA}};
    case BdaComponent::SlipDeframer:
        return {{MEDIATYPE_Stream, KSDATAFORMAT_SUBTYPE_BDA_MPEG2_TRANSPORT}};
    case BdaComponent::IPSink:
        break;
    }
    return {{KSDATAFORMAT_TYPE_BDA_IP, KSDATAFORMAT_SUBTYPE_BDA_IP}};
}

bool HasIpOutput(BdaComponent component)
{
    return component == BdaComponent::Mpe || component == BdaComponent::SlipDeframer;
}
} // namespace

BdaComponentFilter::BdaComponentFilter(BdaComponent component)
    : BaseFilter(ClassOf(component)),
      FInput(std::make_unique<OwnedObject<SinkInputPin>>(Owner(), *this, "Input", InputTypes(component)))
{
    // For TransportInformation and IPSink the pointer stays null, which Pins relies on.
    if (HasIpOutput(component))
        FOutput = std::make_unique<OwnedObject<FixedOutputPin>>(Owner(), *this, "IP Out", KSDATAFORMAT_TYPE_BDA_IP,
                                                                KSDATAFORMAT_SUBTYPE_BDA_IP);
}

BdaComponentFilter::~BdaComponentFilter() = default;

std::vector<BasePin*> BdaComponentFilter::Pins()
{
    // The input comes first. The pointers are borrowed: the filter keeps ownership of its pins.
    if (FOutput)
        return {FInput.get(), FOutput.get()};
    return {FInput.get()};
}

HRESULT BdaComponentFilter::Create(BdaComponent component, IBaseFilter** filter)
{
    return ComObject<BdaComponentFilter>::CreateInstance(IID_IBaseFilter, reinterpret_cast<void**>(filter), component);
}
} // namespace dshow::bda
