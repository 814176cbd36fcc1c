// The BDA tuning objects of the tuner list: graph builder, the server's tuning spaces, network
// providers, tune requests from the pending settings, and connecting a tuner filter.
#include "digital/CBDADeviceList.h"

#include "com/ClassObjects.h"
#include "com/HResult.h"
#include "com/ValueHolders.h"
#include "digital/CBDADeviceEngine.h"
#include "digital/CVantorDTV.h"
#include "dshow/bda/BdaGuids.h"
#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/PinQueries.h"
#include "win/DebugOutput.h"

#include <atomic>
#include <string>

namespace
{
// How many ids in a row a lookup walks past without finding a space before it gives up.
constexpr LONG MaxIdGap = 1024;

// The members point at string literals, so a SpaceNames can be copied and kept freely.
struct SpaceNames
{
    // The key under which LoadTuningSpace finds a stored space, compared exactly. With a changed
    // name, the spaces already stored on a machine would no longer be found and new ones would be
    // added beside them.
    const char* Unique;
    const char* Friendly;
    const char* Kind; // for the log lines: "ATSC", "DVBS", "DVBT", "DVBC"
};

// A tuning space that cannot be stored leaves its tuner out, and the program then says only that
// no tuners are found: standard error tells why, once per device list.
void TellSpaceNotStored(std::atomic<bool>& told, HRESULT hr)
{
    // exchange returns the old value, so the first caller alone gets past this line, even if two
    // arrive together.
    if (told.exchange(true))
        return;
    const std::string line = "QELVantorDTV: tuning spaces cannot be stored in the machine settings (" +
                             com::HResultMessage(hr) + "); digital tuners are left out";
    WriteErrorLine(line.c_str());
}

// Whatever is not one of the three cases gets the DVB-C names, so the standard must be checked
// before the call, as LoadTuningSpace does, or come from a constant.
SpaceNames NamesOf(LONG standard)
{
    switch (standard)
    {
    case DTV_TYPE_ATSC:
        return {"QEL-ATSC", "QEL ATSC (BDA)", "ATSC"};
    case DTV_TYPE_DVBS:
        return {"QEL-DVB-S", "QEL DVB-S (BDA)", "DVBS"};
    case DTV_TYPE_DVBT:
        return {"QEL-DVB-T", "QEL DVB-T (BDA)", "DVBT"};
    default:
        return {"QEL-DVB-C", "QEL DVB-C (BDA)", "DVBC"};
    }
}

// The same id serves twice: LoadNetworkProvider creates the filter from it, and
// CreateTuningSpaceOf writes it as the network type of the space, which keeps the two in
// agreement. As in NamesOf, DVB-C is the fallback for other values.
const CLSID& ProviderOf(LONG standard)
{
    switch (standard)
    {
    case DTV_TYPE_ATSC:
        return CLSID_ATSCNetworkProvider;
    case DTV_TYPE_DVBS:
        return CLSID_DVBSNetworkProvider;
    case DTV_TYPE_DVBT:
        return CLSID_DVBTNetworkProvider;
    default:
        return CLSID_DVBCNetworkProvider;
    }
}

// A space whose name cannot be read gives an empty text, which equals none of the server's names,
// so the search walks past it.
std::string UniqueNameOf(ITuningSpace* space)
{
    BSTR name = nullptr;
    if (FAILED(space->get_UniqueName(&name)))
        return std::string();
    return com::TakeText(name);
}

HRESULT PutName(ITuningSpace* space, bool unique, const char* text)
{
    const com::OwnedBstr name(text);
    return unique ? space->put_UniqueName(name.Get()) : space->put_FriendlyName(name.Get());
}

// Leaves two outcomes: an object, or a null pointer with a failure code in hr. A call that
// succeeds without giving an object is turned into E_NOINTERFACE. Callers can therefore test the
// pointer alone and return hr as it is.
template <class Itf>
ComPtr<Itf> Create(const CLSID& clsid, HRESULT& hr)
{
    ComPtr<Itf> object;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&object));
    if (SUCCEEDED(hr) && !object)
        hr = E_NOINTERFACE;
    return object;
}
} // namespace

// A graph is created just when both slots are empty; with either one filled the call succeeds and
// changes nothing. A caller that wants a new graph must pass empty pointers, as
// DetectTunerStandard does.
HRESULT CBDADeviceList::InitializeGraphBuilder(ComPtr<IGraphBuilder>& graph, ComPtr<IUnknown>& spare)
{
    if (graph || spare)
        return S_OK;
    const HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph));
    if (FAILED(hr) || !graph)
    {
        spare = nullptr;
        Owner().SetLastError(-100, com::HResultMessage(hr));
        log.WriteLog("\tError: Can't CoCreate IGraphBuilder.\r\n");
        // A success code without a graph must not reach a caller that tests with FAILED, so it is
        // replaced.
        return FAILED(hr) ? hr : E_NOINTERFACE;
    }
    return S_OK;
}

