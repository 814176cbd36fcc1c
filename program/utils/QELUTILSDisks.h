#pragma once
// Disks and drives. The "drive part" of a path:
//   - a text beginning with a letter and a colon ("C:\Video", as settings may hold): "C:";
//   - a network path "\\server\share\...": "\\server\share";
//   - an absolute path of this system ("/home/u/Video"): the mount point of the file system
//     holding it ("/home", or "/" for the root file system);
//   - any other text: none.

#include <cstdint>
#include <string>

namespace QELUTILS
{
// The network-path answer of DiskFree: 200 MiB, given without asking the system.
constexpr std::int64_t NetworkDiskFree = 209715200;

// Free bytes on a drive: 0 for an empty text; NetworkDiskFree for a text beginning with a
// backslash; for an absolute path the bytes free to the caller on its file system (the path is
// taken as written, else -- as callers upper-case drive parts -- as the mount point whose name
// equals it without regard to letter case); for a drive letter the free bytes of that drive;
// -1 when the drive cannot be queried (this system has no lettered drives).
std::int64_t DiskFree(const std::string& drive);

// GetDiskFreeSpaceEx of the path; free receives the bytes free to the caller.
bool GetDiskFreeSpaceA(const std::string& path, std::uint64_t& free);

// Letter of the lowest of the 26 drive bits ('A' for bit 0); '[' when none is set.
char FirstDriveFromMask(std::uint32_t mask);

// The first character of the drive part ("C" for "C:\Video", "\" for a network path); for an
// absolute path of this system the whole mount point, so that it can be handed to DiskFree;
// empty when the path has no drive part.
std::string ExtractDrive(const std::string& path);

// The path without its drive part ("\Video" for "C:\Video", "/u/Video" for "/home/u/Video" on
// "/home"; a path on the root file system is returned whole).
std::string ExcludeDrive(const std::string& path);

// The whole drive part of a path as described above, empty when there is none.
std::string DrivePart(const std::string& path);
} // namespace QELUTILS
