#pragma once
// Files and folders by name: attributes, deleting, moving, copying, folders, temporary files and
// full path names. Paths use '/'; a relative path is taken from the current folder.

#include "win/FileTypes.h"

#include <string>

DWORD GetFileAttributes(LPCSTR lpFileName);
BOOL GetFileAttributesEx(LPCSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation);

// Deletes a file or a symbolic link (never what the link points to). A folder is refused.
BOOL DeleteFile(LPCSTR lpFileName);

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;
constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x00000002;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x00000008;

// Renames a file or folder. Without MOVEFILE_REPLACE_EXISTING an existing target is refused
// (ERROR_ALREADY_EXISTS); with MOVEFILE_COPY_ALLOWED a file is copied and deleted when the
// target lies on another file system.
BOOL MoveFileEx(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);
// MoveFileEx with MOVEFILE_COPY_ALLOWED.
BOOL MoveFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);

// Progress of CopyFileEx.
constexpr DWORD PROGRESS_CONTINUE = 0;
constexpr DWORD PROGRESS_CANCEL = 1; // stop and delete the partial target
constexpr DWORD PROGRESS_STOP = 2;   // stop; the partial target is deleted as well
constexpr DWORD PROGRESS_QUIET = 3;  // go on without further calls
constexpr DWORD CALLBACK_CHUNK_FINISHED = 0;
constexpr DWORD CALLBACK_STREAM_SWITCH = 1;

constexpr DWORD COPY_FILE_FAIL_IF_EXISTS = 0x00000001;
constexpr DWORD COPY_FILE_RESTARTABLE = 0x00000002;
constexpr DWORD COPY_FILE_COPY_SYMLINK = 0x00000800; // copy a link as a link, not its target

using LPPROGRESS_ROUTINE = DWORD (*)(LARGE_INTEGER TotalFileSize, LARGE_INTEGER TotalBytesTransferred,
                                     LARGE_INTEGER StreamSize, LARGE_INTEGER StreamBytesTransferred,
                                     DWORD dwStreamNumber, DWORD dwCallbackReason, HANDLE hSourceFile,
                                     HANDLE hDestinationFile, LPVOID lpData);

// Copies a file in chunks. The progress routine is called once before the data (stream switch)
// and after every chunk; *pbCancel is read between chunks. A cancelled or stopped copy removes
// the partial target and fails with ERROR_REQUEST_ABORTED. The target gets the source's
// permissions and modification time. Copying a file onto itself is refused.
BOOL CopyFileEx(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, LPPROGRESS_ROUTINE lpProgressRoutine, LPVOID lpData,
                LPBOOL pbCancel, DWORD dwCopyFlags);
BOOL CopyFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);

// Creates one folder; its parent must exist (else ERROR_PATH_NOT_FOUND).
BOOL CreateDirectory(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);

// Removes an empty folder, or a symbolic link to a folder (the link, not the folder).
BOOL RemoveDirectory(LPCSTR lpPathName);

// The temporary folder ($TMPDIR, else /tmp) with a trailing '/'. Returns the length copied
// without the terminating zero, or the size needed with it when the buffer is too small.
DWORD GetTempPath(DWORD nBufferLength, LPSTR lpBuffer);

// Builds "<path>/<up to three characters of prefix><four hex digits>.tmp". With uUnique 0 the
// number is chosen so that the file is new, and the file is created (empty); otherwise the name
// is only built from uUnique. Returns the number used, or 0. lpTempFileName holds MAX_PATH.
UINT GetTempFileName(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName);

// The absolute form of a path: relative to the current folder, "." and ".." resolved by the
// text (links are not resolved). lpFilePart, when given, points at the last component.
DWORD GetFullPathName(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart);

namespace Files
{
// Creates a folder with all missing parents; true when it exists afterwards.
bool ForceDirectories(const std::string& path);

// The absolute, textually normalised form of a path (no buffer limit).
std::string FullPath(const std::string& path);
} // namespace Files