// Looks the server's space up by its unique name and returns a clone, so that what the caller does
// with it leaves the stored one alone. `space` is null after every failure; DetectTunerStandard
// answers a failure by creating the space.
HRESULT CBDADeviceList::LoadTuningSpace(LONG standard, ComPtr<ITuningSpace>& space)
{
    space = nullptr;
    // Without this test NamesOf would turn a value out of range into a search for the DVB-C space.
    if (standard < DTV_TYPE_ATSC || standard > DTV_TYPE_DVBC)
        return E_FAIL;
    const SpaceNames names = NamesOf(standard);
    HRESULT hr = S_OK;
    ComPtr<ITuningSpaceContainer> container = Create<ITuningSpaceContainer>(CLSID_SystemTuningSpaces, hr);
    if (!container)
    {
        log.WriteLog("\tError: Can't CoCreate SystemTuningSpaces.\r\n");
        return hr;
    }
    // Counts the stored spaces that are still to be seen; the walk below ends when it reaches 0.
    LONG n = 0;
    container->get_Count(&n);
    ComPtr<ITuningSpace> found;
    // Ids may have gaps (removed spaces), which count for nothing; a walk that finds nothing for
    // MaxIdGap ids in a row ends, so a count the ids never make up cannot keep it going.
    for (LONG id = 1, missed = 0; n > 0 && missed < MaxIdGap; ++id)
    {
        // The container takes a space's id, not its position, wrapped in a VARIANT of type VT_I4.
        com::OwnedVariant index(VT_I4);
        index.Value.lVal = id;
        ComPtr<ITuningSpace> item;
        if (FAILED(container->get_Item(index.Value, &item)) || !item)
        {
            ++missed;
            continue;
        }
        missed = 0;
        if (UniqueNameOf(item) == names.Unique)
        {
            found = item;
            break;
        }
        // Lowered just for a space that exists and has another name. With two foreign spaces at
        // ids 1 and 4, id 1 leaves n at 1, ids 2 and 3 raise `missed` to 2, and id 4 sets `missed`
        // to 0 and n to 0, which ends the loop without a find.
        --n;
    }
    if (!found)
        return E_FAIL;
    // The clone is made through the interface of the standard. That also checks the kind of the
    // space: one stored under the right name but without that interface is refused.
    ComPtr<ITuningSpace> clone;
    if (standard == DTV_TYPE_ATSC)
    {
        ComPtr<IATSCTuningSpace> atsc;
        if (FAILED(found->QueryInterface(IID_PPV_ARGS(&atsc))) || !atsc)
        {
            log.WriteLog("\tError: Can't get IATSCTuningSpace interface.\r\n");
            return E_FAIL;
        }
        hr = atsc->Clone(&clone);
    }
    else if (standard == DTV_TYPE_DVBS)
    {
        ComPtr<IDVBSTuningSpace> dvbs;
        if (FAILED(found->QueryInterface(IID_PPV_ARGS(&dvbs))) || !dvbs)
        {
            log.WriteLog("\tError: Can't get IDVBSTuningSpace interface.\r\n");
            return E_FAIL;
        }
        hr = dvbs->Clone(&clone);
    }
    else
    {
        // DVB-T and DVB-C share this interface; their spaces differ by name, system type and
        // network type.
        ComPtr<IDVBTuningSpace> dvb;
        if (FAILED(found->QueryInterface(IID_PPV_ARGS(&dvb))) || !dvb)
        {
            log.WriteLog("\tError: Can't get IDVBTuningSpace interface.\r\n");
            return E_FAIL;
        }
        hr = dvb->Clone(&clone);
    }
    if (FAILED(hr))
    {
        log.WriteLog("\tError: Clone %s Tuning Space failed.\r\n", names.Kind);
        return hr;
    }
    space = clone;
    return S_OK;
}

