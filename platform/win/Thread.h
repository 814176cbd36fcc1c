#pragma once
// Threads. A thread handle is waitable: a wait on it returns when the thread has ended.

#include "win/WinTypes.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID lpThreadParameter);

constexpr DWORD STILL_ACTIVE = 259;
constexpr DWORD CREATE_SUSPENDED = 0x00000004;

constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
constexpr int THREAD_PRIORITY_IDLE = -15;

// Starts lpStartAddress(lpParameter) on a new thread; its return value becomes the exit code.
// The stack size is left to the system. Threads start running: CREATE_SUSPENDED is refused with
// ERROR_NOT_SUPPORTED. Closing the handle does not stop the thread.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize, LPTHREAD_START_ROUTINE lpStartAddress,
                    LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId);

// The calling thread's id: unique for the life of the process, never 0.
DWORD GetCurrentThreadId();

// A pseudo handle that means "the calling thread" to GetExitCodeThread and SetThreadPriority.
HANDLE GetCurrentThread();

// STILL_ACTIVE while the thread runs, then its exit code.
BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);

// Accepted for a valid thread handle; priorities have no effect here.
BOOL SetThreadPriority(HANDLE hThread, int nPriority);
