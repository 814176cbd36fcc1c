#pragma once
// The object table behind kernel handles. Every HANDLE this layer gives out (threads, events,
// mutexes, processes, file and find handles) names one KernelObject; the table keeps the object
// alive while the handle is open, so a handle closed twice or never issued is refused with
// ERROR_INVALID_HANDLE instead of touching freed memory.

#include "win/WinTypes.h"

#include <memory>

class KernelObject
{
public:
    KernelObject() = default;
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;
    virtual ~KernelObject() = default;
};

void SetLastErrorInvalidHandle();

// Enters an object into the table and returns its new handle.
HANDLE RegisterKernelObject(std::shared_ptr<KernelObject> object);

// The object behind a handle, or null (and ERROR_INVALID_HANDLE) when the handle is not open.
std::shared_ptr<KernelObject> LookupKernelObject(HANDLE handle);

// The object behind a handle when it is of type T, else null with ERROR_INVALID_HANDLE.
template <class T>
std::shared_ptr<T> LookupKernelObjectAs(HANDLE handle)
{
    auto object = std::dynamic_pointer_cast<T>(LookupKernelObject(handle));
    if (!object)
        SetLastErrorInvalidHandle();
    return object;
}

// Removes a handle from the table; the object dies when nothing else holds it.
BOOL CloseHandle(HANDLE hObject);