// Builds a space in a fixed order: object, system type, names, the values of the standard, default
// locator, and then Add, which stores it in the system container. Everything must be set before
// Add, since that is the state that gets stored. A failure before Add leaves the container as it
// was. The caller receives a clone, or null with the failure code.
HRESULT CBDADeviceList::CreateTuningSpaceOf(LONG standard, ComPtr<ITuningSpace>& space)
{
    space = nullptr;
    const SpaceNames names = NamesOf(standard);
    // One copy serves the whole build, so the three LNB values used below come from the same
    // reading of the settings.
    const tagDTVTuneSettings pending = Owner().PendingSettings();
    log.WriteLog(standard == DTV_TYPE_ATSC   ? "\tCreateATSCTuningSpace\r\n"
                 : standard == DTV_TYPE_DVBS ? "\tCreateDVBSTuningSpace\r\n"
                 : standard == DTV_TYPE_DVBT ? "\tCreateDVBTTuningSpace\r\n"
                                             : "\tCreateDVBCTuningSpace\r\n");
    HRESULT hr = S_OK;
    ComPtr<ITuningSpace> made;
    if (standard == DTV_TYPE_ATSC)
        made = Create<ITuningSpace>(CLSID_ATSCTuningSpace, hr);
    else if (standard == DTV_TYPE_DVBS)
        made = Create<ITuningSpace>(CLSID_DVBSTuningSpace, hr);
    else
        made = Create<ITuningSpace>(CLSID_DVBTuningSpace, hr);
    if (!made)
    {
        log.WriteLog(standard == DTV_TYPE_ATSC   ? "\tError: Can't CoCreate ATSCTuningSpace.\r\n"
                     : standard == DTV_TYPE_DVBS ? "\tError: Can't CoCreate DVBSTuningSpace.\r\n"
                                                 : "\tError: Can't CoCreate DVBTuningSpace.\r\n");
        return hr;
    }
    // Logs a failure and passes the result through, so calls can be chained with ||: the first
    // failure ends the chain, the later puts are not made, and hr holds the code to return.
    auto step = [&](HRESULT result, const char* line) {
        if (FAILED(result))
            log.WriteLog(line);
        return result;
    };
    if (standard != DTV_TYPE_ATSC)
    {
        ComPtr<IDVBTuningSpace> dvb;
        made->QueryInterface(IID_PPV_ARGS(&dvb));
        // DVB-T and DVB-C are made from the same class, so the system type is what first tells
        // them apart. If the interface is missing, E_NOINTERFACE goes through the same log line as
        // a failed put.
        const DVBSystemType type = standard == DTV_TYPE_DVBS   ? DVB_Satellite
                                   : standard == DTV_TYPE_DVBT ? DVB_Terrestrial
                                                               : DVB_Cable;
        if (FAILED(hr = step(dvb ? dvb->put_SystemType(type) : E_NOINTERFACE, "\tError: put_SystemType failed.\r\n")))
            return hr;
    }
    // The network type is the class id of the provider that LoadNetworkProvider creates for this
    // standard.
    if (FAILED(hr = step(made->put__NetworkType(ProviderOf(standard)), "\tError: put__NetworkType failed.\r\n")) ||
        FAILED(hr = step(PutName(made, true, names.Unique), "\tError: put_UniqueName failed.\r\n")) ||
        FAILED(hr = step(PutName(made, false, names.Friendly), "\tError: put_FriendlyName failed.\r\n")))
        return hr;
    if (standard == DTV_TYPE_ATSC)
    {
        ComPtr<IATSCTuningSpace> atsc;
        made->QueryInterface(IID_PPV_ARGS(&atsc));
        if (!atsc)
            return E_NOINTERFACE;
        // The limits allow major channels 1 to 99, minor channels 0 to 999 and physical channels 2
        // to 69.
        if (FAILED(hr = step(atsc->put_MaxMinorChannel(999), "\tError: put_MaxMinorChannel failed.\r\n")) ||
            FAILED(hr = step(atsc->put_MaxPhysicalChannel(69), "\tError: put_MaxPhysicalChannel failed.\r\n")) ||
            FAILED(hr = step(atsc->put_MaxChannel(99), "\tError: put_MaxChannel failed.\r\n")) ||
            FAILED(hr = step(atsc->put_MinMinorChannel(0), "\tError: put_MinMinorChannel failed.\r\n")) ||
            FAILED(hr = step(atsc->put_MinPhysicalChannel(2), "\tError: put_MinPhysicalChannel failed.\r\n")) ||
            FAILED(hr = step(atsc->put_MinChannel(1), "\tError: put_MinChannel failed.\r\n")))
            return hr;
    }
    else if (standard == DTV_TYPE_DVBS)
    {
        ComPtr<IDVBSTuningSpace> dvbs;
        made->QueryInterface(IID_PPV_ARGS(&dvbs));
        if (!dvbs)
            return E_NOINTERFACE;
        // The two oscillator frequencies of the LNB and the frequency at which it switches between
        // its bands come from the pending settings; the other standards have no such values.
        if (FAILED(hr = step(dvbs->put_LowOscillator(pending.antennaLNBLowBand),
                             "\tError: put_LowOscillator failed.\r\n")) ||
            FAILED(hr = step(dvbs->put_HighOscillator(pending.antennaLNBHighBand),
                             "\tError: put_HighOscillator failed.\r\n")) ||
            FAILED(hr = step(dvbs->put_LNBSwitch(pending.antennaLNBHiLoSwitch), "\tError: put_LNBSwitch failed.\r\n")))
            return hr;
    }
    // The default locator has to be of the kind that belongs to the standard, so here DVB-T and
    // DVB-C part again.
    const CLSID& locatorClass = standard == DTV_TYPE_ATSC   ? CLSID_ATSCLocator
                                : standard == DTV_TYPE_DVBS ? CLSID_DVBSLocator
                                : standard == DTV_TYPE_DVBT ? CLSID_DVBTLocator
                                                            : CLSID_DVBCLocator;
    ComPtr<ILocator> locator = Create<ILocator>(locatorClass, hr);
    if (!locator)
    {
        log.WriteLog(standard == DTV_TYPE_ATSC   ? "\tError: Can't CoCreate ATSCLocator.\r\n"
                     : standard == DTV_TYPE_DVBS ? "\tError: Can't CoCreate DVBSLocator.\r\n"
                     : standard == DTV_TYPE_DVBT ? "\tError: Can't CoCreate DVBTLocator.\r\n"
                                                 : "\tError: Can't CoCreate DVBCLocator.\r\n");
        return hr;
    }
    if (standard == DTV_TYPE_ATSC)
        locator->put_Modulation(static_cast<ModulationType>(7));
    if (FAILED(hr = step(made->put_DefaultLocator(locator), "\tError: put_DefaultLocator failed.\r\n")))
        return hr;
    ComPtr<ITuningSpaceContainer> container = Create<ITuningSpaceContainer>(CLSID_SystemTuningSpaces, hr);
    if (!container)
    {
        log.WriteLog("\tError: Can't CoCreate SystemTuningSpaces.\r\n");
        return hr;
    }
    LONG count = 0;
    if (FAILED(hr = step(container->get_Count(&count), "\tError: ITuningSpaceContainer::get_Count failed.\r\n")))
        return hr;
    com::OwnedVariant index;
    if (FAILED(hr = step(container->Add(made, &index.Value), "\tError: ITuningSpaceContainer::Add failed.\r\n")))
    {
        // Another program of the family stored the space between this one's look-up and its Add
        // (two starts at once on a machine that has none yet): the stored space serves.
        if (hr == HRESULT_FROM_WIN32(ERROR_DUP_NAME) && SUCCEEDED(LoadTuningSpace(standard, space)) && space)
            return S_OK;
        // hr still holds the result of Add, as the look-up above does not assign to it, so the
        // line on standard error gives the reason for the failed store.
        TellSpaceNotStored(spaceNotStoredTold, hr);
        return hr;
    }
    // `made` has been handed to the container, so the caller gets a separate object. If cloning
    // fails the space is stored all the same, and a later LoadTuningSpace can find it by name.
    ComPtr<ITuningSpace> clone;
    if (FAILED(hr = made->Clone(&clone)))
    {
        log.WriteLog("\tError: Clone %s Tuning Space failed.\r\n", names.Kind);
        return hr;
    }
    space = clone;
    log.WriteLog("\t\tCreate \"%s\" tuning space.\r\n", names.Unique);
    return S_OK;
}

