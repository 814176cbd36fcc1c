// The BDA graph of the tuner in force: building, running, stopping, tearing down and tuning it.
#include "digital/CBDADeviceEngine.h"

#include "com/ClassObjects.h"
#include "com/ComError.h"
#include "com/HResult.h"
#include "digital/CVantorDTV.h"
#include "dshow/bda/BdaGuids.h"
#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/KsInterfaces.h"
#include "dshow/graph/MediaGuids.h"
#include "dshow/graph/MediaType.h"
#include "dshow/graph/PropertyBagText.h"
#include "win/Synch.h"

#include <cstring>

namespace
{
// EnumerateOutputPins picks its pin by this test: the major type must be Stream and the subtype
// one of the three transport stream forms.
bool IsTransportStream(const AM_MEDIA_TYPE& mt)
{
    return mt.majortype == MEDIATYPE_Stream &&
           (mt.subtype == MEDIASUBTYPE_MPEG2_TRANSPORT || mt.subtype == MEDIASUBTYPE_MPEG2_TRANSPORT_STRIDE ||
            mt.subtype == KSDATAFORMAT_SUBTYPE_BDA_MPEG2_TRANSPORT);
}

// RenderDemux uses this to find the demux pins it has to leave unconnected.
bool IsMpeg2VideoOrAudio(const AM_MEDIA_TYPE& mt)
{
    return (mt.majortype == MEDIATYPE_Video && mt.subtype == MEDIASUBTYPE_MPEG2_VIDEO) ||
           (mt.majortype == MEDIATYPE_Audio && mt.subtype == MEDIASUBTYPE_MPEG2_AUDIO);
}

// Prefix for the log lines of TuneNetworkProvider. The default stands for DVB-C, as that caller
// lets through only standards from DTV_TYPE_ATSC to DTV_TYPE_DVBC.
const char* StandardTag(LONG standard)
{
    switch (standard)
    {
    case DTV_TYPE_ATSC:
        return "ATSC";
    case DTV_TYPE_DVBS:
        return "DVBS";
    case DTV_TYPE_DVBT:
        return "DVBT";
    default:
        return "DVBC";
    }
}
} // namespace

