/*
 * Moves a filter between stopped, paused and running and tells its pins and the derived class
 * about each step. Going up, the pins become active first, then OnPause and OnRun follow; going
 * down to stopped, OnStop runs before the pins become inactive. State changes and the graph, name
 * and clock fields are handled under one recursive lock, whereas EnumPins and FindPin take no lock
 * and rely on Pins().
 */
#include "dshow/graph/BaseFilter.h"

#include "com/ComEnumerator.h"
#include "com/TaskMemory.h"
#include "dshow/graph/BasePin.h"
#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/GraphInterfaces.h"

#include <cstring>

namespace dshow
{
BaseFilter::BaseFilter(const CLSID& clsid) : FClsid(clsid) {}

BaseFilter::~BaseFilter() = default;

HRESULT BaseFilter::GetClassID(CLSID* pClassID)
{
    if (!pClassID)
        return E_POINTER;
    *pClassID = FClsid;
    return S_OK;
}

HRESULT BaseFilter::Stop()
{
    std::lock_guard lock(FLock);
    if (FState == State_Stopped)
        return S_OK;
    HRESULT hr = OnStop();
    // Every pin is made inactive even after a failure; the first failure, OnStop's before any
    // pin's, is the one returned.
    for (BasePin* pin : Pins())
    {
        const HRESULT pinHr = pin->Inactive();
        if (SUCCEEDED(hr) && FAILED(pinHr))
            hr = pinHr;
    }
    // Stopping always ends in the stopped state, whatever a part of it answered.
    FState = State_Stopped;
    return hr;
}

HRESULT BaseFilter::Pause()
{
    std::lock_guard lock(FLock);
    if (FState == State_Paused)
        return S_OK;
    if (FState == State_Stopped)
    {
        for (BasePin* pin : Pins())
            if (const HRESULT hr = pin->Active(); FAILED(hr))
            {
                // Inactive also reaches pins after the failed one that were never activated, so an
                // override must accept that.
                for (BasePin* other : Pins())
                    other->Inactive();
                return hr;
            }
    }
    const HRESULT hr = OnPause();
    if (FAILED(hr))
    {
        // Only a start from stopped has to be undone; when pausing from running fails, the pins
        // stay active and the state stays running.
        if (FState == State_Stopped)
            for (BasePin* pin : Pins())
                pin->Inactive();
        return hr;
    }
    FState = State_Paused;
    return S_OK;
}

HRESULT BaseFilter::Run(REFERENCE_TIME tStart)
{
    std::lock_guard lock(FLock);
    if (FState == State_Running)
        return S_OK;
    // Pause takes FLock again, which only a recursive mutex allows. If OnRun then fails, the
    // filter stays paused with its pins active.
    if (FState == State_Stopped)
        if (const HRESULT hr = Pause(); FAILED(hr))
            return hr;
    const HRESULT hr = OnRun(tStart);
    if (FAILED(hr))
        return hr;
    FState = State_Running;
    return S_OK;
}

HRESULT BaseFilter::GetState(DWORD, FILTER_STATE* State)
{
    if (!State)
        return E_POINTER;
    *State = this->State();
    return S_OK;
}

HRESULT BaseFilter::SetSyncSource(IReferenceClock* pClock)
{
    std::lock_guard lock(FLock);
    FClock = pClock;
    return S_OK;
}

HRESULT BaseFilter::GetSyncSource(IReferenceClock** pClock)
{
    if (!pClock)
        return E_POINTER;
    std::lock_guard lock(FLock);
    return FClock.CopyTo(pClock);
}

HRESULT BaseFilter::EnumPins(IEnumPins** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    std::vector<ComPtr<IPin>> pins;
    for (BasePin* pin : Pins())
        pins.emplace_back(static_cast<IPin*>(pin));
    return ComEnumerator<IEnumPins, com::InterfaceItems<IPin>>::Create(std::move(pins), ppEnum);
}

HRESULT BaseFilter::FindPin(LPCOLESTR Id, IPin** ppPin)
{
    if (!Id || !ppPin)
        return E_POINTER;
    *ppPin = nullptr;
    for (BasePin* pin : Pins())
        if (pin->Name() == Id)
        {
            *ppPin = pin;
            (*ppPin)->AddRef();
            return S_OK;
        }
    return VFW_E_NOT_FOUND;
}

HRESULT BaseFilter::QueryFilterInfo(FILTER_INFO* pInfo)
{
    if (!pInfo)
        return E_POINTER;
    std::lock_guard lock(FLock);
    // One character is kept for the terminator: a name of exactly MAX_FILTER_NAME characters loses
    // its last one.
    const std::size_t n = FName.size() < MAX_FILTER_NAME - 1 ? FName.size() : MAX_FILTER_NAME - 1;
    std::memcpy(pInfo->achName, FName.data(), n);
    pInfo->achName[n] = '\0';
    pInfo->pGraph = FGraph;
    // The caller gets its own reference to the graph and must release it.
    if (FGraph)
        FGraph->AddRef();
    return S_OK;
}

HRESULT BaseFilter::JoinFilterGraph(IFilterGraph* pGraph, LPCOLESTR pName)
{
    std::lock_guard lock(FLock);
    FGraph = pGraph;
    // Leaving the graph (null pGraph) clears the name too, and a null pName counts as empty.
    FName = pGraph && pName ? pName : "";
    return S_OK;
}

HRESULT BaseFilter::QueryVendorInfo(LPOLESTR* pVendorInfo)
{
    if (!pVendorInfo)
        return E_POINTER;
    *pVendorInfo = nullptr;
    return E_NOTIMPL;
}

} // namespace dshow