// This and the three functions after it pass a constant, so CreateTuningSpaceOf, which does not
// check its argument, receives one of the four standards.
HRESULT CBDADeviceList::CreateATSCTuningSpace(ComPtr<ITuningSpace>& space)
{
    return CreateTuningSpaceOf(DTV_TYPE_ATSC, space);
}

HRESULT CBDADeviceList::CreateDVBSTuningSpace(ComPtr<ITuningSpace>& space)
{
    return CreateTuningSpaceOf(DTV_TYPE_DVBS, space);
}

HRESULT CBDADeviceList::CreateDVBTTuningSpace(ComPtr<ITuningSpace>& space)
{
    return CreateTuningSpaceOf(DTV_TYPE_DVBT, space);
}

HRESULT CBDADeviceList::CreateDVBCTuningSpace(ComPtr<ITuningSpace>& space)
{
    return CreateTuningSpaceOf(DTV_TYPE_DVBC, space);
}

HRESULT CBDADeviceList::CreateTuningSpace(LONG standard, ComPtr<ITuningSpace>& space)
{
    switch (standard)
    {
    case DTV_TYPE_ATSC:
        return CreateATSCTuningSpace(space);
    case DTV_TYPE_DVBS:
        return CreateDVBSTuningSpace(space);
    case DTV_TYPE_DVBT:
        return CreateDVBTTuningSpace(space);
    case DTV_TYPE_DVBC:
        return CreateDVBCTuningSpace(space);
    default:
        // The other cases clear `space` inside CreateTuningSpaceOf; here it must be done by hand,
        // so that a failure never leaves an older space in the caller's pointer.
        space = nullptr;
        return E_FAIL;
    }
}

