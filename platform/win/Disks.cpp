/*
 * Answers where a path is mounted, what kind of drive holds it and how much space is free. The
 * first two make the path absolute, resolve its links as far as it exists, read the mount table
 * afresh and pick the deepest mount point above the path; the kind then follows from the
 * file-system type or, failing that, from the device's removable mark. Free space comes from
 * statvfs instead, with the free counts replaced when a mutex-guarded map holds a value for the
 * folder or one above it.
 */
#include "win/Disks.h"

#include "win/Files.h"
#include "win/LastError.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mntent.h>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace
{
struct MountFileCloser
{
    void operator()(FILE* file) const { endmntent(file); }
};

// The longest existing prefix of an absolute path resolved through links, plus the rest.
std::string ResolveLinks(const std::string& absolutePath)
{
    std::string head = absolutePath;
    std::string tail;
    // Each failed realpath moves the last component from head to tail. If /data/link leads to /srv
    // and new is missing, /data/link/new/x is cut back to /data/link, which resolves, and the
    // result is /srv/new/x.
    while (!head.empty())
    {
        std::unique_ptr<char, decltype(&std::free)> real(realpath(head.c_str(), nullptr), &std::free);
        if (real)
        {
            std::string result = real.get();
            if (!tail.empty())
                result += (result == "/" ? "" : "/") + tail;
            return result;
        }
        const auto slash = head.find_last_of('/');
        if (slash == std::string::npos)
            break;
        const std::string part = head.substr(slash + 1);
        tail = tail.empty() ? part : part + "/" + tail;
        head = slash == 0 ? std::string("/") : head.substr(0, slash);
        if (head == "/" && tail.empty())
            break;
    }
    return absolutePath;
}

bool IsRemovableDevice(const std::string& path)
{
    struct stat status
    {};
    if (stat(path.c_str(), &status) != 0)
        return false;
    // For device 8:1 the first file tried is /sys/dev/block/8:1/removable. That entry is a link
    // into the device tree, so the .. in the second path leads to the real parent folder. If
    // neither file can be read, the device counts as not removable.
    const std::string base = "/sys/dev/block/" + std::to_string(major(status.st_dev)) + ":" +
                             std::to_string(minor(status.st_dev));
    // A partition carries no "removable" file of its own: its disk (the parent folder) does.
    for (const std::string& file : {base + "/removable", base + "/../removable"})
    {
        std::ifstream in(file);
        int value = 0;
        if (in >> value)
            return value == 1;
    }
    return false;
}
} // namespace

namespace
{
struct TestFreeSpace
{
    std::mutex Lock;
    std::map<std::string, std::uint64_t> Folders; // guarded by Lock
};

TestFreeSpace& ChosenFreeSpace()
{
    static TestFreeSpace chosen;
    return chosen;
}

// The free bytes chosen for the path's folder or one above it (the deepest one wins).
std::optional<std::uint64_t> ChosenFreeSpaceOf(const std::string& path)
{
    TestFreeSpace& chosen = ChosenFreeSpace();
    std::lock_guard<std::mutex> guard(chosen.Lock);
    if (chosen.Folders.empty())
        return std::nullopt;
    std::string full = Files::FullPath(path);
    while (full.size() > 1 && full.back() == '/')
        full.pop_back();
    std::optional<std::uint64_t> result;
    size_t best = 0;
    // The slash test keeps a value for /tmp/a from applying to /tmp/ab; the root needs its own
    // case because the character after it is not a slash.
    for (const auto& [folder, bytes] : chosen.Folders)
        if ((full == folder || (full.rfind(folder, 0) == 0 && (folder == "/" || full[folder.size()] == '/'))) &&
            folder.size() >= best)
        {
            best = folder.size();
            result = bytes;
        }
    return result;
}
} // namespace

