/*
 * Keeps a process-wide table from handle to owning pointer, where the handle is the object's own
 * address. Registration adds an entry, lookup hands out a shared copy, and deletion drops the
 * table's share, so an object in use elsewhere lives on until its last holder lets go. Stock
 * objects go through the same table but carry a flag that deletion respects.
 */
#include "gdi/GdiObject.h"

#include "gdi/Brush.h"
#include "gdi/Font.h"
#include "gdi/Pen.h"
#include "win/LastError.h"

#include <array>
#include <mutex>
#include <unordered_map>

namespace
{
struct ObjectTable
{
    std::mutex Lock; // guarded by Lock: Objects
    std::unordered_map<HGDIOBJ, std::shared_ptr<HGDIOBJ__>> Objects;
};

ObjectTable& Table()
{
    static ObjectTable* table = new ObjectTable; // outlives every static that may delete objects
    return *table;
}

HGDIOBJ MakeStock(int i)
{
    std::shared_ptr<HGDIOBJ__> object;
    switch (i)
    {
    case WHITE_BRUSH:
        object = std::make_shared<HBRUSH__>(BS_SOLID, RGB(255, 255, 255));
        break;
    case LTGRAY_BRUSH:
        object = std::make_shared<HBRUSH__>(BS_SOLID, RGB(192, 192, 192));
        break;
    case GRAY_BRUSH:
        object = std::make_shared<HBRUSH__>(BS_SOLID, RGB(128, 128, 128));
        break;
    case DKGRAY_BRUSH:
        object = std::make_shared<HBRUSH__>(BS_SOLID, RGB(64, 64, 64));
        break;
    case BLACK_BRUSH:
        object = std::make_shared<HBRUSH__>(BS_SOLID, RGB(0, 0, 0));
        break;
    case NULL_BRUSH:
        object = std::make_shared<HBRUSH__>(BS_NULL, RGB(0, 0, 0));
        break;
    case WHITE_PEN:
        object = std::make_shared<HPEN__>(PS_SOLID, 1, RGB(255, 255, 255));
        break;
    case BLACK_PEN:
        object = std::make_shared<HPEN__>(PS_SOLID, 1, RGB(0, 0, 0));
        break;
    case NULL_PEN:
        object = std::make_shared<HPEN__>(PS_NULL, 1, RGB(0, 0, 0));
        break;
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT:
        object = std::make_shared<HFONT__>(gdi::DefaultLogFont());
        break;
    // An index with no stock object leaves a null slot in the array, and GetStockObject returns
    // that null.
    default:
        return nullptr;
    }
    // Set before registration, so that by the time the handle is in the table DeleteObject already
    // spares it.
    object->Stock = true;
    return gdi::RegisterObject(std::move(object));
}
} // namespace

namespace gdi
{
HGDIOBJ RegisterObject(std::shared_ptr<HGDIOBJ__> object)
{
    HGDIOBJ handle = object.get();
    auto& table = Table();
    std::lock_guard lock(table.Lock);
    table.Objects.emplace(handle, std::move(object));
    return handle;
}

// The shared pointer is copied under the lock, so a DeleteObject on another thread cannot free the
// object while the caller still holds the result.
std::shared_ptr<HGDIOBJ__> LookupObject(HGDIOBJ handle)
{
    auto& table = Table();
    {
        std::lock_guard lock(table.Lock);
        auto it = table.Objects.find(handle);
        if (it != table.Objects.end())
            return it->second;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}
} // namespace gdi

BOOL DeleteObject(HGDIOBJ ho)
{
    auto& table = Table();
    std::shared_ptr<HGDIOBJ__> dying; // released outside the lock
    // Declared after dying and so destroyed before it: the mutex is free again when the object's
    // destructor runs, and a destructor that deletes another object does not deadlock.
    std::lock_guard lock(table.Lock);
    auto it = table.Objects.find(ho);
    if (it == table.Objects.end())
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (it->second->Stock)
        return TRUE;
    dying = std::move(it->second);
    table.Objects.erase(it);
    return TRUE;
}

HGDIOBJ GetStockObject(int i)
{
    // Built once, on the first call, under the language's thread-safe static initialisation; later
    // calls return the same handles.
    static std::array<HGDIOBJ, 20> stock = [] {
        std::array<HGDIOBJ, 20> made{};
        for (int k = 0; k < static_cast<int>(made.size()); ++k)
            made[k] = MakeStock(k);
        return made;
    }();
    if (i < 0 || i >= static_cast<int>(stock.size()))
        return nullptr;
    return stock[i];
}

DWORD GetObjectType(HGDIOBJ h)
{
    auto object = gdi::LookupObject(h);
    return object ? object->ObjectType() : 0;
}

int GetObject(HGDIOBJ h, int c, LPVOID pv)
{
    auto object = gdi::LookupObject(h);
    return object ? object->Describe(c, pv) : 0;
}
