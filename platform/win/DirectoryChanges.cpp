/*
 * Watches folders through inotify and answers overlapped requests about their changes. Opening a
 * folder makes a kernel object whose own thread turns inotify events into queued changes; a
 * request hands over its buffer and OVERLAPPED, and is filled either at once from the queue or
 * later by that thread. Both sides meet under one mutex. Completion is published through the
 * OVERLAPPED: byte count first, then an atomic store of the status, then the event. Destroying the
 * object ends the pending request before the thread is stopped.
 */
#include "win/DirectoryChanges.h"

#include "win/KernelObject.h"
#include "win/LastError.h"
#include "win/Synch.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <deque>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
struct Change
{
    DWORD Action = 0;
    bool IsFolder = false;
    std::string Name;
};

// An open folder watch: one inotify descriptor read by a thread of its own, the changes waiting
// for a request, and the pending request.
class DirectoryObject : public KernelObject
{
public:
    DirectoryObject(int notify, int wake) : FNotify(notify), FWake(wake), FReader([this] { Read(); }) {}

    ~DirectoryObject() override
    {
        {
            // The lock must be let go before the join below: the reader takes it in Add and around
            // Deliver, so joining while holding it could wait forever.
            std::lock_guard guard(FLock);
            FClosing = true;
            if (FRequest)
                Finish(STATUS_ABORTED, 0);
        }
        // An eventfd takes an 8-byte integer, and a nonzero one makes the poll in Read return. The
        // descriptors are closed only after the join, since the thread uses them until then.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(FWake, &one, sizeof one);
        FReader.join();
        close(FNotify);
        close(FWake);
    }

    BOOL Start(LPVOID buffer, DWORD length, DWORD filter, LPOVERLAPPED overlapped)
    {
        std::lock_guard guard(FLock);
        if (FRequest || FClosing)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        overlapped->InternalHigh = 0;
        // The status turns pending before Deliver runs, because a change already waiting can
        // complete the request inside this call. The caller still gets TRUE with ERROR_IO_PENDING
        // and finds the result through GetOverlappedResult.
        std::atomic_ref<ULONG_PTR>(overlapped->Internal).store(STATUS_PENDING);
        FRequest = overlapped;
        FBuffer = static_cast<BYTE*>(buffer);
        FLength = length;
        FFilter = filter;
        Deliver();
        SetLastError(ERROR_IO_PENDING);
        return TRUE;
    }

    static constexpr ULONG_PTR STATUS_ABORTED = 0xC0000120;

private:
    // Writes are chosen by the size flag; additions, removals and both halves of a rename by the
    // name flag for the entry's kind.
    bool Wanted(const Change& change) const
    {
        if (change.Action == FILE_ACTION_MODIFIED)
            return (FFilter & FILE_NOTIFY_CHANGE_SIZE) != 0;
        return (FFilter & (change.IsFolder ? FILE_NOTIFY_CHANGE_DIR_NAME : FILE_NOTIFY_CHANGE_FILE_NAME)) != 0;
    }

    // Header plus name, rounded up to a multiple of 4 so that the next record starts aligned: with
    // the name at offset 12, a 5-byte name gives 12 + 5 = 17, rounded to 20.
    static std::size_t RecordSize(const Change& change)
    {
        return (offsetof(FILE_NOTIFY_INFORMATION, FileName) + change.Name.size() + 3) & ~std::size_t{3};
    }

