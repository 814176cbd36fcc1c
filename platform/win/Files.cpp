/*
 * Carries out Win32-style file and folder calls with POSIX calls. The global functions reject a
 * null or empty name first, act, and report failure through their return value, with errno
 * translated into the last error. Links are examined with lstat where the link itself must be
 * acted on, and with stat where its target decides. MoveFileEx falls back to CopyFileEx plus a
 * delete across file systems. The Files functions work on std::string: FullPath normalises by text
 * alone, and ForceDirectories builds on it to create folders from the top down.
 */
#include "win/Files.h"

#include "win/FileStatus.h"
#include "win/LastError.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
bool FailErrno(int err)
{
    SetLastError(Win32ErrorFromErrno(err));
    return false;
}

// True means the call must stop, with the last error already set. Callers test this first, because
// a null pointer must not be turned into a std::string.
bool Missing(LPCSTR path)
{
    if (path && *path)
        return false;
    SetLastError(ERROR_PATH_NOT_FOUND);
    return true;
}

// Copies text into a caller's buffer: the length without the zero, or the size needed.
DWORD CopyOut(const std::string& text, DWORD size, LPSTR buffer)
{
    // The terminating zero needs room too: "/a/b" has 4 characters, so a size of 4 fails and
    // returns 5, while a size of 5 succeeds and returns 4. A result below the size therefore means
    // the text was copied.
    if (!buffer || size <= text.size())
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return static_cast<DWORD>(text.size() + 1);
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}
} // namespace

DWORD GetFileAttributes(LPCSTR lpFileName)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (Missing(lpFileName) || !FileStatus::Query(lpFileName, data))
        return INVALID_FILE_ATTRIBUTES;
    return data.dwFileAttributes;
}

BOOL GetFileAttributesEx(LPCSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation)
{
    if (fInfoLevelId != GetFileExInfoStandard || !lpFileInformation)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (Missing(lpFileName))
        return FALSE;
    return FileStatus::Query(lpFileName, *static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(lpFileInformation)) ? TRUE : FALSE;
}

BOOL DeleteFile(LPCSTR lpFileName)
{
    if (Missing(lpFileName))
        return FALSE;
    struct stat status
    {};
    // lstat looks at the link itself, so a link to a folder passes the folder test below and is
    // unlinked.
    if (lstat(lpFileName, &status) != 0)
        return FailErrno(errno);
    if (S_ISDIR(status.st_mode))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (unlink(lpFileName) != 0)
        return FailErrno(errno);
    return TRUE;
}