// `provider` is set just after the filter has entered the graph. A non-null result therefore means
// that the caller has a filter to remove when it gives up on this standard; after a failure there
// is none.
HRESULT CBDADeviceList::LoadNetworkProvider(LONG standard, IGraphBuilder* graph, ComPtr<IBaseFilter>& provider)
{
    provider = nullptr;
    // ProviderOf would answer a value out of range with the DVB-C provider, so such a value is
    // stopped here.
    if (standard < DTV_TYPE_ATSC || standard > DTV_TYPE_DVBC)
    {
        Owner().SetLastError(-2);
        return E_FAIL;
    }
    HRESULT hr = S_OK;
    ComPtr<IBaseFilter> made = Create<IBaseFilter>(ProviderOf(standard), hr);
    if (!made)
    {
        Owner().SetLastError(-205, com::HResultMessage(hr));
        log.WriteLog("\tError: Can't CoCreate IBaseFilter for Network Provider.\r\n");
        return hr;
    }
    // Tested after the creation, so a null graph gives E_POINTER without setting a last error; the
    // new filter is released on return.
    if (!graph)
        return E_POINTER;
    if (FAILED(hr = graph->AddFilter(made, "Network Provider")))
    {
        Owner().SetLastError(-206, com::HResultMessage(hr));
        log.WriteLog("\tError: Can't add Network Provider filter to graph.\r\n");
        return hr;
    }
    provider = made;
    return hr;
}

