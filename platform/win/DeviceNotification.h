#pragma once
// Device-interface notifications: a window registers for a device-interface class and receives
// WM_DEVICECHANGE (DBT_DEVICEARRIVAL / DBT_DEVICEREMOVECOMPLETE, lParam a
// DEV_BROADCAST_DEVICEINTERFACE with the device path) on its own thread when a device of that
// class comes or goes. File systems mounted and unmounted are volumes (GUID_DEVINTERFACE_VOLUME,
// the mount point as the device path): while a window is registered for all classes, the mount
// table is watched and its changes reach it.

#include "win/Guid.h"
#include "win/WindowTypes.h"

#include <string>
#include <vector>

constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;
constexpr DWORD DBT_DEVTYP_DEVICEINTERFACE = 0x00000005;
constexpr DWORD DEVICE_NOTIFY_WINDOW_HANDLE = 0x00000000;
constexpr DWORD DEVICE_NOTIFY_SERVICE_HANDLE = 0x00000001;
constexpr DWORD DEVICE_NOTIFY_ALL_INTERFACE_CLASSES = 0x00000004;

struct DEV_BROADCAST_HDR
{
    DWORD dbch_size;
    DWORD dbch_devicetype;
    DWORD dbch_reserved;
};
using PDEV_BROADCAST_HDR = DEV_BROADCAST_HDR*;

struct DEV_BROADCAST_DEVICEINTERFACE
{
    DWORD dbcc_size;
    DWORD dbcc_devicetype;
    DWORD dbcc_reserved;
    GUID dbcc_classguid;
    char dbcc_name[1]; // the device path, zero-terminated, runs past the structure
};
using PDEV_BROADCAST_DEVICEINTERFACE = DEV_BROADCAST_DEVICEINTERFACE*;

// hRecipient is a window; the filter a DEV_BROADCAST_DEVICEINTERFACE naming the class (any class
// with DEVICE_NOTIFY_ALL_INTERFACE_CLASSES).
HDEVNOTIFY RegisterDeviceNotification(HANDLE hRecipient, LPVOID NotificationFilter, DWORD Flags);
BOOL UnregisterDeviceNotification(HDEVNOTIFY Handle);

// The interface class of volumes: mounted file systems.
constexpr GUID GUID_DEVINTERFACE_VOLUME = {
    0x53F5630D, 0xB6BF, 0x11D0, {0x94, 0xF2, 0x00, 0xA0, 0xC9, 0x1E, 0xFB, 0x8B}};

namespace WinDevices
{
// The mount points that came (arrived) and went (removed) between two mount-point lists.
struct MountChanges
{
    std::vector<std::string> Arrived;
    std::vector<std::string> Removed;
};
MountChanges CompareMounts(const std::vector<std::string>& before, const std::vector<std::string>& after);

// Tells the registered windows whose filter matches that a device interface arrived
// (DBT_DEVICEARRIVAL) or was removed (DBT_DEVICEREMOVECOMPLETE). Returns at once; each window
// gets the message on its own thread.
void BroadcastDeviceInterfaceChange(WPARAM event, const GUID& interfaceClass, const std::string& devicePath);
} // namespace WinDevices
