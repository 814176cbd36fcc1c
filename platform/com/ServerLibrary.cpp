/*
 * Loads an in-process server module with dlopen and calls its exported COM entry points. Load
 * creates the object, which owns the handle and closes it on destruction. Each call looks its
 * entry point up by name.
 */
#include "com/ServerLibrary.h"

#include "com/HResult.h"

#include <dlfcn.h>
#include <sys/stat.h>

ServerLibrary::ServerLibrary(std::string path, void* handle) : FPath(std::move(path)), FHandle(handle) {}

// Closing may unmap the module's code, so objects and function pointers obtained from it must be
// gone by then.
ServerLibrary::~ServerLibrary()
{
    if (FHandle)
        dlclose(FHandle);
}

HRESULT ServerLibrary::Load(const std::string& path, std::unique_ptr<ServerLibrary>& library, std::string& error)
{
    // Releases any library already held, so the caller has none after a failure.
    library.reset();
    struct stat info
    {};
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    {
        error = "The specified module could not be found.";
        return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
    }
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
    // module's symbols from resolving references in libraries loaded afterwards.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
        const char* text = dlerror();
        error = text ? text : "the module could not be loaded";
        return CO_E_DLLNOTFOUND;
    }
    library.reset(new ServerLibrary(path, handle));
    return S_OK;
}

void* ServerLibrary::Symbol(const char* name) const
{
    return dlsym(FHandle, name);
}

bool ServerLibrary::HasEntryPoint(const char* name) const
{
    return Symbol(name) != nullptr;
}

HRESULT ServerLibrary::GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) const
{
    auto proc = reinterpret_cast<GetClassObjectProc>(Symbol("DllGetClassObject"));
    if (!proc)
        return CO_E_ERRORINDLL;
    return proc(rclsid, riid, ppv);
}

HRESULT ServerLibrary::CanUnloadNow() const
{
    auto proc = reinterpret_cast<CanUnloadNowProc>(Symbol("DllCanUnloadNow"));
    if (!proc)
        return S_FALSE; // without the entry point the module cannot tell, so it stays
    return proc();
}

HRESULT ServerLibrary::RegisterServer() const
{
    auto proc = reinterpret_cast<RegisterProc>(Symbol("DllRegisterServer"));
    return proc ? proc() : CO_E_ERRORINDLL;
}

HRESULT ServerLibrary::UnregisterServer() const
{
    auto proc = reinterpret_cast<RegisterProc>(Symbol("DllUnregisterServer"));
    return proc ? proc() : CO_E_ERRORINDLL;
}
