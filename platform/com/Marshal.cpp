/*
 * Moves an interface pointer between threads by parking it in a MarshalStream and, on the
 * receiving side, wrapping it with a factory looked up by IID. The factories live in one
 * process-wide table behind a mutex, and an interface must be registered there before a different
 * thread can unmarshal it.
 */
#include "com/Marshal.h"

#include "com/MarshalStream.h"
#include "win/Thread.h"

#include <map>
#include <mutex>

namespace
{
struct ProxyTable
{
    std::mutex Mutex; // guarded by Mutex: Factories
    std::map<IID, com::ProxyFactory> Factories;
};

ProxyTable& Proxies()
{
    // Allocated on first use and never freed, so registration works during static initialisation
    // and lookups still work while statics are destroyed.
    static ProxyTable* const table = new ProxyTable();
    return *table;
}
} // namespace

namespace com
{
bool RegisterInterfaceProxy(REFIID riid, ProxyFactory factory)
{
    ProxyTable& table = Proxies();
    std::lock_guard lock(table.Mutex);
    // A second registration for the same IID replaces the first.
    table.Factories[riid] = factory;
    return true;
}

ProxyFactory FindInterfaceProxy(REFIID riid)
{
    ProxyTable& table = Proxies();
    std::lock_guard lock(table.Mutex);
    auto it = table.Factories.find(riid);
    return it == table.Factories.end() ? nullptr : it->second;
}
} // namespace com

HRESULT CoMarshalInterThreadInterfaceInStream(REFIID riid, LPUNKNOWN pUnk, LPSTREAM* ppStm)
{
    if (!ppStm)
        return E_INVALIDARG;
    *ppStm = nullptr;
    if (!pUnk)
        return E_INVALIDARG;
    if (riid != IID_IUnknown && !com::FindInterfaceProxy(riid))
        return REGDB_E_IIDNOTREG;
    void* pointer = nullptr;
    if (const HRESULT hr = pUnk->QueryInterface(riid, &pointer); FAILED(hr))
        return hr;
    ComPtr<IUnknown> target;
    // QueryInterface already added the reference, so Attach adopts it; adding another would leak
    // the object.
    target.Attach(static_cast<IUnknown*>(pointer));
    return ComObject<MarshalStream>::CreateInstance(IID_IStream, reinterpret_cast<void**>(ppStm), riid, target.Get(),
                                                    GetCurrentThreadId());
}

HRESULT CoGetInterfaceAndReleaseStream(LPSTREAM pStm, REFIID iid, LPVOID* ppv)
{
    if (!ppv)
    {
        if (pStm)
            pStm->Release();
        return E_INVALIDARG;
    }
    *ppv = nullptr;
    if (!pStm)
        return E_INVALIDARG;
    ComPtr<IStream> stream;
    // Adopts the caller's reference, so each return below releases the stream.
    stream.Attach(pStm);
    auto* marshal = dynamic_cast<MarshalStream*>(pStm);
    if (!marshal)
        return E_INVALIDARG;
    IID riid{};
    ComPtr<IUnknown> target;
    DWORD owner = 0;
    if (!marshal->Take(riid, target, owner))
        return E_UNEXPECTED;
    // Take has already emptied the stream, so a wrong iid also uses up the marshalled pointer.
    if (iid != riid && iid != IID_IUnknown)
        return E_NOINTERFACE;
    if (owner == GetCurrentThreadId())
        return target->QueryInterface(iid, ppv);
    const com::ProxyFactory factory = com::FindInterfaceProxy(riid);
    if (!factory)
        return REGDB_E_IIDNOTREG;
    return factory(target.Get(), owner, ppv);
}
