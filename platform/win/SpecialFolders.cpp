/*
 * Maps CSIDL numbers to folders below the paths SystemPaths gives, and hands them out as text or
 * as item-ID lists. The two path functions share Lookup, which reports a Win32 error code: one
 * turns it into the last error and FALSE, the other into an HRESULT. The item-ID function tries
 * the virtual folders first, then the root, and only then Lookup, whose path it has parsed into a
 * list.
 */
#include "win/SpecialFolders.h"

#include "win/Files.h"
#include "win/LastError.h"
#include "win/SystemPaths.h"

#include <cstring>
#include <string>
#include <sys/stat.h>

namespace
{
bool FolderOf(int csidl, std::string& path)
{
    // The low byte is the folder number; masking drops flags such as CSIDL_FLAG_CREATE, so 0x8005
    // selects CSIDL_PERSONAL.
    switch (csidl & 0xFF)
    {
    case CSIDL_PERSONAL:
    case CSIDL_MYDOCUMENTS:
        path = SystemPaths::Documents();
        return true;
    case CSIDL_MYMUSIC:
        path = SystemPaths::Home() + "/Music";
        return true;
    case CSIDL_MYVIDEO:
        path = SystemPaths::Home() + "/Videos";
        return true;
    case CSIDL_DESKTOPDIRECTORY:
        path = SystemPaths::Home() + "/Desktop";
        return true;
    case CSIDL_MYPICTURES:
        path = SystemPaths::Home() + "/Pictures";
        return true;
    case CSIDL_PROFILE:
        path = SystemPaths::Home();
        return true;
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA:
        path = SystemPaths::UserDataHome();
        return true;
    default:
        return false;
    }
}

// 0 on success, else the Win32 error.
DWORD Lookup(int csidl, bool create, LPSTR buffer)
{
    std::string path;
    if (!buffer || !FolderOf(csidl, path))
        return ERROR_INVALID_PARAMETER;
    // A path of exactly MAX_PATH characters is refused too, since the copy below adds a
    // terminating zero.
    if (path.size() >= MAX_PATH)
        return ERROR_FILENAME_EXCED_RANGE;
    struct stat status
    {};
    // stat follows symbolic links, so a link to a directory passes. Anything else of that name is
    // treated like a missing folder.
    if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
    {
        if (!create)
            return ERROR_FILE_NOT_FOUND;
        if (!Files::ForceDirectories(path))
            return GetLastError();
    }
    // The buffer is written only here, so a failed lookup leaves the caller's text as it was.
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return ERROR_SUCCESS;
}
} // namespace

BOOL SHGetSpecialFolderPath(HWND /*hwndOwner*/, LPSTR pszPath, int csidl, BOOL fCreate)
{
    const DWORD error = Lookup(csidl, fCreate || (csidl & CSIDL_FLAG_CREATE), pszPath);
    if (error != ERROR_SUCCESS)
    {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

HRESULT SHGetFolderPath(HWND /*hwndOwner*/, int csidl, HANDLE /*hToken*/, DWORD /*dwFlags*/, LPSTR pszPath)
{
    return HRESULT_FROM_WIN32(Lookup(csidl, (csidl & CSIDL_FLAG_CREATE) != 0, pszPath));
}

HRESULT SHGetSpecialFolderLocation(HWND /*hwndOwner*/, int csidl, PIDLIST_ABSOLUTE* ppidl)
{
    if (!ppidl)
        return HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER);
    *ppidl = nullptr;
    // The virtual folders.
    const struct
    {
        int Csidl;
        char Kind;
    } Virtual[] = {{CSIDL_DRIVES, ShellVirtual::kComputer},
                   {CSIDL_NETWORK, ShellVirtual::kNetwork},
                   {CSIDL_CONTROLS, ShellVirtual::kControlPanel},
                   {CSIDL_BITBUCKET, ShellVirtual::kRecycleBin}};
    for (const auto& entry : Virtual)
        if ((csidl & 0xFF) == entry.Csidl)
        {
            *ppidl = ShellVirtual::MakeFolderList(entry.Kind);
            return *ppidl ? 0 : HRESULT_FROM_WIN32(ERROR_NOT_ENOUGH_MEMORY);
        }
    // FolderOf does not know CSIDL_DESKTOP, so the root is filled in without Lookup. Nothing is
    // created on this way, even with CSIDL_FLAG_CREATE.
    char path[MAX_PATH];
    if ((csidl & 0xFF) == CSIDL_DESKTOP)
        std::strcpy(path, "/");
    else if (const DWORD error = Lookup(csidl & 0xFF, false, path); error != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(error);
    return SHParseDisplayName(path, nullptr, ppidl, 0, nullptr);
}
