#pragma once
// Base of a hand-written proxy for an interface I marshalled to another thread (Marshal.h). The
// proxy implements each method of I by running the call on the owner thread:
//
//     class Hestan4Proxy final : public ThreadProxy<IHestan4>
//     {
//     public:
//         using ThreadProxy::ThreadProxy;
//         HRESULT _OnTimer() override { return CallOnOwner([](IHestan4* t) { return t->_OnTimer(); }); }
//         ...
//     };
//     QEL_REGISTER_PROXY(IHestan4, Hestan4Proxy);
//
// The proxy holds one reference on the object, released on the owner thread when the proxy goes.

#include "com/ComPtr.h"
#include "com/Marshal.h"
#include "win/MessageQueue.h"

#include <atomic>
#include <new>

template <class I>
class ThreadProxy : public I
{
public:
    // Takes a reference on target.
    ThreadProxy(I* target, DWORD ownerThread) : FTarget(target), FOwner(ownerThread) { FTarget->AddRef(); }
    virtual ~ThreadProxy() = default;
    ThreadProxy(const ThreadProxy&) = delete;
    ThreadProxy& operator=(const ThreadProxy&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (!ppvObject)
            return E_POINTER;
        *ppvObject = nullptr;
        if (riid != IID_IUnknown && riid != IID_Of<I>())
            return E_NOINTERFACE;
        *ppvObject = static_cast<I*>(this);
        AddRef();
        return S_OK;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++FRefCount); }

    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG count = --FRefCount;
        if (count == 0)
        {
            I* target = FTarget;
            if (!RunOnThreadAndWait(FOwner, [target] { target->Release(); }))
                target->Release(); // the owner thread is gone: nobody else can run it now
            delete this;
        }
        return static_cast<ULONG>(count);
    }

    DWORD OwnerThread() const { return FOwner; }

protected:
    // Runs call(target) on the owner thread and waits for its result.
    template <class Call>
    HRESULT CallOnOwner(Call&& call)
    {
        HRESULT hr = E_UNEXPECTED;
        I* target = FTarget;
        if (!RunOnThreadAndWait(FOwner, [&] { hr = call(target); }))
            return RPC_E_DISCONNECTED;
        return hr;
    }

private:
    I* FTarget;
    DWORD FOwner;
    std::atomic<LONG> FRefCount{0};
};

namespace com
{
template <class Proxy, class I>
HRESULT MakeThreadProxy(IUnknown* target, DWORD ownerThread, void** ppv)
{
    auto* proxy = new (std::nothrow) Proxy(reinterpret_cast<I*>(target), ownerThread);
    if (!proxy)
        return E_OUTOFMEMORY;
    proxy->AddRef();
    const HRESULT hr = proxy->QueryInterface(IID_Of<I>(), ppv);
    proxy->Release();
    return hr;
}
} // namespace com

#define QEL_REGISTER_PROXY(Interface, Proxy)                                                                           \
    [[maybe_unused]] static const bool qelProxy_##Proxy = ::com::RegisterInterfaceProxy(                               \
        IID_Of<Interface>(), &::com::MakeThreadProxy<Proxy, Interface>)
