/*
 * Keeps the sinks of one event interface and delivers events to them. Advise stores the pointer a
 * sink gives for that interface under a new cookie, and Unadvise takes the entry out by that
 * cookie. Firing and enumeration copy the list under the mutex, each copy holding its own
 * references, then work on the copy without the lock. The point has no reference count itself:
 * AddRef and Release go to the container.
 */
#include "com/ConnectionPoint.h"

#include "com/ComEnumerator.h"

#include <algorithm>

namespace
{
// The connections of an enumerator: the snapshot holds a reference to each sink, and every
// CONNECTDATA handed out carries one more, which the receiver releases.
struct ConnectionItems
{
    struct Stored
    {
        ComPtr<IUnknown> Sink;
        DWORD Cookie;
    };
    using Item = CONNECTDATA;
    // Adding a reference allocates nothing, so this always succeeds and Next has nothing to roll
    // back.
    static bool HandOut(const Stored& stored, Item& item)
    {
        stored.Sink.CopyTo(&item.pUnk);
        item.dwCookie = stored.Cookie;
        return true;
    }
    static void TakeBack(Item& item)
    {
        if (item.pUnk)
            item.pUnk->Release();
        item.pUnk = nullptr;
    }
};
} // namespace

ConnectionPoint::ConnectionPoint(IConnectionPointContainer* container, REFIID riid) : FContainer(container), FIid(riid)
{}

ConnectionPoint::~ConnectionPoint()
{
    UnadviseAll();
}

HRESULT ConnectionPoint::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    // The container's other interfaces are not reachable from here: the point answers with its own
    // identity.
    if (riid != IID_IUnknown && riid != IID_IConnectionPoint)
        return E_NOINTERFACE;
    *ppvObject = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

ULONG ConnectionPoint::AddRef()
{
    return FContainer->AddRef();
}

ULONG ConnectionPoint::Release()
{
    return FContainer->Release();
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* pIID)
{
    if (!pIID)
        return E_POINTER;
    *pIID = FIid;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** ppCPC)
{
    if (!ppCPC)
        return E_POINTER;
    *ppCPC = FContainer;
    FContainer->AddRef();
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* pUnkSink, DWORD* pdwCookie)
{
    if (!pdwCookie)
        return E_POINTER;
    *pdwCookie = 0;
    if (!pUnkSink)
        return E_POINTER;
    void* sink = nullptr;
    // The reference QueryInterface adds becomes the list's own, so no AddRef follows; Unadvise or
    // UnadviseAll releases it.
    if (FAILED(pUnkSink->QueryInterface(FIid, &sink)) || !sink)
        return CONNECT_E_CANNOTCONNECT;
    std::lock_guard lock(FMutex);
    // Counting starts at 1, so the 0 written on failure matches no cookie until the counter wraps.
    const DWORD cookie = FNextCookie++;
    FConnections.push_back({cookie, static_cast<IUnknown*>(sink)});
    *pdwCookie = cookie;
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD dwCookie)
{
    IUnknown* sink = nullptr;
    {
        std::lock_guard lock(FMutex);
        auto it = std::find_if(FConnections.begin(), FConnections.end(),
                               [&](const Connection& c) { return c.Cookie == dwCookie; });
        if (it == FConnections.end())
            return CONNECT_E_NOCONNECTION;
        sink = it->Sink;
        FConnections.erase(it);
    }
    sink->Release(); // outside the lock: the sink may call back into the point
    return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = nullptr;
    std::vector<ConnectionItems::Stored> items;
    {
        // The snapshot takes its own references before the lock is left.
        std::lock_guard lock(FMutex);
        for (const Connection& c : FConnections)
            items.push_back({c.Sink, c.Cookie});
    }
    return ComEnumerator<IEnumConnections, ConnectionItems>::Create(std::move(items), ppEnum);
}

std::vector<ComPtr<IUnknown>> ConnectionPoint::GetSinks() const
{
    std::lock_guard lock(FMutex);
    std::vector<ComPtr<IUnknown>> sinks;
    sinks.reserve(FConnections.size());
    // References are added while the lock is held, so a concurrent Unadvise cannot free a sink
    // first.
    for (const Connection& c : FConnections)
        sinks.emplace_back(c.Sink);
    return sinks;
}

void ConnectionPoint::InvokeSinks(DISPID dispid, VARIANT* args, UINT count) const
{
    // Invoke takes the arguments last first.
    std::vector<VARIANT> reversed(args, args + count);
    // The copies are shallow, so strings and interfaces in them stay the caller's and are not
    // cleared. Arguments {code, text} become {text, code}.
    std::reverse(reversed.begin(), reversed.end());
    DISPPARAMS params{reversed.data(), nullptr, count, 0};
    // A sink disconnected during the loop still gets this event.
    for (const ComPtr<IUnknown>& sink : GetSinks())
    {
        ComPtr<IDispatch> dispatch;
        if (FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
            continue;
        VARIANT result;
        VariantInit(&result);
        // The HRESULT is ignored: a failing sink does not keep the event from the next one.
        dispatch->Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
        VariantClear(&result);
    }
}

void ConnectionPoint::UnadviseAll()
{
    std::vector<Connection> connections;
    {
        std::lock_guard lock(FMutex);
        connections.swap(FConnections);
    }
    // A sink that calls Unadvise from here finds its cookie already gone and gets
    // CONNECT_E_NOCONNECTION.
    for (const Connection& c : connections)
        c.Sink->Release();
}
