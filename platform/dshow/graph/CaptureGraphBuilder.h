#pragma once
// The capture graph builder (class CLSID_CaptureGraphBuilder2) over a filter graph: finds pins by
// category and media type, finds interfaces on the filters and pins of a stream, and renders a
// source's pin into a sink. Pins are always connected directly (no filter is ever added to make a
// connection); the one filter it adds is a device's own: an upstream search first fills the free
// inputs of a device filter (those with a device medium) with the crossbar, TV tuner and TV audio
// filters wired to them, taken from the graph or from the system device enumerator.

#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "dshow/graph/GraphInterfaces.h"
#include "dshow/graph/KsInterfaces.h"

#include <mutex>

namespace dshow
{
class CaptureGraphBuilder : public ComObjectRoot, public ICaptureGraphBuilder2
{
public:
    using Interfaces = InterfaceList<ICaptureGraphBuilder2>;

    HRESULT STDMETHODCALLTYPE SetFiltergraph(IGraphBuilder* pfg) override;
    HRESULT STDMETHODCALLTYPE GetFiltergraph(IGraphBuilder** ppfg) override;
    HRESULT STDMETHODCALLTYPE SetOutputFileName(const GUID* pType, LPCOLESTR lpstrFile, IBaseFilter** ppf,
                                                IFileSinkFilter** ppSink) override;
    HRESULT STDMETHODCALLTYPE FindInterface(const GUID* pCategory, const GUID* pType, IBaseFilter* pf, REFIID riid,
                                            void** ppint) override;
    HRESULT STDMETHODCALLTYPE RenderStream(const GUID* pCategory, const GUID* pType, IUnknown* pSource,
                                           IBaseFilter* pfCompressor, IBaseFilter* pfRenderer) override;
    HRESULT STDMETHODCALLTYPE ControlStream(const GUID* pCategory, const GUID* pType, IBaseFilter* pFilter,
                                            REFERENCE_TIME* pstart, REFERENCE_TIME* pstop, WORD wStartCookie,
                                            WORD wStopCookie) override;
    HRESULT STDMETHODCALLTYPE AllocCapFile(LPCOLESTR lpstr, ULONGLONG dwlSize) override;
    HRESULT STDMETHODCALLTYPE CopyCaptureFile(LPOLESTR lpwstrOld, LPOLESTR lpwstrNew, int fAllowEscAbort,
                                              IAMCopyCaptureFileProgress* pCallback) override;
    HRESULT STDMETHODCALLTYPE FindPin(IUnknown* pSource, PIN_DIRECTION pindir, const GUID* pCategory, const GUID* pType,
                                      BOOL fUnconnected, int num, IPin** ppPin) override;

private:
    ComPtr<IGraphBuilder> Graph();
    // Connects every free device input of filter (and of the filters added for it) to the device
    // filter wired to it.
    void AddDeviceFilters(IGraphBuilder* graph, IBaseFilter* filter, int depth);
    bool ConnectFromGraph(IGraphBuilder* graph, IPin* input, const REGPINMEDIUM& medium);
    bool ConnectFromDevices(IGraphBuilder* graph, IPin* input, const REGPINMEDIUM& medium);
    // Output pin → the first free input of sink that takes it.
    HRESULT ConnectToFilter(IGraphBuilder* graph, IPin* output, IBaseFilter* sink);

    std::mutex FLock; // guarded by FLock: FGraph
    ComPtr<IGraphBuilder> FGraph;
};
} // namespace dshow
