#pragma once
// File and folder utilities: existence, sizes, counts, copying and deleting folder trees,
// temporary files. Folder paths may come with or without their trailing '/'.
//
// Folder walks list every entry of a folder. An entry with the directory attribute whose name
// begins with "." is skipped ("." and ".." as well as hidden folders). A symbolic link is an
// entry of its own and is never followed: it is not walked into, counts with size 0, is copied
// as a link and deleted as a link, so a walk never reaches outside the folder it was given.

#include "win/Files.h"

#include <cstdint>
#include <string>

namespace QELUTILS
{
// 0 nothing there, 1 a file, 2 a folder (a trailing '/' is ignored).
std::uint16_t FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Size of the entry found, 0 when there is none.
std::uint64_t FileSize(const std::string& path);
// Sum of the sizes of all files of the folder and its sub-folders.
std::uint64_t DirectorySize(const std::string& folder);
// True when the folder does not exist or holds nothing but "." and "..".
bool IsDirectoryEmpty(const std::string& folder);
// Number of files (not folders) in the folder, with recursive also in its sub-folders.
std::uint32_t FileCount(const std::string& folder, bool recursive);

// CopyFileEx with these values and no user data.
bool CopyFileA(const std::string& source, const std::string& target, LPPROGRESS_ROUTINE progress, LPBOOL cancel,
               DWORD copyFlags);

// Copies a folder tree, creating the target with its parents. The progress routine sees the
// whole tree: its total is the size of the source tree and its transferred count the bytes of
// all files copied so far plus those of the current file. The totals belong to the calling
// thread, so copies on different threads do not disturb each other. depth is 0 for the caller.
// Stops at the first failed copy with false; *cancel stops the copy between chunks.
bool CopyDirectory(const std::string& source, const std::string& target, LPPROGRESS_ROUTINE progress, LPBOOL cancel,
                   DWORD copyFlags, int depth = 0);

// Deletes every file and sub-folder tree of the folder and, unless contentsOnly, the folder
// itself. Goes on after a failed deletion; true only when all succeeded. A missing folder gives
// true.
bool DeleteDirectory(const std::string& folder, bool contentsOnly);

// The temporary folder with a trailing '/'; false when the system gives none.
bool GetTempPathA(std::string& path);
// A new, empty temporary file "QEL????.tmp" in that folder.
bool GetTempFileNameA(std::string& name);

// True when either half of the time is non-zero.
bool ValidFileTime(const FILETIME& time);
} // namespace QELUTILS