// Builds the chain from its source on: network provider, tuner, a receiver or capture filter if
// one connects, then the pin tee, which feeds both the demux and the grabber. Each filter has to
// be in place before the next can connect to it. FModeLock is held throughout and taken again by
// the methods called from here, such as TuneNetworkProvider and GetTunerPropertyPages, so it must
// stay a recursive lock.
HRESULT CBDADeviceEngine::BuildBDAFilterGraph()
{
    std::lock_guard modeLock(FModeLock);
    // A graph left from an earlier build, complete or not, goes first: a build always starts from
    // an empty graph.
    if (graphBuilt || graphError)
    {
        if (graphRunning)
            StopBDAFilterGraph();
        TearDownBDAFilterGraph();
    }
    // A missing tuner is reported by an exception, unlike the later failures, which come back as
    // an HRESULT. The caller must be ready for both.
    const std::optional<tagBDATunerDevice> tuner = TunerAt(owner->AppliedDeviceNum());
    if (!tuner)
        throw ComError(E_INVALIDARG);
    const LONG standard = tuner->standard;
    // Every failing step leaves the graph marked, so the next build tears down what it holds.
    auto fail = [this](HRESULT hr) {
        graphError = true;
        return hr;
    };
    // For steps that set no error number of their own: it leaves number with the owner, with the
    // system's text for hr only if text is true, logs the line and marks the graph through fail.
    // Steps like LoadPinTee set their own number, so their failures go through fail alone, which
    // keeps that number.
    auto failWith = [&](LONG number, HRESULT hr, bool text, const char* line) {
        owner->SetLastError(number, text ? com::HResultMessage(hr) : std::string());
        log.WriteLog(line);
        return fail(hr);
    };

    log.WriteLog("\tInitializeGraphBuilder...\r\n");
    ComPtr<IUnknown> spare;
    if (FAILED(InitializeGraphBuilder(graph, spare)) || !graph)
    {
        log.WriteLog("\tError: Can't initialize GraphBuilder.\r\n");
        return fail(E_FAIL);
    }
    graphError = false;

    log.WriteLog("\tLoadTuningSpace...\r\n");
    // A stored tuning space is tried first and a new one is created only if loading fails; hr then
    // holds the result of the creation. TearDownBDAFilterGraph drops the member, so a build after
    // it gets a space for its own standard.
    if (!tuningSpace)
    {
        HRESULT hr = LoadTuningSpace(standard, tuningSpace);
        if (FAILED(hr))
        {
            log.WriteLog("\tError: Can't load QEL tuning space.\r\n");
            hr = CreateTuningSpace(standard, tuningSpace);
        }
        // A call may report success and still hand back null. Returning its hr would then tell the
        // caller that the graph was built, so E_FAIL takes its place. The same pattern recurs in
        // the steps below.
        if (FAILED(hr) || !tuningSpace)
            return failWith(-2, FAILED(hr) ? hr : E_FAIL, true, "\tError: Can't create QEL tuning space.\r\n");
    }

    log.WriteLog("\tLoadNetworkProvider...\r\n");
    if (const HRESULT hr = LoadNetworkProvider(standard, graph, networkProvider); FAILED(hr) || !networkProvider)
    {
        log.WriteLog("\tError: Can't load Network Provider.\r\n");
        return fail(FAILED(hr) ? hr : E_FAIL);
    }

    log.WriteLog("\tTuneNetworkProvider...\r\n");
    // The provider gets its tune request before the tuner filter is loaded, because a BDA network
    // provider needs a tuning space to work with when it connects to a tuner.
    if (const HRESULT hr = TuneNetworkProvider(); FAILED(hr))
        return failWith(-2, hr, true, "\tError: Can't tune Network Provider.\r\n");

    deviceFilterCount = 0;
    log.WriteLog("\tLoadCurrentTunerFilter...\r\n");
    if (const HRESULT hr = LoadCurrentTunerFilter(tuner->moniker, tunerFilter, graph, networkProvider, true);
        FAILED(hr))
        return failWith(-2, hr, true, "\tError: Can't load and connect Tuner filter.\r\n");
    if (!tunerFilter)
        return failWith(-2, E_FAIL, false, "\tError: Can't load and connect Tuner filter.\r\n");
    deviceFilterCount = 1;

    log.WriteLog("\tLoadDemodulatorOrCaptureFilter...\r\n");
    // The receiver category also lists the MPE and SLIP deframer filters, which do not belong
    // directly behind the tuner. The flag makes LoadCategoryFilter pass over them in this one
    // search. It must be cleared right after, as RenderDemux looks for its MPE filter in the same
    // category.
    skipMpeFilters = true;
    const HRESULT receiver = LoadCategoryFilter(KSCATEGORY_BDA_RECEIVER_COMPONENT, receiverFilter, tunerFilter, true);
    skipMpeFilters = false;
    // None of the outcomes ends the build. A failure is logged, S_FALSE means that no candidate
    // would connect to the tuner, and in both cases the count stays 1 and the tuner itself feeds
    // the tee. Only S_OK, with a filter connected, raises it to 2.
    if (FAILED(receiver))
        log.WriteLog("\tError: Can't load and connect Demodulator or Capture filter.\r\n");
    else if (receiver == S_OK)
        deviceFilterCount = 2;

    log.WriteLog("\tDeviceFiltersCount = %d\r\n", static_cast<int>(deviceFilterCount));
    log.WriteLog("\tEnumerateOutputPins...\r\n");
    ComPtr<IBaseFilter> last = tunerFilter;
    // From here on last is the filter whose output goes to the tee. With a count of 1 that is the
    // tuner, and both other members are emptied. With a count of 2 the filter found as receiver
    // moves to captureFilter, receiverFilter is emptied, and last becomes the capture filter.
    if (deviceFilterCount == 1)
    {
        receiverFilter = nullptr;
        captureFilter = nullptr;
    }
    else
    {
        captureFilter = receiverFilter;
        receiverFilter = nullptr;
        last = captureFilter;
    }
    tagBDAOutputPin outputPin;
    // Only recorded for the tuner in force. When no pin offers a transport stream, nothing is
    // stored and the build goes on; whether the connection works out is decided by ConnectFilters
    // below.
    if (EnumerateOutputPins(last, PINDIR_OUTPUT, outputPin))
        SetOutputPin(owner->AppliedDeviceNum(), outputPin);

    log.WriteLog("\tLoadPinTee...\r\n");
    // LoadPinTee has already left its own error number with the owner, so only the log line and
    // the mark are added here.
    if (FAILED(LoadPinTee()))
    {
        log.WriteLog("\tError: Can't load Pin Tee filter.\r\n");
        return fail(E_FAIL);
    }
    if (!pinTee)
    {
        owner->SetLastError(-2);
        return fail(E_FAIL);
    }
    if (const HRESULT hr = ConnectFilters(graph, last, pinTee); FAILED(hr))
        return failWith(-2, hr, true, "\tError: Can't connect Pin Tee filter.\r\n");

    log.WriteLog("\tLoadDemux...\r\n");
    if (FAILED(LoadDemux()))
    {
        log.WriteLog("\tError: Can't load MPEG2-Demux filter.\r\n");
        return fail(E_FAIL);
    }
    if (!demux)
    {
        owner->SetLastError(-2);
        return fail(E_FAIL);
    }
    log.WriteLog("\tConnectDemux...\r\n");
    if (const HRESULT hr = ConnectFilters(graph, pinTee, demux); FAILED(hr))
        return failWith(-2, hr, true, "\tError: Can't connect MPEG2-Demux filter.\r\n");

    log.WriteLog("\tRenderDemux...\r\n");
    // Fails only if the demux pins can't be enumerated; filters missing behind the demux do not
    // stop the build.
    if (const HRESULT hr = RenderDemux(); FAILED(hr))
        return failWith(-2, hr, false, "\tError: Can't render MPEG2-Demux pins.\r\n");

    log.WriteLog("\tLoadQELSkelly4...\r\n");
    if (const HRESULT hr = LoadQELSkelly4(); FAILED(hr))
    {
        log.WriteLog("\tError: Can't load QELSkelly4 filter.\r\n");
        return fail(hr);
    }
    log.WriteLog("\tConnectQELSkelly4...\r\n");
    // The second branch of the tee: the grabber receives the same stream as the demux, ahead of
    // any demultiplexing.
    if (const HRESULT hr = ConnectFilters(graph, pinTee, grabberFilter); FAILED(hr))
        return failWith(-2, hr, false, "\tError: Can't connect QELSkelly4 filter.\r\n");

    log.WriteLog("\tGetTunerFilterPropertyPage...\r\n");
    ComPtr<IBaseFilter> pageFilter;
    // Asked once here and kept as -1 for a page and 0 for none. pageFilter only takes the filter
    // that comes with the answer. With a count of 1 above there is no capture filter, so
    // capturePageAvailable becomes 0.
    tunerPageAvailable = GetTunerPropertyPages(pageFilter) ? -1 : 0;
    log.WriteLog("\tGetCaptureFilterPropertyPage...\r\n");
    capturePageAvailable = GetCapturePropertyPages(pageFilter) ? -1 : 0;

    // Reached only when every required step has succeeded; an earlier return leaves graphBuilt
    // false and graphError true.
    graphBuilt = true;
    graphError = false;
    graphRunning = false;
    log.WriteLog("\tBuild BDA FilterGraph.\r\n");
    return S_OK;
}

