/*
 * Keeps filters in the order they were added and drives them as one unit through a single state,
 * FState. Public calls that touch this shared data take FLock, which is recursive because Run
 * calls Pause and Render calls ConnectDirect while holding it; the private helpers that read the
 * list count on their caller to hold it. The graph connects pins only while stopped, and each
 * state change works out the filter order anew from the connections it finds.
 */
#include "dshow/graph/FilterGraph.h"

#include "com/ComEnumerator.h"
#include "com/ObjectMap.h"
#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/PinQueries.h"
#include "win/KernelObject.h"
#include "win/Synch.h"

#include <algorithm>
#include <cstdio>

namespace dshow
{
QEL_OBJECT_ENTRY_AUTO(CLSID_FilterGraph, FilterGraph);

// Manual-reset and initially not signalled, so a wait on it lasts until its time runs out.
FilterGraph::FilterGraph() : FEventHandle(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {}

FilterGraph::~FilterGraph()
{
    if (FEventHandle)
        CloseHandle(FEventHandle);
}

void FilterGraph::FinalRelease()
{
    std::lock_guard lock(FLock);
    // Stopping comes first because StopAll finds its order through the pin connections that the
    // next loop breaks.
    StopAll();
    // Connected pins hold each other's filters: the connections go before the filters.
    for (Entry& e : FFilters)
        DisconnectAll(e.Filter);
    // Filters keep the graph pointer without a reference, so a filter that outlives the graph
    // through someone else's reference must be told to drop it.
    for (Entry& e : FFilters)
        e.Filter->JoinFilterGraph(nullptr, nullptr);
    FFilters.clear();
}

// Compares object identity rather than raw pointers, since one COM object can be reached through
// several interface pointers. The iterator holds only until FFilters next changes.
std::vector<FilterGraph::Entry>::iterator FilterGraph::Find(IBaseFilter* filter)
{
    return std::find_if(FFilters.begin(), FFilters.end(),
                        [filter](const Entry& e) { return SameObject(e.Filter, filter); });
}

// Null counts as not contained, so ConnectDirect turns down a pin for which no filter is found.
bool FilterGraph::Contains(IBaseFilter* filter)
{
    return filter && Find(filter) != FFilters.end();
}

bool FilterGraph::NameTaken(const std::string& name) const
{
    return std::any_of(FFilters.begin(), FFilters.end(), [&name](const Entry& e) { return e.Name == name; });
}

// Both ends are told to disconnect, and pins without a peer are skipped. The local peer reference
// keeps the other pin alive until both calls are done.
void FilterGraph::DisconnectAll(IBaseFilter* filter)
{
    for (const ComPtr<IPin>& pin : FilterPins(filter))
        if (ComPtr<IPin> peer = ConnectedPeer(pin))
        {
            peer->Disconnect();
            pin->Disconnect();
        }
}

HRESULT FilterGraph::AddFilter(IBaseFilter* pFilter, LPCOLESTR pName)
{
    if (!pFilter)
        return E_POINTER;
    std::lock_guard lock(FLock);
    if (Contains(pFilter))
        return E_INVALIDARG;
    std::string name = pName ? pName : "";
    HRESULT result = S_OK;
    if (name.empty())
    {
        // FNextName only goes up, so numbers of removed filters are not used again, and the loop
        // steps over names that callers chose themselves. If a caller has already added "Filter
        // 1", the first unnamed filter becomes "Filter 2".
        do
            name = "Filter " + std::to_string(FNextName++);
        while (NameTaken(name));
    }
    else if (NameTaken(name))
    {
        // The name is taken: the first free numbered form of it, as the platform makes it.
        for (int n = 1;; ++n)
        {
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, " %04d", n);
            // With "Camera" and "Camera 0001" both taken, n = 1 fails this test and n = 2 gives
            // "Camera 0002".
            if (!NameTaken(name + suffix))
            {
                name += suffix;
                break;
            }
        }
        // This is a success code: the filter still joins, so callers must test with SUCCEEDED and
        // not compare with S_OK.
        result = VFW_S_DUPLICATE_NAME;
    }
    // The filter joins before it is listed, so one that refuses leaves the list unchanged.
    if (const HRESULT hr = pFilter->JoinFilterGraph(this, name.c_str()); FAILED(hr))
        return hr;
    FFilters.push_back({ComPtr<IBaseFilter>(pFilter), name});
    return result;
}

HRESULT FilterGraph::RemoveFilter(IBaseFilter* pFilter)
{
    if (!pFilter)
        return E_POINTER;
    std::lock_guard lock(FLock);
    auto it = Find(pFilter);
    if (it == FFilters.end())
        return VFW_E_NOT_FOUND;
    // Keeps the filter alive for the calls below, as erasing the entry may drop the last other
    // reference.
    ComPtr<IBaseFilter> filter = it->Filter;
    FFilters.erase(it);
    filter->Stop();
    DisconnectAll(filter);
    filter->JoinFilterGraph(nullptr, nullptr);
    return S_OK;
}

HRESULT FilterGraph::EnumFilters(IEnumFilters** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    std::lock_guard lock(FLock);
    std::vector<ComPtr<IBaseFilter>> filters;
    // The enumerator gets a snapshot with its own references, so filters added or removed later do
    // not disturb it.
    for (const Entry& e : FFilters)
        filters.push_back(e.Filter);
    return ComEnumerator<IEnumFilters, com::InterfaceItems<IBaseFilter>>::Create(std::move(filters), ppEnum);
}

HRESULT FilterGraph::FindFilterByName(LPCOLESTR pName, IBaseFilter** ppFilter)
{
    if (!pName || !ppFilter)
        return E_POINTER;
    *ppFilter = nullptr;
    std::lock_guard lock(FLock);
    // The match is exact and against the name as stored: a filter renamed by AddFilter is found
    // only under its numbered form.
    for (const Entry& e : FFilters)
        if (e.Name == pName)
            return e.Filter.CopyTo(ppFilter);
    return VFW_E_NOT_FOUND;
}

HRESULT FilterGraph::ConnectDirect(IPin* ppinOut, IPin* ppinIn, const AM_MEDIA_TYPE* pmt)
{
    if (!ppinOut || !ppinIn)
        return E_POINTER;
    std::lock_guard lock(FLock);
    // Both ends must belong to listed filters, because state changes reach only those.
    if (!Contains(PinFilter(ppinOut)) || !Contains(PinFilter(ppinIn)))
        return VFW_E_NOT_IN_GRAPH;
    if (FState != State_Stopped)
        return VFW_E_NOT_STOPPED;
    return ppinOut->Connect(ppinIn, pmt);
}

HRESULT FilterGraph::Reconnect(IPin* ppin)
{
    if (!ppin)
        return E_POINTER;
    std::lock_guard lock(FLock);
    ComPtr<IPin> peer = ConnectedPeer(ppin);
    if (!peer)
        return VFW_E_NOT_CONNECTED;
    if (FState != State_Stopped)
        return VFW_E_NOT_STOPPED;
    AM_MEDIA_TYPE mt{};
    // Read while the pins are still connected, so that the new connection can ask for the same
    // type.
    ppin->ConnectionMediaType(&mt);
    // The caller may pass either end, but Connect has to be called on the output pin.
    IPin* out = PinDirectionIs(ppin, PINDIR_OUTPUT) ? ppin : peer.Get();
    IPin* in = out == ppin ? peer.Get() : ppin;
    in->Disconnect();
    out->Disconnect();
    // If this fails, both pins stay disconnected; the old connection is not restored.
    const HRESULT hr = out->Connect(in, &mt);
    FreeMediaType(mt);
    return hr;
}

HRESULT FilterGraph::Disconnect(IPin* ppin)
{
    if (!ppin)
        return E_POINTER;
    std::lock_guard lock(FLock);
    return ppin->Disconnect();
}

HRESULT FilterGraph::SetDefaultSyncSource()
{
    return S_OK;
}

HRESULT FilterGraph::Connect(IPin* ppinOut, IPin* ppinIn)
{
    if (!ppinOut || !ppinIn)
        return E_POINTER;
    if (!PinDirectionIs(ppinOut, PINDIR_OUTPUT) || !PinDirectionIs(ppinIn, PINDIR_INPUT))
        return VFW_E_INVALID_DIRECTION;
    // The null type leaves the choice to the pins. ConnectDirect also makes the membership and
    // state checks.
    return ConnectDirect(ppinOut, ppinIn, nullptr);
}

HRESULT FilterGraph::Render(IPin* ppinOut)
{
    if (!ppinOut)
        return E_POINTER;
    std::lock_guard lock(FLock);
    if (!PinDirectionIs(ppinOut, PINDIR_OUTPUT))
        return VFW_E_INVALID_DIRECTION;
    if (ConnectedPeer(ppinOut))
        return VFW_E_ALREADY_CONNECTED;
    ComPtr<IBaseFilter> own = PinFilter(ppinOut);
    // Filters are tried in the order they were added, and the first free input pin that accepts
    // wins. The pin's own filter is skipped so that it does not feed itself. A refusal of any kind
    // just moves on to the next pin, so a graph that is not stopped ends in VFW_E_CANNOT_RENDER.
    for (const Entry& e : FFilters)
    {
        if (SameObject(e.Filter, own))
            continue;
        for (const ComPtr<IPin>& in : FilterPins(e.Filter, PINDIR_INPUT))
            if (!ConnectedPeer(in) && SUCCEEDED(ConnectDirect(ppinOut, in, nullptr)))
                return S_OK;
    }
    return VFW_E_CANNOT_RENDER;
}

HRESULT FilterGraph::RenderFile(LPCOLESTR, LPCOLESTR)
{
    return E_NOTIMPL;
}

HRESULT FilterGraph::AddSourceFilter(LPCOLESTR, LPCOLESTR, IBaseFilter** ppFilter)
{
    if (ppFilter)
        *ppFilter = nullptr;
    return E_NOTIMPL;
}

HRESULT FilterGraph::SetLogFile(DWORD_PTR)
{
    return S_OK;
}

HRESULT FilterGraph::Abort()
{
    return S_OK;
}

HRESULT FilterGraph::ShouldOperationContinue()
{
    return S_OK;
}

HRESULT FilterGraph::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT FilterGraph::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (ppTInfo)
        *ppTInfo = nullptr;
    return E_NOTIMPL;
}

