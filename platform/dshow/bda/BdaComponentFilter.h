#pragma once
// The system's BDA components the device enumerator lists beside the devices: the transport
// information filter (sections from the demultiplexer), the MPE filter (sections in, IP data out),
// the slip de-framer (a tuner's transport stream in, IP data out) and the IP sink (IP data in).
// Each takes what its input accepts and lets it go: the servers need none of their work here,
// only the connections their graphs make.

#include "dshow/bda/FixedOutputPin.h"
#include "dshow/bda/SinkInputPin.h"
#include "dshow/graph/BaseFilter.h"

#include <memory>

namespace dshow::bda
{
enum class BdaComponent
{
    TransportInformation,
    Mpe,
    SlipDeframer,
    IPSink,
};

class BdaComponentFilter : public BaseFilter
{
public:
    using Interfaces =
        InterfaceList<IBaseFilter, InterfaceVia<IMediaFilter, IBaseFilter>, InterfaceVia<IPersist, IBaseFilter>>;

    explicit BdaComponentFilter(BdaComponent component);
    ~BdaComponentFilter() override;

    std::vector<BasePin*> Pins() override;

    // A new filter of the component (one reference).
    static HRESULT Create(BdaComponent component, IBaseFilter** filter);

private:
    std::unique_ptr<SinkInputPin> FInput;
    std::unique_ptr<FixedOutputPin> FOutput; // null for the sinks
};
} // namespace dshow::bda
