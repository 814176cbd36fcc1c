#pragma once
// The receiver component of a simulated BDA tuner (KSCATEGORY_BDA_RECEIVER_COMPONENT), its capture
// filter: an input wired to its tuner's transport output and an MPEG-2 transport output that
// carries what the tuner sends. Property pages: none listed.

#include "com/PropertyPages.h"
#include "dshow/devices/BdaReceiverInputPin.h"
#include "dshow/devices/BdaTransportPin.h"
#include "dshow/devices/BdaTuner.h"
#include "dshow/graph/BaseFilter.h"

#include <memory>

namespace dshow::devices
{
class BdaReceiverFilter : public BaseFilter, public ISpecifyPropertyPages
{
public:
    using Interfaces = InterfaceList<IBaseFilter, InterfaceVia<IMediaFilter, IBaseFilter>,
                                     InterfaceVia<IPersist, IBaseFilter>, ISpecifyPropertyPages>;

    explicit BdaReceiverFilter(std::shared_ptr<BdaTuner> tuner);
    ~BdaReceiverFilter() override;

    std::vector<BasePin*> Pins() override;

    // ISpecifyPropertyPages
    HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pPages) override;

    // On the streaming thread.
    HRESULT PassOn(IMediaSample* sample);
    void FlushOutput(bool begin);

protected:
    HRESULT OnPause() override;
    HRESULT OnRun(REFERENCE_TIME start) override;

private:
    std::shared_ptr<BdaTuner> FTuner;
    std::unique_ptr<BdaReceiverInputPin> FInput;
    std::unique_ptr<BdaTransportPin> FOutput;
};
} // namespace dshow::devices
