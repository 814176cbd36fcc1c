/*
 * Keeps a module's object map and answers class lookup, registration and unload queries. Loops
 * over the map run on a copy taken under the mutex, so class-object creators and registry code are
 * called without the lock held. The lock count is a separate atomic that does not need the mutex.
 */
#include "com/ComModule.h"

#include "com/Registration.h"

ComModule& ThisComModule()
{
    return com::ProcessModule();
}

namespace com
{
ComModule& ProcessModule()
{
    // Never destroyed: objects of the platform may still be released while the process ends.
    static ComModule* const module = new ComModule();
    return *module;
}
} // namespace com

void ComModule::AddObjectEntry(const ObjectEntry& entry)
{
    std::lock_guard lock(FMutex);
    FEntries.push_back(entry);
}

std::vector<ObjectEntry> ComModule::Entries() const
{
    std::lock_guard lock(FMutex);
    return FEntries;
}

bool ComModule::HasClass(REFCLSID rclsid) const
{
    for (const ObjectEntry& entry : Entries())
        if (entry.Clsid == rclsid)
            return true;
    return false;
}

HRESULT ComModule::GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) const
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // AddObjectEntry does not reject duplicates, so the first entry added for a CLSID wins.
    for (const ObjectEntry& entry : Entries())
        if (entry.Clsid == rclsid)
            return entry.CreateClassObject(riid, ppv);
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ComModule::CanUnloadNow() const
{
    return FLockCount == 0 ? S_OK : S_FALSE;
}

HRESULT ComModule::RegisterServer(const std::string& modulePath) const
{
    for (const ObjectEntry& entry : Entries())
    {
        const ClassRegistration* registration = entry.Registration ? entry.Registration() : nullptr;
        if (!registration)
            continue;
        // The first failure ends the loop; classes registered before it stay registered.
        if (const HRESULT hr = com::RegisterClassEntries(entry.Clsid, *registration, modulePath); FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT ComModule::UnregisterServer() const
{
    HRESULT result = S_OK;
    for (const ObjectEntry& entry : Entries())
    {
        const ClassRegistration* registration = entry.Registration ? entry.Registration() : nullptr;
        if (!registration)
            continue;
        // A failure does not stop the loop, so the remaining classes are still tried; the last
        // failure is the one returned.
        if (const HRESULT hr = com::UnregisterClassEntries(entry.Clsid, *registration); FAILED(hr))
            result = hr;
    }
    return result;
}
