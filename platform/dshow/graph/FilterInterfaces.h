#pragma once
// Filters and pins of the filter-graph platform: IBaseFilter with its pins (IPin), their
// enumerators, and the push transport between pins (IMemInputPin with an IMemAllocator of
// IMediaSample buffers). Names are UTF-8 (OLECHAR is char here).

#include "com/Guid.h"
#include "com/Unknown.h"
#include "dshow/graph/AmMediaType.h"
#include "media/grabber/IMediaSample.h"

struct IBaseFilter;
struct IEnumMediaTypes;
struct IFilterGraph;

struct IPersist : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetClassID(CLSID* pClassID) = 0;
};
QEL_DECLARE_IID(IPersist, "{0000010C-0000-0000-C000-000000000046}");

// A clock a graph may give its filters; the filters here keep time by the samples they make and
// only hold the clock they are given.
struct IReferenceClock : IUnknown
{};
QEL_DECLARE_IID(IReferenceClock, "{56A86897-0AD4-11CE-B03A-0020AF0BA770}");

enum FILTER_STATE : LONG
{
    State_Stopped = 0,
    State_Paused = 1,
    State_Running = 2,
};

struct IMediaFilter : IPersist
{
    virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
    virtual HRESULT STDMETHODCALLTYPE Pause() = 0;
    virtual HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME tStart) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetState(DWORD dwMilliSecsTimeout, FILTER_STATE* State) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSyncSource(IReferenceClock* pClock) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSyncSource(IReferenceClock** pClock) = 0;
};
QEL_DECLARE_IID(IMediaFilter, "{56A86899-0AD4-11CE-B03A-0020AF0BA770}");

enum PIN_DIRECTION : LONG
{
    PINDIR_INPUT = 0,
    PINDIR_OUTPUT = 1,
};

constexpr int MAX_PIN_NAME = 128;
constexpr int MAX_FILTER_NAME = 128;

struct PIN_INFO
{
    IBaseFilter* pFilter; // AddRef'd: the receiver releases it
    PIN_DIRECTION dir;
    OLECHAR achName[MAX_PIN_NAME];
};

struct FILTER_INFO
{
    OLECHAR achName[MAX_FILTER_NAME];
    IFilterGraph* pGraph; // AddRef'd when not null: the receiver releases it
};

struct IPin : IUnknown
{
    // Called on an output pin: connects it to pReceivePin, with pmt when it is given and complete,
    // else with the first type of this pin, then of the receiver, that both accept.
    virtual HRESULT STDMETHODCALLTYPE Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pmt) = 0;
    // Called on an input pin by the output pin that connects to it.
    virtual HRESULT STDMETHODCALLTYPE ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pmt) = 0;
    virtual HRESULT STDMETHODCALLTYPE Disconnect() = 0;
    virtual HRESULT STDMETHODCALLTYPE ConnectedTo(IPin** pPin) = 0;
    virtual HRESULT STDMETHODCALLTYPE ConnectionMediaType(AM_MEDIA_TYPE* pmt) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryPinInfo(PIN_INFO* pInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryDirection(PIN_DIRECTION* pPinDir) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryId(LPOLESTR* Id) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryAccept(const AM_MEDIA_TYPE* pmt) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumMediaTypes(IEnumMediaTypes** ppEnum) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryInternalConnections(IPin** apPin, ULONG* nPin) = 0;
    virtual HRESULT STDMETHODCALLTYPE EndOfStream() = 0;
    virtual HRESULT STDMETHODCALLTYPE BeginFlush() = 0;
    virtual HRESULT STDMETHODCALLTYPE EndFlush() = 0;
    virtual HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) = 0;
};
QEL_DECLARE_IID(IPin, "{56A86891-0AD4-11CE-B03A-0020AF0BA770}");

struct IEnumPins : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG cPins, IPin** ppPins, ULONG* pcFetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG cPins) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumPins** ppEnum) = 0;
};
QEL_DECLARE_IID(IEnumPins, "{56A86892-0AD4-11CE-B03A-0020AF0BA770}");

// Every type handed out by Next is a new task-memory record the receiver frees (DeleteMediaType).
struct IEnumMediaTypes : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG cMediaTypes, AM_MEDIA_TYPE** ppMediaTypes, ULONG* pcFetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG cMediaTypes) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumMediaTypes** ppEnum) = 0;
};
QEL_DECLARE_IID(IEnumMediaTypes, "{89C31040-846B-11CE-97D3-00AA0055595A}");

struct IBaseFilter : IMediaFilter
{
    virtual HRESULT STDMETHODCALLTYPE EnumPins(IEnumPins** ppEnum) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindPin(LPCOLESTR Id, IPin** ppPin) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryFilterInfo(FILTER_INFO* pInfo) = 0;
    // The graph calls it when the filter joins (pGraph and its name) or leaves it (nulls). The
    // filter does not hold a reference on the graph.
    virtual HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph* pGraph, LPCOLESTR pName) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryVendorInfo(LPOLESTR* pVendorInfo) = 0;
};
QEL_DECLARE_IID(IBaseFilter, "{56A86895-0AD4-11CE-B03A-0020AF0BA770}");

struct ALLOCATOR_PROPERTIES
{
    LONG cBuffers;
    LONG cbBuffer;
    LONG cbAlign;
    LONG cbPrefix;
};

// GetBuffer flags.
constexpr DWORD AM_GBF_NOWAIT = 4;

struct IMemAllocator : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetProperties(ALLOCATOR_PROPERTIES* pProps) = 0;
    virtual HRESULT STDMETHODCALLTYPE Commit() = 0;
    virtual HRESULT STDMETHODCALLTYPE Decommit() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME* pStartTime,
                                                REFERENCE_TIME* pEndTime, DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReleaseBuffer(IMediaSample* pBuffer) = 0;
};
QEL_DECLARE_IID(IMemAllocator, "{56A8689C-0AD4-11CE-B03A-0020AF0BA770}");

struct IMemInputPin : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetAllocator(IMemAllocator** ppAllocator) = 0;
    virtual HRESULT STDMETHODCALLTYPE NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAllocatorRequirements(ALLOCATOR_PROPERTIES* pProps) = 0;
    virtual HRESULT STDMETHODCALLTYPE Receive(IMediaSample* pSample) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReceiveMultiple(IMediaSample** pSamples, LONG nSamples,
                                                      LONG* nSamplesProcessed) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReceiveCanBlock() = 0;
};
QEL_DECLARE_IID(IMemInputPin, "{56A8689D-0AD4-11CE-B03A-0020AF0BA770}");