// Tries the devices of a category one after another until one connects to upstream. S_OK means
// that filter holds it and it is in the graph, S_FALSE that devices were listed but none was
// usable, and a failure code that the search broke off. SUCCEEDED alone does not tell the first
// two apart; filter is null in the last two cases.
HRESULT CBDADeviceEngine::LoadCategoryFilter(const GUID& category, ComPtr<IBaseFilter>& filter, IBaseFilter* upstream,
                                             bool upstreamFirst)
{
    filter = nullptr;
    ComPtr<ICreateDevEnum> devices;
    HRESULT hr = CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&devices));
    if (FAILED(hr) || !devices)
    {
        log.WriteLog("\tError: Can't CoCreate ICreateDevEnum.\r\n");
        return FAILED(hr) ? hr : E_NOINTERFACE;
    }
    ComPtr<IEnumMoniker> monikers;
    hr = devices->CreateClassEnumerator(category, &monikers, 0);
    if (FAILED(hr))
    {
        log.WriteLog("\tError: Can't CreateClassEnumerator.\r\n");
        return hr;
    }
    // For an empty category CreateClassEnumerator returns S_FALSE and no enumerator, which FAILED
    // would let pass. It becomes an error here, so S_FALSE from this method keeps its one meaning:
    // devices were there, but none fitted.
    if (hr == S_FALSE || !monikers)
    {
        log.WriteLog("\tError: Class isn't found, CreateClassEnumerator returned S_FALSE.\r\n");
        return E_UNEXPECTED;
    }
    IMoniker* next = nullptr;
    while (monikers->Next(1, &next, nullptr) == S_OK)
    {
        ComPtr<IMoniker> moniker;
        // Next hands over a reference that is already counted. Attach takes it without adding
        // another, so it is released at the end of each pass, also on continue.
        moniker.Attach(next);
        ComPtr<IPropertyBag> bag;
        hr = moniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag));
        if (FAILED(hr) || !bag)
        {
            log.WriteLog("\tError: BindToStorage failed.\r\n");
            // A device whose property bag can't be opened ends the whole search, while one without
            // a readable name, or one that can't be created, is merely passed over.
            return FAILED(hr) ? hr : E_NOINTERFACE;
        }
        const std::optional<std::string> friendly = dshow::ReadBagText(bag, "FriendlyName");
        if (!friendly)
        {
            log.WriteLog("\tError: Can't read FriendlyName.\r\n");
            continue;
        }
        const std::string& name = *friendly;
        // All three conditions are needed: the two names are skipped only in the receiver category
        // and only while the build is looking for the filter behind the tuner.
        if (skipMpeFilters && category == KSCATEGORY_BDA_RECEIVER_COMPONENT &&
            (name == BDA_MPE_NAME || name == BDA_SLIP_DEFRAMER_NAME))
            continue;
        ComPtr<IBaseFilter> candidate;
        if (FAILED(moniker->BindToObject(nullptr, nullptr, IID_PPV_ARGS(&candidate))) || !candidate)
        {
            log.WriteLog("\tError: BindToObject failed.\r\n");
            continue;
        }
        // Pins can be connected only between filters of the same graph, so the candidate joins the
        // graph before it is tried.
        if (FAILED(hr = graph->AddFilter(candidate, name.c_str())))
        {
            log.WriteLog("\tError: AddFilter failed.\r\n");
            return hr;
        }
        // Without an upstream filter there is nothing to connect to, and the first device that can
        // be created and added is taken.
        if (!upstream)
        {
            filter = candidate;
            return S_OK;
        }
        // upstreamFirst gives the direction of the stream: true connects upstream to the
        // candidate, false the candidate to upstream. The calls in this file pass true.
        const HRESULT connected = upstreamFirst ? ConnectFilters(graph, upstream, candidate)
                                                : ConnectFilters(graph, candidate, upstream);
        if (SUCCEEDED(connected))
        {
            filter = candidate;
            return S_OK;
        }
        // A candidate that did not connect leaves the graph again, so the next one meets the graph
        // as it was before and no stray filter stays behind. If it can't be removed, the search
        // ends.
        if (FAILED(hr = graph->RemoveFilter(candidate)))
        {
            log.WriteLog("\tError: RemoveFilter failed.\r\n");
            return hr;
        }
    }
    return S_FALSE;
}