BOOL MoveFileEx(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags)
{
    if (Missing(lpExistingFileName) || Missing(lpNewFileName))
        return FALSE;
    const bool replace = (dwFlags & MOVEFILE_REPLACE_EXISTING) != 0;
    // RENAME_NOREPLACE makes the test for an existing target and the rename one step, so a target
    // created by another process meanwhile is not overwritten.
    int result = renameat2(AT_FDCWD, lpExistingFileName, AT_FDCWD, lpNewFileName, replace ? 0 : RENAME_NOREPLACE);
    if (result != 0 && errno == EINVAL && !replace)
    {
        // The file system cannot refuse atomically: check first.
        struct stat existing
        {};
        if (lstat(lpNewFileName, &existing) == 0)
        {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
        result = rename(lpExistingFileName, lpNewFileName);
    }
    if (result == 0)
        return TRUE;
    const int err = errno;
    if (err == EEXIST)
    {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (err == EXDEV && (dwFlags & MOVEFILE_COPY_ALLOWED))
    {
        struct stat status
        {};
        // Only single entries are moved by copying; a folder on another file system is refused
        // before anything is written.
        if (lstat(lpExistingFileName, &status) == 0 && S_ISDIR(status.st_mode))
        {
            SetLastError(ERROR_NOT_SAME_DEVICE);
            return FALSE;
        }
        // A link is copied as a link, so the move does not turn it into a copy of its target. The
        // replace choice is handed on as the fail-if-exists flag.
        const DWORD copyFlags = COPY_FILE_COPY_SYMLINK | (replace ? 0u : COPY_FILE_FAIL_IF_EXISTS);
        if (!CopyFileEx(lpExistingFileName, lpNewFileName, nullptr, nullptr, nullptr, copyFlags))
            return FALSE;
        if (unlink(lpExistingFileName) != 0)
        {
            // Saved first, because the unlink of the copy can overwrite errno.
            const int unlinkError = errno;
            unlink(lpNewFileName); // leave one copy, not two
            return FailErrno(unlinkError);
        }
        return TRUE;
    }
    if (err == EXDEV)
    {
        SetLastError(ERROR_NOT_SAME_DEVICE);
        return FALSE;
    }
    return FailErrno(err);
}

BOOL MoveFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName)
{
    return MoveFileEx(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL CopyFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists)
{
    return CopyFileEx(lpExistingFileName, lpNewFileName, nullptr, nullptr, nullptr,
                      bFailIfExists ? COPY_FILE_FAIL_IF_EXISTS : 0);
}

BOOL CreateDirectory(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/)
{
    if (Missing(lpPathName))
        return FALSE;
    if (mkdir(lpPathName, 0777) == 0)
        return TRUE;
    const int err = errno;
    // With mkdir, ENOENT means that a parent folder is missing, so it is reported as a path error
    // and not through the general table.
    SetLastError(err == ENOENT ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(err));
    return FALSE;
}

BOOL RemoveDirectory(LPCSTR lpPathName)
{
    if (Missing(lpPathName))
        return FALSE;
    // With a trailing slash lstat would look at the folder behind a link, and the link case below
    // would not be seen.
    const std::string path = FileStatus::WithoutTrailingSlash(lpPathName);
    struct stat status
    {};
    if (lstat(path.c_str(), &status) != 0)
        return FailErrno(errno);
    if (S_ISLNK(status.st_mode))
    {
        struct stat target
        {};
        // A dangling link or a link to a file is no folder here and is refused like a plain file.
        if (stat(path.c_str(), &target) != 0 || !S_ISDIR(target.st_mode))
        {
            SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
        if (unlink(path.c_str()) != 0)
            return FailErrno(errno);
        return TRUE;
    }
    if (!S_ISDIR(status.st_mode))
    {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    if (rmdir(path.c_str()) != 0)
    {
        const int err = errno;
        // POSIX lets rmdir report a folder that still has entries as EEXIST; here that must not
        // read as "already exists".
        SetLastError(err == EEXIST ? ERROR_DIR_NOT_EMPTY : Win32ErrorFromErrno(err));
        return FALSE;
    }
    return TRUE;
}

DWORD GetTempPath(DWORD nBufferLength, LPSTR lpBuffer)
{
    std::string folder;
    // A relative or empty TMPDIR is ignored, so the result is an absolute path whatever the
    // current folder is.
    if (const char* tmp = std::getenv("TMPDIR"); tmp && tmp[0] == '/')
        folder = tmp;
    else
        folder = "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return CopyOut(folder, nBufferLength, lpBuffer);
}

UINT GetTempFileName(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName)
{
    if (Missing(lpPathName) || !lpTempFileName)
        return 0;
    std::string folder = lpPathName;
    if (folder.back() != '/')
        folder += '/';
    const std::string prefix = std::string(lpPrefixString ? lpPrefixString : "").substr(0, 3);
    // With folder "/tmp/", prefix "report" and number 26 this gives "/tmp/rep001A.tmp". The mask
    // keeps the number to four hex digits, which fit the buffer with their zero.
    auto build = [&](UINT number) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04X", number & 0xFFFFu);
        return folder + prefix + digits + ".tmp";
    };
    auto store = [&](const std::string& name, UINT number) -> UINT {
        if (name.size() >= MAX_PATH)
        {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        std::memcpy(lpTempFileName, name.c_str(), name.size() + 1);
        return number;
    };
    if (uUnique != 0)
        return store(build(uUnique), uUnique & 0xFFFFu);

    // Start from a number that differs between processes and calls, then count up.
    static std::atomic<UINT> counter{static_cast<UINT>(getpid())};
    // A process id of 70000 starts at 70000 - 65536 = 4464, and the next call in that process
    // starts at 4465.
    const UINT start = counter.fetch_add(1) & 0xFFFFu;
    for (UINT i = 0; i < 0x10000; ++i)
    {
        // The search wraps from FFFF to 0000. Zero is skipped because a return value of 0 means
        // failure, which leaves 65535 names to try.
        UINT number = (start + i) & 0xFFFFu;
        if (number == 0)
            continue;
        const std::string name = build(number);
        // Tested before the file is created, so no file is left behind under a name that the
        // caller's buffer cannot take.
        if (name.size() >= MAX_PATH)
        {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        // O_EXCL creates the file only if the name is free, so two processes trying the same
        // number cannot both get it. A taken name moves on to the next number; another error ends
        // the search.
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            close(fd);
            return store(name, number);
        }
        if (errno != EEXIST)
        {
            const int err = errno;
            SetLastError(err == ENOENT ? ERROR_DIRECTORY : Win32ErrorFromErrno(err));
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

DWORD GetFullPathName(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart)
{
    if (Missing(lpFileName))
        return 0;
    const std::string full = Files::FullPath(lpFileName);
    const DWORD result = CopyOut(full, nBufferLength, lpBuffer);
    if (lpFilePart)
    {
        *lpFilePart = nullptr;
        // The file part stays null when the text was not copied or ends in '/', as there is no
        // last component to point at.
        if (result < nBufferLength && lpBuffer && full.back() != '/')
            *lpFilePart = lpBuffer + full.find_last_of('/') + 1;
    }
    return result;
}

namespace Files
{
std::string FullPath(const std::string& path)
{
    std::string absolute = path;
    if (absolute.empty() || absolute.front() != '/')
    {
        std::vector<char> buffer(4096);
        // ERANGE means the buffer is too small for the current folder, so it is doubled and the
        // call repeated.
        while (!getcwd(buffer.data(), buffer.size()) && errno == ERANGE)
            buffer.resize(buffer.size() * 2);
        absolute = std::string(buffer.data()) + "/" + absolute;
    }
    // Noted before splitting, which drops empty parts and with them the final slash.
    const bool trailingSlash = absolute.size() > 1 && absolute.back() == '/';
    std::vector<std::string> parts;
    std::size_t start = 0;
    // From the current folder "/home/u", the path "a/./b/../c/" is split into home, u, a, b; ".."
    // removes b, c follows, and the result is "/home/u/a/c/". A ".." at the root has nothing to
    // remove, so "/../x" gives "/x".
    while (start <= absolute.size())
    {
        std::size_t end = absolute.find('/', start);
        if (end == std::string::npos)
            end = absolute.size();
        const std::string part = absolute.substr(start, end - start);
        if (part == "..")
        {
            if (!parts.empty())
                parts.pop_back();
        }
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    std::string result;
    for (const auto& part : parts)
        result += "/" + part;
    if (result.empty())
        return "/";
    if (trailingSlash)
        result += '/';
    return result;
}

bool ForceDirectories(const std::string& path)
{
    if (path.empty())
    {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    // The path is made absolute first, so that the recursion below climbs towards the root by
    // cutting at slashes.
    const std::string full = FileStatus::WithoutTrailingSlash(FullPath(path));
    struct stat status
    {};
    if (stat(full.c_str(), &status) == 0)
    {
        if (S_ISDIR(status.st_mode))
            return true;
        SetLastError(ERROR_ALREADY_EXISTS); // a file stands where the folder should be
        return false;
    }
    const auto slash = full.find_last_of('/');
    // Parents come first: for "/a/b/c" with only "/a" present, the call for "/a/b" creates that
    // folder before "/a/b/c" is made. A slash at position 0 means the parent is the root, which
    // ends the climb.
    if (slash != std::string::npos && slash > 0 && !ForceDirectories(full.substr(0, slash)))
        return false;
    // EEXIST can mean that another process created the folder since the test above. The stat then
    // confirms that it is a folder.
    if (mkdir(full.c_str(), 0777) == 0 || errno == EEXIST)
    {
        if (stat(full.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            return true;
    }
    return FailErrno(errno);
}
} // namespace Files
