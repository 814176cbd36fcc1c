#pragma once
// The filter of a simulated BDA network tuner (KSCATEGORY_BDA_NETWORK_TUNER): an antenna input that
// takes only its standard's network provider, which tunes it through IBDATuneTarget, and a
// transport-stream output ("MPEG2 Transport"; wired to the receiver component on a tuner that has
// one) that carries the locked multiplex while the filter runs. IBDA_Topology gives the tuner node
// (type 0 between input pin 0 and output pin 1) with its signal statistics. Property pages: none
// listed.
//
// Once the tuner is pulled out, running, pausing and tuning answer E_DEVICE_NOT_CONNECTED;
// stopping, pin enumeration, disconnection and release keep working.

#include "com/PropertyPages.h"
#include "dshow/bda/BdaInterfaces.h"
#include "dshow/devices/BdaTransportPin.h"
#include "dshow/devices/BdaTuner.h"
#include "dshow/devices/BdaTunerInputPin.h"
#include "dshow/graph/BaseFilter.h"

#include <memory>

namespace dshow::devices
{
class BdaTunerFilter : public BaseFilter, public IBDA_Topology, public IBDATuneTarget, public ISpecifyPropertyPages
{
public:
    using Interfaces =
        InterfaceList<IBaseFilter, InterfaceVia<IMediaFilter, IBaseFilter>, InterfaceVia<IPersist, IBaseFilter>,
                      IBDA_Topology, IBDATuneTarget, ISpecifyPropertyPages>;

    explicit BdaTunerFilter(std::shared_ptr<BdaTuner> tuner);
    ~BdaTunerFilter() override;
    void FinalRelease();

    std::vector<BasePin*> Pins() override;

    // IBDA_Topology
    HRESULT STDMETHODCALLTYPE GetControlNode(ULONG ulInputPinId, ULONG ulOutputPinId, ULONG ulNodeType,
                                             IUnknown** ppControlNode) override;
    // IBDATuneTarget
    HRESULT STDMETHODCALLTYPE ApplyTuning(const BDATuning& tuning) override;
    // ISpecifyPropertyPages
    HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pPages) override;

protected:
    HRESULT OnPause() override;
    HRESULT OnRun(REFERENCE_TIME start) override;
    HRESULT OnStop() override;

private:
    void StopStreaming();

    std::shared_ptr<BdaTuner> FTuner;
    std::unique_ptr<BdaTunerInputPin> FInput;
    std::unique_ptr<BdaTransportPin> FOutput;
    bool FStreaming = false; // guarded by the filter lock
};
} // namespace dshow::devices