HRESULT FilterGraph::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return DISP_E_UNKNOWNNAME;
}

HRESULT FilterGraph::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return DISP_E_MEMBERNOTFOUND;
}

// Repeatedly moves the first filter whose downstream filters are already ordered from pending to
// ordered. For a source, transform and sink added in that order, the first pass can take only the
// sink, the second the transform and the third the source. A filter with no connected outputs is
// ready at once.
std::vector<ComPtr<IBaseFilter>> FilterGraph::DownstreamFirst()
{
    std::vector<ComPtr<IBaseFilter>> pending, ordered;
    for (const Entry& e : FFilters)
        pending.push_back(e.Filter);
    auto downstreamOf = [](IBaseFilter* filter) {
        std::vector<ComPtr<IBaseFilter>> result;
        for (const ComPtr<IPin>& out : FilterPins(filter, PINDIR_OUTPUT))
            if (ComPtr<IPin> peer = ConnectedPeer(out))
                if (ComPtr<IBaseFilter> f = PinFilter(peer))
                    result.push_back(f);
        return result;
    };
    while (!pending.empty())
    {
        auto ready = std::find_if(pending.begin(), pending.end(), [&](const ComPtr<IBaseFilter>& f) {
            for (const ComPtr<IBaseFilter>& d : downstreamOf(f))
            {
                // A peer outside the graph never enters ordered, so it must not hold this filter
                // back.
                const bool inGraph = Contains(d);
                const bool done = std::any_of(ordered.begin(), ordered.end(),
                                              [&](const ComPtr<IBaseFilter>& o) { return SameObject(o, d); });
                if (inGraph && !done)
                    return false;
            }
            return true;
        });
        if (ready == pending.end())
            ready = pending.begin(); // a loop of connections: take them as they come
        // One filter leaves pending on each pass, even in a loop of connections, so the outer loop
        // ends.
        ordered.push_back(*ready);
        pending.erase(ready);
    }
    return ordered;
}