// Connects what hangs behind the demux: first the transport information, MPE and IP sink filters
// by category, then whatever the graph builder finds for the remaining outputs. The named filters
// go first, since Render might otherwise take the pins they need. Their absence is logged but does
// not fail the method.
HRESULT CBDADeviceEngine::RenderDemux()
{
    log.WriteLog("\tLoad and connect TI filter...\r\n");
    if (FAILED(LoadCategoryFilter(KSCATEGORY_BDA_TRANSPORT_INFORMATION, tifFilter, demux, true)))
        log.WriteLog("\tError: Can't load and connect BDA_TRANSPORT_INFORMATION (TIF) filter.\r\n");
    log.WriteLog("\tLoad and connect MPE filter...\r\n");
    if (FAILED(LoadCategoryFilter(KSCATEGORY_BDA_RECEIVER_COMPONENT, mpeFilter, demux, true)))
        log.WriteLog("\tError: Can't load and connect BDA_RECEIVER_COMPONENT (MPE) filter.\r\n");
    else
    {
        log.WriteLog("\tLoad and connect IP Sink filter...\r\n");
        if (FAILED(LoadCategoryFilter(KSCATEGORY_IP_SINK, ipSinkFilter, mpeFilter, true)))
            log.WriteLog("\tError: Can't load and connect IP_SINK (IPSink) filter.\r\n");
    }
    log.WriteLog("\tRender the rest of the demux pins...\r\n");
    ComPtr<IEnumPins> pins;
    HRESULT hr = demux->EnumPins(&pins);
    if (FAILED(hr) || !pins)
    {
        log.WriteLog("\tError: Can't EnumPins for Demux filter.\r\n");
        return FAILED(hr) ? hr : E_FAIL;
    }
    IPin* next = nullptr;
    while (pins->Next(1, &next, nullptr) == S_OK)
    {
        ComPtr<IPin> pin;
        pin.Attach(next);
        PIN_DIRECTION direction = PINDIR_INPUT;
        if (FAILED(pin->QueryDirection(&direction)))
        {
            log.WriteLog("\tError: Can't QueryDirection of Demux filter's pin.\r\n");
            continue;
        }
        ComPtr<IPin> peer;
        // Only open outputs are of interest. ConnectedTo succeeds when the pin has a peer, so the
        // pins taken by the filters loaded above are passed over here.
        if (direction != PINDIR_OUTPUT || SUCCEEDED(pin->ConnectedTo(&peer)))
            continue;
        bool skip = false;
        ComPtr<IEnumMediaTypes> types;
        if (SUCCEEDED(pin->EnumMediaTypes(&types)) && types)
        {
            AM_MEDIA_TYPE* mt = nullptr;
            while (types->Next(1, &mt, nullptr) == S_OK)
            {
                // One matching type is enough: a pin that offers a private stream and MPEG-2 video
                // is skipped. The loop still runs to the last type, because each one handed out
                // must be freed. Rendering such a pin would let the graph builder bring in
                // decoders and renderers for it.
                skip = skip || IsMpeg2VideoOrAudio(*mt);
                DeleteMediaType(mt);
            }
        }
        // A pin that can't be rendered stays open; it is logged and the next one gets its turn.
        if (!skip && FAILED(graph->Render(pin)))
            log.WriteLog("\tError: Can't render Demux filter's pin.\r\n");
    }
    return S_OK;
}

// Each failure leaves its own number with the owner: -201 when the filter can't be created, -202
// when the graph won't take it. The caller only has to pass the failure on.
HRESULT CBDADeviceEngine::LoadPinTee()
{
    HRESULT hr = CoCreateInstance(CLSID_InfTee, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&pinTee));
    if (FAILED(hr))
    {
        owner->SetLastError(-201, com::HResultMessage(hr));
        log.WriteLog("\tError: Can't CoCreate IBaseFilter for Pin Tee filter.\r\n");
        return hr;
    }
    if (FAILED(hr = graph->AddFilter(pinTee, "PinTee")))
    {
        owner->SetLastError(-202, com::HResultMessage(hr));
        log.WriteLog("\tError: Can't add Pin Tee filter to graph.\r\n");
    }
    return hr;
}

