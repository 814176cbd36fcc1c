/*
 * Converts between file paths and shell item lists, and describes files by attributes, icon index
 * and type name. A list is a run of items, each a two-byte count that includes itself followed by
 * its data, closed by a count of zero. File items hold one path component; virtual items, built in
 * ShellVirtual, hold a zero byte, a kind and an optional text. SHParseDisplayName builds file
 * lists, and PathFromList turns them back into paths for SHGetFileInfo and SHGetPathFromIDList.
 * Lists are allocated from TaskAllocator, so they must be freed through it.
 */
#include "win/ShellItemIds.h"

#include "win/Disks.h"
#include "win/Files.h"
#include "win/LastError.h"
#include "win/ShellIcons.h"
#include "win/TaskAllocator.h"

#include <cctype>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr std::size_t kMaxListSize = 0x10000;

bool PathFromList(PCIDLIST_ABSOLUTE pidl, std::string& path)
{
    if (!pidl)
        return false;
    path.clear();
    char mount[MAX_PATH];
    // A drive prefix supplies the start of the path, and pidl moves on to the items behind it.
    // Mount point "/" becomes empty because each name adds its own slash; otherwise "usr" would
    // give "//usr". When no prefix is found pidl is unchanged, and a list that starts with another
    // virtual item has no path.
    if (ShellVirtual::SplitDrivePrefix(pidl, mount, sizeof mount, &pidl))
        path = std::string(mount) == "/" ? std::string() : std::string(mount);
    else if (ShellVirtual::KindOf(pidl))
        return false;
    const auto* item = reinterpret_cast<const BYTE*>(pidl);
    std::size_t total = 0;
    for (;;)
    {
        USHORT cb = 0;
        // Counts are copied out because an item may start at an odd address, where reading a
        // USHORT directly is not allowed.
        std::memcpy(&cb, item, sizeof cb);
        if (cb == 0)
            break;
        total += cb;
        // A count of 1 or 2 leaves no room for a name. The total is checked before the name is
        // copied, so a list without a terminator is given up after 64 KiB.
        if (cb <= sizeof(USHORT) || total > kMaxListSize)
            return false; // an empty name or a runaway list
        const std::string name(reinterpret_cast<const char*>(item + sizeof(USHORT)), cb - sizeof(USHORT));
        // Each item may add exactly one level, so a name that holds a separator or would step
        // through "." or ".." is refused.
        if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos || name == "." || name == "..")
            return false;
        path += "/" + name;
        item += cb;
    }
    // A list with no names is the root folder.
    if (path.empty())
        path.assign(1, '/');
    return true;
}

// Takes both statuses because they answer different questions: a link to a folder gets SFGAO_LINK
// from its own status and SFGAO_FOLDER from its target's.
ULONG AttributesOf(const std::string& path, const struct stat& linkStatus, const struct stat& status)
{
    ULONG attributes = SFGAO_FILESYSTEM;
    if (S_ISDIR(status.st_mode))
        attributes |= SFGAO_FOLDER;
    if (S_ISLNK(linkStatus.st_mode))
        attributes |= SFGAO_LINK;
    if (access(path.c_str(), W_OK) != 0)
        attributes |= SFGAO_READONLY;
    return attributes;
}

// Type names of the extensions the program's users meet most; others read "<EXT> File".
std::string TypeNameOf(const std::string& path, const struct stat& status)
{
    if (S_ISDIR(status.st_mode))
        return "File folder";
    static const struct
    {
        const char* Extension;
        const char* Name;
    } Known[] = {{"jpg", "JPEG Image"},           {"jpeg", "JPEG Image"},   {"png", "PNG Image"},
                 {"bmp", "Bitmap Image"},         {"gif", "GIF Image"},     {"tif", "TIFF Image"},
                 {"tiff", "TIFF Image"},          {"mpg", "MPEG Movie"},    {"mpeg", "MPEG Movie"},
                 {"ts", "MPEG Transport Stream"}, {"txt", "Text Document"}, {"xml", "XML Document"},
                 {"htm", "HTML Document"},        {"html", "HTML Document"}};
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot in a folder's name or at the very end is no extension: "/a.b/c" and "/a/c." both read
    // "File". "/a/clip.mkv" reads "MKV File".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 == path.size())
        return "File";
    std::string extension = path.substr(dot + 1);
    std::string lower = extension, upper = extension;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& entry : Known)
        if (lower == entry.Extension)
            return entry.Name;
    return upper + " File";
}

