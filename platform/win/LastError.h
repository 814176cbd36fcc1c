#pragma once
// The calling thread's last-error code.

#include "win/WinTypes.h"

DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

// Maps an errno value to the nearest Win32 error code.
DWORD Win32ErrorFromErrno(int err);
