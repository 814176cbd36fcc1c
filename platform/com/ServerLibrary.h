#pragma once
// One loaded component server module (dlopen) and its four entry points:
// DllGetClassObject, DllCanUnloadNow, DllRegisterServer and DllUnregisterServer, all with C linkage.
// The module is unloaded when the object goes away.

#include "com/Guid.h"

#include <memory>
#include <string>

class ServerLibrary
{
public:
    using GetClassObjectProc = HRESULT (*)(REFCLSID, REFIID, void**);
    using CanUnloadNowProc = HRESULT (*)();
    using RegisterProc = HRESULT (*)();

    ~ServerLibrary();
    ServerLibrary(const ServerLibrary&) = delete;
    ServerLibrary& operator=(const ServerLibrary&) = delete;

    // Loads a module. On failure: HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND) for a missing file,
    // CO_E_DLLNOTFOUND for a file that is not a loadable module; error receives the loader's text.
    static HRESULT Load(const std::string& path, std::unique_ptr<ServerLibrary>& library, std::string& error);

    const std::string& Path() const { return FPath; }
    bool HasEntryPoint(const char* name) const;

    // The calls below answer CO_E_ERRORINDLL when the module lacks the entry point.
    HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) const;
    HRESULT CanUnloadNow() const;
    HRESULT RegisterServer() const;
    HRESULT UnregisterServer() const;

private:
    ServerLibrary(std::string path, void* handle);
    void* Symbol(const char* name) const;

    std::string FPath;
    void* FHandle;
};
