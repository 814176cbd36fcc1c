#pragma once
// Shell item-ID lists. An item-ID list names a file-system object by its path: one item per path
// component from the root, each item holding the component's name (without a terminating zero)
// after its 16-bit byte count; a count of 0 ends the list. The empty list names the root "/".
// Lists live in the task allocator's memory (SHGetMalloc).
//
// System image indexes given by SHGetFileInfo with SHGFI_SYSICONINDEX (small and large alike):
//   0 a file, 1 a folder, 2 an open folder (SHGFI_OPENICON), 3 a program, 4 a drive (mount point).
// The value returned for SHGFI_SYSICONINDEX is the handle of the system image list, large or
// small (SHGFI_SMALLICON), whose pictures ShellIcons.h gives.

#include "win/IMalloc.h"
#include "win/WinTypes.h"

#pragma pack(push, 1)
struct SHITEMID
{
    USHORT cb; // size of the item including this count
    BYTE abID[1];
};
struct ITEMIDLIST
{
    SHITEMID mkid;
};
#pragma pack(pop)
using LPSHITEMID = SHITEMID*;
using LPCSHITEMID = const SHITEMID*;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;

// Shell attributes.
constexpr ULONG SFGAO_LINK = 0x00010000;
constexpr ULONG SFGAO_READONLY = 0x00040000;
constexpr ULONG SFGAO_FILESYSTEM = 0x40000000;
constexpr ULONG SFGAO_FOLDER = 0x20000000;
constexpr ULONG SFGAO_HASSUBFOLDER = 0x80000000;

// Virtual folders: My Computer lists the mounted file systems, Network, Control Panel and Recycle
// Bin list nothing. Such a folder is a one-item list whose item begins with a zero byte and its
// kind letter; the items of My Computer begin with a zero byte, 'D' and the mount point's path. A
// file name holds no zero byte, so no path is ever read as one of these. A list of My Computer,
// one drive item and names stands for the path below that mount point.
namespace ShellVirtual
{
constexpr char kComputer = 'C';
constexpr char kNetwork = 'N';
constexpr char kControlPanel = 'P';
constexpr char kRecycleBin = 'R';
constexpr char kDrive = 'D';

// A new one-item list of a virtual folder, in the task allocator's memory.
LPITEMIDLIST MakeFolderList(char kind);
// A new one-item list of a drive of My Computer.
LPITEMIDLIST MakeDriveList(const char* mountPoint);
// The kind letter of a list's first item when it is virtual (a folder or a drive), else 0.
char KindOf(LPCITEMIDLIST pidl);
// The mount point of a drive item.
bool DrivePath(LPCITEMIDLIST item, char* path, unsigned size);
// For a list beginning with a drive item, or with My Computer and a drive item: the mount point
// and the rest of the list after those items.
bool SplitDrivePrefix(LPCITEMIDLIST pidl, char* mountPoint, unsigned size, LPCITEMIDLIST* rest);
} // namespace ShellVirtual

// SHGetFileInfo flags.
constexpr UINT SHGFI_LARGEICON = 0x000000000;
constexpr UINT SHGFI_SMALLICON = 0x000000001;
constexpr UINT SHGFI_OPENICON = 0x000000002;
constexpr UINT SHGFI_PIDL = 0x000000008;
constexpr UINT SHGFI_TYPENAME = 0x000000400;
constexpr UINT SHGFI_ATTRIBUTES = 0x000000800;
constexpr UINT SHGFI_SYSICONINDEX = 0x000004000;

struct SHFILEINFO
{
    HICON hIcon = nullptr;
    int iIcon = 0;
    DWORD dwAttributes = 0;
    CHAR szDisplayName[MAX_PATH] = {};
    CHAR szTypeName[80] = {};
};

// The process's task allocator, with a reference for the caller. Returns 0.
HRESULT SHGetMalloc(LPMALLOC* ppMalloc);

// Attributes (SHGFI_ATTRIBUTES: SFGAO_FOLDER, SFGAO_LINK, SFGAO_READONLY, SFGAO_FILESYSTEM), the
// system image index (SHGFI_SYSICONINDEX) and the type name (SHGFI_TYPENAME: "File folder", a
// known extension's own name, else "<EXT> File" with the extension in capitals, or "File") of a
// path, or of an item-ID list with SHGFI_PIDL (pszPath is then the list). Returns 0 when the
// object does not exist.
DWORD_PTR SHGetFileInfo(LPCSTR pszPath, DWORD dwFileAttributes, SHFILEINFO* psfi, UINT cbFileInfo, UINT uFlags);

// The path an item-ID list names, into a buffer of MAX_PATH characters.
BOOL SHGetPathFromIDList(PCIDLIST_ABSOLUTE pidl, LPSTR pszPath);

// The item-ID list of an existing path (made absolute first). The caller frees it with the task
// allocator. Fails with HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) for a missing object.
HRESULT SHParseDisplayName(LPCSTR pszName, void* pbc, PIDLIST_ABSOLUTE* ppidl, ULONG sfgaoIn, ULONG* psfgaoOut);
