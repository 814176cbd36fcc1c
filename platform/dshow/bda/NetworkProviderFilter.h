#pragma once
// A network provider (classes CLSID_ATSCNetworkProvider, CLSID_DVBSNetworkProvider,
// CLSID_DVBTNetworkProvider, CLSID_DVBCNetworkProvider): the filter upstream of a network tuner
// that turns tune requests into the tuner's settings. ITuner::put_TuneRequest takes requests of
// tuning spaces whose network type is this provider's class, reads the request, its locator and
// its space (the LNB of a satellite space) into a BDATuning, keeps it, and hands it to the tuner
// connected to its output at once, or to the tuner that connects later. A tuner that refuses the
// tuning fails the put (the request is kept).

#include "com/ComPtr.h"
#include "dshow/bda/BdaInterfaces.h"
#include "dshow/bda/NetworkProviderPin.h"
#include "dshow/bda/TuningInterfaces.h"
#include "dshow/graph/BaseFilter.h"

#include <memory>
#include <optional>

namespace dshow::bda
{
class NetworkProviderFilter : public BaseFilter, public ITuner
{
public:
    using Interfaces = InterfaceList<IBaseFilter, InterfaceVia<IMediaFilter, IBaseFilter>,
                                     InterfaceVia<IPersist, IBaseFilter>, ITuner>;

    NetworkProviderFilter(const CLSID& clsid, BDAStandard standard);
    ~NetworkProviderFilter() override;

    std::vector<BasePin*> Pins() override;

    // ITuner
    HRESULT STDMETHODCALLTYPE get_TuningSpace(ITuningSpace** space) override;
    HRESULT STDMETHODCALLTYPE put_TuningSpace(ITuningSpace* space) override;
    HRESULT STDMETHODCALLTYPE get_TuneRequest(ITuneRequest** request) override;
    HRESULT STDMETHODCALLTYPE put_TuneRequest(ITuneRequest* request) override;

    // The output connected to a tuner (filter lock held): the tuning held goes to it.
    HRESULT TunerConnected(IPin* peer);

    // The values of a request for a provider of that class and standard; E_INVALIDARG for a
    // request of another network type or without a locator.
    static HRESULT ReadTuning(ITuneRequest* request, const CLSID& provider, BDAStandard standard, BDATuning& tuning);

private:
    const CLSID FClsid;
    const BDAStandard FStandard;
    std::unique_ptr<NetworkProviderPin> FOutput;
    // guarded by the filter lock: FSpace, FRequest, FTuning
    ComPtr<ITuningSpace> FSpace;
    ComPtr<ITuneRequest> FRequest;
    std::optional<BDATuning> FTuning;
};
} // namespace dshow::bda
