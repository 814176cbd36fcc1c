#pragma once
// Ending the user's session or turning the machine off. A desktop program on this system has no
// safe way to do so on its own: ExitWindowsEx always fails with ERROR_CALL_NOT_IMPLEMENTED.

#include "win/WinTypes.h"

constexpr UINT EWX_LOGOFF = 0x00000000;
constexpr UINT EWX_SHUTDOWN = 0x00000001;
constexpr UINT EWX_REBOOT = 0x00000002;
constexpr UINT EWX_FORCE = 0x00000004;
constexpr UINT EWX_POWEROFF = 0x00000008;

BOOL ExitWindowsEx(UINT uFlags, DWORD dwReason);
