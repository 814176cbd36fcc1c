/*
 * Turns a class id into a class object or a new instance. CoCreateInstance gets the factory
 * through CoGetClassObject, which tries the process's own class table and then the registered
 * server modules. Loaded modules sit in one mutex-guarded map keyed by path, shared by all
 * threads, while the last load error is kept per thread.
 */
#include "com/ClassObjects.h"

#include "com/Apartment.h"
#include "com/ClassFactory.h"
#include "com/ComPtr.h"
#include "com/Registration.h"
#include "com/ServerLibrary.h"

#include <map>
#include <mutex>

namespace
{
// The server modules loaded so far, by path. Kept for the life of the process unless
// CoFreeUnusedLibraries finds them idle.
struct LoadedServers
{
    std::mutex Mutex; // guarded by Mutex: Libraries
    std::map<std::string, std::unique_ptr<ServerLibrary>> Libraries;
};

LoadedServers& Servers()
{
    // Never destroyed: unloading modules at exit could pull code from under objects still alive.
    static LoadedServers* const servers = new LoadedServers();
    return *servers;
}

thread_local std::string LastLoadError;

HRESULT GetRegisteredClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    std::string path;
    if (const HRESULT hr = com::FindInprocServer(rclsid, path); FAILED(hr))
        return hr;
    LoadedServers& servers = Servers();
    // The lock is held through the load and the GetClassObject call, so two threads cannot load
    // the same path twice and CoFreeUnusedLibraries cannot drop the module in between.
    std::lock_guard lock(servers.Mutex);
    auto it = servers.Libraries.find(path);
    if (it == servers.Libraries.end())
    {
        std::unique_ptr<ServerLibrary> library;
        // A failed load adds nothing to the map, so the next request for the class tries again.
        if (const HRESULT hr = ServerLibrary::Load(path, library, LastLoadError); FAILED(hr))
            return hr;
        it = servers.Libraries.emplace(path, std::move(library)).first;
    }
    return it->second->GetClassObject(rclsid, riid, ppv);
}
} // namespace

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvReserved, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    *ppv = nullptr;
    if (pvReserved)
        return E_INVALIDARG;
    if (!com::IsThreadInitialized())
        return CO_E_NOTINITIALIZED;
    if (!(dwClsContext & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    // A class in the process table wins over a registered one, and an error from the table is
    // returned without trying the registry.
    if (com::ProcessModule().HasClass(rclsid))
        return com::ProcessModule().GetClassObject(rclsid, riid, ppv);
    return GetRegisteredClassObject(rclsid, riid, ppv);
}

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    ComPtr<IClassFactory> factory;
    if (const HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory,
                                            reinterpret_cast<void**>(&factory));
        FAILED(hr))
        return hr;
    // The factory reference is released on return; the new object has to keep its own module
    // loaded.
    return factory->CreateInstance(pUnkOuter, riid, ppv);
}

void CoFreeUnusedLibraries()
{
    LoadedServers& servers = Servers();
    std::lock_guard lock(servers.Mutex);
    for (auto it = servers.Libraries.begin(); it != servers.Libraries.end();)
    {
        // Erasing the entry destroys its ServerLibrary; erase returns the next entry, so the loop
        // goes on from a valid iterator.
        if (it->second->CanUnloadNow() == S_OK)
            it = servers.Libraries.erase(it);
        else
            ++it;
    }
}

namespace com
{
std::size_t LoadedServerCount()
{
    LoadedServers& servers = Servers();
    std::lock_guard lock(servers.Mutex);
    return servers.Libraries.size();
}

std::string LastServerLoadError()
{
    return LastLoadError;
}
} // namespace com
