/*
 * Turns a tune request into plain tuning values and passes them to the tuner on the output pin.
 * put_TuneRequest reads and copies the request, stores both results under the filter lock, then
 * calls the tuner outside it. If no tuner is connected, the values wait in FTuning until the pin's
 * CompleteConnect calls TunerConnected. The four provider classes differ only in class id and
 * standard, which decide the requests accepted and the extra values read.
 */
#include "dshow/bda/NetworkProviderFilter.h"

#include "com/ObjectMap.h"
#include "com/Property.h"
#include "dshow/bda/BdaGuids.h"
#include "dshow/graph/OwnedObject.h"
#include "dshow/graph/PinQueries.h"

namespace dshow::bda
{
namespace
{
// One class per provider, so each enters the class table under its own class id.
template <BDAStandard S>
class NetworkProviderOf : public NetworkProviderFilter
{
public:
    NetworkProviderOf() : NetworkProviderFilter(ClassOf(), S) {}
    static const CLSID& ClassOf()
    {
        switch (S)
        {
        case BDAStandard::ATSC:
            return CLSID_ATSCNetworkProvider;
        case BDAStandard::DVBS:
            return CLSID_DVBSNetworkProvider;
        case BDAStandard::DVBT:
            return CLSID_DVBTNetworkProvider;
        case BDAStandard::DVBC:
            // Cable leaves the switch for the final return, so the function returns a value on
            // every path.
            break;
        }
        return CLSID_DVBCNetworkProvider;
    }
};

using ATSCNetworkProvider = NetworkProviderOf<BDAStandard::ATSC>;
using DVBSNetworkProvider = NetworkProviderOf<BDAStandard::DVBS>;
using DVBTNetworkProvider = NetworkProviderOf<BDAStandard::DVBT>;
using DVBCNetworkProvider = NetworkProviderOf<BDAStandard::DVBC>;
QEL_OBJECT_ENTRY_AUTO(CLSID_ATSCNetworkProvider, ATSCNetworkProvider);
QEL_OBJECT_ENTRY_AUTO(CLSID_DVBSNetworkProvider, DVBSNetworkProvider);
QEL_OBJECT_ENTRY_AUTO(CLSID_DVBTNetworkProvider, DVBTNetworkProvider);
QEL_OBJECT_ENTRY_AUTO(CLSID_DVBCNetworkProvider, DVBCNetworkProvider);

// Goes from the peer pin to its filter and asks that for IBDATuneTarget. The result is null when
// there is no filter or it lacks the interface, and callers then skip the tuning.
ComPtr<IBDATuneTarget> TargetOf(IPin* peer)
{
    ComPtr<IBDATuneTarget> target;
    if (ComPtr<IBaseFilter> filter = PinFilter(peer))
        filter->QueryInterface(IID_PPV_ARGS(&target));
    return target;
}

// Null when the source is null or does not support the interface.
template <class Itf, class Source>
ComPtr<Itf> As(Source* source)
{
    ComPtr<Itf> result;
    if (source)
        source->QueryInterface(IID_PPV_ARGS(&result));
    return result;
}
} // namespace

NetworkProviderFilter::NetworkProviderFilter(const CLSID& clsid, BDAStandard standard)
    : BaseFilter(clsid), FClsid(clsid), FStandard(standard),
      FOutput(std::make_unique<OwnedObject<NetworkProviderPin>>(Owner(), *this))
{}

NetworkProviderFilter::~NetworkProviderFilter() = default;

std::vector<BasePin*> NetworkProviderFilter::Pins()
{
    return {FOutput.get()};
}

// Leaves tuning untouched when it fails. The values are copied out, so later changes to the
// request or its locator do not reach a tuning already read.
HRESULT NetworkProviderFilter::ReadTuning(ITuneRequest* request, const CLSID& provider, BDAStandard standard,
                                          BDATuning& tuning)
{
    if (!request)
        return E_POINTER;
    ComPtr<ITuningSpace> space;
    GUID network = GUID_NULL;
    // The space's network type must equal the provider's class id: a request from a DVB-T space
    // given to the ATSC provider ends here.
    if (FAILED(request->get_TuningSpace(&space)) || !space || FAILED(space->get__NetworkType(&network)) ||
        network != provider)
        return E_INVALIDARG;
    ComPtr<ILocator> locator;
    // The request's own locator wins, and the space's default serves only when there is none. The
    // pointer decides, not the call's result.
    request->get_Locator(&locator);
    if (!locator)
        space->get_DefaultLocator(&locator);
    if (!locator)
        return E_INVALIDARG;
    // Clears values from an earlier use, so fields the standard does not read keep their defaults.
    tuning = BDATuning{};
    tuning.Standard = standard;
    ModulationType modulation = BDA_MOD_NOT_SET;
    locator->get_CarrierFrequency(&tuning.CarrierFrequency);
    locator->get_SymbolRate(&tuning.SymbolRate);
    locator->get_Modulation(&modulation);
    tuning.Modulation = modulation;
    // A locator or space without the expected interface is no error; the fields concerned keep
    // their defaults.
    switch (standard)
    {
    case BDAStandard::ATSC:
        if (ComPtr<IATSCLocator> atsc = As<IATSCLocator>(locator.Get()))
            atsc->get_PhysicalChannel(&tuning.PhysicalChannel);
        break;
    case BDAStandard::DVBS:
        if (ComPtr<IDVBSLocator> dvbs = As<IDVBSLocator>(locator.Get()))
        {
            Polarisation polarisation = BDA_POLARISATION_NOT_SET;
            dvbs->get_SignalPolarisation(&polarisation);
            tuning.Polarisation = polarisation;
        }
        // The LNB values belong to the space, not the locator, so they come from a second object.
        if (ComPtr<IDVBSTuningSpace> satellite = As<IDVBSTuningSpace>(space.Get()))
        {
            satellite->get_LowOscillator(&tuning.LowOscillator);
            satellite->get_HighOscillator(&tuning.HighOscillator);
            satellite->get_LNBSwitch(&tuning.LNBSwitch);
        }
        break;
    case BDAStandard::DVBT:
        if (ComPtr<IDVBTLocator> dvbt = As<IDVBTLocator>(locator.Get()))
            dvbt->get_Bandwidth(&tuning.Bandwidth);
        break;
    case BDAStandard::DVBC:
        break;
    }
    return S_OK;
}

HRESULT NetworkProviderFilter::get_TuningSpace(ITuningSpace** space)
{
    std::lock_guard lock(FilterLock());
    return com::Out(space, FSpace);
}

HRESULT NetworkProviderFilter::put_TuningSpace(ITuningSpace* space)
{
    std::lock_guard lock(FilterLock());
    // Kept only for get_TuningSpace; put_TuneRequest checks the request's own space and never
    // looks at this one.
    FSpace = space;
    return S_OK;
}

HRESULT NetworkProviderFilter::get_TuneRequest(ITuneRequest** request)
{
    if (!request)
        return E_POINTER;
    std::lock_guard lock(FilterLock());
    *request = nullptr;
    // The caller gets a clone, so changing the returned request does not replace the one held.
    // Before any request is put, the result is null with S_OK.
    return FRequest ? FRequest->Clone(request) : S_OK;
}

HRESULT NetworkProviderFilter::put_TuneRequest(ITuneRequest* request)
{
    BDATuning tuning;
    if (const HRESULT hr = ReadTuning(request, FClsid, FStandard, tuning); FAILED(hr))
        return hr;
    // Reading and cloning come before any member changes, so a failure in either keeps the
    // previous request and tuning.
    ComPtr<ITuneRequest> copy;
    if (const HRESULT hr = request->Clone(&copy); FAILED(hr))
        return hr;
    ComPtr<IBDATuneTarget> target;
    {
        // The tuning is stored and the peer looked up under one lock, the one TunerConnected runs
        // under, so a tuner connecting meanwhile can pick up the new tuning.
        std::lock_guard lock(FilterLock());
        FRequest = copy;
        FTuning = tuning;
        if (ComPtr<IPin> peer = FOutput->Peer())
            target = TargetOf(peer);
    }
    // The tuner is called without the provider's lock: it may take its own.
    return target ? target->ApplyTuning(tuning) : S_OK;
}

HRESULT NetworkProviderFilter::TunerConnected(IPin* peer)
{
    // No request has been accepted yet, so the tuner connects untuned and gets its values from the
    // next put_TuneRequest.
    if (!FTuning)
        return S_OK;
    ComPtr<IBDATuneTarget> target = TargetOf(peer);
    // A refusal by the tuner becomes the result of the pin's CompleteConnect.
    return target ? target->ApplyTuning(*FTuning) : S_OK;
}
} // namespace dshow::bda