// Creates a request from the space, fills a locator of the standard from the pending settings and
// attaches it. ATSC has its own branch because its request also carries channel numbers; the three
// DVB standards share the rest. `request` is assigned at the very end, so it is null after every
// failure and no half-filled request gets out.
HRESULT CBDADeviceList::TuneRequestOf(LONG standard, ITuningSpace* space, ComPtr<ITuneRequest>& request)
{
    request = nullptr;
    if (!space)
        return E_POINTER;
    const tagDTVTuneSettings pending = Owner().PendingSettings();
    static const char* const names[] = {"\tCreateATSCTuneRequest\r\n", "\tCreateDVBSTuneRequest\r\n",
                                        "\tCreateDVBTTuneRequest\r\n", "\tCreateDVBCTuneRequest\r\n"};
    // The index is the distance from DTV_TYPE_ATSC, so the texts must stand in the order of the
    // DTV_TYPE values, and a standard outside the four must not get here.
    log.WriteLog(names[standard - DTV_TYPE_ATSC]);
    HRESULT hr = S_OK;
    ComPtr<ITuneRequest> made;
    if (standard == DTV_TYPE_ATSC)
    {
        ComPtr<IATSCTuningSpace> atsc;
        if (FAILED(space->QueryInterface(IID_PPV_ARGS(&atsc))) || !atsc)
        {
            log.WriteLog("\tError: Can't get IATSCTuningSpace interface.\r\n");
            return E_POINTER;
        }
        if (FAILED(hr = atsc->CreateTuneRequest(&made)) || !made)
        {
            log.WriteLog("\tError: IATSCTuningSpace::CreateTuneRequest failed.\r\n");
            return FAILED(hr) ? hr : E_POINTER;
        }
        ComPtr<IATSCChannelTuneRequest> channel;
        if (FAILED(made->QueryInterface(IID_PPV_ARGS(&channel))) || !channel)
        {
            log.WriteLog("\tError: Can't get IATSCChannelTuneRequest interface.\r\n");
            return E_POINTER;
        }
        // -1 leaves the channel number unset, here and for the minor channel; the tuning data are
        // in the locator, as carrier frequency and physical channel.
        if (FAILED(hr = channel->put_Channel(-1)))
        {
            log.WriteLog("\tError: IATSCChannelTuneRequest::put_Channel failed.\r\n");
            return hr;
        }
        if (FAILED(hr = channel->put_MinorChannel(-1)))
        {
            log.WriteLog("\tError: IATSCChannelTuneRequest::put_MinorChannel failed.\r\n");
            return hr;
        }
        ComPtr<IATSCLocator> locator = Create<IATSCLocator>(CLSID_ATSCLocator, hr);
        if (!locator)
        {
            log.WriteLog("\tError: Can't CoCreate ATSCLocator.\r\n");
            return hr;
        }
        // Anything but 16VSB falls back to 8VSB, so a setting left over from another standard,
        // such as a QAM modulation, does not reach the ATSC locator.
        const ModulationType modulation = pending.networkModulation == BDA_MOD_16VSB ? BDA_MOD_16VSB : BDA_MOD_8VSB;
        // All five puts run while the array is being built, so a failed one does not hold back
        // those after it. The loop below then logs and returns the first failure in this order.
        const std::pair<HRESULT, const char*> steps[] = {
            {locator->put_CarrierFrequency(pending.networkFrequency),
             "\tError: IATSCLocator::put_CarrierFrequency failed.\r\n"},
            {locator->put_SymbolRate(-1), "\tError: IATSCLocator::put_SymbolRate failed.\r\n"},
            {locator->put_TSID(-1), "\tError: IATSCLocator::put_TSID failed.\r\n"},
            {locator->put_Modulation(modulation), "\tError: IATSCLocator::put_Modulation failed.\r\n"},
            {locator->put_PhysicalChannel(pending.physicalChannel),
             "\tError: IATSCLocator::put_PhysicalChannel failed.\r\n"},
        };
        for (const auto& [result, line] : steps)
            if (FAILED(result))
            {
                log.WriteLog(line);
                return result;
            }
        // Attached after it has been filled, so the request gets the final values whether it keeps
        // the locator or copies it.
        if (FAILED(hr = channel->put_Locator(locator)))
        {
            log.WriteLog("\tError: IATSCChannelTuneRequest::put_Locator failed.\r\n");
            return hr;
        }
        request = made;
        return S_OK;
    }
    // DVB-S, DVB-T and DVB-C: a DVB tune request with the standard's locator.
    if (standard == DTV_TYPE_DVBS)
    {
        ComPtr<IDVBSTuningSpace> dvbs;
        if (FAILED(space->QueryInterface(IID_PPV_ARGS(&dvbs))) || !dvbs)
        {
            log.WriteLog("\tError: Can't get IDVBSTuningSpace interface.\r\n");
            return E_POINTER;
        }
        hr = dvbs->CreateTuneRequest(&made);
        if (FAILED(hr) || !made)
        {
            log.WriteLog("\tError: IDVBSTuningSpace::CreateTuneRequest failed.\r\n");
            return FAILED(hr) ? hr : E_POINTER;
        }
    }
    else
    {
        // DVB-T and DVB-C both make their request through the general DVB interface; their
        // locators below make the difference.
        ComPtr<IDVBTuningSpace> dvb;
        if (FAILED(space->QueryInterface(IID_PPV_ARGS(&dvb))) || !dvb)
        {
            log.WriteLog("\tError: Can't get IDVBTuningSpace interface.\r\n");
            return E_POINTER;
        }
        hr = dvb->CreateTuneRequest(&made);
        if (FAILED(hr) || !made)
        {
            log.WriteLog("\tError: IDVBTuningSpace::CreateTuneRequest failed.\r\n");
            return FAILED(hr) ? hr : E_POINTER;
        }
    }
    // The locator can be put through this interface for all three DVB standards, which is why the
    // branches below just have to leave a filled ILocator behind.
    ComPtr<IDVBTuneRequest> dvbRequest;
    if (FAILED(made->QueryInterface(IID_PPV_ARGS(&dvbRequest))) || !dvbRequest)
    {
        log.WriteLog("\tError: Can't get IDVBTuneRequest interface.\r\n");
        return E_POINTER;
    }
    ComPtr<ILocator> locator;
    if (standard == DTV_TYPE_DVBS)
    {
        ComPtr<IDVBSLocator> dvbs = Create<IDVBSLocator>(CLSID_DVBSLocator, hr);
        if (!dvbs)
        {
            log.WriteLog("\tError: Can't CoCreate DVBSLocator.\r\n");
            return hr;
        }
        // Any negative frequency becomes -1, the value for "not set": -5 gives -1, while 0 and
        // above pass unchanged.
        const LONG frequency = pending.transponderFrequency < 0 ? -1 : pending.transponderFrequency;
        // As in the ATSC branch, all the puts are made first and the first failure in this order
        // is the one returned.
        const std::pair<HRESULT, const char*> steps[] = {
            {dvbs->put_CarrierFrequency(frequency), "\tError: IDVBSLocator::put_CarrierFrequency failed.\r\n"},
            {dvbs->put_SignalPolarisation(static_cast<Polarisation>(pending.transponderPolarization)),
             "\tError: IDVBSLocator::put_SignalPolarisation failed.\r\n"},
            {dvbs->put_SymbolRate(pending.transponderSymbolRate), "\tError: IDVBSLocator::put_SymbolRate failed.\r\n"},
        };
        for (const auto& [result, line] : steps)
            if (FAILED(result))
            {
                log.WriteLog(line);
                return result;
            }
        locator = dvbs;
    }
    else if (standard == DTV_TYPE_DVBT)
    {
        ComPtr<IDVBTLocator> dvbt = Create<IDVBTLocator>(CLSID_DVBTLocator, hr);
        if (!dvbt)
        {
            log.WriteLog("\tError: Can't CoCreate DVBTLocator.\r\n");
            return hr;
        }
        // Frequency and bandwidth are what a DVB-T request depends on, so a failure of either one
        // ends the build.
        if (FAILED(hr = dvbt->put_CarrierFrequency(pending.networkFrequency)))
        {
            log.WriteLog("\tError: IDVBTLocator::put_CarrierFrequency failed.\r\n");
            return hr;
        }
        if (FAILED(hr = dvbt->put_Bandwidth(pending.networkBandwidth)))
        {
            log.WriteLog("\tError: IDVBTLocator::put_Bandwidth failed.\r\n");
            return hr;
        }
        // Symbol rate and modulation are left open. These two are not conditions for the request:
        // it is built whatever the calls return.
        dvbt->put_SymbolRate(-1);
        dvbt->put_Modulation(BDA_MOD_NOT_SET);
        locator = dvbt;
    }
    else
    {
        ComPtr<IDVBCLocator> dvbc = Create<IDVBCLocator>(CLSID_DVBCLocator, hr);
        if (!dvbc)
        {
            log.WriteLog("\tError: Can't CoCreate DVBCLocator.\r\n");
            return hr;
        }
        if (FAILED(hr = dvbc->put_CarrierFrequency(pending.networkFrequency)))
        {
            log.WriteLog("\tError: IDVBCLocator::put_CarrierFrequency failed.\r\n");
            return hr;
        }
        // Unlike DVB-T, a cable channel needs its symbol rate, so it comes from the settings and a
        // failure ends the build. The modulation stays open.
        if (FAILED(hr = dvbc->put_SymbolRate(pending.networkSymbolRate)))
        {
            log.WriteLog("\tError: IDVBCLocator::put_SymbolRate failed.\r\n");
            return hr;
        }
        dvbc->put_Modulation(BDA_MOD_NOT_SET);
        locator = dvbc;
    }
    // A failure here drops `made` together with the locator, and the caller's pointer keeps the
    // null it was given at the start.
    if (FAILED(hr = dvbRequest->put_Locator(locator)))
    {
        log.WriteLog("\tError: IDVBTuneRequest::put_Locator failed.\r\n");
        return hr;
    }
    request = made;
    return S_OK;
}