// Works like LoadPinTee, with -203 for creating the filter and -204 for adding it.
HRESULT CBDADeviceEngine::LoadDemux()
{
    HRESULT hr = CoCreateInstance(CLSID_MPEG2Demultiplexer, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&demux));
    if (FAILED(hr))
    {
        owner->SetLastError(-203, com::HResultMessage(hr));
        log.WriteLog("\tError: Can't CoCreate IBaseFilter for MPEG2-Demux filter.\r\n");
        return hr;
    }
    if (FAILED(hr = graph->AddFilter(demux, "MPEG2 Demux")))
    {
        owner->SetLastError(-204, com::HResultMessage(hr));
        log.WriteLog("\tError: Can't add MPEG2-Demux filter to graph.\r\n");
    }
    return hr;
}

// Creates the grabber filter, adds it to the graph and fetches its ISkelly interface into grabber.
// The three steps report -120, -121 and -122. Two members now refer to the same object, and
// TearDownBDAFilterGraph has to clear both.
HRESULT CBDADeviceEngine::LoadQELSkelly4()
{
    HRESULT hr = CoCreateInstance(CLSID_Skelly, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&grabberFilter));
    if (FAILED(hr))
    {
        owner->SetLastError(-120, com::HResultMessage(hr));
        log.WriteLog("\tError: Can't CoCreate IBaseFilter for QELSkelly4 filter.\r\n");
        return hr;
    }
    if (FAILED(hr = graph->AddFilter(grabberFilter, "QELSK4")))
    {
        owner->SetLastError(-121, com::HResultMessage(hr));
        log.WriteLog("\tError: Can't add QELSkelly4 filter to graph.\r\n");
        return hr;
    }
    if (FAILED(hr = grabberFilter->QueryInterface(IID_PPV_ARGS(&grabber))) || !grabber)
    {
        const std::string text = com::HResultMessage(hr);
        owner->SetLastError(-122, text);
        log.WriteLog("\tError: Can't get ISkelly interface: hr=0x%X - %s.\r\n", static_cast<int>(hr), text.c_str());
        // The condition above also catches a success without an interface; that must not go back
        // as a success code.
        return FAILED(hr) ? hr : E_NOINTERFACE;
    }
    return hr;
}

// Finds the first pin in the given direction that offers a transport stream and describes it in
// pin. If there is none, or the pins can't be listed, it returns false and pin stays as it was.
bool CBDADeviceEngine::EnumerateOutputPins(IBaseFilter* filter, PIN_DIRECTION direction, tagBDAOutputPin& pin)
{
    ComPtr<IEnumPins> pins;
    if (!filter || FAILED(filter->EnumPins(&pins)) || !pins)
    {
        log.WriteLog("\tError: EnumPins failed.\r\n");
        return false;
    }
    LONG seen = 0;
    IPin* next = nullptr;
    while (pins->Next(1, &next, nullptr) == S_OK)
    {
        ComPtr<IPin> candidate;
        candidate.Attach(next);
        PIN_INFO info{};
        if (FAILED(candidate->QueryPinInfo(&info)))
            continue;
        // QueryPinInfo adds a reference to the filter it names. It is given back at once, before
        // any continue, or the filter would never be freed.
        if (info.pFilter)
            info.pFilter->Release();
        if (info.dir != direction)
            continue;
        tagBDAOutputPin record;
        record.pinName = info.achName;
        // The index counts only pins of the wanted direction. For an input, a video output and a
        // transport output, in that order, the input is not counted, the video output gets 0 and
        // the transport output is returned with pinIndex 1.
        record.pinIndex = seen++;
        ComPtr<IEnumMediaTypes> types;
        if (SUCCEEDED(candidate->EnumMediaTypes(&types)) && types)
        {
            AM_MEDIA_TYPE* mt = nullptr;
            // The search stops at the first transport stream type, so a record holds at most one.
            // The test for empty comes first: after a match no further type is fetched that would
            // have to be freed.
            while (record.mediaTypes.empty() && types->Next(1, &mt, nullptr) == S_OK)
            {
                if (IsTransportStream(*mt))
                    record.mediaTypes.push_back({"", "", std::make_shared<const dshow::MediaType>(mt)});
                DeleteMediaType(mt);
            }
        }
        // The result is not tested, as a pin without a category is still accepted; the media type
        // alone decides.
        GetPinCategory(candidate, record.pinCategory);
        if (!record.mediaTypes.empty())
        {
            pin = record;
            return true;
        }
    }
    return false;
}

// Asks the pin itself through its kernel streaming property set. Only a plain S_OK counts as an
// answer; other success codes give false too.
bool CBDADeviceEngine::GetPinCategory(IPin* pin, GUID& category)
{
    ComPtr<IKsPropertySet> properties;
    if (!pin || FAILED(pin->QueryInterface(IID_PPV_ARGS(&properties))) || !properties)
    {
        log.WriteLog("\tError: Can't get IKsPropertySet interface.\r\n");
        return false;
    }
    DWORD returned = 0;
    return properties->Get(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, nullptr, 0, &category, sizeof category,
                           &returned) == S_OK;
}

