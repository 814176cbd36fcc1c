#pragma once
// Free space and the kind of the disk that holds a path. A "drive" here is a mounted file
// system: the drive of a path is the mount point of the file system that holds it (the longest
// mount point of the mount table that is a prefix of the path, after resolving links).

#include "win/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;
constexpr UINT DRIVE_RAMDISK = 6;

// Bytes free to the caller, total bytes and all free bytes of the file system holding the
// folder (each out pointer may be null).
BOOL GetDiskFreeSpaceEx(LPCSTR lpDirectoryName, ULARGE_INTEGER* lpFreeBytesAvailableToCaller,
                        ULARGE_INTEGER* lpTotalNumberOfBytes, ULARGE_INTEGER* lpTotalNumberOfFreeBytes);

// The kind of the file system holding the path: DRIVE_NO_ROOT_DIR when the path does not exist,
// DRIVE_REMOTE for network file systems, DRIVE_CDROM for iso9660/udf, DRIVE_RAMDISK for
// tmpfs/ramfs, DRIVE_REMOVABLE when the block device is marked removable, DRIVE_FIXED otherwise.
UINT GetDriveType(LPCSTR lpRootPathName);

namespace Disks
{
struct MountEntry
{
    std::string MountPoint;
    std::string FileSystemType;
    std::string Device;
};

// The current mount table (/proc/self/mounts).
std::vector<MountEntry> MountTable();

// The entry whose mount point is the longest prefix of an absolute path, or null.
const MountEntry* FindMount(const std::vector<MountEntry>& table, const std::string& absolutePath);

// The mount point holding a path (resolved through links as far as it exists); empty for an
// empty path. Relative paths are taken from the current folder.
std::string MountPointOf(const std::string& path);

// The drive kind of a file-system type; removable tells whether its block device is removable.
UINT DriveTypeOf(const std::string& fileSystemType, bool removable);

// Test hook: from now on GetDiskFreeSpaceEx of the folder, or of any path inside it, answers
// freeBytes for the free counts (the total stays the real one). ClearTestFreeSpace forgets every
// chosen folder. Any thread.
void SetTestFreeSpace(const std::string& folder, std::uint64_t freeBytes);
void ClearTestFreeSpace();
} // namespace Disks
