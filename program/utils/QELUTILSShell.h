#pragma once
// Shell utilities: shutting down, the folder-picker options, item-ID lists and the names,
// attributes and icons of shell items.

#include "com/ShellFolder.h"
#include "win/ShellItemIds.h"
#include "win/WinTypes.h"

#include <bitset>
#include <cstdint>
#include <string>

namespace QELUTILS
{
// Members of the folder-picker option set; a member that is present refuses a folder.
enum QELSelDirParamMember
{
    sdpNoRemovable = 0, // on a removable drive
    sdpNoCDROM = 1,     // on a CD-ROM drive
    sdpNoRAMDisk = 2,   // on a RAM disk
    sdpNoRemote = 3,    // on a network drive or a drive without root folder
    sdpNoRoot = 4,      // the root folder of its drive
    sdpNoLink = 5,      // carries the shell attribute SFGAO_LINK
    sdpNoReadOnly = 6,  // carries the shell attribute SFGAO_READONLY
};
using QELSelDirParam = std::bitset<7>;

// Whether the options refuse a folder (the test the folder picker makes on every selection):
// the drive type of its drive part, its being that drive part, then its shell attributes.
bool SelectDirectoryRefuses(const std::string& folder, const QELSelDirParam& options);

// The shell's folder picker with the folder preselected; true and the chosen folder on OK.
// Every selection is checked against the options; a refused folder disables OK. Runs modally on
// the calling (window) thread. A folder of MAX_PATH characters or more is refused (false).
bool SelectDirectory(const std::string& title, std::string& path, const QELSelDirParam& options, HWND owner);

// Closes all programs and turns the machine off or restarts it. This system offers no safe way
// to do so: always false (ERROR_CALL_NOT_IMPLEMENTED).
bool ShutdownWindows(bool restart, bool force);

// Item-ID lists, allocated with the task allocator.
LPITEMIDLIST CreatePIDL(UINT size);
void DisposePIDL(LPITEMIDLIST pidl);
LPITEMIDLIST NextPIDL(LPCITEMIDLIST pidl);
// Sum of the item counts plus 2 for the terminator; 0 for no list and for a list whose counts
// are damaged (an item shorter than its count field, or more than 64 KiB in all).
UINT PIDLSize(LPCITEMIDLIST pidl);
LPITEMIDLIST CopyPIDL(LPCITEMIDLIST pidl);
LPITEMIDLIST CopyITEMID(LPMALLOC malloc, LPCITEMIDLIST pidl);
// The list's last item (the terminator of an empty list); writing a zero count there cuts it.
LPITEMIDLIST StripLastID(LPITEMIDLIST pidl);
LPITEMIDLIST ConcatPIDLs(LPCITEMIDLIST first, LPCITEMIDLIST second);

// Index of an item's icon in the system image list (absolute list; small icon unless large, the
// open form when open); 0 when the shell gives no index, -1 when asking fails with an error.
int ImageIndex(LPCITEMIDLIST pidl, bool large, bool open);
// Whether the folder gives the item (a list relative to it) the attribute SFGAO_FOLDER, or
// SFGAO_HASSUBFOLDER; false when the folder cannot tell.
bool IsFolder(IShellFolder* folder, LPCITEMIDLIST pidl);
bool HasChildrenFolders(IShellFolder* folder, LPCITEMIDLIST pidl);
// The folder's name for the item (a list relative to it): its full path with parsing set, else
// its own name. "0" when the folder cannot give a name.
std::string DisplayName(IShellFolder* folder, LPCITEMIDLIST pidl, bool parsing);
// The same for an absolute list, asked of the folder that holds the last item: the list is cut
// before its last item while the given folder (the desktop) binds that parent, then restored.
// The list is written to meanwhile, so no other thread may read it during the call. Without a
// list, or when the parent cannot be bound (a one-item list), the given folder is asked for the
// name of the whole list.
std::string DisplayNameABS(IShellFolder* folder, LPITEMIDLIST pidl, bool parsing);
// The address to open for a link or URL text that is a web or mail address ("http://",
// "https://", "mailto:" with something after it, or "www." taken as http), or empty for any other
// text, including one with blanks, quotes or control characters. Texts shown by the program can
// carry outside data, and any other kind of address could start a local program.
std::string OpenableWebAddress(const std::string& text);

} // namespace QELUTILS
