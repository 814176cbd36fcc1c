#pragma once
// The sink a TOleControl connects to its control's event interface: every event arrives as
// Invoke(DISPID, arguments) and goes to the host's InvokeEvent, on the thread that fired it (a
// control may fire from a worker thread). The sink answers IUnknown, IDispatch and the event
// interface's IID, which is only known at run time. Once the host detaches (it goes), events are
// dropped; Detach waits for the events other threads are delivering, so the host is never called
// after it. Events of different threads are delivered side by side: a handler on one thread may
// wait for another thread that fires an event meanwhile.

#include "com/Dispatch.h"
#include "win/WinTypes.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

class TOleControl;

class TEventDispatch final : public IDispatch
{
public:
    // One reference, the caller's.
    static TEventDispatch* Create(TOleControl* Owner, REFIID EventIID);

    void Detach();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                                     VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

private:
    TEventDispatch(TOleControl* Owner, REFIID EventIID) : FOwner(Owner), FEventIID(EventIID) {}
    ~TEventDispatch() = default;

    std::mutex FLock; // guarded by FLock: FOwner, FDelivering
    std::condition_variable FDelivered;
    TOleControl* FOwner;
    // The threads delivering an event now, once for each delivery under way (a handler may fire
    // another event on its own thread).
    std::vector<DWORD> FDelivering;
    const IID FEventIID;
    std::atomic<LONG> FRefCount{1};
};
