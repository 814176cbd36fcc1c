#pragma once
// Opening, reading, writing and positioning files through kernel handles. Share modes are
// accepted and not enforced (the file system has no share locks); FILE_FLAG_NO_BUFFERING is
// accepted and has no effect. Asynchronous (OVERLAPPED) i/o is offered only for the changes of a
// folder opened with FILE_FLAG_BACKUP_SEMANTICS (DirectoryChanges.h).

#include "win/FileTypes.h"
#include "win/KernelObject.h"

HANDLE CreateFile(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                  LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes,
                  HANDLE hTemplateFile);

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped);

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped);

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LONG* lpDistanceToMoveHigh, DWORD dwMoveMethod);

BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, LARGE_INTEGER* lpNewFilePointer,
                      DWORD dwMoveMethod);

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);

BOOL GetFileSizeEx(HANDLE hFile, LARGE_INTEGER* lpFileSize);

BOOL FlushFileBuffers(HANDLE hFile);
