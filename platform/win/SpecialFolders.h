#pragma once
// The user's special folders: documents (CSIDL_PERSONAL) is the XDG documents folder,
// application data (CSIDL_APPDATA) and local application data (CSIDL_LOCAL_APPDATA) are
// $XDG_DATA_HOME. All of them move under $QEL_ROOT when it is set (see SystemPaths.h). Music,
// videos, pictures and the user's desktop folder are the XDG default folders of the home folder
// (the profile); other special folders have no counterpart here.
// The buffers hold MAX_PATH characters; a longer path is refused.

#include "win/ShellItemIds.h"
#include "win/WinTypes.h"

constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_APPDATA = 0x001a;
constexpr int CSIDL_LOCAL_APPDATA = 0x001c;
constexpr int CSIDL_DESKTOP = 0x0000;
constexpr int CSIDL_MYDOCUMENTS = 0x000c;
constexpr int CSIDL_MYMUSIC = 0x000d;
constexpr int CSIDL_MYVIDEO = 0x000e;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_MYPICTURES = 0x0027;
constexpr int CSIDL_PROFILE = 0x0028;
// Virtual folders (ShellItemIds.h).
constexpr int CSIDL_CONTROLS = 0x0003;
constexpr int CSIDL_BITBUCKET = 0x000a;
constexpr int CSIDL_DRIVES = 0x0011;
constexpr int CSIDL_NETWORK = 0x0012;
constexpr int CSIDL_FLAG_CREATE = 0x8000;

constexpr DWORD SHGFP_TYPE_CURRENT = 0;

// TRUE and the path in pszPath; with fCreate the folder is created when missing.
BOOL SHGetSpecialFolderPath(HWND hwndOwner, LPSTR pszPath, int csidl, BOOL fCreate);

// 0 (success) and the path in pszPath; CSIDL_FLAG_CREATE in csidl creates the folder.
// A folder that does not exist and is not created fails with
// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND); an unknown csidl with E_INVALIDARG.
HRESULT SHGetFolderPath(HWND hwndOwner, int csidl, HANDLE hToken, DWORD dwFlags, LPSTR pszPath);

// The item-ID list of a special folder, which the caller frees with the task allocator:
// CSIDL_DESKTOP is the namespace's root (the empty list), My Computer, Network, Control Panel and
// Recycle Bin their virtual folders, the others the list of their existing folder. E_INVALIDARG for a special folder without a counterpart,
// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when its folder does not exist.
HRESULT SHGetSpecialFolderLocation(HWND hwndOwner, int csidl, PIDLIST_ABSOLUTE* ppidl);
