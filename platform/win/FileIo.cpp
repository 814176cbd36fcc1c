/*
 * Maps handle-based file calls onto POSIX descriptors. CreateFile turns access and disposition
 * into open flags and registers a FileObject holding the descriptor and the granted access; the
 * other functions look that object up by handle and work on its descriptor. Reading, writing and
 * seeking share the descriptor's one file position, so each call starts where the last one left
 * off. Failures are reported through the return value, with errno translated for SetLastError.
 */
#include "win/FileIo.h"

#include "win/DirectoryChanges.h"

#include "win/FileObject.h"
#include "win/LastError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::shared_ptr<FileObject> LookupFile(HANDLE hFile)
{
    return LookupKernelObjectAs<FileObject>(hFile);
}

// Moves the position and returns the new one, counted from the start of the file. On failure
// `position` is left as it was.
bool Seek(HANDLE hFile, std::int64_t distance, DWORD method, std::int64_t& position)
{
    auto file = LookupFile(hFile);
    if (!file)
        return false;
    int whence = SEEK_SET;
    switch (method)
    {
    case FILE_BEGIN:
        whence = SEEK_SET;
        break;
    case FILE_CURRENT:
        whence = SEEK_CUR;
        break;
    case FILE_END:
        whence = SEEK_END;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const off_t result = lseek(file->Descriptor(), static_cast<off_t>(distance), whence);
    if (result < 0)
    {
        // A position before the start of the file is ERROR_NEGATIVE_SEEK on the platform.
        SetLastError(errno == EINVAL ? 131u : Win32ErrorFromErrno(errno));
        return false;
    }
    position = result;
    return true;
}
} // namespace

