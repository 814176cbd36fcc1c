/*
 * Walks a graph of connected filters to find pins and interfaces, and joins a source pin to a
 * sink, optionally through a compressor. RenderStream and the category branch of FindInterface
 * choose their pin with FindPin; the other branches of FindInterface follow peers outward with
 * SearchFrom. Before an upstream walk AddDeviceFilters wires free device inputs, so a lookup can
 * change the graph. The shared state is the graph pointer: RenderStream fails until SetFiltergraph
 * has supplied it, while FindInterface works without it but then adds no filters.
 */
#include "dshow/graph/CaptureGraphBuilder.h"

#include "com/ClassObjects.h"
#include "com/ObjectMap.h"
#include "dshow/graph/BasePin.h"
#include "dshow/graph/DeviceEnumInterfaces.h"
#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/PinQueries.h"
#include "dshow/graph/PropertyBagText.h"

#include <cstring>
#include <deque>

namespace dshow
{
QEL_OBJECT_ENTRY_AUTO(CLSID_CaptureGraphBuilder2, CaptureGraphBuilder);

namespace
{
// The device filters an upstream search may add, in the order they are looked for.
constexpr const GUID* DeviceCategories[] = {&AM_KSCATEGORY_CROSSBAR, &AM_KSCATEGORY_TVTUNER, &AM_KSCATEGORY_TVAUDIO};

// The interface on the filter itself or on one of its pins.
HRESULT QueryFilterOrPins(IBaseFilter* filter, REFIID riid, void** ppint)
{
    // The filter is asked before its pins, so an interface that both offer comes from the filter.
    // A success that leaves *ppint null counts as not found.
    if (SUCCEEDED(filter->QueryInterface(riid, ppint)) && *ppint)
        return S_OK;
    for (const ComPtr<IPin>& pin : FilterPins(filter))
        if (SUCCEEDED(pin->QueryInterface(riid, ppint)) && *ppint)
            return S_OK;
    return E_NOINTERFACE;
}

// Breadth-first over the filters connected to start, one direction at a time.
HRESULT SearchFrom(IBaseFilter* start, PIN_DIRECTION towards, REFIID riid, void** ppint)
{
    // Upstream means following input pins to their peers, downstream output pins.
    const PIN_DIRECTION follow = towards;
    std::deque<ComPtr<IBaseFilter>> queue;
    // start counts as seen but is not queried here, so a caller that wants its interfaces too must
    // ask it first.
    std::vector<ComPtr<IBaseFilter>> seen{ComPtr<IBaseFilter>(start)};
    auto visitNeighbours = [&](IBaseFilter* filter) {
        for (const ComPtr<IPin>& pin : FilterPins(filter, follow))
            if (ComPtr<IPin> peer = ConnectedPeer(pin))
                if (ComPtr<IBaseFilter> next = PinFilter(peer))
                {
                    // Two paths can lead to one filter. If A feeds B and C and both feed D, D is
                    // queued once; this also ends the walk when connections form a loop.
                    bool known = false;
                    for (const ComPtr<IBaseFilter>& s : seen)
                        known = known || SameObject(s, next);
                    if (!known)
                    {
                        seen.push_back(next);
                        queue.push_back(next);
                    }
                }
    };
    visitNeighbours(start);
    // Taking from the front and adding at the back asks nearer filters first, so the closest one
    // with the interface wins.
    while (!queue.empty())
    {
        ComPtr<IBaseFilter> filter = queue.front();
        queue.pop_front();
        if (SUCCEEDED(QueryFilterOrPins(filter, riid, ppint)))
            return S_OK;
        visitNeighbours(filter);
    }
    return E_NOINTERFACE;
}

// Gives an empty text when the bag or the name cannot be read; ConnectFromDevices then adds the
// filter without a name.
std::string ReadFriendlyName(IMoniker* moniker)
{
    ComPtr<IPropertyBag> bag;
    if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag))) || !bag)
        return {};
    return ReadBagText(bag, "FriendlyName").value_or(std::string());
}
} // namespace

ComPtr<IGraphBuilder> CaptureGraphBuilder::Graph()
{
    // The lock covers only the copy of the pointer; callers then work on the graph without holding
    // FLock.
    std::lock_guard lock(FLock);
    return FGraph;
}

