/*
 * Turns stat records into Win32 attribute bits, sizes and FILETIMEs, and converts times back.
 * Query runs the whole path: it trims the name, reads the entry's status, then has Attributes,
 * CreationTime and ToFileTime fill one record. Nothing is kept between calls. A failure reaches
 * the caller as false plus the last error, taken from errno before another call can change it.
 */
#include "win/FileStatus.h"

#include "win/LastError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr std::int64_t kEpochDifference = 11644473600LL; // seconds from 1601 to 1970
constexpr std::int64_t kTicksPerSecond = 10000000LL;

std::string BaseName(const std::string& path)
{
    const std::string trimmed = FileStatus::WithoutTrailingSlash(path);
    const auto slash = trimmed.find_last_of('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}
} // namespace

namespace FileStatus
{
FILETIME ToFileTime(const timespec& time)
{
    // One second after the start of 1970 gives (1 + 11644473600) * 10000000 = 116444736010000000
    // ticks. Anything below 100 ns is cut off, and a time before 1601 becomes 0.
    const std::int64_t ticks = (static_cast<std::int64_t>(time.tv_sec) + kEpochDifference) * kTicksPerSecond +
                               time.tv_nsec / 100;
    const auto value = static_cast<std::uint64_t>(ticks < 0 ? 0 : ticks);
    FILETIME result;
    result.dwLowDateTime = static_cast<DWORD>(value & 0xFFFFFFFFu);
    result.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return result;
}

timespec FromFileTime(const FILETIME& time)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    const std::uint64_t value = (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    timespec result{};
    // The quotient is made signed before the subtraction, so a time before 1970 gives negative
    // seconds while tv_nsec stays between 0 and 999999900.
    result.tv_sec = static_cast<time_t>(static_cast<std::int64_t>(value / kTicksPerSecond) - kEpochDifference);
    result.tv_nsec = static_cast<long>((value % kTicksPerSecond) * 100);
    return result;
}

FILETIME CreationTime(const std::string& path, const struct stat& status, bool followLink)
{
    struct statx extended
    {};
    // statx can succeed without delivering a birth time, so the returned mask is tested as well as
    // the result.
    if (statx(AT_FDCWD, path.c_str(), followLink ? 0 : AT_SYMLINK_NOFOLLOW, STATX_BTIME, &extended) == 0 &&
        (extended.stx_mask & STATX_BTIME) != 0)
    {
        timespec birth{};
        birth.tv_sec = static_cast<time_t>(extended.stx_btime.tv_sec);
        birth.tv_nsec = static_cast<long>(extended.stx_btime.tv_nsec);
        return ToFileTime(birth);
    }
    // The file existed by its last write and by its last status change, whichever came first.
    const timespec& written = status.st_mtim;
    const timespec& changed = status.st_ctim;
    const bool writtenFirst = written.tv_sec < changed.tv_sec ||
                              (written.tv_sec == changed.tv_sec && written.tv_nsec <= changed.tv_nsec);
    return ToFileTime(writtenFirst ? written : changed);
}

DWORD Attributes(const std::string& path, const std::string& name, const struct stat& linkStatus)
{
    DWORD attributes = 0;
    struct stat status = linkStatus;
    if (S_ISLNK(linkStatus.st_mode))
    {
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        struct stat target
        {};
        // A link whose target cannot be read keeps its own status and so gets neither the
        // directory nor the system bit.
        if (stat(path.c_str(), &target) == 0)
            status = target;
    }
    if (S_ISDIR(status.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    else if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode))
        attributes |= FILE_ATTRIBUTE_SYSTEM; // devices, pipes, sockets
    // Read-only means this process may not write the entry.
    if (access(path.c_str(), W_OK) != 0 && errno != ENOENT)
        attributes |= FILE_ATTRIBUTE_READONLY;
    // Dot-names are the hidden entries of this file system; "." and ".." are not hidden.
    const std::string entry = name.empty() ? BaseName(path) : name;
    if (!entry.empty() && entry[0] == '.' && entry != "." && entry != "..")
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    // The normal bit stands alone: it is returned just when no other bit applies.
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

bool Query(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA& data)
{
    if (path.empty())
    {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    const std::string trimmed = WithoutTrailingSlash(path);
    struct stat status
    {};
    if (lstat(trimmed.c_str(), &status) != 0)
    {
        SetLastError(Win32ErrorFromErrno(errno));
        return false;
    }
    // A path written with a trailing slash names the folder a link points to, not the link.
    const bool followLink = trimmed.size() != path.size() && S_ISLNK(status.st_mode);
    if (followLink)
    {
        // The target's status replaces the link's, so Attributes sees no link and sets no reparse
        // bit; size and times are the target's too.
        if (stat(trimmed.c_str(), &status) != 0)
        {
            SetLastError(Win32ErrorFromErrno(errno));
            return false;
        }
    }
    data.dwFileAttributes = Attributes(trimmed, {}, status);
    data.ftCreationTime = CreationTime(trimmed, status, followLink);
    data.ftLastAccessTime = ToFileTime(status.st_atim);
    data.ftLastWriteTime = ToFileTime(status.st_mtim);
    // Folders, links and devices report 0. A regular file of 5368709120 bytes is split into high 1
    // and low 1073741824.
    std::uint64_t size = 0;
    if (S_ISREG(status.st_mode))
        size = static_cast<std::uint64_t>(status.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    return true;
}

std::string WithoutTrailingSlash(const std::string& path)
{
    std::string result = path;
    // Stopping at one character turns "//" into "/" and leaves an empty path empty.
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}
} // namespace FileStatus
