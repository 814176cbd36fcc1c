/*
 * Keeps one last-error code for each thread and maps errno values to Win32 codes. The mapping only
 * returns a code; a caller that wants it recorded passes it to SetLastError itself. A code stays
 * until the thread sets another, as nothing here clears it on success.
 */
#include "win/LastError.h"

#include <cerrno>

namespace
{
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD dwErrCode)
{
    t_lastError = dwErrCode;
}

DWORD Win32ErrorFromErrno(int err)
{
    switch (err)
    {
    case 0:
        return ERROR_SUCCESS;
    // ENOENT gives this code even when a parent folder is what is missing.
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
        return ERROR_DISK_FULL;
    case EDQUOT:
        return ERROR_NOT_ENOUGH_QUOTA;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EBUSY:
        return ERROR_BUSY;
    case ETIMEDOUT:
        return WAIT_TIMEOUT;
    case EPIPE:
        return ERROR_BROKEN_PIPE;
    case ENOSYS:
        return ERROR_CALL_NOT_IMPLEMENTED;
    case EIO:
        return ERROR_READ_FAULT;
    // On Linux EAGAIN is the same number, so it lands here too.
    case EWOULDBLOCK:
        return ERROR_LOCK_VIOLATION;
    default:
        return ERROR_INVALID_FUNCTION;
    }
}