// Goes on through every filter even when one fails, and returns the first error. FState becomes
// stopped either way. Callers hold FLock.
HRESULT FilterGraph::StopAll()
{
    HRESULT result = S_OK;
    for (const ComPtr<IBaseFilter>& f : DownstreamFirst())
        if (const HRESULT hr = f->Stop(); FAILED(hr) && SUCCEEDED(result))
            result = hr;
    FState = State_Stopped;
    return result;
}

HRESULT FilterGraph::Run()
{
    std::lock_guard lock(FLock);
    if (FState == State_Running)
        return S_OK;
    // A stopped graph passes through Pause first, so each filter sees Pause before Run. If that
    // fails, Pause has already stopped the graph.
    if (FState == State_Stopped)
        if (const HRESULT hr = Pause(); FAILED(hr))
            return hr;
    for (const ComPtr<IBaseFilter>& f : DownstreamFirst())
        if (const HRESULT hr = f->Run(0); FAILED(hr))
        {
            StopAll();
            return hr;
        }
    // Set only after every filter has started; a failure above leaves the state at stopped.
    FState = State_Running;
    return S_OK;
}

// Serves both directions: from stopped on the way to running, and from running back to paused.
HRESULT FilterGraph::Pause()
{
    std::lock_guard lock(FLock);
    if (FState == State_Paused)
        return S_OK;
    for (const ComPtr<IBaseFilter>& f : DownstreamFirst())
        if (const HRESULT hr = f->Pause(); FAILED(hr))
        {
            StopAll();
            return hr;
        }
    FState = State_Paused;
    return S_OK;
}

