/*
 * Ignores both arguments and reports failure through the last error.
 */
#include "win/Power.h"

#include "win/LastError.h"

BOOL ExitWindowsEx(UINT /*uFlags*/, DWORD /*dwReason*/)
{
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
}
