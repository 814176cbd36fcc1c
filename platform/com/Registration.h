#pragma once
// The registry entries of a component class, written under HKEY_CLASSES_ROOT when its module is
// registered and removed when it is unregistered:
//
//   CLSID\{clsid}                              (default) Description
//   CLSID\{clsid}\ProgID                       (default) ProgId
//   CLSID\{clsid}\VersionIndependentProgID     (default) VersionIndependentProgId
//   CLSID\{clsid}\InprocServer32               (default) module path, ThreadingModel
//   CLSID\{clsid}\TypeLib                      (default) {libid}        (when TypeLib is set)
//   CLSID\{clsid}\Version                      (default) TypeLibVersion (when TypeLib is set)
//   CLSID\{clsid}\<each of Subkeys>            ("Control", "Programmable")
//   CLSID\{clsid}\<ClassValues key>            (ToolboxBitmap32, MiscStatus ...)
//   <ProgId>                                   (default) Description; \CLSID (default) {clsid}
//   <VersionIndependentProgId>                 (default) Description; \CLSID; \CurVer (default) ProgId
//   TypeLib\{libid}\<TypeLibVersion>           (default) TypeLibName    (when TypeLib is set)
//   <each of Extra>                            (AppID entries and the like)
//
// "%MODULE%" in any value stands for the module's path. Unregistering deletes the CLSID key, both
// ProgID keys, the type-library key and the keys named in Extra, each with everything below it.

#include "com/Guid.h"

#include <string>
#include <vector>

struct RegistryEntry
{
    std::string Key;  // below HKEY_CLASSES_ROOT (Extra) or below CLSID\{clsid} (ClassValues)
    std::string Name; // value name; empty for the key's default value
    std::string Data; // REG_SZ data
};

struct ClassRegistration
{
    std::string ProgId;
    std::string VersionIndependentProgId;
    std::string Description;
    std::string ThreadingModel = "Apartment";
    GUID TypeLib = GUID_NULL;
    std::string TypeLibVersion = "1.0";
    std::string TypeLibName;
    std::vector<std::string> Subkeys;
    std::vector<RegistryEntry> ClassValues;
    std::vector<RegistryEntry> Extra;
};

namespace com
{
// REGDB_E_WRITEREGDB when the registry refuses a write.
HRESULT RegisterClassEntries(REFCLSID clsid, const ClassRegistration& registration, const std::string& modulePath);
// Keys already missing are no error.
HRESULT UnregisterClassEntries(REFCLSID clsid, const ClassRegistration& registration);

// The in-process server module registered for a class; REGDB_E_CLASSNOTREG when there is none.
HRESULT FindInprocServer(REFCLSID clsid, std::string& modulePath);
} // namespace com