HRESULT CaptureGraphBuilder::SetFiltergraph(IGraphBuilder* pfg)
{
    if (!pfg)
        return E_POINTER;
    std::lock_guard lock(FLock);
    // Setting the same graph again succeeds, but once one is set it cannot be replaced by another.
    if (FGraph && !SameObject(FGraph, pfg))
        return E_UNEXPECTED;
    FGraph = pfg;
    return S_OK;
}

HRESULT CaptureGraphBuilder::GetFiltergraph(IGraphBuilder** ppfg)
{
    if (!ppfg)
        return E_POINTER;
    std::lock_guard lock(FLock);
    *ppfg = nullptr;
    if (!FGraph)
        return E_UNEXPECTED;
    return FGraph.CopyTo(ppfg);
}

HRESULT CaptureGraphBuilder::SetOutputFileName(const GUID*, LPCOLESTR, IBaseFilter** ppf, IFileSinkFilter** ppSink)
{
    if (ppf)
        *ppf = nullptr;
    if (ppSink)
        *ppSink = nullptr;
    return E_NOTIMPL;
}

HRESULT CaptureGraphBuilder::FindInterface(const GUID* pCategory, const GUID* pType, IBaseFilter* pf, REFIID riid,
                                           void** ppint)
{
    if (!pf || !ppint)
        return E_POINTER;
    *ppint = nullptr;
    if (pCategory && *pCategory == LOOK_DOWNSTREAM_ONLY)
        return SearchFrom(pf, PINDIR_OUTPUT, riid, ppint);
    if (pCategory && *pCategory == LOOK_UPSTREAM_ONLY)
    {
        // Missing device filters must be connected before the search, since SearchFrom sees only
        // existing connections.
        if (ComPtr<IGraphBuilder> graph = Graph())
            AddDeviceFilters(graph, pf, 0);
        return SearchFrom(pf, PINDIR_INPUT, riid, ppint);
    }
    if (pCategory)
    {
        // The output pin of that category (and type), then what lies downstream of it.
        ComPtr<IPin> pin;
        // fUnconnected is FALSE because the wanted pin may already be connected; its peer is where
        // the search goes on.
        if (FAILED(FindPin(pf, PINDIR_OUTPUT, pCategory, pType, FALSE, 0, &pin)))
            return E_NOINTERFACE;
        if (SUCCEEDED(pin->QueryInterface(riid, ppint)) && *ppint)
            return S_OK;
        if (ComPtr<IPin> peer = ConnectedPeer(pin))
            if (ComPtr<IBaseFilter> next = PinFilter(peer))
            {
                // SearchFrom skips its starting filter, so next is asked here first.
                if (SUCCEEDED(QueryFilterOrPins(next, riid, ppint)))
                    return S_OK;
                return SearchFrom(next, PINDIR_OUTPUT, riid, ppint);
            }
        return E_NOINTERFACE;
    }
    // No category: the filter (unless a media type narrows the search to its pins), its pins of
    // that type, downstream, then upstream.
    if (!pType && SUCCEEDED(pf->QueryInterface(riid, ppint)) && *ppint)
        return S_OK;
    for (const ComPtr<IPin>& pin : FilterPins(pf))
        if (PinOffersMajorType(pin, pType) && SUCCEEDED(pin->QueryInterface(riid, ppint)) && *ppint)
            return S_OK;
    // Downstream comes first because it leaves the graph as it is; device filters are added only
    // when nothing was found there.
    if (SUCCEEDED(SearchFrom(pf, PINDIR_OUTPUT, riid, ppint)))
        return S_OK;
    if (ComPtr<IGraphBuilder> graph = Graph())
        AddDeviceFilters(graph, pf, 0);
    return SearchFrom(pf, PINDIR_INPUT, riid, ppint);
}