// The result on failure is INVALID_HANDLE_VALUE, not null. A folder can be opened only by the
// listing route below.
HANDLE CreateFile(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD /*dwShareMode*/,
                  LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, DWORD dwCreationDisposition,
                  DWORD dwFlagsAndAttributes, HANDLE /*hTemplateFile*/)
{
    if (!lpFileName || !*lpFileName)
    {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // A folder opened for listing: a watch for its changes (DirectoryChanges.h).
    if ((dwFlagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) && (dwDesiredAccess & FILE_LIST_DIRECTORY) &&
        dwCreationDisposition == OPEN_EXISTING)
        return DirectoryChanges::OpenDirectory(lpFileName);
    const bool canRead = (dwDesiredAccess & GENERIC_READ) != 0;
    const bool canWrite = (dwDesiredAccess & GENERIC_WRITE) != 0;
    int flags = O_CLOEXEC;
    // With neither access right the file is still opened read-only, since open needs a mode;
    // ReadFile then refuses because canRead is false.
    flags |= canRead && canWrite ? O_RDWR : canWrite ? O_WRONLY : O_RDONLY;

    struct stat existing
    {};
    // Has to be asked before open, which may create the file; the answer also decides the last
    // error at the end.
    const bool exists = stat(lpFileName, &existing) == 0;
    // open would accept a folder for reading, so it is turned away here.
    if (exists && S_ISDIR(existing.st_mode))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    switch (dwCreationDisposition)
    {
    case CREATE_NEW:
        // O_EXCL makes open itself fail if the name exists, even when another process creates it
        // after the stat above.
        flags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        flags |= O_CREAT | O_TRUNC;
        break;
    case OPEN_EXISTING:
        break;
    case OPEN_ALWAYS:
        flags |= O_CREAT;
        break;
    case TRUNCATE_EXISTING:
        // Emptying a file is a change to it, so GENERIC_WRITE is required.
        if (!canWrite)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        flags |= O_TRUNC;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // The process's umask takes its bits away from 0666.
    const int fd = open(lpFileName, flags, 0666);
    if (fd < 0)
    {
        // Kept in a local so that later calls cannot change it.
        const int err = errno;
        SetLastError(err == EEXIST ? ERROR_FILE_EXISTS : Win32ErrorFromErrno(err));
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = RegisterKernelObject(std::make_shared<FileObject>(fd, canRead, canWrite));
    // CREATE_ALWAYS and OPEN_ALWAYS tell whether the file was already there.
    const bool reportsExisting = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS;
    // Set after registering the handle. ERROR_ALREADY_EXISTS comes with a valid handle here and is
    // no failure.
    SetLastError(reportsExisting && exists ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped)
{
    // Cleared first, so that the early returns below leave a count of 0.
    if (lpNumberOfBytesRead)
        *lpNumberOfBytesRead = 0;
    auto file = LookupFile(hFile);
    if (!file)
        return FALSE;
    // A null buffer is accepted only for a request of 0 bytes.
    if (lpOverlapped || (!lpBuffer && nNumberOfBytesToRead))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!file->CanRead())
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    DWORD done = 0;
    auto* bytes = static_cast<char*>(lpBuffer);
    // read may return less than asked, so it is repeated until the buffer is full or the file
    // ends. Asking for 100 bytes with 30 left gives TRUE and a count of 30; at the end of the
    // file, TRUE and 0.
    while (done < nNumberOfBytesToRead)
    {
        const ssize_t n = read(file->Descriptor(), bytes + done, nNumberOfBytesToRead - done);
        // A signal arrived before any byte was moved; the same read is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            SetLastError(errno == EIO ? ERROR_READ_FAULT : Win32ErrorFromErrno(errno));
            return FALSE;
        }
        if (n == 0)
            break; // end of file: success with fewer bytes
        done += static_cast<DWORD>(n);
    }
    if (lpNumberOfBytesRead)
        *lpNumberOfBytesRead = done;
    return TRUE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped)
{
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = 0;
    auto file = LookupFile(hFile);
    if (!file)
        return FALSE;
    if (lpOverlapped || (!lpBuffer && nNumberOfBytesToWrite))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!file->CanWrite())
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    DWORD done = 0;
    const auto* bytes = static_cast<const char*>(lpBuffer);
    // A short write is continued behind the bytes already taken, so TRUE means that all were
    // written.
    while (done < nNumberOfBytesToWrite)
    {
        const ssize_t n = write(file->Descriptor(), bytes + done, nNumberOfBytesToWrite - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            SetLastError(errno == EIO ? ERROR_WRITE_FAULT : Win32ErrorFromErrno(errno));
            // Bytes written before the error stay in the file, and the caller learns how many.
            if (lpNumberOfBytesWritten)
                *lpNumberOfBytesWritten = done;
            return FALSE;
        }
        done += static_cast<DWORD>(n);
    }
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = done;
    return TRUE;
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LONG* lpDistanceToMoveHigh, DWORD dwMoveMethod)
{
    // Without a high part the low part is a signed distance: -1 moves back by one byte.
    std::int64_t distance = lDistanceToMove;
    // With a high part the two halves form one signed 64 bit number. The low half goes through
    // DWORD so that its sign does not spill into the high one: high -1 and low -10 join to
    // 0xFFFFFFFFFFFFFFF6, which is -10.
    if (lpDistanceToMoveHigh)
        distance = static_cast<std::int64_t>(
            (static_cast<std::uint64_t>(static_cast<DWORD>(*lpDistanceToMoveHigh)) << 32) |
            static_cast<DWORD>(lDistanceToMove));
    std::int64_t position = 0;
    if (!Seek(hFile, distance, dwMoveMethod, position))
        return INVALID_SET_FILE_POINTER;
    // Position 0x100000005 is returned as high 1 and low 5.
    if (lpDistanceToMoveHigh)
        *lpDistanceToMoveHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
    else if (position > 0xFFFFFFFFLL)
    {
        SetLastError(ERROR_INVALID_PARAMETER); // the position does not fit the low part alone
        return INVALID_SET_FILE_POINTER;
    }
    SetLastError(ERROR_SUCCESS); // lets a caller tell a position of 0xFFFFFFFF from a failure
    return static_cast<DWORD>(position & 0xFFFFFFFFu);
}

BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, LARGE_INTEGER* lpNewFilePointer, DWORD dwMoveMethod)
{
    std::int64_t position = 0;
    if (!Seek(hFile, liDistanceToMove.QuadPart, dwMoveMethod, position))
        return FALSE;
    if (lpNewFilePointer)
        lpNewFilePointer->QuadPart = position;
    return TRUE;
}

// Splits the 64 bit size into halves: 5368709120 bytes are 0x140000000, so high is 1 and the
// result 0x40000000. Without lpFileSizeHigh the upper half is dropped.
DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh)
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(hFile, &size))
        return INVALID_FILE_SIZE;
    const auto value = static_cast<std::uint64_t>(size.QuadPart);
    if (lpFileSizeHigh)
        *lpFileSizeHigh = static_cast<DWORD>(value >> 32);
    // A low half of 0xFFFFFFFF equals INVALID_FILE_SIZE; the cleared last error marks it as a real
    // size.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(value & 0xFFFFFFFFu);
}

BOOL GetFileSizeEx(HANDLE hFile, LARGE_INTEGER* lpFileSize)
{
    auto file = LookupFile(hFile);
    if (!file)
        return FALSE;
    // Asks the descriptor, so the file position is not touched and a renamed file is still found.
    struct stat status
    {};
    if (fstat(file->Descriptor(), &status) != 0)
    {
        SetLastError(Win32ErrorFromErrno(errno));
        return FALSE;
    }
    if (lpFileSize)
        lpFileSize->QuadPart = status.st_size;
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE hFile)
{
    auto file = LookupFile(hFile);
    if (!file)
        return FALSE;
    // fsync gives EINVAL for descriptors that cannot be synchronised, such as pipes; that counts
    // as success.
    if (fsync(file->Descriptor()) != 0 && errno != EINVAL)
    {
        SetLastError(Win32ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}