HRESULT FilterGraph::Stop()
{
    std::lock_guard lock(FLock);
    return StopAll();
}

HRESULT FilterGraph::GetState(LONG, OAFilterState* pfs)
{
    if (!pfs)
        return E_POINTER;
    // The timeout is not used. State changes hold the same lock, so the answer is the state before
    // or after a change, not halfway through one.
    std::lock_guard lock(FLock);
    *pfs = FState;
    return S_OK;
}

HRESULT FilterGraph::RenderFile(BSTR)
{
    return E_NOTIMPL;
}

HRESULT FilterGraph::AddSourceFilter(BSTR, IDispatch** ppUnk)
{
    if (ppUnk)
        *ppUnk = nullptr;
    return E_NOTIMPL;
}

HRESULT FilterGraph::get_FilterCollection(IDispatch** ppUnk)
{
    if (ppUnk)
        *ppUnk = nullptr;
    return E_NOTIMPL;
}

HRESULT FilterGraph::get_RegFilterCollection(IDispatch** ppUnk)
{
    if (ppUnk)
        *ppUnk = nullptr;
    return E_NOTIMPL;
}

// Stops at once, without waiting for the filters to become ready.
HRESULT FilterGraph::StopWhenReady()
{
    return Stop();
}

// The graph keeps ownership of the handle and closes it in its destructor, so the caller must not
// close it.
HRESULT FilterGraph::GetEventHandle(OAEVENT* hEvent)
{
    if (!hEvent)
        return E_POINTER;
    *hEvent = reinterpret_cast<OAEVENT>(FEventHandle);
    return S_OK;
}

HRESULT FilterGraph::GetEvent(LONG* lEventCode, LONG_PTR* lParam1, LONG_PTR* lParam2, LONG msTimeout)
{
    if (!lEventCode || !lParam1 || !lParam2)
        return E_POINTER;
    *lEventCode = 0;
    *lParam1 = *lParam2 = 0;
    // FLock is not held during the wait, so other threads can still control the graph. A timeout
    // of 0 returns at once.
    if (msTimeout != 0)
        WaitForSingleObject(FEventHandle, static_cast<DWORD>(msTimeout));
    return E_ABORT;
}

// The code stays 0, and E_ABORT is the answer once the wait is over.
HRESULT FilterGraph::WaitForCompletion(LONG msTimeout, LONG* pEvCode)
{
    if (!pEvCode)
        return E_POINTER;
    *pEvCode = 0;
    if (msTimeout != 0)
        WaitForSingleObject(FEventHandle, static_cast<DWORD>(msTimeout));
    return E_ABORT;
}

HRESULT FilterGraph::CancelDefaultHandling(LONG)
{
    return S_OK;
}

HRESULT FilterGraph::RestoreDefaultHandling(LONG)
{
    return S_OK;
}

HRESULT FilterGraph::FreeEventParams(LONG, LONG_PTR, LONG_PTR)
{
    return S_OK;
}

HRESULT FilterGraph::SetNotifyWindow(OAHWND hwnd, LONG lMsg, LONG_PTR lInstanceData)
{
    std::lock_guard lock(FLock);
    FNotifyWindow = hwnd;
    FNotifyMessage = lMsg;
    FNotifyInstance = lInstanceData;
    return S_OK;
}

HRESULT FilterGraph::SetNotifyFlags(LONG lNoNotifyFlags)
{
    std::lock_guard lock(FLock);
    FNotifyFlags = lNoNotifyFlags;
    return S_OK;
}

HRESULT FilterGraph::GetNotifyFlags(LONG* lplNoNotifyFlags)
{
    if (!lplNoNotifyFlags)
        return E_POINTER;
    std::lock_guard lock(FLock);
    *lplNoNotifyFlags = FNotifyFlags;
    return S_OK;
}
} // namespace dshow
