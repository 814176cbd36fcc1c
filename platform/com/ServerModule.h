#pragma once
// The frame of a component server module (a shared module built with qel_com_server() in CMake).
// One source file of the module says
//
//     QEL_COM_SERVER_MODULE();
//
// which gives the module its own ComModule (ThisComModule, hidden from other modules) and the four
// exported entry points with C linkage:
//   DllGetClassObject    the class object of a class of the module's object map
//   DllCanUnloadNow      S_OK when no object of the module lives and no lock is held
//   DllRegisterServer    writes the registry entries of the map's classes, naming this module's file
//   DllUnregisterServer  removes them
// The classes enter the map with QEL_OBJECT_ENTRY_AUTO (ObjectMap.h). There is no DllMain: static
// constructors and destructors of the module do what it would.

#include "com/ComModule.h"
#include "com/ObjectMap.h"

#include <string>

namespace com
{
// The absolute path of the module file that contains the given address.
std::string ModulePathOf(const void* address);
} // namespace com

#define QEL_COM_EXPORT extern "C" __attribute__((visibility("default")))

#define QEL_COM_SERVER_MODULE()                                                                                        \
    __attribute__((visibility("hidden"))) ComModule& ThisComModule()                                                   \
    {                                                                                                                  \
        static ComModule module;                                                                                       \
        return module;                                                                                                 \
    }                                                                                                                  \
    QEL_COM_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv)                                \
    {                                                                                                                  \
        return ThisComModule().GetClassObject(rclsid, riid, ppv);                                                      \
    }                                                                                                                  \
    QEL_COM_EXPORT HRESULT DllCanUnloadNow()                                                                           \
    {                                                                                                                  \
        return ThisComModule().CanUnloadNow();                                                                         \
    }                                                                                                                  \
    QEL_COM_EXPORT HRESULT DllRegisterServer()                                                                         \
    {                                                                                                                  \
        return ThisComModule().RegisterServer(::com::ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer))); \
    }                                                                                                                  \
    QEL_COM_EXPORT HRESULT DllUnregisterServer()                                                                       \
    {                                                                                                                  \
        return ThisComModule().UnregisterServer();                                                                     \
    }                                                                                                                  \
    static_assert(true)
