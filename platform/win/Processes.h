#pragma once
// Programs started by this process. A program is started from an argument vector (never through
// a shell); its HANDLE answers GetExitCodeProcess and TerminateProcess. OpenProcess opens only
// programs that this process started; any other process id is refused with ERROR_ACCESS_DENIED,
// so a stale or reused id can never reach an unrelated process. A program whose handles are all
// closed is reaped by the next call of this unit once it ends.
// Waiting on a process handle is not offered here.

#include "win/KernelObject.h"
#include "win/Thread.h" // STILL_ACTIVE

#include <string>
#include <vector>

constexpr DWORD PROCESS_TERMINATE = 0x0001;
constexpr DWORD PROCESS_QUERY_INFORMATION = 0x0400;
constexpr DWORD PROCESS_QUERY_LIMITED_INFORMATION = 0x1000;
constexpr DWORD PROCESS_ALL_ACCESS = 0x001FFFFF;

struct PROCESS_INFORMATION
{
    HANDLE hProcess = nullptr;
    HANDLE hThread = nullptr; // no thread handles are given out: always null
    DWORD dwProcessId = 0;
    DWORD dwThreadId = 0;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Starts arguments[0] (looked up in PATH when it holds no '/') with the arguments as they are, in
// lpCurrentDirectory when given. The caller closes the handle. Fails with ERROR_FILE_NOT_FOUND
// when the program cannot be found or started.
BOOL CreateProcess(const std::vector<std::string>& arguments, LPCSTR lpCurrentDirectory,
                   LPPROCESS_INFORMATION lpProcessInformation);

// Where the programs started from now on write their standard output and standard error: the
// end of the file at path, which must exist (it is never created), or, with an empty path or a
// file that cannot be opened, this process's own output. The program points it at its log, so
// that what a program it starts says (the user's opener finding no file manager, say) stays off
// the terminal.
void SetChildOutputFile(const std::string& path);

HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId);

// Ends the program at once; its exit code becomes uExitCode.
BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode);

// STILL_ACTIVE while the program runs, else its exit code.
BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
