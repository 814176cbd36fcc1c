#pragma once
// Making objects by class id. CoCreateInstance and CoGetClassObject look first in the in-process
// class table (the object map of the process module: the platform's own classes), then in the
// registry: HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 names a component server module, which
// is loaded once (dlopen) and asked through its DllGetClassObject. The calling thread must have
// called CoInitialize(Ex) (CO_E_NOTINITIALIZED otherwise).

#include "com/Guid.h"
#include "com/Unknown.h"

#include <cstddef>
#include <string>

enum CLSCTX : DWORD
{
    CLSCTX_INPROC_SERVER = 0x1,
    CLSCTX_INPROC_HANDLER = 0x2,
    CLSCTX_LOCAL_SERVER = 0x4,
    CLSCTX_REMOTE_SERVER = 0x10,
    CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
    CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
    CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
};

// Only in-process servers exist here: a context without CLSCTX_INPROC_SERVER answers
// REGDB_E_CLASSNOTREG. A class that is neither in the table nor registered answers
// REGDB_E_CLASSNOTREG; a registered module that cannot be loaded CO_E_DLLNOTFOUND (or
// HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND) when the file is gone), one without DllGetClassObject
// CO_E_ERRORINDLL. pvReserved must be null.
HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvReserved, REFIID riid, LPVOID* ppv);
HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv);

// Unloads the loaded server modules whose DllCanUnloadNow answers S_OK. Call it when no other
// thread is in the middle of releasing an object of such a module.
void CoFreeUnusedLibraries();

// The class of a ProgID (versioned, or version-independent through its CLSID or CurVer entry);
// CO_E_CLASSSTRING for an unknown ProgID.
HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid);
// The ProgID registered for a class, in a CoTaskMemAlloc buffer; REGDB_E_CLASSNOTREG when none.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID);

namespace com
{
// Number of server modules loaded now (for tests and diagnostics).
std::size_t LoadedServerCount();
// The text of the last failure to load a server module on this thread (the loader's message).
std::string LastServerLoadError();
} // namespace com