void CaptureGraphBuilder::AddDeviceFilters(IGraphBuilder* graph, IBaseFilter* filter, int depth)
{
    // The first call has depth 0, so inputs are handled at depths 0 to 8 and the call with 9
    // returns at once.
    if (depth > 8)
        return; // device wiring is never that deep; guards against a loop of mediums
    for (const ComPtr<IPin>& input : FilterPins(filter, PINDIR_INPUT))
    {
        if (ConnectedPeer(input))
            continue;
        const std::optional<REGPINMEDIUM> medium = QueryPinMedium(input);
        if (!IsDeviceMedium(medium))
            continue;
        // Filters already in the graph are tried first, so a device that is present there is not
        // added a second time when its output can be used.
        if (!ConnectFromGraph(graph, input, *medium))
            ConnectFromDevices(graph, input, *medium);
        // The peer is read again, so it does not matter which helper connected it. The upstream
        // filter's own device inputs follow: a crossbar found for a capture filter can in turn
        // bring in a tuner.
        if (ComPtr<IPin> peer = ConnectedPeer(input))
            if (ComPtr<IBaseFilter> upstream = PinFilter(peer))
                AddDeviceFilters(graph, upstream, depth + 1);
    }
}

bool CaptureGraphBuilder::ConnectFromGraph(IGraphBuilder* graph, IPin* input, const REGPINMEDIUM& medium)
{
    ComPtr<IEnumFilters> filters;
    if (FAILED(graph->EnumFilters(&filters)) || !filters)
        return false;
    IBaseFilter* filter = nullptr;
    while (filters->Next(1, &filter, nullptr) == S_OK)
    {
        ComPtr<IBaseFilter> held;
        // Next hands over a reference; Attach takes it without adding another, and held releases
        // it at the end of each round.
        held.Attach(filter);
        for (const ComPtr<IPin>& output : FilterPins(held, PINDIR_OUTPUT))
        {
            const std::optional<REGPINMEDIUM> theirs = QueryPinMedium(output);
            // A refused connection is not final here: the loop goes on to other outputs and
            // filters with the same medium.
            if (!ConnectedPeer(output) && theirs && SameMedium(*theirs, medium) &&
                SUCCEEDED(graph->ConnectDirect(output, input, nullptr)))
                return true;
        }
    }
    return false;
}

bool CaptureGraphBuilder::ConnectFromDevices(IGraphBuilder* graph, IPin* input, const REGPINMEDIUM& medium)
{
    ComPtr<ICreateDevEnum> devices;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                reinterpret_cast<void**>(&devices))))
        return false;
    for (const GUID* category : DeviceCategories)
    {
        ComPtr<IEnumMoniker> monikers;
        // An empty category answers S_FALSE, which SUCCEEDED would let through, so the result is
        // compared with S_OK.
        if (devices->CreateClassEnumerator(*category, &monikers, 0) != S_OK || !monikers)
            continue;
        IMoniker* moniker = nullptr;
        while (monikers->Next(1, &moniker, nullptr) == S_OK)
        {
            ComPtr<IMoniker> held;
            held.Attach(moniker);
            ComPtr<IBaseFilter> filter;
            if (FAILED(held->BindToObject(nullptr, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&filter))) ||
                !filter)
                continue;
            for (const ComPtr<IPin>& output : FilterPins(filter, PINDIR_OUTPUT))
            {
                const std::optional<REGPINMEDIUM> theirs = QueryPinMedium(output);
                // Filters without a matching output have not been added to the graph and are
                // simply released at the end of the round.
                if (!theirs || !SameMedium(*theirs, medium))
                    continue;
                const std::string name = ReadFriendlyName(held);
                // ConnectDirect needs both filters in the same graph, so the new one is added
                // before its pin is connected.
                if (FAILED(graph->AddFilter(filter, name.empty() ? nullptr : name.c_str())))
                    return false;
                if (SUCCEEDED(graph->ConnectDirect(output, input, nullptr)))
                    return true;
                // The first output with the right medium decides. If it cannot connect, its filter
                // leaves the graph again and no other device or category is tried.
                graph->RemoveFilter(filter);
                return false;
            }
        }
    }
    return false;
}

HRESULT CaptureGraphBuilder::ConnectToFilter(IGraphBuilder* graph, IPin* output, IBaseFilter* sink)
{
    HRESULT last = VFW_E_CANNOT_CONNECT;
    for (const ComPtr<IPin>& input : FilterPins(sink, PINDIR_INPUT))
    {
        if (ConnectedPeer(input))
            continue;
        const HRESULT hr = graph->ConnectDirect(output, input, nullptr);
        if (SUCCEEDED(hr))
            return S_OK;
        last = hr;
    }
    // Only the error of the last free input tried is looked at. A sink without a free input ends
    // here with the initial VFW_E_CANNOT_CONNECT.
    return last == VFW_E_NOT_STOPPED ? last : VFW_E_CANNOT_CONNECT;
}

