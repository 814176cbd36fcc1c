#pragma once
// One connection point of an object, for one event interface: keeps the connected sinks in
// connection order and fires to them. It is a member of the object that owns it (its container)
// and shares the container's reference count: holding the point keeps the object alive.
//
//     class CTestObject : public ComObjectRoot, public ITestObject, public ConnectionPointContainerImpl
//     {
//         ConnectionPoint FEvents{this, IID__ITestEvents};
//     public:
//         CTestObject() { AddConnectionPoint(FEvents); }
//         void Fire_OnError(LONG code, BSTR text)
//         {
//             VARIANT args[2]; ... args[0] = VT_I4 code, args[1] = VT_BSTR text
//             FEvents.InvokeSinks(1, args, 2);
//         }
//     };
//
// Sinks may connect, disconnect and fire from any thread. Firing runs synchronously on the firing
// thread, on a snapshot of the sinks taken when it starts, so a sink may disconnect during an event.

#include "com/ComPtr.h"
#include "com/ConnectionPoints.h"

#include <mutex>
#include <vector>

class ConnectionPoint final : public IConnectionPoint
{
public:
    ConnectionPoint(IConnectionPointContainer* container, REFIID riid);
    ~ConnectionPoint();
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* pIID) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override;
    // The sink is asked for the point's interface (CONNECT_E_CANNOTCONNECT when it lacks it); that
    // interface pointer is what the point keeps and fires to.
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override;
    // CONNECT_E_NOCONNECTION for a cookie not in use.
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD dwCookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** ppEnum) override;

    REFIID GetIID() const { return FIid; }

    // The connected sinks' interface pointers, in connection order.
    std::vector<ComPtr<IUnknown>> GetSinks() const;

    // Sinks of a typed (vtable) event interface I, in connection order; I must be the point's interface.
    template <class I>
    std::vector<ComPtr<I>> GetSinksAs() const
    {
        std::vector<ComPtr<I>> sinks;
        for (const ComPtr<IUnknown>& sink : GetSinks())
            sinks.emplace_back(reinterpret_cast<I*>(sink.Get()));
        return sinks;
    }

    // Calls Invoke(dispid, DISPATCH_METHOD) on every sink of a dispatch event interface, in
    // connection order. args are in the order of the event's parameters; they stay the caller's.
    void InvokeSinks(DISPID dispid, VARIANT* args = nullptr, UINT count = 0) const;

    // Disconnects every sink.
    void UnadviseAll();

private:
    struct Connection
    {
        DWORD Cookie;
        IUnknown* Sink;
    };

    IConnectionPointContainer* FContainer;
    IID FIid;
    mutable std::mutex FMutex; // guarded by FMutex: FConnections, FNextCookie (never held while a sink is called)
    std::vector<Connection> FConnections;
    DWORD FNextCookie = 1;
};