// This and the next three functions fix the standard, which keeps the array index in TuneRequestOf
// within its four entries.
HRESULT CBDADeviceList::CreateATSCTuneRequest(ITuningSpace* space, ComPtr<ITuneRequest>& request)
{
    return TuneRequestOf(DTV_TYPE_ATSC, space, request);
}

HRESULT CBDADeviceList::CreateDVBSTuneRequest(ITuningSpace* space, ComPtr<ITuneRequest>& request)
{
    return TuneRequestOf(DTV_TYPE_DVBS, space, request);
}

HRESULT CBDADeviceList::CreateDVBTTuneRequest(ITuningSpace* space, ComPtr<ITuneRequest>& request)
{
    return TuneRequestOf(DTV_TYPE_DVBT, space, request);
}

HRESULT CBDADeviceList::CreateDVBCTuneRequest(ITuningSpace* space, ComPtr<ITuneRequest>& request)
{
    return TuneRequestOf(DTV_TYPE_DVBC, space, request);
}

// The space must be of the same standard: TuneRequestOf asks it for that standard's interface and
// fails if it is missing.
HRESULT CBDADeviceList::CreateTuneRequest(LONG standard, ITuningSpace* space, ComPtr<ITuneRequest>& request)
{
    switch (standard)
    {
    case DTV_TYPE_ATSC:
        return CreateATSCTuneRequest(space, request);
    case DTV_TYPE_DVBS:
        return CreateDVBSTuneRequest(space, request);
    case DTV_TYPE_DVBT:
        return CreateDVBTTuneRequest(space, request);
    case DTV_TYPE_DVBC:
        return CreateDVBCTuneRequest(space, request);
    default:
        // Cleared here because TuneRequestOf, which does this for the other cases, is not reached.
        request = nullptr;
        return E_FAIL;
    }
}

