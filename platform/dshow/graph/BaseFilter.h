#pragma once
// The common part of every filter of this layer: state (stopped, paused, running), the graph it
// belongs to and its name there, its pins, and the filter lock.
//
// A derived class lists its pins (Pins) and may act on state changes (OnPause, OnRun, OnStop), which
// run under the filter lock. Streaming threads never take the filter lock; a filter stops its
// streaming inside OnStop/OnPause, so no sample is pushed once the state has left running.

#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "dshow/graph/FilterInterfaces.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace dshow
{
class BasePin;

class BaseFilter : public ComObjectRoot, public IBaseFilter
{
public:
    explicit BaseFilter(const CLSID& clsid);
    virtual ~BaseFilter();

    // IPersist
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* pClassID) override;
    // IMediaFilter
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Pause() override;
    HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME tStart) override;
    HRESULT STDMETHODCALLTYPE GetState(DWORD dwMilliSecsTimeout, FILTER_STATE* State) override;
    HRESULT STDMETHODCALLTYPE SetSyncSource(IReferenceClock* pClock) override;
    HRESULT STDMETHODCALLTYPE GetSyncSource(IReferenceClock** pClock) override;
    // IBaseFilter
    HRESULT STDMETHODCALLTYPE EnumPins(IEnumPins** ppEnum) override;
    HRESULT STDMETHODCALLTYPE FindPin(LPCOLESTR Id, IPin** ppPin) override;
    HRESULT STDMETHODCALLTYPE QueryFilterInfo(FILTER_INFO* pInfo) override;
    HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph* pGraph, LPCOLESTR pName) override;
    HRESULT STDMETHODCALLTYPE QueryVendorInfo(LPOLESTR* pVendorInfo) override;

    // Readable from any thread without the filter lock.
    FILTER_STATE State() const { return FState.load(); }
    std::recursive_mutex& FilterLock() const { return FLock; }
    // The filter's identity, which its pins report as their owner.
    IUnknown* Owner() { return static_cast<IBaseFilter*>(this); }

    // The pins in their order: inputs and outputs as the filter presents them.
    virtual std::vector<BasePin*> Pins() = 0;

protected:
    // Stopped or running to paused: streaming stops (from running); pins are active already.
    virtual HRESULT OnPause() { return S_OK; }
    virtual HRESULT OnRun(REFERENCE_TIME /*start*/) { return S_OK; }
    virtual HRESULT OnStop() { return S_OK; }

private:
    CLSID FClsid;
    mutable std::recursive_mutex FLock;              // guarded by FLock: changes of FState, FGraph, FName, FClock
    std::atomic<FILTER_STATE> FState{State_Stopped}; // read without the lock by streaming threads
    IFilterGraph* FGraph = nullptr;                  // not held: the graph holds the filter
    std::string FName;
    ComPtr<IReferenceClock> FClock;
};
} // namespace dshow
