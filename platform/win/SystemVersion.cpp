/*
 * Checks the record's pointer and size first, so a bad argument gets its own error; the record
 * itself is never written.
 */
#include "win/SystemVersion.h"

#include "win/LastError.h"

BOOL GetVersionEx(OSVERSIONINFO* lpVersionInformation)
{
    if (!lpVersionInformation || (lpVersionInformation->dwOSVersionInfoSize != sizeof(OSVERSIONINFO) &&
                                  lpVersionInformation->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEX)))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
}
