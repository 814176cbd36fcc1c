#pragma once
// The sink a TOleControl connects to its control's event interface: every event arrives as
// Invoke(DISPID, arguments) and goes to the host's InvokeEvent, on the thread that fired it (a
// control may fire from a worker thread). The sink answers IUnknown, IDispatch and the event
// interface's IID, which is only known at run time. Once the host detaches (it goes), events are
// dropped; Detach waits for an event being delivered, so the host is never called after it.

#include "com/Dispatch.h"

#include <atomic>
#include <mutex>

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

    std::recursive_mutex FLock; // guarded by FLock: FOwner (held while an event is delivered)
    TOleControl* FOwner;
    const IID FEventIID;
    std::atomic<LONG> FRefCount{1};
};
