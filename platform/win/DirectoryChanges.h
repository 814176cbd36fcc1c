#pragma once
// Directory-change notifications over inotify: CreateFile opens a folder for listing
// (FILE_LIST_DIRECTORY with FILE_FLAG_BACKUP_SEMANTICS), and ReadDirectoryChangesW asks it,
// asynchronously, for the changes of its entries since the last request. One request runs at a
// time per handle; it completes, setting its OVERLAPPED's event, as soon as changes are there.
// Changes that come while no request runs, or that do not fit the request's buffer, wait for the
// next request. Closing the handle ends a pending request (ERROR_OPERATION_ABORTED). When the
// kernel's queue overflowed, changes were lost: the next request completes with 0 bytes, the
// sign to list the folder anew.
//
// The records carry the entry's name in UTF-8 (not UTF-16) and its length in bytes.

#include "win/FileTypes.h"

#include <cstddef>
#include <string>

constexpr DWORD FILE_LIST_DIRECTORY = 0x00000001;
constexpr DWORD FILE_FLAG_BACKUP_SEMANTICS = 0x02000000;
constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000;

constexpr DWORD FILE_NOTIFY_CHANGE_FILE_NAME = 0x00000001; // files added, removed, renamed
constexpr DWORD FILE_NOTIFY_CHANGE_DIR_NAME = 0x00000002;  // folders added, removed, renamed
constexpr DWORD FILE_NOTIFY_CHANGE_SIZE = 0x00000008;      // files written (reported once closed)

constexpr DWORD FILE_ACTION_ADDED = 1;
constexpr DWORD FILE_ACTION_REMOVED = 2;
constexpr DWORD FILE_ACTION_MODIFIED = 3;
constexpr DWORD FILE_ACTION_RENAMED_OLD_NAME = 4;
constexpr DWORD FILE_ACTION_RENAMED_NEW_NAME = 5;

constexpr DWORD ERROR_IO_INCOMPLETE = 996;
constexpr DWORD ERROR_IO_PENDING = 997;
constexpr ULONG_PTR STATUS_PENDING = 0x00000103;

// One change; records follow each other at NextEntryOffset (0 on the last), 4-byte aligned.
struct FILE_NOTIFY_INFORMATION
{
    DWORD NextEntryOffset;
    DWORD Action;
    DWORD FileNameLength; // bytes
    char FileName[1];     // UTF-8, not terminated
};
using PFILE_NOTIFY_INFORMATION = FILE_NOTIFY_INFORMATION*;

// Starts a request on a folder handle: lpOverlapped (with its event) is required, bWatchSubtree
// must be FALSE, dwNotifyFilter chooses the changes reported. Returns TRUE with the last error
// ERROR_IO_PENDING; the result is read with GetOverlappedResult once the event is set. FALSE with
// ERROR_INVALID_PARAMETER for a missing buffer or record, a subtree, or a request while another
// is pending; ERROR_INVALID_HANDLE for a handle that is not an open folder.
BOOL ReadDirectoryChangesW(HANDLE hDirectory, LPVOID lpBuffer, DWORD nBufferLength, BOOL bWatchSubtree,
                           DWORD dwNotifyFilter, LPDWORD lpBytesReturned, LPOVERLAPPED lpOverlapped,
                           void* lpCompletionRoutine);

// The bytes a request delivered. With bWait FALSE a pending request fails with
// ERROR_IO_INCOMPLETE; with TRUE the call waits for the record's event. An ended request fails
// with ERROR_OPERATION_ABORTED.
BOOL GetOverlappedResult(HANDLE hFile, LPOVERLAPPED lpOverlapped, LPDWORD lpNumberOfBytesTransferred, BOOL bWait);

namespace DirectoryChanges
{
// Changes a watch keeps while no request takes them, besides those still in the kernel's queue
// (fs.inotify.max_queued_events); past either the changes are lost.
constexpr std::size_t MaxWaitingChanges = 4096;

// The handle of a new watch on an existing folder (CreateFile's folder branch), or
// INVALID_HANDLE_VALUE with the last error set.
HANDLE OpenDirectory(const std::string& path);
} // namespace DirectoryChanges