HRESULT CaptureGraphBuilder::RenderStream(const GUID* pCategory, const GUID* pType, IUnknown* pSource,
                                          IBaseFilter* pfCompressor, IBaseFilter* pfRenderer)
{
    if (!pSource || !pfRenderer)
        return E_POINTER;
    ComPtr<IGraphBuilder> graph = Graph();
    if (!graph)
        return E_UNEXPECTED;
    ComPtr<IPin> output;
    ComPtr<IPin> sourcePin;
    if (SUCCEEDED(pSource->QueryInterface(IID_PPV_ARGS(&sourcePin))) && sourcePin)
    {
        // A pin given as the source is used as it is, without looking at pCategory or pType, but
        // it must be a free output.
        if (!PinDirectionIs(sourcePin, PINDIR_OUTPUT) || ConnectedPeer(sourcePin))
            return E_INVALIDARG;
        output = sourcePin;
    }
    else if (FAILED(FindPin(pSource, PINDIR_OUTPUT, pCategory, pType, TRUE, 0, &output)))
        return E_FAIL;
    if (pfCompressor)
    {
        if (const HRESULT hr = ConnectToFilter(graph, output, pfCompressor); FAILED(hr))
            return hr;
        ComPtr<IPin> next;
        // The stream goes on from the compressor's first free output, whatever its category or
        // type.
        if (FAILED(FindPin(pfCompressor, PINDIR_OUTPUT, nullptr, nullptr, TRUE, 0, &next)))
            return E_FAIL;
        output = next;
    }
    return ConnectToFilter(graph, output, pfRenderer);
}

HRESULT CaptureGraphBuilder::ControlStream(const GUID*, const GUID*, IBaseFilter*, REFERENCE_TIME*, REFERENCE_TIME*,
                                           WORD, WORD)
{
    return E_NOTIMPL;
}

HRESULT CaptureGraphBuilder::AllocCapFile(LPCOLESTR, ULONGLONG)
{
    return E_NOTIMPL;
}

HRESULT CaptureGraphBuilder::CopyCaptureFile(LPOLESTR, LPOLESTR, int, IAMCopyCaptureFileProgress*)
{
    return E_NOTIMPL;
}

HRESULT CaptureGraphBuilder::FindPin(IUnknown* pSource, PIN_DIRECTION pindir, const GUID* pCategory, const GUID* pType,
                                     BOOL fUnconnected, int num, IPin** ppPin)
{
    if (!pSource || !ppPin)
        return E_POINTER;
    *ppPin = nullptr;
    auto matches = [&](IPin* pin) {
        if (!PinDirectionIs(pin, pindir))
            return false;
        if (fUnconnected && ConnectedPeer(pin))
            return false;
        if (pCategory)
        {
            // A pin that tells no category does not match a requested one.
            const std::optional<GUID> category = QueryPinCategory(pin);
            if (!category || *category != *pCategory)
                return false;
        }
        return PinOffersMajorType(pin, pType);
    };
    ComPtr<IPin> pin;
    if (SUCCEEDED(pSource->QueryInterface(IID_PPV_ARGS(&pin))) && pin)
    {
        // A pin given as the source is a list of one, so only num 0 can find it.
        if (num == 0 && matches(pin))
            return pin.CopyTo(ppPin);
        return E_FAIL;
    }
    ComPtr<IBaseFilter> filter;
    if (FAILED(pSource->QueryInterface(IID_PPV_ARGS(&filter))) || !filter)
        return E_NOINTERFACE;
    int seen = 0;
    // The && makes seen count matching pins only. With num 1 and two matching outputs A and B, A
    // compares 0 with 1 and is passed over, then B compares 1 with 1 and is returned.
    for (const ComPtr<IPin>& candidate : FilterPins(filter))
        if (matches(candidate) && seen++ == num)
            return candidate.CopyTo(ppPin);
    return E_FAIL;
}
} // namespace dshow
