/*
 * Lists the entries of a folder whose names match a mask. FindFirstFile splits the pattern, reads
 * the whole folder into a list of matching names and puts the list behind a handle; FindNextFile
 * takes further names from it. The names are thus fixed at the first call, while attributes, sizes
 * and times are read when an entry is handed out. Entries that are gone by then are passed over.
 */
#include "win/FileFind.h"

#include "win/FileStatus.h"
#include "win/FindObject.h"
#include "win/LastError.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <vector>

namespace
{
// tolower is undefined for negative values other than EOF, which a plain char above 127 can be;
// hence the cast.
char Fold(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// On a mismatch the last '*' takes in one more character and the rest of the mask is tried again.
// With "*.mem" and "a.me.mem", ".me" matches first, then '.' meets 'm'; the star grows until it
// covers "a.me" and ".mem" fits.
bool Match(const char* name, const char* mask)
{
    // Iterative glob with backtracking to the last '*'.
    const char* starMask = nullptr;
    const char* starName = nullptr;
    while (*name)
    {
        if (*mask == '*')
        {
            starMask = ++mask;
            starName = name;
        }
        else if (*mask == '?' || (*mask && Fold(*mask) == Fold(*name)))
        {
            ++mask;
            ++name;
        }
        else if (starMask)
        {
            mask = starMask;
            name = ++starName;
        }
        else
            return false;
    }
    // Stars left over at the end match the empty rest of the name.
    while (*mask == '*')
        ++mask;
    return *mask == 0;
}

// Fills the find record of one entry; false when the entry vanished since the listing.
bool Describe(const std::string& folder, const std::string& name, WIN32_FIND_DATA& data)
{
    const std::string path = folder + name;
    struct stat status
    {};
    // lstat describes a link itself, so a dangling link is still listed.
    if (lstat(path.c_str(), &status) != 0)
        return false;
    data = WIN32_FIND_DATA{};
    data.dwFileAttributes = FileStatus::Attributes(path, name, status);
    data.ftCreationTime = FileStatus::CreationTime(path, status, false);
    data.ftLastAccessTime = FileStatus::ToFileTime(status.st_atim);
    data.ftLastWriteTime = FileStatus::ToFileTime(status.st_mtim);
    const std::uint64_t size = S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    // A longer name is cut to leave room for the terminator.
    const std::size_t length = std::min(name.size(), static_cast<std::size_t>(MAX_PATH - 1));
    std::memcpy(data.cFileName, name.data(), length);
    data.cFileName[length] = 0;
    return true;
}

bool NextDescribed(FindObject& find, WIN32_FIND_DATA& data)
{
    std::string name;
    while (find.Next(name))
    {
        if (Describe(find.Folder(), name, data))
            return true;
    }
    return false;
}

struct DirCloser
{
    void operator()(DIR* dir) const { closedir(dir); }
};
} // namespace

namespace FileFind
{
bool MatchesMask(const std::string& name, const std::string& mask)
{
    // Taken literally, "*.*" would demand a dot and miss a name such as "README".
    if (mask == "*" || mask == "*.*")
        return true;
    return Match(name.c_str(), mask.c_str());
}
} // namespace FileFind

HANDLE FindFirstFile(LPCSTR lpFileName, LPWIN32_FIND_DATA lpFindFileData)
{
    if (!lpFileName || !*lpFileName || !lpFindFileData)
    {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const std::string pattern = lpFileName;
    const auto slash = pattern.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string("./") : pattern.substr(0, slash + 1);
    const std::string mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    if (mask.empty())
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
    {
        const int err = errno;
        SetLastError(err == ENOENT || err == ENOTDIR ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(err));
        return INVALID_HANDLE_VALUE;
    }
    std::vector<std::string> names;
    // readdir gives no fixed order, so the two dot entries are put in front here and skipped in
    // the loop.
    for (const char* dot : {".", ".."})
    {
        if (FileFind::MatchesMask(dot, mask))
            names.emplace_back(dot);
    }
    // readdir returns null both at the end and on an error; only errno, cleared beforehand, tells
    // them apart.
    errno = 0;
    while (const dirent* entry = readdir(dir.get()))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && FileFind::MatchesMask(name, mask))
            names.push_back(name);
    }
    if (errno != 0)
    {
        SetLastError(Win32ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    auto find = std::make_shared<FindObject>(std::move(folder), std::move(names));
    // This uses up the first name, so FindNextFile goes on with the one after it.
    if (!NextDescribed(*find, *lpFindFileData))
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return RegisterKernelObject(find);
}

BOOL FindNextFile(HANDLE hFindFile, LPWIN32_FIND_DATA lpFindFileData)
{
    auto find = LookupKernelObjectAs<FindObject>(hFindFile);
    if (!find)
        return FALSE;
    if (!lpFindFileData)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!NextDescribed(*find, *lpFindFileData))
    {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile)
{
    // A handle that yields no FindObject is not closed here.
    if (!LookupKernelObjectAs<FindObject>(hFindFile))
        return FALSE;
    return CloseHandle(hFindFile);
}
