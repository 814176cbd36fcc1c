#pragma once
// Events, mutexes and waiting for kernel objects. Waits can name events, mutexes and thread
// handles; their time-outs run on the layer's clock (win/Clock.h).

#include "win/AccessRights.h"
#include "win/WinTypes.h"

constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_ABANDONED = 0x00000080;
constexpr DWORD WAIT_ABANDONED_0 = WAIT_ABANDONED;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// Access rights (accepted, not enforced: every handle of a process has full access).
constexpr DWORD MUTEX_MODIFY_STATE = 0x0001;
constexpr DWORD MUTEX_ALL_ACCESS = 0x001F0001;
constexpr DWORD EVENT_MODIFY_STATE = 0x0002;
constexpr DWORD EVENT_ALL_ACCESS = 0x001F0003;

// An event, manual-reset (stays signalled until ResetEvent) or auto-reset (one satisfied wait
// resets it). Events are unnamed: a name gives ERROR_NOT_SUPPORTED.
HANDLE CreateEvent(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName);
BOOL SetEvent(HANDLE hEvent);
BOOL ResetEvent(HANDLE hEvent);

// A mutex: owned by one thread at a time, recursively; waiting on it takes it. A thread that ends
// while owning it leaves it abandoned: the next wait takes it and returns WAIT_ABANDONED_0 + i.
// A named mutex is known to every process on the machine: when the name exists already (in this
// process or another, of this user or another), CreateMutex returns a handle to it and sets
// ERROR_ALREADY_EXISTS, and bInitialOwner is ignored; else it sets ERROR_SUCCESS. A name stays in
// existence while any process holds a handle to it and is free again once the last one closed it
// or ended, even by a crash. When the name belongs to another user whose lock cannot be opened,
// CreateMutex fails with ERROR_ACCESS_DENIED. Ownership and waiting work within the process only.
HANDLE CreateMutex(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName);
// Opens an existing named mutex; ERROR_FILE_NOT_FOUND when no process holds the name.
HANDLE OpenMutex(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCSTR lpName);
// Gives up one level of ownership; ERROR_NOT_OWNER when the calling thread does not own it.
BOOL ReleaseMutex(HANDLE hMutex);

// WAIT_OBJECT_0, WAIT_ABANDONED_0, WAIT_TIMEOUT, or WAIT_FAILED with the reason in GetLastError.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
// Wait-any: WAIT_OBJECT_0 + the index of the first signalled object (which is taken). Wait-all:
// returns when all are signalled at once and takes them all together. At most
// MAXIMUM_WAIT_OBJECTS handles; one object twice in a wait-all is an error.
DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds);