// Creates the tuner filter from its moniker, adds it to the graph and connects it to a filter that
// is already there. On success `filter` is set and stays in the graph. On failure `filter` is null
// and the new filter is taken out again, so the same graph can serve the next attempt.
HRESULT CBDADeviceList::LoadCurrentTunerFilter(IMoniker* moniker, ComPtr<IBaseFilter>& filter, IGraphBuilder* graph,
                                               IBaseFilter* upstream, bool upstreamFirst)
{
    filter = nullptr;
    if (!moniker || !graph)
        return E_POINTER;
    ComPtr<IPropertyBag> bag;
    HRESULT hr = moniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag));
    if (FAILED(hr) || !bag)
    {
        log.WriteLog("\tError: BindToStorage failed.\r\n");
        return FAILED(hr) ? hr : E_NOINTERFACE;
    }
    com::OwnedVariant name;
    hr = bag->Read("FriendlyName", &name.Value, nullptr);
    // The text is needed as the filter's name in the graph, so a device without one is refused
    // before its filter is created.
    if (FAILED(hr) || name.Value.vt != VT_BSTR)
    {
        log.WriteLog("\tError: Can't read FriendlyName.\r\n");
        return FAILED(hr) ? hr : E_FAIL;
    }
    const std::string friendly = com::BstrToString(name.Value.bstrVal);
    ComPtr<IBaseFilter> made;
    // BindToStorage gave just the stored properties; this call creates the device's filter.
    hr = moniker->BindToObject(nullptr, nullptr, IID_PPV_ARGS(&made));
    if (FAILED(hr) || !made)
    {
        log.WriteLog("\tError: BindToObject failed.\r\n");
        return FAILED(hr) ? hr : E_NOINTERFACE;
    }
    // Both filters have to be in the same graph before their pins can be connected, so this comes
    // before ConnectFilters.
    if (FAILED(hr = graph->AddFilter(made, friendly.c_str())))
    {
        log.WriteLog("\tError: AddFilter failed.\r\n");
        return hr;
    }
    // Despite its name, `upstream` is simply the other filter. With upstreamFirst true its output
    // feeds the new filter, as in the standard test; with false the new filter feeds it.
    hr = upstreamFirst ? ConnectFilters(graph, upstream, made) : ConnectFilters(graph, made, upstream);
    if (SUCCEEDED(hr))
    {
        filter = made;
        return S_OK;
    }
    // This replaces the code of the failed connection: the caller sees E_FAIL once the filter is
    // out of the graph, or the error of the removal itself.
    if (FAILED(hr = graph->RemoveFilter(made)))
    {
        log.WriteLog("\tError: RemoveFilter failed.\r\n");
        return hr;
    }
    return E_FAIL;
}

// Tries each free output pin of the first filter against each free input pin of the second and
// stops at the first pair that connects. Two outputs and three inputs mean at most six attempts.
// The graph's Connect may put other filters between the two pins to make them fit.
HRESULT CBDADeviceList::ConnectFilters(IGraphBuilder* graph, IBaseFilter* upstream, IBaseFilter* downstream)
{
    if (!graph || !upstream || !downstream)
        return E_POINTER;
    ComPtr<IEnumPins> upPins;
    HRESULT hr = upstream->EnumPins(&upPins);
    if (FAILED(hr) || !upPins)
    {
        log.WriteLog("\tError: Can't enumerate upstream filter's pins.\r\n");
        return FAILED(hr) ? hr : E_FAIL;
    }
    IPin* out = nullptr;
    while (upPins->Next(1, &out, nullptr) == S_OK)
    {
        ComPtr<IPin> upPin;
        // The enumerator's reference is taken over without another count, so the pin is released
        // at the end of each pass, whichever way it ends.
        upPin.Attach(out);
        PIN_INFO info{};
        if (FAILED(hr = upPin->QueryPinInfo(&info)))
        {
            log.WriteLog("\tError: Can't obtain upstream filter's PIN_INFO.\r\n");
            return hr;
        }
        // QueryPinInfo returns the owning filter with an added reference; without this release the
        // filter would stay alive after the graph has gone.
        if (info.pFilter)
            info.pFilter->Release();
        ComPtr<IPin> connected;
        // ConnectedTo succeeds when the pin already has a partner, so such an output is passed
        // over, as is any input pin.
        if (info.dir != PINDIR_OUTPUT || SUCCEEDED(upPin->ConnectedTo(&connected)))
            continue;
        ComPtr<IEnumPins> downPins;
        // A new enumerator for each output pin, so that the search through the inputs starts from
        // the first one again.
        hr = downstream->EnumPins(&downPins);
        if (FAILED(hr) || !downPins)
        {
            log.WriteLog("\tError: Can't enumerate downstream filter's pins.\r\n");
            return FAILED(hr) ? hr : E_FAIL;
        }
        IPin* in = nullptr;
        while (downPins->Next(1, &in, nullptr) == S_OK)
        {
            ComPtr<IPin> downPin;
            downPin.Attach(in);
            PIN_INFO downInfo{};
            // An input pin that cannot be queried is just passed over, while the same failure on
            // the upstream side ends the whole search.
            if (FAILED(downPin->QueryPinInfo(&downInfo)))
                continue;
            if (downInfo.pFilter)
                downInfo.pFilter->Release();
            ComPtr<IPin> peer;
            const HRESULT linked = downPin->ConnectedTo(&peer);
            // VFW_E_NOT_CONNECTED is the normal answer of a free pin. After any other failure the
            // state of the pin is unknown, so it is not tried.
            if (FAILED(linked) && linked != VFW_E_NOT_CONNECTED)
            {
                log.WriteLog("\tError: ConnectedTo failed (downstream pin).\r\n");
                continue;
            }
            // A refused connection is no error here: the loop goes on with the next input, then
            // with the next output.
            if (downInfo.dir == PINDIR_INPUT && linked == VFW_E_NOT_CONNECTED &&
                SUCCEEDED(graph->Connect(upPin, downPin)))
                return S_OK;
        }
    }
    // Reached when no pair connected, and also when there was no free output or no free input to
    // try.
    return E_FAIL;
}
