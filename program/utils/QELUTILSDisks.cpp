#include "utils/QELUTILSDisks.h"

#include "win/Disks.h"

#include <cctype>

namespace
{
std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool HasDriveLetter(const std::string& path)
{
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

bool IsNetworkPath(const std::string& path)
{
    return path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
}

std::int64_t FreeBytes(const std::string& path)
{
    std::uint64_t free = 0;
    if (!QELUTILS::GetDiskFreeSpaceA(path, free))
        return -1;
    return static_cast<std::int64_t>(free);
}
} // namespace

namespace QELUTILS
{
std::int64_t DiskFree(const std::string& drive)
{
    if (drive.empty())
        return 0;
    if (drive.front() == '/')
    {
        std::uint64_t free = 0;
        if (GetDiskFreeSpaceA(drive, free))
            return static_cast<std::int64_t>(free);
        // Callers upper-case the drive part they pass: find the mount point it stands for.
        const std::string wanted = Upper(drive);
        for (const auto& entry : Disks::MountTable())
        {
            if (Upper(entry.MountPoint) == wanted)
                return FreeBytes(entry.MountPoint);
        }
        return -1;
    }
    const std::string text = Upper(drive);
    if (text.front() == '\\')
        return NetworkDiskFree;
    // A drive letter: there are none on this system, so no drive can be queried.
    return -1;
}

bool GetDiskFreeSpaceA(const std::string& path, std::uint64_t& free)
{
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceEx(path.c_str(), &available, nullptr, nullptr))
        return false;
    free = available.QuadPart;
    return true;
}

char FirstDriveFromMask(std::uint32_t mask)
{
    char letter = 'A';
    for (; letter <= 'Z'; ++letter)
    {
        if (mask & 1u)
            break;
        mask >>= 1;
    }
    return letter;
}

std::string DrivePart(const std::string& path)
{
    if (HasDriveLetter(path))
        return path.substr(0, 2);
    if (IsNetworkPath(path))
    {
        // "\\server\share": up to the backslash after the share name.
        const auto server = path.find('\\', 2);
        if (server == std::string::npos || server == 2)
            return {};
        const auto share = path.find('\\', server + 1);
        return path.substr(0, share);
    }
    if (!path.empty() && path.front() == '/')
        return Disks::MountPointOf(path);
    return {};
}

std::string ExtractDrive(const std::string& path)
{
    const std::string drive = DrivePart(path);
    if (drive.empty() || drive.front() == '/')
        return drive;
    return drive.substr(0, 1);
}

std::string ExcludeDrive(const std::string& path)
{
    const std::string drive = DrivePart(path);
    if (drive.empty() || drive == "/")
        return path;
    if (drive.front() == '/')
    {
        // The mount point names the resolved path; remove it from the path as written when it is
        // a prefix there, else the path is returned whole.
        if (path.compare(0, drive.size(), drive) == 0)
        {
            const std::string rest = path.substr(drive.size());
            return rest.empty() ? std::string("/") : rest;
        }
        return path;
    }
    return path.substr(drive.size());
}
} // namespace QELUTILS