    // Lock held. Completes the pending request with the waiting changes that fit, or with 0
    // bytes after an overflow.
    void Deliver()
    {
        if (!FRequest)
            return;
        if (FOverflowed)
        {
            FOverflowed = false;
            FWaiting.clear();
            Finish(0, 0);
            return;
        }
        // Changes the filter refuses here are discarded for good, even if a later request has a
        // wider filter. If nothing else waits, the request stays pending instead of completing
        // with 0 bytes, which would read as an overflow.
        while (!FWaiting.empty() && !Wanted(FWaiting.front()))
            FWaiting.pop_front();
        if (FWaiting.empty())
            return;
        std::size_t used = 0;
        FILE_NOTIFY_INFORMATION* last = nullptr;
        while (!FWaiting.empty())
        {
            const Change& change = FWaiting.front();
            if (!Wanted(change))
            {
                FWaiting.pop_front();
                continue;
            }
            const std::size_t size = RecordSize(change);
            // With 40 bytes of buffer, records of 20 and 16 bytes fill 36; a third of 16 would
            // reach 52, so it stays queued for the next request.
            if (used + size > FLength)
                break;
            auto* record = reinterpret_cast<FILE_NOTIFY_INFORMATION*>(FBuffer + used);
            record->NextEntryOffset = 0;
            record->Action = change.Action;
            record->FileNameLength = static_cast<DWORD>(change.Name.size());
            std::memcpy(record->FileName, change.Name.data(), change.Name.size());
            if (last)
                last->NextEntryOffset = static_cast<DWORD>(reinterpret_cast<BYTE*>(record) -
                                                           reinterpret_cast<BYTE*>(last));
            last = record;
            used += size;
            FWaiting.pop_front();
        }
        if (used == 0)
        {
            // Not even one record fits: the caller's buffer cannot take it, which is an overflow.
            FWaiting.pop_front();
            Finish(0, 0);
            return;
        }
        Finish(0, used);
    }

    // Lock held.
    void Finish(ULONG_PTR status, std::size_t bytes)
    {
        // Clearing FRequest lets the next Start be accepted. The byte count is written before the
        // atomic status store, so whoever reads a finished status also sees its count.
        LPOVERLAPPED request = FRequest;
        FRequest = nullptr;
        request->InternalHigh = bytes;
        std::atomic_ref<ULONG_PTR>(request->Internal).store(status);
        if (request->hEvent)
            SetEvent(request->hEvent);
    }

    void Add(Change change)
    {
        std::lock_guard guard(FLock);
        // A full queue drops the new change and marks the loss; the next delivery then empties the
        // queue, and changes are kept again.
        if (FWaiting.size() >= DirectoryChanges::MaxWaitingChanges)
            FOverflowed = true;
        else
            FWaiting.push_back(std::move(change));
    }

