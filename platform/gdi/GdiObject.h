#pragma once
// The base of pens, brushes, fonts, bitmaps and regions, and the table behind their handles.
// The table keeps an object alive while its handle is open; a device context that has the object
// selected holds it too, so deleting a selected object never leaves the context pointing at freed
// memory. Handles that were never issued or are already deleted are refused.

#include "gdi/GdiTypes.h"

#include <memory>

struct HGDIOBJ__
{
    HGDIOBJ__() = default;
    HGDIOBJ__(const HGDIOBJ__&) = delete;
    HGDIOBJ__& operator=(const HGDIOBJ__&) = delete;
    virtual ~HGDIOBJ__() = default;

    virtual DWORD ObjectType() const = 0;
    // Fills the platform's description structure of the object; returns the bytes written or 0.
    virtual int Describe(int cbBuffer, LPVOID lpvObject) const = 0;

    bool Stock = false; // stock objects survive DeleteObject
};

namespace gdi
{
// Enters an object into the table and returns its handle.
HGDIOBJ RegisterObject(std::shared_ptr<HGDIOBJ__> object);

// The object behind an open handle, or null (ERROR_INVALID_HANDLE).
std::shared_ptr<HGDIOBJ__> LookupObject(HGDIOBJ handle);

template <class T>
std::shared_ptr<T> LookupObjectAs(HGDIOBJ handle)
{
    return std::dynamic_pointer_cast<T>(LookupObject(handle));
}

// Creates an object of type T, registers it and returns its typed handle.
template <class T, class... Args>
T* MakeObject(Args&&... args)
{
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = object.get();
    RegisterObject(std::move(object));
    return raw;
}
} // namespace gdi

BOOL DeleteObject(HGDIOBJ ho);
HGDIOBJ GetStockObject(int i);
DWORD GetObjectType(HGDIOBJ h);
int GetObject(HGDIOBJ h, int c, LPVOID pv);
