#include "win/DeviceNotification.h"

#include "win/LastError.h"
#include "win/Thread.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"

#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
struct Registration
{
    HWND Window = nullptr;
    bool AllClasses = false;
    GUID Class{};
};

struct RegistrationTable
{
    std::mutex Lock;
    std::map<ULONG_PTR, Registration> Entries;
    ULONG_PTR Next = 1;
};

RegistrationTable& ProcessRegistrationTable()
{
    static auto* table = new RegistrationTable;
    return *table;
}
} // namespace

HDEVNOTIFY RegisterDeviceNotification(HANDLE hRecipient, LPVOID NotificationFilter, DWORD Flags)
{
    const auto hwnd = static_cast<HWND>(hRecipient);
    const auto* filter = static_cast<const DEV_BROADCAST_HDR*>(NotificationFilter);
    if ((Flags & DEVICE_NOTIFY_SERVICE_HANDLE) || !filter)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!IsWindow(hwnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (filter->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE ||
        filter->dbch_size < offsetof(DEV_BROADCAST_DEVICEINTERFACE, dbcc_name))
    {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    Registration entry;
    entry.Window = hwnd;
    entry.AllClasses = (Flags & DEVICE_NOTIFY_ALL_INTERFACE_CLASSES) != 0;
    std::memcpy(&entry.Class, reinterpret_cast<const BYTE*>(filter) + offsetof(DEV_BROADCAST_DEVICEINTERFACE, dbcc_classguid),
                sizeof(GUID));
    auto& table = ProcessRegistrationTable();
    std::lock_guard guard(table.Lock);
    const ULONG_PTR id = table.Next++;
    table.Entries[id] = entry;
    return reinterpret_cast<HDEVNOTIFY>(id);
}

BOOL UnregisterDeviceNotification(HDEVNOTIFY Handle)
{
    auto& table = ProcessRegistrationTable();
    std::lock_guard guard(table.Lock);
    if (!table.Entries.erase(reinterpret_cast<ULONG_PTR>(Handle)))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

void WinDevices::BroadcastDeviceInterfaceChange(WPARAM event, const GUID& interfaceClass, const std::string& devicePath)
{
    std::vector<HWND> windows;
    {
        auto& table = ProcessRegistrationTable();
        std::lock_guard guard(table.Lock);
        for (auto& [id, entry] : table.Entries)
            if (entry.AllClasses || entry.Class == interfaceClass)
                windows.push_back(entry.Window);
    }
    for (HWND hwnd : windows)
    {
        const DWORD thread = GetWindowThreadProcessId(hwnd, nullptr);
        if (thread == 0)
            continue;
        // Each window gets its own copy, alive until its handler returns.
        const std::size_t size = offsetof(DEV_BROADCAST_DEVICEINTERFACE, dbcc_name) + devicePath.size() + 1;
        auto buffer = std::make_shared<std::vector<std::max_align_t>>((size + sizeof(std::max_align_t) - 1) /
                                                                       sizeof(std::max_align_t));
        auto* data = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE*>(buffer->data());
        data->dbcc_size = static_cast<DWORD>(size);
        data->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        data->dbcc_reserved = 0;
        data->dbcc_classguid = interfaceClass;
        std::memcpy(data->dbcc_name, devicePath.c_str(), devicePath.size() + 1);
        PostWorkToThread(thread, [hwnd, event, buffer] {
            SendMessage(hwnd, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(buffer->data()));
        });
    }
}