// Gives out the page interface and its filter together or neither: filter is set only when the
// tuner filter offers pages, and the return value follows it. Both are counted references of the
// caller, which HandOutPropertyPage passes on.
ComPtr<ISpecifyPropertyPages> CBDADeviceEngine::GetTunerPropertyPages(ComPtr<IBaseFilter>& filter)
{
    std::lock_guard modeLock(FModeLock);
    filter = nullptr;
    ComPtr<ISpecifyPropertyPages> pages;
    if (tunerFilter && SUCCEEDED(tunerFilter->QueryInterface(IID_PPV_ARGS(&pages))) && pages)
        filter = tunerFilter;
    return filter ? pages : nullptr;
}

// The same for the capture filter. That one exists only when the build found a second device
// filter behind the tuner, so with a lone tuner filter the answer is null.
ComPtr<ISpecifyPropertyPages> CBDADeviceEngine::GetCapturePropertyPages(ComPtr<IBaseFilter>& filter)
{
    std::lock_guard modeLock(FModeLock);
    filter = nullptr;
    ComPtr<ISpecifyPropertyPages> pages;
    if (captureFilter && SUCCEEDED(captureFilter->QueryInterface(IID_PPV_ARGS(&pages))) && pages)
        filter = captureFilter;
    return filter ? pages : nullptr;
}

// True also after a failed build: it tells that there is a graph to tear down, not that it can
// run.
bool CBDADeviceEngine::GraphBuilt()
{
    std::lock_guard modeLock(FModeLock);
    return graphBuilt || graphError;
}

// Goes from the tuner filter over its topology to the tuner node between pins 0 and 1 and asks
// that node for the statistics interface. Null comes back if any of these is missing, also when no
// tuner filter is loaded; no error number is set.
ComPtr<IBDA_SignalStatistics> CBDADeviceEngine::SignalStatistics()
{
    std::lock_guard modeLock(FModeLock);
    ComPtr<IBDA_Topology> topology;
    if (!tunerFilter || FAILED(tunerFilter->QueryInterface(IID_PPV_ARGS(&topology))) || !topology)
        return nullptr;
    ComPtr<IUnknown> node;
    ComPtr<IBDA_SignalStatistics> statistics;
    if (FAILED(topology->GetControlNode(0, 1, BDA_NODE_TYPE_TUNER, &node)) || !node ||
        FAILED(node->QueryInterface(IID_PPV_ARGS(&statistics))))
        return nullptr;
    return statistics;
}

// The raw pointer carries a reference of its own, which the caller must release. It is null until
// RunBDAFilterGraph has fetched the interface, and again after the graph is torn down.
IMediaEventEx* CBDADeviceEngine::MediaEvent()
{
    std::lock_guard modeLock(FModeLock);
    if (mediaEvent)
        mediaEvent->AddRef();
    return mediaEvent.Get();
}

// S_FALSE means that the graph was running already and nothing was done; E_POINTER that there is
// no graph to run.
HRESULT CBDADeviceEngine::RunBDAFilterGraph()
{
    std::lock_guard modeLock(FModeLock);
    if (graphRunning)
        return S_FALSE;
    if (!graph)
        return E_POINTER;
    HRESULT hr = S_OK;
    // The interface is fetched on the first run and kept for later ones until
    // TearDownBDAFilterGraph drops it. If it is there already, the first operand ends the test and
    // hr stays S_OK. The same goes for mediaEvent.
    if (!mediaControl && FAILED(hr = graph->QueryInterface(IID_PPV_ARGS(&mediaControl))))
    {
        const std::string text = com::HResultMessage(hr);
        owner->SetLastError(-103, text);
        log.WriteLog("\tError: Can't get IMediaControl interface: hr=0x%X - %s\r\n", static_cast<int>(hr),
                     text.c_str());
        return hr;
    }
    if (!mediaEvent && FAILED(hr = graph->QueryInterface(IID_PPV_ARGS(&mediaEvent))))
    {
        const std::string text = com::HResultMessage(hr);
        owner->SetLastError(-104, text);
        log.WriteLog("\tError: Can't get IMediaEventEx interface: hr=0x%X - %s\r\n", static_cast<int>(hr),
                     text.c_str());
        return hr;
    }
    log.WriteLog("\r\n\tIMediaControl->Run()...\r\n");
    // The data counted in an earlier run (of another multiplex, perhaps) says nothing of this one:
    // the flag is clear until this run brings its own, also when no sample comes at all.
    enoughData = false;
    // Set ahead of Run, since filters deliver on threads of their own and samples may arrive
    // before the call returns. It is taken back below if Run fails.
    graphStarted = true;
    hr = mediaControl->Run();
    if (SUCCEEDED(hr))
    {
        graphRunning = true;
        previewSampleCount = 0;
        log.WriteLog("\tRun BDA FilterGraph.\r\n");
        return hr;
    }
    log.WriteLog("\r\n\tIMediaControl->Stop()...\r\n");
    // After a failed Run some filters may be running already; Stop brings them all back to rest.
    // Its result is ignored, so hr still holds the reason for the failed Run.
    mediaControl->Stop();
    graphStarted = false;
    owner->SetLastError(-105, com::HResultMessage(hr));
    log.WriteLog("\tError: Can't run BDA FilterGraph.\r\n");
    return hr;
}

