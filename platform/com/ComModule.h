#pragma once
// A module's own state: its lock count (live objects and LockServer locks) and its object map
// (the classes it makes, with their registration data).
//
// Every binary has one ComModule, reached with ThisComModule(): a component server module gets
// its own from QEL_COM_SERVER_MODULE (ServerModule.h); every other binary (the platform
// libraries, programs, tests) shares the process module of this layer, whose object map is the
// in-process class table that CoCreateInstance looks in before the registry.

#include "com/Registration.h"
#include "com/Unknown.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class ComModule;

// The module of the calling code.
ComModule& ThisComModule();

namespace com
{
// The process module of this layer (what ThisComModule gives outside component server modules).
ComModule& ProcessModule();
} // namespace com

// One class of a module's object map.
struct ObjectEntry
{
    CLSID Clsid;
    // Makes a class object (class factory) of the class and hands out riid.
    HRESULT (*CreateClassObject)(REFIID riid, void** ppv);
    // The class's registry entries, or null for a class that is never written to the registry.
    const ClassRegistration* (*Registration)();
};

class ComModule
{
public:
    ComModule() = default;
    ComModule(const ComModule&) = delete;
    ComModule& operator=(const ComModule&) = delete;

    LONG Lock() { return ++FLockCount; }
    LONG Unlock() { return --FLockCount; }
    LONG GetLockCount() const { return FLockCount; }

    void AddObjectEntry(const ObjectEntry& entry);
    bool HasClass(REFCLSID rclsid) const;

    // DllGetClassObject: the class object of a class of the map, CLASS_E_CLASSNOTAVAILABLE otherwise.
    HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) const;
    // DllCanUnloadNow: S_OK when no object lives and no lock is held, S_FALSE otherwise.
    HRESULT CanUnloadNow() const;
    // DllRegisterServer: writes the registry entries of every registered class of the map, naming
    // modulePath as their in-process server.
    HRESULT RegisterServer(const std::string& modulePath) const;
    // DllUnregisterServer: removes them again.
    HRESULT UnregisterServer() const;

private:
    std::vector<ObjectEntry> Entries() const;

    std::atomic<LONG> FLockCount{0};
    mutable std::mutex FMutex; // guarded by FMutex: FEntries
    std::vector<ObjectEntry> FEntries;
};