    void Read()
    {
        std::vector<char> buffer(64 * 1024);
        for (;;)
        {
            pollfd fds[2] = {{FNotify, POLLIN, 0}, {FWake, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0)
            {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[1].revents)
                return;
            const ssize_t got = read(FNotify, buffer.data(), buffer.size());
            if (got <= 0)
                continue;
            // Events vary in length, so they are indexed first; the rename case below can then
            // look at the following one. The pointers go into buffer and hold until the next read.
            std::vector<const inotify_event*> events;
            for (ssize_t at = 0; at < got;)
            {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                events.push_back(event);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
            for (std::size_t i = 0; i < events.size(); ++i)
            {
                const inotify_event* event = events[i];
                // Tested before the name length, because the overflow event carries no name and
                // would be skipped below.
                if (event->mask & IN_Q_OVERFLOW)
                {
                    std::lock_guard guard(FLock);
                    FOverflowed = true;
                    continue;
                }
                if (event->len == 0)
                    continue;
                Change change;
                change.Name = event->name; // zero-padded by the kernel
                change.IsFolder = (event->mask & IN_ISDIR) != 0;
                if (event->mask & IN_MOVED_FROM)
                {
                    // A rename inside the folder is a pair with one cookie, read together.
                    if (i + 1 < events.size() && (events[i + 1]->mask & IN_MOVED_TO) &&
                        events[i + 1]->cookie == event->cookie && events[i + 1]->len)
                    {
                        change.Action = FILE_ACTION_RENAMED_OLD_NAME;
                        Add(change);
                        change.Action = FILE_ACTION_RENAMED_NEW_NAME;
                        // IsFolder stays from the first half, so a filter treats both names alike;
                        // the ++i keeps the second event from being reported again as an addition.
                        change.Name = events[i + 1]->name;
                        ++i;
                    }
                    else
                        change.Action = FILE_ACTION_REMOVED;
                }
                else if (event->mask & (IN_CREATE | IN_MOVED_TO))
                    change.Action = FILE_ACTION_ADDED;
                else if (event->mask & IN_DELETE)
                    change.Action = FILE_ACTION_REMOVED;
                else if (event->mask & IN_CLOSE_WRITE)
                    change.Action = FILE_ACTION_MODIFIED;
                else
                    continue;
                Add(std::move(change));
            }
            std::lock_guard guard(FLock);
            // Delivering after the whole batch lets a waiting request take many changes instead of
            // completing on the first.
            Deliver();
        }
    }

    const int FNotify;
    const int FWake;
    std::mutex FLock;
    // guarded by FLock: FWaiting, FOverflowed, FRequest, FBuffer, FLength, FFilter, FClosing
    std::deque<Change> FWaiting;
    bool FOverflowed = false;
    LPOVERLAPPED FRequest = nullptr;
    BYTE* FBuffer = nullptr;
    std::size_t FLength = 0;
    DWORD FFilter = 0;
    bool FClosing = false;
    std::thread FReader; // last: starts once the fields above exist
};
} // namespace

HANDLE DirectoryChanges::OpenDirectory(const std::string& path)
{
    struct stat status
    {};
    if (stat(path.c_str(), &status) != 0)
    {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    if (!S_ISDIR(status.st_mode))
    {
        SetLastError(ERROR_DIRECTORY);
        return INVALID_HANDLE_VALUE;
    }
    const int notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notify < 0)
    {
        SetLastError(ERROR_TOO_MANY_OPEN_FILES);
        return INVALID_HANDLE_VALUE;
    }
    // IN_ONLYDIR makes this fail if the path stopped being a folder after the stat. An inotify
    // watch covers direct entries only, in line with the refusal of bWatchSubtree in
    // ReadDirectoryChangesW.
    if (inotify_add_watch(notify, path.c_str(),
                          IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ONLYDIR) < 0)
    {
        close(notify);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    const int wake = eventfd(0, EFD_CLOEXEC);
    if (wake < 0)
    {
        close(notify);
        SetLastError(ERROR_TOO_MANY_OPEN_FILES);
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(ERROR_SUCCESS);
    return RegisterKernelObject(std::make_shared<DirectoryObject>(notify, wake));
}

BOOL ReadDirectoryChangesW(HANDLE hDirectory, LPVOID lpBuffer, DWORD nBufferLength, BOOL bWatchSubtree,
                           DWORD dwNotifyFilter, LPDWORD lpBytesReturned, LPOVERLAPPED lpOverlapped,
                           void* /*lpCompletionRoutine*/)
{
    // The least length is 12 + 4 = 16 bytes, room for one record with a name of up to 4 bytes.
    if (!lpBuffer || !lpOverlapped || bWatchSubtree || nBufferLength < offsetof(FILE_NOTIFY_INFORMATION, FileName) + 4)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto directory = LookupKernelObjectAs<DirectoryObject>(hDirectory);
    if (!directory)
        return FALSE;
    if (lpBytesReturned)
        *lpBytesReturned = 0;
    return directory->Start(lpBuffer, nBufferLength, dwNotifyFilter, lpOverlapped);
}

BOOL GetOverlappedResult(HANDLE /*hFile*/, LPOVERLAPPED lpOverlapped, LPDWORD lpNumberOfBytesTransferred, BOOL bWait)
{
    if (!lpOverlapped)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The status is tested again after each wait, so a signal alone does not count as completion.
    // Without an event there is nothing to wait on, and a pending request fails below even with
    // bWait TRUE.
    if (bWait && lpOverlapped->hEvent)
        while (std::atomic_ref<ULONG_PTR>(lpOverlapped->Internal).load() == STATUS_PENDING)
            WaitForSingleObject(lpOverlapped->hEvent, INFINITE);
    const ULONG_PTR status = std::atomic_ref<ULONG_PTR>(lpOverlapped->Internal).load();
    if (status == STATUS_PENDING)
    {
        SetLastError(ERROR_IO_INCOMPLETE);
        return FALSE;
    }
    if (lpNumberOfBytesTransferred)
        *lpNumberOfBytesTransferred = static_cast<DWORD>(lpOverlapped->InternalHigh);
    if (status != 0)
    {
        SetLastError(ERROR_OPERATION_ABORTED);
        return FALSE;
    }
    return TRUE;
}
