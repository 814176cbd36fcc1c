// CopyFileEx: the chunked copy with progress and cancellation declared in Files.h.
#include "win/FileIo.h"
#include "win/FileObject.h"
#include "win/FileStatus.h"
#include "win/Files.h"
#include "win/LastError.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// Size of one read and write, and so the distance between two progress reports: 1 MiB.
constexpr std::size_t kChunkSize = 1 << 20;

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

bool Cancelled(LPBOOL pbCancel)
{
    // The flag may be set by another thread while the copy runs.
    return pbCancel && std::atomic_ref<BOOL>(*pbCancel).load(std::memory_order_relaxed) != FALSE;
}

// Closes both handles on every way out; removes the partial target unless the copy completed.
class CopyHandles
{
public:
    // Takes over both handles. The target may be INVALID_HANDLE_VALUE, the source must be open.
    CopyHandles(HANDLE source, HANDLE target, std::string targetName)
        : FSource(source), FTarget(target), FTargetName(std::move(targetName))
    {}
    ~CopyHandles()
    {
        CloseHandle(FSource);
        if (FTarget != INVALID_HANDLE_VALUE)
            CloseHandle(FTarget);
        // With an invalid target nothing was opened for writing, so a file of that name is left
        // alone. Otherwise a failed or cancelled copy leaves no target, even where a file stood
        // before.
        if (!FCompleted && FTarget != INVALID_HANDLE_VALUE)
            unlink(FTargetName.c_str());
    }
    CopyHandles(const CopyHandles&) = delete;
    CopyHandles& operator=(const CopyHandles&) = delete;

    void Complete() { FCompleted = true; }

private:
    HANDLE FSource;
    HANDLE FTarget;
    std::string FTargetName;
    bool FCompleted = false;
};

// Recreates the link itself with the same text; a relative link is not adjusted to the target's
// folder.
BOOL CopyLink(const std::string& source, const std::string& target, bool failIfExists)
{
    std::vector<char> buffer(4096);
    // readlink writes no terminator, so one byte is held back for the one added below.
    const ssize_t length = readlink(source.c_str(), buffer.data(), buffer.size() - 1);
    if (length < 0)
        return Fail(Win32ErrorFromErrno(errno));
    buffer[static_cast<std::size_t>(length)] = 0;
    struct stat existing
    {};
    // lstat also finds a dangling link under the target name, which stat would report as missing.
    if (lstat(target.c_str(), &existing) == 0)
    {
        if (failIfExists)
            return Fail(ERROR_FILE_EXISTS);
        // symlink never replaces an existing name, so the old entry has to go first.
        if (S_ISDIR(existing.st_mode) || unlink(target.c_str()) != 0)
            return Fail(ERROR_ACCESS_DENIED);
    }
    if (symlink(buffer.data(), target.c_str()) != 0)
        return Fail(Win32ErrorFromErrno(errno));
    return TRUE;
}
} // namespace

BOOL CopyFileEx(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, LPPROGRESS_ROUTINE lpProgressRoutine, LPVOID lpData,
                LPBOOL pbCancel, DWORD dwCopyFlags)
{
    if (!lpExistingFileName || !*lpExistingFileName || !lpNewFileName || !*lpNewFileName)
        return Fail(ERROR_PATH_NOT_FOUND);
    const bool failIfExists = (dwCopyFlags & COPY_FILE_FAIL_IF_EXISTS) != 0;

    struct stat sourceStatus
    {};
    // lstat shows whether the name is itself a link. The stat further down follows it, so that
    // size, mode and times are those of the file whose bytes are copied.
    if (lstat(lpExistingFileName, &sourceStatus) != 0)
        return Fail(Win32ErrorFromErrno(errno));
    if (S_ISLNK(sourceStatus.st_mode) && (dwCopyFlags & COPY_FILE_COPY_SYMLINK))
        return CopyLink(lpExistingFileName, lpNewFileName, failIfExists);
    if (stat(lpExistingFileName, &sourceStatus) != 0)
        return Fail(Win32ErrorFromErrno(errno));
    if (S_ISDIR(sourceStatus.st_mode))
        return Fail(ERROR_ACCESS_DENIED);

    struct stat targetStatus
    {};
    if (stat(lpNewFileName, &targetStatus) == 0)
    {
        if (failIfExists)
            return Fail(ERROR_FILE_EXISTS);
        // Truncating the target would destroy the source when both are the same file.
        if (targetStatus.st_dev == sourceStatus.st_dev && targetStatus.st_ino == sourceStatus.st_ino)
            return Fail(ERROR_SHARING_VIOLATION);
        if (S_ISDIR(targetStatus.st_mode))
            return Fail(ERROR_ACCESS_DENIED);
    }

    HANDLE source = CreateFile(lpExistingFileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (source == INVALID_HANDLE_VALUE)
        return FALSE;
    HANDLE target = CreateFile(lpNewFileName, GENERIC_WRITE, 0, nullptr, failIfExists ? CREATE_NEW : CREATE_ALWAYS, 0,
                               nullptr);
    // Constructed before the target is checked, so that the source is closed when the target could
    // not be opened.
    CopyHandles handles(source, target, lpNewFileName);
    if (target == INVALID_HANDLE_VALUE)
        return FALSE;

    LARGE_INTEGER total{};
    total.QuadPart = sourceStatus.st_size;
    LARGE_INTEGER transferred{};
    bool quiet = lpProgressRoutine == nullptr;
    // Asks the caller whether to go on. After PROGRESS_QUIET the routine is not called again and
    // the copy continues; an answer other than that or PROGRESS_CONTINUE ends the copy.
    auto report = [&](DWORD reason) -> bool {
        if (quiet)
            return true;
        const DWORD answer = lpProgressRoutine(total, transferred, total, transferred, 1, reason, source, target,
                                               lpData);
        if (answer == PROGRESS_QUIET)
            quiet = true;
        return answer == PROGRESS_CONTINUE || answer == PROGRESS_QUIET;
    };

    // The routine is called once before the first byte, with transferred still 0; an empty file
    // gets this report only.
    if (Cancelled(pbCancel) || !report(CALLBACK_STREAM_SWITCH))
        return Fail(ERROR_REQUEST_ABORTED);
    std::vector<char> buffer(kChunkSize);
    for (;;)
    {
        DWORD read = 0;
        if (!ReadFile(source, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr))
            return FALSE;
        if (read == 0)
            break;
        DWORD written = 0;
        // WriteFile returns TRUE only after writing the whole chunk, so the count needs no check.
        if (!WriteFile(target, buffer.data(), read, &written, nullptr))
            return FALSE;
        // A file of 2.5 MiB is reported at 1048576, 2097152 and 2621440 bytes.
        transferred.QuadPart += read;
        // The flag is read after the report, so a routine that sets it stops the copy before the
        // next chunk.
        if (!report(CALLBACK_CHUNK_FINISHED) || Cancelled(pbCancel))
            return Fail(ERROR_REQUEST_ABORTED);
    }

    auto file = LookupKernelObjectAs<FileObject>(target);
    if (file)
    {
        // The mask drops the file type and keeps the permission, set-id and sticky bits. The
        // outcome of this call and of futimens is not checked: the copy counts as done once its
        // bytes are written.
        fchmod(file->Descriptor(), sourceStatus.st_mode & 07777);
        // Set after the last write, since each write would renew the modification time.
        const timespec times[2] = {sourceStatus.st_atim, sourceStatus.st_mtim};
        futimens(file->Descriptor(), times);
    }
    // From here on the destructor keeps the target.
    handles.Complete();
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