// Stops the stream and ends the worker. The locks are taken in the order FModeLock, then the
// sample lock, and the latter is let go before the wait for the worker. S_FALSE means that the
// graph was not running.
HRESULT CBDADeviceEngine::StopBDAFilterGraph()
{
    std::lock_guard modeLock(FModeLock);
    if (!graphRunning)
        return S_FALSE;
    {
        std::lock_guard sampleLock(lock);
        HRESULT stopped = S_OK;
        if (mediaControl)
        {
            log.WriteLog("\r\n\tIMediaControl->Pause()...\r\n");
            mediaControl->Pause();
            log.WriteLog("\tIMediaControl->Stop()...\r\n");
            stopped = mediaControl->Stop();
        }
        graphStarted = false;
        // If Stop fails, the graph still counts as running: this method returns E_FAIL and
        // TearDownBDAFilterGraph refuses to take the graph apart. The worker is told to end in
        // either case. Without mediaControl the stop counts as successful.
        graphRunning = FAILED(stopped);
        // The worker finishes the sample in hand and ends.
        SetEvent(FWorkerStop);
    }
    // Waited for outside the sample lock, to its end: nothing it uses is released under it.
    JoinWorker();
    previewSampleCount = 0;
    if (graphRunning)
    {
        log.WriteLog("\tError: Can't stop BDA FilterGraph.\r\n");
        return E_FAIL;
    }
    log.WriteLog("\tStop BDA FilterGraph.\r\n");
    return S_OK;
}

// Empties the graph and drops all references to it, after which a build can start afresh. A
// running graph is refused with E_FAIL, so StopBDAFilterGraph has to succeed first. Calling it
// without a graph does no harm: the members are just reset.
HRESULT CBDADeviceEngine::TearDownBDAFilterGraph()
{
    std::lock_guard modeLock(FModeLock);
    if (graphRunning)
        return E_FAIL;
    if ((graphBuilt || graphError) && graph)
    {
        ComPtr<IEnumFilters> filters;
        if (SUCCEEDED(graph->EnumFilters(&filters)) && filters)
        {
            // An interface of the grabber filter; it is let go before the filter leaves the graph.
            grabber = nullptr;
            // The first filter goes, then the enumeration starts again on what is left (a new
            // enumeration: one holds the filters as they were when it was made).
            for (;;)
            {
                IBaseFilter* first = nullptr;
                if (filters->Next(1, &first, nullptr) != S_OK || !first)
                    break;
                ComPtr<IBaseFilter> held;
                held.Attach(first);
                // Must end the loop: a new enumeration would begin with the same filter again and
                // never finish. When removal works, filters A, B and C go in three rounds, and the
                // fourth enumeration is empty and ends the loop at Next.
                if (FAILED(graph->RemoveFilter(held)))
                    break;
                filters = nullptr;
                if (FAILED(graph->EnumFilters(&filters)) || !filters)
                    break;
            }
        }
        else
        {
            log.WriteLog("\tError: Can't EnumFilters.\r\n");
            // Without an enumeration only the filters known by member can be removed. They go from
            // the end of the stream back to the network provider, and members never filled are
            // skipped.
            for (IBaseFilter* f :
                 {grabberFilter.Get(), ipSinkFilter.Get(), mpeFilter.Get(), tifFilter.Get(), demux.Get(), pinTee.Get(),
                  captureFilter.Get(), receiverFilter.Get(), tunerFilter.Get(), networkProvider.Get()})
                if (f)
                    graph->RemoveFilter(f);
            grabber = nullptr;
        }
        grabberFilter = nullptr;
        ipSinkFilter = nullptr;
        mpeFilter = nullptr;
        tifFilter = nullptr;
        demux = nullptr;
        pinTee = nullptr;
        captureFilter = nullptr;
        receiverFilter = nullptr;
        tunerFilter = nullptr;
        networkProvider = nullptr;
    }
    // Cleared even when there was no graph. A tuning space kept here would be reused by the next
    // build, which may be for a tuner of another standard.
    tuningSpace = nullptr;
    mediaControl = nullptr;
    mediaEvent = nullptr;
    graph = nullptr;
    tunerPageAvailable = 0;
    capturePageAvailable = 0;
    graphBuilt = false;
    graphError = false;
    log.WriteLog("\tTear Down BDA FilterGraph.\r\n");
    return S_OK;
}