namespace Disks
{
void SetTestFreeSpace(const std::string& folder, std::uint64_t freeBytes)
{
    std::string full = Files::FullPath(folder);
    // Trailing slashes go just as in ChosenFreeSpaceOf, so that the stored key and the looked-up
    // path compare equal; the size test keeps the root itself.
    while (full.size() > 1 && full.back() == '/')
        full.pop_back();
    TestFreeSpace& chosen = ChosenFreeSpace();
    std::lock_guard<std::mutex> guard(chosen.Lock);
    chosen.Folders[full] = freeBytes;
}

void ClearTestFreeSpace()
{
    TestFreeSpace& chosen = ChosenFreeSpace();
    std::lock_guard<std::mutex> guard(chosen.Lock);
    chosen.Folders.clear();
}

std::vector<MountEntry> MountTable()
{
    std::vector<MountEntry> table;
    std::unique_ptr<FILE, MountFileCloser> file(setmntent("/proc/self/mounts", "r"));
    if (!file)
        return table;
    mntent entry{};
    char buffer[4096];
    // The entry's fields point into buffer, which the next call overwrites, so they are copied
    // into strings here.
    while (getmntent_r(file.get(), &entry, buffer, sizeof buffer))
        table.push_back({entry.mnt_dir, entry.mnt_type, entry.mnt_fsname});
    return table;
}

// The result points into table, which must outlive it.
const MountEntry* FindMount(const std::vector<MountEntry>& table, const std::string& absolutePath)
{
    const MountEntry* best = nullptr;
    for (const auto& entry : table)
    {
        const std::string& point = entry.MountPoint;
        // As text /mnt/usb is a prefix of /mnt/usbstick/a, but the character after it is an s, not
        // a slash, so it does not match.
        const bool prefix = point == "/" ||
                            (absolutePath.compare(0, point.size(), point) == 0 &&
                             (absolutePath.size() == point.size() || absolutePath[point.size()] == '/'));
        // Later entries mounted over the same point hide earlier ones.
        if (prefix && (!best || point.size() >= best->MountPoint.size()))
            best = &entry;
    }
    return best;
}

std::string MountPointOf(const std::string& path)
{
    if (path.empty())
        return {};
    const std::string resolved = ResolveLinks(Files::FullPath(path));
    const auto table = MountTable();
    const MountEntry* entry = FindMount(table, resolved);
    // Returned as a copy, because entry points into the local table. The root stands in when
    // nothing matches, as with a table that could not be read.
    return entry ? entry->MountPoint : std::string("/");
}

UINT DriveTypeOf(const std::string& type, bool removable)
{
    static const std::set<std::string> remote = {
        "nfs", "nfs4", "cifs",      "smb3",           "smbfs", "fuse.sshfs",  "sshfs", "9p",
        "afs", "ceph", "glusterfs", "fuse.glusterfs", "davfs", "fuse.davfs2", "ncpfs", "lustre"};
    // The type decides first; removable matters only for types not named here, so a vfat stick
    // gives DRIVE_REMOVABLE while tmpfs is DRIVE_RAMDISK either way.
    if (remote.count(type))
        return DRIVE_REMOTE;
    if (type == "iso9660" || type == "udf")
        return DRIVE_CDROM;
    if (type == "tmpfs" || type == "ramfs")
        return DRIVE_RAMDISK;
    return removable ? DRIVE_REMOVABLE : DRIVE_FIXED;
}
} // namespace Disks

BOOL GetDiskFreeSpaceEx(LPCSTR lpDirectoryName, ULARGE_INTEGER* lpFreeBytesAvailableToCaller,
                        ULARGE_INTEGER* lpTotalNumberOfBytes, ULARGE_INTEGER* lpTotalNumberOfFreeBytes)
{
    const std::string path = lpDirectoryName && *lpDirectoryName ? lpDirectoryName : ".";
    struct statvfs info
    {};
    if (statvfs(path.c_str(), &info) != 0)
    {
        const int err = errno;
        SetLastError(err == ENOENT ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(err));
        return FALSE;
    }
    // statvfs counts blocks in f_frsize units: 1000 available blocks of 4096 are 4096000 bytes.
    // f_bavail leaves out the blocks reserved for privileged users, f_bfree includes them.
    const std::uint64_t unit = info.f_frsize ? info.f_frsize : info.f_bsize;
    // Looked up only after statvfs succeeded, so a missing folder fails even with a test value
    // set.
    const std::optional<std::uint64_t> chosen = ChosenFreeSpaceOf(path);
    if (lpFreeBytesAvailableToCaller)
        lpFreeBytesAvailableToCaller->QuadPart = chosen ? *chosen : unit * info.f_bavail;
    if (lpTotalNumberOfBytes)
        lpTotalNumberOfBytes->QuadPart = unit * info.f_blocks;
    if (lpTotalNumberOfFreeBytes)
        lpTotalNumberOfFreeBytes->QuadPart = chosen ? *chosen : unit * info.f_bfree;
    return TRUE;
}

UINT GetDriveType(LPCSTR lpRootPathName)
{
    const std::string path = lpRootPathName && *lpRootPathName ? lpRootPathName : ".";
    struct stat status
    {};
    // Any stat failure ends here, not just a missing path.
    if (stat(path.c_str(), &status) != 0)
        return DRIVE_NO_ROOT_DIR;
    const std::string resolved = ResolveLinks(Files::FullPath(path));
    const auto table = Disks::MountTable();
    const Disks::MountEntry* entry = Disks::FindMount(table, resolved);
    if (!entry)
        return DRIVE_UNKNOWN;
    return Disks::DriveTypeOf(entry->FileSystemType, IsRemovableDevice(entry->MountPoint));
}