int IconIndexOf(const std::string& path, const struct stat& status, bool open)
{
    if (S_ISDIR(status.st_mode))
    {
        // Only the top folder of a mounted file system gets the drive picture; the root itself is
        // shown as a folder.
        if (path != "/" && Disks::MountPointOf(path) == path)
            return 4;
        return open ? 2 : 1;
    }
    // One execute bit, for owner, group or others, is enough for the program picture.
    if (S_ISREG(status.st_mode) && (status.st_mode & 0111))
        return 3;
    return 0;
}
} // namespace

namespace ShellVirtual
{
namespace
{
LPITEMIDLIST MakeItem(char kind, const std::string& text)
{
    const std::size_t cb = sizeof(USHORT) + 2 + text.size();
    // With the terminator included the block is at most 0x10000 bytes, so cb is at most 0xFFFE and
    // fits the USHORT below.
    if (cb + sizeof(USHORT) > kMaxListSize)
        return nullptr;
    auto* block = static_cast<BYTE*>(TaskAllocator::Instance().Alloc(cb + sizeof(USHORT)));
    if (!block)
        return nullptr;
    const auto count = static_cast<USHORT>(cb);
    std::memcpy(block, &count, sizeof count);
    // A file name cannot begin with a zero byte, so this one marks the item as virtual; KindOf
    // tests it.
    block[2] = 0;
    block[3] = static_cast<BYTE>(kind);
    std::memcpy(block + 4, text.data(), text.size());
    const USHORT terminator = 0;
    std::memcpy(block + cb, &terminator, sizeof terminator);
    return reinterpret_cast<LPITEMIDLIST>(block);
}

USHORT CountOf(LPCITEMIDLIST pidl)
{
    USHORT cb = 0;
    if (pidl)
        std::memcpy(&cb, pidl, sizeof cb);
    return cb;
}
} // namespace

LPITEMIDLIST MakeFolderList(char kind)
{
    return MakeItem(kind, std::string());
}

LPITEMIDLIST MakeDriveList(const char* mountPoint)
{
    return mountPoint && *mountPoint == '/' ? MakeItem(kDrive, mountPoint) : nullptr;
}

char KindOf(LPCITEMIDLIST pidl)
{
    const USHORT cb = CountOf(pidl);
    const auto* bytes = reinterpret_cast<const BYTE*>(pidl);
    // A null pointer or an empty list has count 0 and is turned away here, before the bytes are
    // read.
    if (cb < sizeof(USHORT) + 2 || bytes[2] != 0)
        return 0;
    return static_cast<char>(bytes[3]);
}

bool DrivePath(LPCITEMIDLIST item, char* path, unsigned size)
{
    if (KindOf(item) != kDrive || !path)
        return false;
    const USHORT cb = CountOf(item);
    // KindOf has already required a count of at least 4, so this cannot wrap below zero.
    const std::size_t length = cb - sizeof(USHORT) - 2;
    const char* text = reinterpret_cast<const char*>(item) + 4;
    // The length must stay below size to leave room for the closing zero, and an embedded zero
    // would cut the path short for readers of C strings.
    if (length == 0 || length >= size || text[0] != '/' || std::memchr(text, 0, length))
        return false;
    std::memcpy(path, text, length);
    path[length] = 0;
    return true;
}

bool SplitDrivePrefix(LPCITEMIDLIST pidl, char* mountPoint, unsigned size, LPCITEMIDLIST* rest)
{
    // A computer item may stand before the drive and is stepped over. Only the local pointer
    // moves, so on failure the caller's list pointer is untouched.
    if (KindOf(pidl) == kComputer)
        pidl = reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(pidl) + CountOf(pidl));
    if (!DrivePath(pidl, mountPoint, size))
        return false;
    // Points into the caller's list, not to a copy, so it lives no longer than that list.
    if (rest)
        *rest = reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(pidl) + CountOf(pidl));
    return true;
}
} // namespace ShellVirtual

HRESULT SHGetMalloc(LPMALLOC* ppMalloc)
{
    if (!ppMalloc)
        return HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER);
    TaskAllocator& allocator = TaskAllocator::Instance();
    // The reference belongs to the caller, who gives it back with Release.
    allocator.AddRef();
    *ppMalloc = &allocator;
    return 0;
}

