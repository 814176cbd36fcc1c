#include "vcl/TEventDispatch.h"

#include "vcl/TOleControl.h"
#include "win/Thread.h"

#include <algorithm>
#include <new>

TEventDispatch* TEventDispatch::Create(TOleControl* Owner, REFIID EventIID)
{
    return new (std::nothrow) TEventDispatch(Owner, EventIID);
}

void TEventDispatch::Detach()
{
    std::unique_lock Guard(FLock);
    FOwner = nullptr;
    // A delivery on this thread is the caller's own handler, further up its stack.
    const DWORD Self = GetCurrentThreadId();
    FDelivered.wait(Guard, [&] {
        return std::all_of(FDelivering.begin(), FDelivering.end(), [&](DWORD Thread) { return Thread == Self; });
    });
}

HRESULT TEventDispatch::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    if (riid != IID_IUnknown && riid != IID_IDispatch && riid != FEventIID)
        return E_NOINTERFACE;
    *ppvObject = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

ULONG TEventDispatch::AddRef()
{
    return static_cast<ULONG>(++FRefCount);
}

ULONG TEventDispatch::Release()
{
    const LONG Count = --FRefCount;
    if (Count == 0)
        delete this;
    return static_cast<ULONG>(Count);
}

HRESULT TEventDispatch::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT TEventDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (ppTInfo)
        *ppTInfo = nullptr;
    return E_NOTIMPL;
}

HRESULT TEventDispatch::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT TEventDispatch::Invoke(DISPID dispIdMember, REFIID, LCID, WORD, DISPPARAMS* pDispParams, VARIANT*, EXCEPINFO*,
                               UINT*)
{
    DISPPARAMS None{nullptr, nullptr, 0, 0};
    const DWORD Self = GetCurrentThreadId();
    TOleControl* Owner = nullptr;
    {
        std::lock_guard Guard(FLock);
        if (!FOwner)
            return S_OK;
        Owner = FOwner;
        FDelivering.push_back(Self);
    }
    // The lock is not held while the handler runs: a handler that waits for a thread firing an
    // event of its own would wait for ever.
    struct Delivered
    {
        TEventDispatch& Sink;
        DWORD Thread;
        ~Delivered()
        {
            // Told under the lock: a Detach woken by it may let the sink go once it has the lock.
            std::lock_guard Guard(Sink.FLock);
            Sink.FDelivering.erase(std::find(Sink.FDelivering.begin(), Sink.FDelivering.end(), Thread));
            Sink.FDelivered.notify_all();
        }
    } Done{*this, Self};
    try
    {
        Owner->InvokeEvent(dispIdMember, pDispParams ? *pDispParams : None);
    }
    catch (...)
    {
        // A handler's failure stays on the host's side: the control only learns that the
        // event was not handled.
        return DISP_E_EXCEPTION;
    }
    return S_OK;
}
