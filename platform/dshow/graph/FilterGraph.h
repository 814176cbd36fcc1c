#pragma once
// The filter graph (class CLSID_FilterGraph): holds filters under unique names, connects their pins
// directly (Connect and Render never put a filter in between), runs, pauses and stops them all, and
// offers the graph's event interface.
//
// State changes reach the filters downstream first (a sink before its sources), so a sink is ready
// before samples come and a source is never left pushing into a stopped sink. A filter that fails
// to pause or run stops the whole graph and its error is returned. No filter here raises graph
// events: the event interface is held and waited on, and reports none (GetEvent answers E_ABORT).
//
// Releasing the graph stops it and disconnects and releases every filter. Graph methods may be
// called from any thread; one lock serialises them.

#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "dshow/graph/GraphInterfaces.h"

#include <mutex>
#include <string>
#include <vector>

namespace dshow
{
class FilterGraph : public ComObjectRoot, public IGraphBuilder, public IMediaControl, public IMediaEventEx
{
public:
    using Interfaces =
        InterfaceList<IGraphBuilder, InterfaceVia<IFilterGraph, IGraphBuilder>, IMediaControl, IMediaEventEx,
                      InterfaceVia<IMediaEvent, IMediaEventEx>, InterfaceVia<IDispatch, IMediaControl>>;

    FilterGraph();
    ~FilterGraph();
    void FinalRelease();

    // IFilterGraph
    HRESULT STDMETHODCALLTYPE AddFilter(IBaseFilter* pFilter, LPCOLESTR pName) override;
    HRESULT STDMETHODCALLTYPE RemoveFilter(IBaseFilter* pFilter) override;
    HRESULT STDMETHODCALLTYPE EnumFilters(IEnumFilters** ppEnum) override;
    HRESULT STDMETHODCALLTYPE FindFilterByName(LPCOLESTR pName, IBaseFilter** ppFilter) override;
    HRESULT STDMETHODCALLTYPE ConnectDirect(IPin* ppinOut, IPin* ppinIn, const AM_MEDIA_TYPE* pmt) override;
    HRESULT STDMETHODCALLTYPE Reconnect(IPin* ppin) override;
    HRESULT STDMETHODCALLTYPE Disconnect(IPin* ppin) override;
    HRESULT STDMETHODCALLTYPE SetDefaultSyncSource() override;
    // IGraphBuilder
    HRESULT STDMETHODCALLTYPE Connect(IPin* ppinOut, IPin* ppinIn) override;
    HRESULT STDMETHODCALLTYPE Render(IPin* ppinOut) override;
    HRESULT STDMETHODCALLTYPE RenderFile(LPCOLESTR lpcwstrFile, LPCOLESTR lpcwstrPlayList) override;
    HRESULT STDMETHODCALLTYPE AddSourceFilter(LPCOLESTR lpcwstrFileName, LPCOLESTR lpcwstrFilterName,
                                              IBaseFilter** ppFilter) override;
    HRESULT STDMETHODCALLTYPE SetLogFile(DWORD_PTR hFile) override;
    HRESULT STDMETHODCALLTYPE Abort() override;
    HRESULT STDMETHODCALLTYPE ShouldOperationContinue() override;

    // IDispatch (no type information: the members are called through their table only)
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                            DISPID* rgDispId) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                                     VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    // IMediaControl
    HRESULT STDMETHODCALLTYPE Run() override;
    HRESULT STDMETHODCALLTYPE Pause() override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE GetState(LONG msTimeout, OAFilterState* pfs) override;
    HRESULT STDMETHODCALLTYPE RenderFile(BSTR strFilename) override;
    HRESULT STDMETHODCALLTYPE AddSourceFilter(BSTR strFilename, IDispatch** ppUnk) override;
    HRESULT STDMETHODCALLTYPE get_FilterCollection(IDispatch** ppUnk) override;
    HRESULT STDMETHODCALLTYPE get_RegFilterCollection(IDispatch** ppUnk) override;
    HRESULT STDMETHODCALLTYPE StopWhenReady() override;

    // IMediaEvent / IMediaEventEx
    HRESULT STDMETHODCALLTYPE GetEventHandle(OAEVENT* hEvent) override;
    HRESULT STDMETHODCALLTYPE GetEvent(LONG* lEventCode, LONG_PTR* lParam1, LONG_PTR* lParam2, LONG msTimeout) override;
    HRESULT STDMETHODCALLTYPE WaitForCompletion(LONG msTimeout, LONG* pEvCode) override;
    HRESULT STDMETHODCALLTYPE CancelDefaultHandling(LONG lEvCode) override;
    HRESULT STDMETHODCALLTYPE RestoreDefaultHandling(LONG lEvCode) override;
    HRESULT STDMETHODCALLTYPE FreeEventParams(LONG lEvCode, LONG_PTR lParam1, LONG_PTR lParam2) override;
    HRESULT STDMETHODCALLTYPE SetNotifyWindow(OAHWND hwnd, LONG lMsg, LONG_PTR lInstanceData) override;
    HRESULT STDMETHODCALLTYPE SetNotifyFlags(LONG lNoNotifyFlags) override;
    HRESULT STDMETHODCALLTYPE GetNotifyFlags(LONG* lplNoNotifyFlags) override;

private:
    struct Entry
    {
        ComPtr<IBaseFilter> Filter;
        std::string Name;
    };

    std::vector<Entry>::iterator Find(IBaseFilter* filter);
    bool Contains(IBaseFilter* filter);
    bool NameTaken(const std::string& name) const;
    // The filters, each after every filter downstream of it.
    std::vector<ComPtr<IBaseFilter>> DownstreamFirst();
    HRESULT StopAll();
    static void DisconnectAll(IBaseFilter* filter);

    std::recursive_mutex FLock; // guarded by FLock: FFilters, FState, FNextName, the notify fields
    std::vector<Entry> FFilters;
    FILTER_STATE FState = State_Stopped;
    int FNextName = 1;
    HANDLE FEventHandle = nullptr; // never set: the graph raises no events
    OAHWND FNotifyWindow = 0;
    LONG FNotifyMessage = 0;
    LONG_PTR FNotifyInstance = 0;
    LONG FNotifyFlags = 0;
};
} // namespace dshow