DWORD_PTR SHGetFileInfo(LPCSTR pszPath, DWORD /*dwFileAttributes*/, SHFILEINFO* psfi, UINT /*cbFileInfo*/, UINT uFlags)
{
    std::string path;
    if (uFlags & SHGFI_PIDL)
    {
        // With SHGFI_PIDL the first parameter is an item list passed under a string's type.
        if (!PathFromList(reinterpret_cast<PCIDLIST_ABSOLUTE>(pszPath), path))
            return 0;
    }
    else if (pszPath && *pszPath)
        path = Files::FullPath(pszPath);
    else
        return 0;
    // With a slash at the end lstat would follow a link instead of describing it, and the
    // comparison with the mount point would fail.
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat linkStatus
    {};
    if (lstat(path.c_str(), &linkStatus) != 0)
        return 0;
    struct stat status = linkStatus;
    if (S_ISLNK(linkStatus.st_mode))
        stat(path.c_str(), &status); // a dangling link keeps its own status
    // Success is 1 unless an icon index is asked for, when the handle of the image list takes its
    // place. The fields of psfi that were not asked for are left as they were.
    DWORD_PTR result = 1;
    if (psfi && (uFlags & SHGFI_ATTRIBUTES))
        psfi->dwAttributes = AttributesOf(path, linkStatus, status);
    if (uFlags & SHGFI_SYSICONINDEX)
    {
        const int index = IconIndexOf(path, status, (uFlags & SHGFI_OPENICON) != 0);
        if (psfi)
            psfi->iIcon = index;
        result = reinterpret_cast<DWORD_PTR>(SystemImageList((uFlags & SHGFI_SMALLICON) == 0));
    }
    if (psfi && (uFlags & SHGFI_TYPENAME))
    {
        // Cut so that the closing zero still fits in the fixed array.
        const std::string name = TypeNameOf(path, status).substr(0, sizeof psfi->szTypeName - 1);
        std::memcpy(psfi->szTypeName, name.c_str(), name.size() + 1);
    }
    return result;
}

BOOL SHGetPathFromIDList(PCIDLIST_ABSOLUTE pidl, LPSTR pszPath)
{
    std::string path;
    if (!pszPath || !PathFromList(pidl, path))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        if (pszPath)
            pszPath[0] = 0;
        return FALSE;
    }
    // The caller's buffer is taken to hold MAX_PATH characters including the closing zero, since
    // its size is not passed.
    if (path.size() >= MAX_PATH)
    {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        pszPath[0] = 0;
        return FALSE;
    }
    std::memcpy(pszPath, path.c_str(), path.size() + 1);
    return TRUE;
}

HRESULT SHParseDisplayName(LPCSTR pszName, void* /*pbc*/, PIDLIST_ABSOLUTE* ppidl, ULONG sfgaoIn, ULONG* psfgaoOut)
{
    if (!ppidl)
        return HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER);
    *ppidl = nullptr;
    if (!pszName || !*pszName)
        return HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER);
    const std::string path = Files::FullPath(pszName);
    struct stat linkStatus
    {};
    // lstat accepts a dangling link, so such a link can still be given a list.
    if (lstat(path.c_str(), &linkStatus) != 0)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    std::vector<std::string> parts;
    std::size_t start = 1;
    while (start < path.size())
    {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        // Doubled slashes give empty parts, which are dropped because PathFromList rejects an item
        // without a name.
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    // Starts with the terminator: "/usr/lib" needs 2 + 5 + 5 = 12 bytes, and "/" just 2. The limit
    // also keeps each count within a USHORT.
    std::size_t size = sizeof(USHORT);
    for (const auto& part : parts)
        size += sizeof(USHORT) + part.size();
    if (size > kMaxListSize)
        return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    auto* block = static_cast<BYTE*>(TaskAllocator::Instance().Alloc(size));
    if (!block)
        return HRESULT_FROM_WIN32(ERROR_OUTOFMEMORY);
    BYTE* item = block;
    for (const auto& part : parts)
    {
        const auto cb = static_cast<USHORT>(sizeof(USHORT) + part.size());
        std::memcpy(item, &cb, sizeof cb);
        std::memcpy(item + sizeof cb, part.data(), part.size());
        item += cb;
    }
    const USHORT terminator = 0;
    std::memcpy(item, &terminator, sizeof terminator);
    *ppidl = reinterpret_cast<PIDLIST_ABSOLUTE>(block);
    if (psfgaoOut)
    {
        struct stat status = linkStatus;
        if (S_ISLNK(linkStatus.st_mode))
            stat(path.c_str(), &status);
        *psfgaoOut = AttributesOf(path, linkStatus, status) & sfgaoIn;
    }
    return 0;
}
