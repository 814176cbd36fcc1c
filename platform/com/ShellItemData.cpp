/*
 * Answers a request in two steps: the folder turns the item into a full path, then the file system
 * is asked about that path. A description id comes from the stat mode and, for mount points, the
 * drive type; a find record comes from FileStatus. A failing call leaves pv untouched.
 */
#include "com/ShellItemData.h"

#include "com/HResult.h"
#include "win/Disks.h"
#include "win/FileStatus.h"
#include "win/LastError.h"

#include <cstring>
#include <string>
#include <sys/stat.h>

namespace
{
// The item's full path as the folder names it for parsing.
HRESULT ItemPath(IShellFolder* folder, PCUITEMID_CHILD pidl, std::string& path)
{
    STRRET name;
    const HRESULT hr = folder->GetDisplayNameOf(pidl, SHGDN_FORPARSING, &name);
    if (FAILED(hr))
        return hr;
    // Text given as an offset into the item is not read and ends in E_FAIL. The fixed buffer is
    // measured with strnlen, so a name that fills it without a zero stays in bounds.
    if (name.uType == STRRET_WSTR)
    {
        // The text is copied before its block is freed, since the receiver owns that block; a null
        // pointer reads as an empty path.
        path = name.pOleStr ? name.pOleStr : "";
        LPMALLOC malloc = nullptr;
        if (SHGetMalloc(&malloc) == 0 && malloc)
        {
            malloc->Free(name.pOleStr);
            malloc->Release();
        }
    }
    else if (name.uType == STRRET_CSTR)
        path = std::string(name.cStr, strnlen(name.cStr, sizeof name.cStr));
    else
        return E_FAIL;
    return S_OK;
}

DWORD DescriptionOf(const std::string& path, const struct stat& status)
{
    if (S_ISREG(status.st_mode))
        return SHDID_FS_FILE;
    if (!S_ISDIR(status.st_mode))
        return SHDID_FS_OTHER;
    // A directory is a drive only when it is its own mount point: with a disk mounted at /mnt/usb,
    // that path goes on to the switch, while /mnt/usb/docs is a plain directory.
    if (Disks::MountPointOf(path) != FileStatus::WithoutTrailingSlash(path))
        return SHDID_FS_DIRECTORY;
    switch (GetDriveType(path.c_str()))
    {
    case DRIVE_REMOVABLE:
        return SHDID_COMPUTER_REMOVABLE;
    case DRIVE_REMOTE:
        return SHDID_COMPUTER_NETDRIVE;
    case DRIVE_CDROM:
        return SHDID_COMPUTER_CDROM;
    case DRIVE_RAMDISK:
        return SHDID_COMPUTER_RAMDISK;
    default:
        return SHDID_COMPUTER_FIXED;
    }
}
} // namespace

HRESULT SHGetDataFromIDList(IShellFolder* psf, PCUITEMID_CHILD pidl, int nFormat, void* pv, int cb)
{
    if (!psf || !pidl || !pv)
        return E_INVALIDARG;
    // The cast keeps the comparison signed, so a negative cb is refused instead of turning into a
    // huge unsigned size.
    if (nFormat == SHGDFIL_FINDDATA && cb < static_cast<int>(sizeof(WIN32_FIND_DATA)))
        return E_INVALIDARG;
    if (nFormat == SHGDFIL_DESCRIPTIONID && cb < static_cast<int>(sizeof(SHDESCRIPTIONID)))
        return E_INVALIDARG;
    if (nFormat != SHGDFIL_FINDDATA && nFormat != SHGDFIL_DESCRIPTIONID)
        return E_INVALIDARG;
    std::string path;
    if (const HRESULT hr = ItemPath(psf, pidl, path); FAILED(hr))
        return hr;
    struct stat status
    {};
    // stat follows symbolic links, so a link is described by its target and a dangling one is
    // reported as not found.
    if (stat(path.c_str(), &status) != 0)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    if (nFormat == SHGDFIL_DESCRIPTIONID)
    {
        auto* description = static_cast<SHDESCRIPTIONID*>(pv);
        *description = SHDESCRIPTIONID{};
        description->dwDescriptionId = DescriptionOf(path, status);
        return S_OK;
    }
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!FileStatus::Query(path, data))
        return HRESULT_FROM_WIN32(GetLastError());
    auto* find = static_cast<WIN32_FIND_DATA*>(pv);
    *find = WIN32_FIND_DATA{};
    find->dwFileAttributes = data.dwFileAttributes;
    find->ftCreationTime = data.ftCreationTime;
    find->ftLastAccessTime = data.ftLastAccessTime;
    find->ftLastWriteTime = data.ftLastWriteTime;
    find->nFileSizeHigh = data.nFileSizeHigh;
    find->nFileSizeLow = data.nFileSizeLow;
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A longer name is cut; the last byte stays zero from the initialisation above and ends the
    // text.
    std::strncpy(find->cFileName, name.c_str(), sizeof find->cFileName - 1);
    return S_OK;
}
