/*
 * Registrations live in a process-wide table under a lock, and their ids serve as the handles. The
 * first registration for all classes starts a watcher thread that compares successive lists of
 * mount points and broadcasts the differences. A broadcast collects the matching windows under the
 * lock, then posts work to each window's thread, which sends WM_DEVICECHANGE there. The
 * broadcasting thread therefore never waits for a handler.
 */
#include "win/DeviceNotification.h"

#include "win/LastError.h"
#include "win/Thread.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"

#include "win/Disks.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
struct Registration
{
    HWND Window = nullptr;
    bool AllClasses = false;
    // Plays no part in matching when AllClasses is set.
    GUID Class{};
};

struct RegistrationTable
{
    std::mutex Lock; // guarded by Lock: Entries, Next
    std::map<ULONG_PTR, Registration> Entries;
    // Counting starts at 1 so that no registration gets a null handle, which stands for failure.
    ULONG_PTR Next = 1;
};

RegistrationTable& ProcessRegistrationTable()
{
    // Never destroyed, so the watcher thread can still use it while the process's static objects
    // are being torn down.
    static auto* table = new RegistrationTable;
    return *table;
}

std::vector<std::string> MountPoints()
{
    std::vector<std::string> points;
    for (const auto& entry : Disks::MountTable())
        points.push_back(entry.MountPoint);
    // Sorting brings equal names together for unique. A point mounted twice counts once, so
    // unmounting just one of the two layers is no change.
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// Watches the mount table (the kernel marks /proc/self/mounts with POLLPRI on every change) once a
// window registers for all classes, and tells the registered windows of each mount point that
// came or went. Lives until the process ends.
class MountWatcher
{
public:
    // The static is built by the first call and later calls do nothing. Its destructor stops the
    // thread at process exit.
    static void Start() { static MountWatcher watcher; }

private:
    MountWatcher() : FWake(eventfd(0, EFD_CLOEXEC)), FThread([this] { Run(); }) {}
    ~MountWatcher()
    {
        // The write makes FWake readable, which ends the poll in Run at once instead of after its
        // time-out. The descriptor is closed only after the join, as the thread polls it until
        // then.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(FWake, &one, sizeof one);
        FThread.join();
        close(FWake);
    }

    void Run()
    {
        const int mounts = open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
        if (mounts < 0 || FWake < 0)
            return;
        // Taken before the first wait, so file systems already mounted are not announced as
        // arrivals.
        std::vector<std::string> known = MountPoints();
        for (;;)
        {
            // Built afresh on each pass with revents at 0, so a poll interrupted by a signal is
            // not mistaken for the stop request.
            pollfd fds[2] = {{mounts, POLLPRI, 0}, {FWake, POLLIN, 0}};
            // A change is also looked for every few seconds, in case a mark was missed.
            const int ready = poll(fds, 2, 5000);
            if (ready < 0 && errno != EINTR)
                break;
            if (fds[1].revents)
                break;
            std::vector<std::string> now = MountPoints();
            const WinDevices::MountChanges changes = WinDevices::CompareMounts(known, now);
            // The new list becomes the base for the next pass, so each difference is reported
            // once. Removals are announced before arrivals.
            known = std::move(now);
            for (const std::string& point : changes.Removed)
                WinDevices::BroadcastDeviceInterfaceChange(DBT_DEVICEREMOVECOMPLETE, GUID_DEVINTERFACE_VOLUME, point);
            for (const std::string& point : changes.Arrived)
                WinDevices::BroadcastDeviceInterfaceChange(DBT_DEVICEARRIVAL, GUID_DEVINTERFACE_VOLUME, point);
        }
        close(mounts);
    }

    // Must stay declared before FThread: members are built in this order, and the thread reads it
    // as soon as it starts.
    const int FWake;
    std::thread FThread;
};
} // namespace

WinDevices::MountChanges WinDevices::CompareMounts(const std::vector<std::string>& before,
                                                   const std::vector<std::string>& after)
{
    // With "/" and "/a" before, "/" and "/b" after, Arrived holds "/b" and Removed "/a".
    MountChanges changes;
    for (const std::string& point : after)
        if (std::find(before.begin(), before.end(), point) == before.end())
            changes.Arrived.push_back(point);
    for (const std::string& point : before)
        if (std::find(after.begin(), after.end(), point) == after.end())
            changes.Removed.push_back(point);
    return changes;
}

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
    // The type is checked through the common header, and the size must reach at least to
    // dbcc_name, so that the class id read below lies within the caller's structure.
    if (filter->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE ||
        filter->dbch_size < offsetof(DEV_BROADCAST_DEVICEINTERFACE, dbcc_name))
    {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    Registration entry;
    entry.Window = hwnd;
    entry.AllClasses = (Flags & DEVICE_NOTIFY_ALL_INTERFACE_CLASSES) != 0;
    std::memcpy(&entry.Class,
                reinterpret_cast<const BYTE*>(filter) + offsetof(DEV_BROADCAST_DEVICEINTERFACE, dbcc_classguid),
                sizeof(GUID));
    if (entry.AllClasses)
        MountWatcher::Start();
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
    // The handle is looked up as a number, so a null or already unregistered one fails; ids are
    // not handed out again.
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
        // A window with several matching registrations is collected once for each and gets as many
        // messages.
        for (auto& [id, entry] : table.Entries)
            if (entry.AllClasses || entry.Class == interfaceClass)
                windows.push_back(entry.Window);
    }
    for (HWND hwnd : windows)
    {
        // A window destroyed since it registered has no thread and is skipped; its entry stays
        // until it is unregistered.
        const DWORD thread = GetWindowThreadProcessId(hwnd, nullptr);
        if (thread == 0)
            continue;
        // Each window gets its own copy, alive until its handler returns.
        const std::size_t size = offsetof(DEV_BROADCAST_DEVICEINTERFACE, dbcc_name) + devicePath.size() + 1;
        // The length is rounded up to whole max_align_t units, so the structure is properly
        // aligned. For "/mnt" the size is 28 + 4 + 1 = 33 bytes, which takes three units of 16.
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
