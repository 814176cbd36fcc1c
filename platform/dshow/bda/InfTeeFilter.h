#pragma once
// The infinite pin tee (class CLSID_InfTee): one input, as many outputs as connect (one is always
// free), each carrying the input's samples. A BDA graph hangs the demultiplexer and the sample
// grabber on the tuner's transport stream through it. The same sample goes to every output in
// turn, on the upstream streaming thread.

#include "dshow/bda/InfTeeInputPin.h"
#include "dshow/bda/InfTeeOutputPin.h"
#include "dshow/graph/BaseFilter.h"

#include <memory>
#include <mutex>
#include <vector>

namespace dshow::bda
{
class InfTeeFilter : public BaseFilter
{
public:
    using Interfaces =
        InterfaceList<IBaseFilter, InterfaceVia<IMediaFilter, IBaseFilter>, InterfaceVia<IPersist, IBaseFilter>>;

    InfTeeFilter();
    ~InfTeeFilter() override;

    std::vector<BasePin*> Pins() override;

    // The type the input connected with (empty while it is not connected).
    MediaType InputType() const;
    // An output connected: a new free one is added.
    void OutputConnected();
    // On the streaming thread.
    void DeliverToOutputs(IMediaSample* sample);
    void FlushOutputs(bool begin);

private:
    std::vector<InfTeeOutputPin*> Outputs() const;

    std::unique_ptr<InfTeeInputPin> FInput;
    // guarded by FOutputsLock: FOutputs (a pin, once made, lives as long as the filter). Taken by
    // the streaming thread only to copy the list.
    mutable std::mutex FOutputsLock;
    std::vector<std::unique_ptr<InfTeeOutputPin>> FOutputs;
};
} // namespace dshow::bda
