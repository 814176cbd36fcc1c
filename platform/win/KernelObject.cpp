#include "win/KernelObject.h"

#include "win/LastError.h"

#include <mutex>
#include <unordered_map>

namespace
{
struct HandleTable
{
    std::mutex lock; // guarded by lock: objects, next
    std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
    std::uintptr_t next = 0x100;
};

HandleTable& Table()
{
    static auto* table = new HandleTable; // never destroyed: handles may be closed during exit
    return *table;
}
} // namespace

void SetLastErrorInvalidHandle()
{
    SetLastError(ERROR_INVALID_HANDLE);
}

HANDLE RegisterKernelObject(std::shared_ptr<KernelObject> object)
{
    if (!object)
        return nullptr;
    auto& table = Table();
    std::lock_guard guard(table.lock);
    // Handle values are multiples of four, as on the platform, and never reused within a run.
    const std::uintptr_t value = table.next;
    table.next += 4;
    table.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupKernelObject(HANDLE handle)
{
    auto& table = Table();
    std::lock_guard guard(table.lock);
    auto it = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == table.objects.end())
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

BOOL CloseHandle(HANDLE hObject)
{
    std::shared_ptr<KernelObject> dying;
    {
        auto& table = Table();
        std::lock_guard guard(table.lock);
        auto it = table.objects.find(reinterpret_cast<std::uintptr_t>(hObject));
        if (it == table.objects.end())
        {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        dying = std::move(it->second);
        table.objects.erase(it);
    }
    // The object's destructor runs here, outside the table lock.
    return TRUE;
}
