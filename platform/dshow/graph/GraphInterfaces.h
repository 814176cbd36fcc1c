#pragma once
// The filter graph and its builders: IFilterGraph/IGraphBuilder (filters in, pins connected),
// IMediaControl (run, pause, stop), IMediaEventEx (the graph's events) and ICaptureGraphBuilder2
// (capture graphs by pin category and media type).

#include "com/Dispatch.h"
#include "dshow/graph/FilterInterfaces.h"

struct IEnumFilters : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG cFilters, IBaseFilter** ppFilter, ULONG* pcFetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG cFilters) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumFilters** ppEnum) = 0;
};
QEL_DECLARE_IID(IEnumFilters, "{56A86893-0AD4-11CE-B03A-0020AF0BA770}");

struct IFilterGraph : IUnknown
{
    // S_OK, or VFW_S_DUPLICATE_NAME when the name was taken and a number was added to it. A null
    // name gives the filter a name of the graph's making.
    virtual HRESULT STDMETHODCALLTYPE AddFilter(IBaseFilter* pFilter, LPCOLESTR pName) = 0;
    // Stops the filter when it is not stopped, disconnects its pins and takes it out.
    virtual HRESULT STDMETHODCALLTYPE RemoveFilter(IBaseFilter* pFilter) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumFilters(IEnumFilters** ppEnum) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindFilterByName(LPCOLESTR pName, IBaseFilter** ppFilter) = 0;
    virtual HRESULT STDMETHODCALLTYPE ConnectDirect(IPin* ppinOut, IPin* ppinIn, const AM_MEDIA_TYPE* pmt) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reconnect(IPin* ppin) = 0;
    virtual HRESULT STDMETHODCALLTYPE Disconnect(IPin* ppin) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDefaultSyncSource() = 0;
};
QEL_DECLARE_IID(IFilterGraph, "{56A8689F-0AD4-11CE-B03A-0020AF0BA770}");

struct IGraphBuilder : IFilterGraph
{
    // Connects the two pins directly: no filter is ever put between them.
    virtual HRESULT STDMETHODCALLTYPE Connect(IPin* ppinOut, IPin* ppinIn) = 0;
    // Connects an output pin to a free input pin of a filter already in the graph; no filter is
    // added. VFW_E_CANNOT_RENDER when none accepts it.
    virtual HRESULT STDMETHODCALLTYPE Render(IPin* ppinOut) = 0;
    virtual HRESULT STDMETHODCALLTYPE RenderFile(LPCOLESTR lpcwstrFile, LPCOLESTR lpcwstrPlayList) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddSourceFilter(LPCOLESTR lpcwstrFileName, LPCOLESTR lpcwstrFilterName,
                                                      IBaseFilter** ppFilter) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetLogFile(DWORD_PTR hFile) = 0;
    virtual HRESULT STDMETHODCALLTYPE Abort() = 0;
    virtual HRESULT STDMETHODCALLTYPE ShouldOperationContinue() = 0;
};
QEL_DECLARE_IID(IGraphBuilder, "{56A868A9-0AD4-11CE-B03A-0020AF0BA770}");

using OAFilterState = LONG;
using OAEVENT = LONG_PTR;
using OAHWND = LONG_PTR;

struct IMediaControl : IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE Run() = 0;
    virtual HRESULT STDMETHODCALLTYPE Pause() = 0;
    virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetState(LONG msTimeout, OAFilterState* pfs) = 0;
    virtual HRESULT STDMETHODCALLTYPE RenderFile(BSTR strFilename) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddSourceFilter(BSTR strFilename, IDispatch** ppUnk) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_FilterCollection(IDispatch** ppUnk) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RegFilterCollection(IDispatch** ppUnk) = 0;
    virtual HRESULT STDMETHODCALLTYPE StopWhenReady() = 0;
};
QEL_DECLARE_IID(IMediaControl, "{56A868B1-0AD4-11CE-B03A-0020AF0BA770}");

