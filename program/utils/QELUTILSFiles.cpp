/*
 * Answers questions about files and folder trees, and copies or deletes them, on top of
 * Win32-style calls. The tree functions share one listing loop, which hands each entry to a
 * lambda; the lambda sorts it with the same few predicates and calls its own function again for a
 * folder to walk. Because size and copy sort entries alike, the total taken before a copy matches
 * what the copy then transfers. Copy progress passes through a per-thread record that the
 * outermost call fills before the first file is copied.
 */
#include "utils/QELUTILSFiles.h"

#include "win/FileFind.h"
#include "win/LastError.h"

#include <functional>
#include <vector>

namespace
{
// Gives "/a/" for both "/a" and "/a/", so entry names can be appended directly.
std::string WithSlash(const std::string& folder)
{
    return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

bool IsLink(const WIN32_FIND_DATA& data)
{
    return (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool IsFolder(const WIN32_FIND_DATA& data)
{
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A folder that the walk goes into: a real folder whose name does not begin with a dot.
bool IsWalkedFolder(const WIN32_FIND_DATA& data)
{
    return IsFolder(data) && !IsLink(data) && data.cFileName[0] != '.';
}

// A folder entry the walk skips: "." and "..", hidden folders.
bool IsSkippedFolder(const WIN32_FIND_DATA& data)
{
    return IsFolder(data) && !IsLink(data) && data.cFileName[0] == '.';
}

std::uint64_t SizeOf(const WIN32_FIND_DATA& data)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) + data.nFileSizeLow;
}

// Calls visit for every entry of folder ("*.*"); visit returns false to stop. False when the
// listing could not start.
bool ForEachEntry(const std::string& folder, const std::function<bool(const WIN32_FIND_DATA&)>& visit)
{
    WIN32_FIND_DATA data;
    HANDLE find = FindFirstFile((WithSlash(folder) + "*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    // FindFirstFile has already filled data with the first entry, so the visit comes before
    // FindNextFile. A visit that stops the loop still reaches FindClose.
    do
    {
        if (!visit(data))
            break;
    } while (FindNextFile(find, &data));
    FindClose(find);
    return true;
}

// Progress totals of the folder copy running on this thread.
struct CopyTotals
{
    LPPROGRESS_ROUTINE progress = nullptr;
    std::uint64_t total = 0;
    std::uint64_t copied = 0;
};
// Valid for one outermost CopyDirectory at a time on a thread; a progress routine that started
// another on the same thread would overwrite the running totals.
thread_local CopyTotals t_copyTotals;

// Turns the progress of one file into progress of the whole tree. With a total of 100 bytes, 30
// already copied and 10 of the current file done, the caller's routine sees 40 of 100. The stream
// values and handles pass through unchanged and still describe the current file.
DWORD CopyProgressWrapper(LARGE_INTEGER /*TotalFileSize*/, LARGE_INTEGER TotalBytesTransferred,
                          LARGE_INTEGER StreamSize, LARGE_INTEGER StreamBytesTransferred, DWORD dwStreamNumber,
                          DWORD dwCallbackReason, HANDLE hSourceFile, HANDLE hDestinationFile, LPVOID /*lpData*/)
{
    const CopyTotals& totals = t_copyTotals;
    if (totals.progress)
    {
        LARGE_INTEGER total{};
        total.QuadPart = static_cast<LONGLONG>(totals.total);
        LARGE_INTEGER transferred{};
        transferred.QuadPart = static_cast<LONGLONG>(totals.copied) + TotalBytesTransferred.QuadPart;
        totals.progress(total, transferred, StreamSize, StreamBytesTransferred, dwStreamNumber, dwCallbackReason,
                        hSourceFile, hDestinationFile, nullptr);
    }
    // The copy is stopped through the cancel flag, never through the answer.
    return PROGRESS_CONTINUE;
}
} // namespace

namespace QELUTILS
{
std::uint16_t FileExists(const std::string& path)
{
    std::string trimmed = path;
    // Stops at one character so that the root "/" is not trimmed to an empty path.
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const DWORD attributes = GetFileAttributes(trimmed.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 0;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 2 : 1;
}

bool DirectoryExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::uint64_t FileSize(const std::string& path)
{
    WIN32_FIND_DATA data;
    HANDLE find = FindFirstFile(path.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    FindClose(find);
    return SizeOf(data);
}

std::uint64_t DirectorySize(const std::string& folder)
{
    std::uint64_t size = 0;
    // A sub-folder that cannot be listed adds 0 and does not end the walk.
    ForEachEntry(folder, [&](const WIN32_FIND_DATA& data) {
        if (IsWalkedFolder(data))
            size += DirectorySize(WithSlash(folder) + data.cFileName);
        else if (!IsSkippedFolder(data))
            size += SizeOf(data);
        return true;
    });
    return size;
}

bool IsDirectoryEmpty(const std::string& folder)
{
    if (FileExists(folder) == 0)
        return true;
    int entries = 0;
    // Relies on the listing including "." and "..", so an empty folder gives exactly 2. The third
    // entry ends the walk, which keeps the test quick in large folders. A path that exists but
    // cannot be listed counts as not empty.
    if (!ForEachEntry(folder, [&](const WIN32_FIND_DATA&) { return ++entries <= 2; }))
        return false;
    return entries == 2;
}

std::uint32_t FileCount(const std::string& folder, bool recursive)
{
    std::uint32_t count = 0;
    ForEachEntry(folder, [&](const WIN32_FIND_DATA& data) {
        // A link to a folder fails both tests, as it is not walked and still has the directory
        // attribute, so it is not counted.
        if (IsWalkedFolder(data))
        {
            if (recursive)
                count += FileCount(WithSlash(folder) + data.cFileName, true);
        }
        else if (!IsFolder(data))
            ++count;
        return true;
    });
    return count;
}

bool CopyFileA(const std::string& source, const std::string& target, LPPROGRESS_ROUTINE progress, LPBOOL cancel,
               DWORD copyFlags)
{
    return CopyFileEx(source.c_str(), target.c_str(), progress, nullptr, cancel, copyFlags) != FALSE;
}

bool CopyDirectory(const std::string& source, const std::string& target, LPPROGRESS_ROUTINE progress, LPBOOL cancel,
                   DWORD copyFlags, int depth)
{
    const std::string from = WithSlash(source);
    const std::string to = WithSlash(target);
    if (!DirectoryExists(to) && !Files::ForceDirectories(to))
        return false;
    // Only the outermost call sets the totals; a reset in a sub-folder would drop the bytes
    // already counted.
    if (depth == 0)
    {
        t_copyTotals.copied = 0;
        t_copyTotals.total = DirectorySize(from);
        t_copyTotals.progress = progress;
    }
    bool ok = true;
    ForEachEntry(from, [&](const WIN32_FIND_DATA& data) {
        const std::string name = data.cFileName;
        if (IsWalkedFolder(data))
            ok = CopyDirectory(from + name + "/", to + name + "/", progress, cancel, copyFlags, depth + 1);
        else if (!IsSkippedFolder(data))
        {
            // Links, also links to folders, are copied as links.
            ok = CopyFileA(from + name, to + name, &CopyProgressWrapper, cancel,
                           copyFlags | (IsLink(data) ? COPY_FILE_COPY_SYMLINK : 0));
            // Added only once the file is complete, because until then the wrapper adds its
            // transferred bytes itself; adding earlier would count them twice.
            if (ok)
                t_copyTotals.copied += SizeOf(data);
        }
        return ok;
    });
    return ok;
}

bool DeleteDirectory(const std::string& folder, bool contentsOnly)
{
    try
    {
        const std::string path = WithSlash(folder);
        bool ok = true;
        // In each branch the deletion stands to the left of "&& ok", so it still runs after an
        // earlier failure; swapped, the first failure would skip all later deletions.
        const bool listed = ForEachEntry(path, [&](const WIN32_FIND_DATA& data) {
            const std::string entry = path + data.cFileName;
            if (IsWalkedFolder(data))
                ok = DeleteDirectory(entry, false) && ok;
            else if (IsLink(data) && IsFolder(data))
                ok = RemoveDirectory(entry.c_str()) && ok; // removes the link only
            else if (!IsSkippedFolder(data))
                ok = DeleteFile(entry.c_str()) && ok;
            return true;
        });
        // If the listing could not start, nothing is removed and ok stays true.
        if (listed && !contentsOnly)
        {
            // Tried even after a failure inside, but its success cannot hide that failure. A
            // skipped dot folder left inside keeps the folder from being removed, and the result
            // is then false.
            const bool removed = RemoveDirectory(path.c_str()) != FALSE;
            if (ok)
                ok = removed;
        }
        return ok;
    }
    catch (...)
    {
        return false;
    }
}

bool GetTempPathA(std::string& path)
{
    char buffer[MAX_PATH];
    const DWORD length = GetTempPath(MAX_PATH, buffer);
    // A length of MAX_PATH or more is the size needed, not a path, and the buffer is not usable
    // then.
    if (length == 0 || length >= MAX_PATH)
        return false;
    path.assign(buffer, length);
    return true;
}

bool GetTempFileNameA(std::string& name)
{
    std::string folder;
    if (!GetTempPathA(folder))
        return false;
    char buffer[MAX_PATH];
    // The 0 asks the system to choose a unique number and create the file, so the caller owns an
    // existing file and has to delete it.
    if (GetTempFileName(folder.c_str(), "QEL", 0, buffer) == 0)
        return false;
    name = buffer;
    return true;
}

bool ValidFileTime(const FILETIME& time)
{
    // Both halves are tested because a nonzero time can have a low half of 0, as with high 1 and
    // low 0.
    return time.dwLowDateTime != 0 || time.dwHighDateTime != 0;
}
} // namespace QELUTILS