// Sends the owner's pending settings to the network provider as a tune request. The build calls it
// before the tuner is connected, Retune on a finished graph. S_OK also comes back when the
// standard is outside the known range, and then nothing has been sent.
HRESULT CBDADeviceEngine::TuneNetworkProvider()
{
    std::lock_guard modeLock(FModeLock);
    log.WriteLog("\tTuneNetworkProvider...\r\n");
    const std::optional<tagBDATunerDevice> tuner = TunerAt(owner->AppliedDeviceNum());
    const LONG standard = tuner ? tuner->standard : 0;
    if (!networkProvider)
        return E_POINTER;
    ComPtr<ITuner> tuning;
    HRESULT hr = networkProvider->QueryInterface(IID_PPV_ARGS(&tuning));
    if (FAILED(hr) || !tuning)
    {
        log.WriteLog("\tError: Can't get IScanningTuner interface.\r\n");
        // Marks the graph as faulty, so that the next build tears it down first, also when the
        // failure came from a Retune.
        graphError = true;
        return FAILED(hr) ? hr : E_NOINTERFACE;
    }
    const tagDTVTuneSettings pending = owner->PendingSettings();
    ComPtr<ITuneRequest> request;
    // The LNB values belong to the satellite tuning space and not to the single request, so they
    // have to be written before CreateTuneRequest draws on that space below.
    if (standard == DTV_TYPE_DVBS)
    {
        ComPtr<IDVBSTuningSpace> satellite;
        if (!tuningSpace || FAILED(tuningSpace->QueryInterface(IID_PPV_ARGS(&satellite))) || !satellite)
        {
            log.WriteLog("\tError: Can't get IDVBTuningSpace interface.\r\n");
            return E_FAIL;
        }
        if (FAILED(hr = satellite->put_LowOscillator(pending.antennaLNBLowBand)))
        {
            log.WriteLog("\tError: put_LowOscillator failed.\r\n");
            return hr;
        }
        if (FAILED(hr = satellite->put_HighOscillator(pending.antennaLNBHighBand)))
        {
            log.WriteLog("\tError: put_HighOscillator failed.\r\n");
            return hr;
        }
        if (FAILED(hr = satellite->put_LNBSwitch(pending.antennaLNBHiLoSwitch)))
        {
            log.WriteLog("\tError: put_LNBSwitch failed.\r\n");
            return hr;
        }
        ComPtr<ITuningSpace> updated;
        // The member is replaced by a clone that carries the new oscillator values, and the
        // request is then made from the clone. satellite holds its own reference, so the old space
        // lives on until it has been cloned.
        tuningSpace = nullptr;
        if (FAILED(hr = satellite->Clone(&updated)))
        {
            log.WriteLog("\tError: Clone DVBS Tuning Space failed.\r\n");
            return hr;
        }
        tuningSpace = updated;
    }
    if (standard >= DTV_TYPE_ATSC && standard <= DTV_TYPE_DVBC)
    {
        if (FAILED(hr = CreateTuneRequest(standard, tuningSpace, request)))
        {
            log.WriteLog("\tError: Can't create tune request.\r\n");
            graphError = true;
            return hr;
        }
        const char* tag = StandardTag(standard);
        // Puts tag and name into the format string itself and leaves one %d for the value: DVBT
        // and networkBandwidth give "DVBT: networkBandwidth = %d" after two tabs. Neither part may
        // therefore contain a percent sign.
        auto value = [&](const char* name, LONG v) {
            const std::string line = std::string("\t\t") + tag + ": " + name + " = %d\r\n";
            log.WriteLog(line.c_str(), static_cast<int>(v));
        };
        // Only logs the pending settings that matter for the standard; the request has already
        // been made at this point.
        switch (standard)
        {
        case DTV_TYPE_ATSC:
            value("tuneByChannelNumbers", pending.tuneByChannelNumbers);
            value("physicalChannel", pending.physicalChannel);
            value("networkFrequency", pending.networkFrequency);
            value("networkModulation", pending.networkModulation);
            break;
        case DTV_TYPE_DVBS:
            value("LNB-LowBand", pending.antennaLNBLowBand);
            value("LNB-HighBand", pending.antennaLNBHighBand);
            value("LNB-HiLoSwitch", pending.antennaLNBHiLoSwitch);
            value("transponderFrequency", pending.transponderFrequency);
            value("transponderPolarization", pending.transponderPolarization);
            value("transponderSymbolRate", pending.transponderSymbolRate);
            break;
        case DTV_TYPE_DVBT:
            value("networkFrequency", pending.networkFrequency);
            value("networkInversion", pending.networkInversion);
            value("networkBandwidth", pending.networkBandwidth);
            break;
        default:
            value("networkFrequency", pending.networkFrequency);
            value("networkQAM", pending.networkQAM);
            value("networkSymbolRate", pending.networkSymbolRate);
            break;
        }
    }
    else
        return S_OK;
    // Here the provider receives the request. A refusal marks the graph and is returned to the
    // caller, which records the error number.
    if (FAILED(hr = tuning->put_TuneRequest(request)))
    {
        log.WriteLog("\tError: Can't submit the tune request.\r\n");
        graphError = true;
    }
    return hr;
}

// Applies changed settings to the graph in place, without a rebuild. As it returns nothing, a
// failure reaches the owner only as error 2000 with the system's text.
void CBDADeviceEngine::Retune()
{
    std::lock_guard modeLock(FModeLock);
    // mode is a set of bits. While the capture bit is set the request is dropped without an error,
    // so a capture in progress keeps its multiplex.
    if (mode & DEVICE_STATE_CAPTURE)
        return;
    if (const HRESULT hr = TuneNetworkProvider(); FAILED(hr))
        owner->SetLastError(2000, com::HResultMessage(hr));
}