struct IMediaEvent : IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE GetEventHandle(OAEVENT* hEvent) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEvent(LONG* lEventCode, LONG_PTR* lParam1, LONG_PTR* lParam2,
                                               LONG msTimeout) = 0;
    virtual HRESULT STDMETHODCALLTYPE WaitForCompletion(LONG msTimeout, LONG* pEvCode) = 0;
    virtual HRESULT STDMETHODCALLTYPE CancelDefaultHandling(LONG lEvCode) = 0;
    virtual HRESULT STDMETHODCALLTYPE RestoreDefaultHandling(LONG lEvCode) = 0;
    virtual HRESULT STDMETHODCALLTYPE FreeEventParams(LONG lEvCode, LONG_PTR lParam1, LONG_PTR lParam2) = 0;
};
QEL_DECLARE_IID(IMediaEvent, "{56A868B6-0AD4-11CE-B03A-0020AF0BA770}");

struct IMediaEventEx : IMediaEvent
{
    virtual HRESULT STDMETHODCALLTYPE SetNotifyWindow(OAHWND hwnd, LONG lMsg, LONG_PTR lInstanceData) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetNotifyFlags(LONG lNoNotifyFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNotifyFlags(LONG* lplNoNotifyFlags) = 0;
};
QEL_DECLARE_IID(IMediaEventEx, "{56A868C0-0AD4-11CE-B03A-0020AF0BA770}");

struct IFileSinkFilter;
struct IAMCopyCaptureFileProgress;

struct ICaptureGraphBuilder2 : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE SetFiltergraph(IGraphBuilder* pfg) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFiltergraph(IGraphBuilder** ppfg) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetOutputFileName(const GUID* pType, LPCOLESTR lpstrFile, IBaseFilter** ppf,
                                                        IFileSinkFilter** ppSink) = 0;
    // pCategory: a pin category (the interface is looked for on the filter's output pin of that
    // category and media type, then downstream of it), LOOK_UPSTREAM_ONLY, LOOK_DOWNSTREAM_ONLY,
    // or null (the filter itself, then downstream, then upstream). An upstream search first adds
    // the device filters wired to the filter's free inputs (crossbar, TV tuner, TV audio).
    virtual HRESULT STDMETHODCALLTYPE FindInterface(const GUID* pCategory, const GUID* pType, IBaseFilter* pf,
                                                    REFIID riid, void** ppint) = 0;
    // Connects the source's first free output pin of the category and major type (either may be
    // null) to the intermediate filter, if any, and on to the sink; pins are connected directly.
    virtual HRESULT STDMETHODCALLTYPE RenderStream(const GUID* pCategory, const GUID* pType, IUnknown* pSource,
                                                   IBaseFilter* pfCompressor, IBaseFilter* pfRenderer) = 0;
    virtual HRESULT STDMETHODCALLTYPE ControlStream(const GUID* pCategory, const GUID* pType, IBaseFilter* pFilter,
                                                    REFERENCE_TIME* pstart, REFERENCE_TIME* pstop, WORD wStartCookie,
                                                    WORD wStopCookie) = 0;
    virtual HRESULT STDMETHODCALLTYPE AllocCapFile(LPCOLESTR lpstr, ULONGLONG dwlSize) = 0;
    virtual HRESULT STDMETHODCALLTYPE CopyCaptureFile(LPOLESTR lpwstrOld, LPOLESTR lpwstrNew, int fAllowEscAbort,
                                                      IAMCopyCaptureFileProgress* pCallback) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindPin(IUnknown* pSource, PIN_DIRECTION pindir, const GUID* pCategory,
                                              const GUID* pType, BOOL fUnconnected, int num, IPin** ppPin) = 0;
};
QEL_DECLARE_IID(ICaptureGraphBuilder2, "{93E5A4E0-2D50-11D2-ABFA-00A0C9C6E38D}");
