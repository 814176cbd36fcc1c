#pragma once
// One hive file shared by every process that uses it. The content is cached in memory and read
// again only when the file changed (another identity, size or modification time); the cache keeps
// the file it was read from open, so a later file cannot take over its identity.
//
// Reads take a shared lock and writes an exclusive one, on a lock file beside the hive
// ("<hive>.lock"). A write reads the current content, changes it and replaces the hive with a new
// file through the atomic file writer (written beside it, flushed to disk, then renamed over it),
// so a reader sees the old or the new hive and never a part of one. A hive file that cannot be
// parsed is moved aside to "<hive>.damaged-<date>-<time>" and reported once on stderr and kept in
// words for the program (SetAside); the operation that found it fails with ERROR_REGISTRY_CORRUPT
// and the hive starts empty. A hive that
// is no regular file (a pipe, a device, a folder) or is larger than MaxHiveFileSize is not read,
// never waited for, and left as it is: reported once on stderr, every operation fails with
// ERROR_CANTREAD while it stays. A missing hive file is an empty hive; the first write creates it
// and its folders. The first use of a hive in a process removes the
// temporary files that writers killed before their rename left beside it.
//
// A hive file that is a symbolic link is read and written through the link: the link stays, the
// file it points to holds the hive. The lock file stays beside the name the hive is known by.
//
// Why the hive cannot be read, and why its last write failed, are kept in words for the user
// (ReadProblem, WriteProblem), so that the program can tell which file it is and what the system
// said.

#include "win/RegistryKey.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>

namespace registry
{
// The largest hive file read: sixteen values of the largest size the registry allows, where the
// hives of this system take a few kilobytes.
inline constexpr std::uint64_t MaxHiveFileSize = 16ULL << 20;

class HiveFile
{
public:
    explicit HiveFile(std::string path);
    ~HiveFile();
    HiveFile(const HiveFile&) = delete;
    HiveFile& operator=(const HiveFile&) = delete;

    // The one object of this process for a hive file.
    static std::shared_ptr<HiveFile> For(const std::string& path);

    const std::string& Path() const { return FPath; }

    // Runs `reader` on the hive's current content. Returns its result, or the error that kept the
    // hive from being read.
    LONG Read(const std::function<LONG(const RegistryKey& root)>& reader);

    // Runs `writer` on the hive's current content and, when it succeeds and sets `changed`, writes
    // the hive back. A writer that fails must leave the content as it found it.
    LONG Modify(const std::function<LONG(RegistryKey& root, bool& changed)>& writer);

    // Whether this process may write the hive: the file (when present) and its folder are
    // writable, or the folder can still be created. Through a symbolic link, the file it points to
    // and that file's folder.
    bool Writable() const;
    // The check of a write about to be made: ERROR_SUCCESS when Writable, else ERROR_ACCESS_DENIED
    // with the reason kept as the write problem.
    LONG CheckWritable();

    // Why the hive cannot be read now, naming the file and giving the system's reason ("Cannot
    // read file \"/home/me/.config/qel/user.hive\". Permission denied"); empty when it can be read
    // or there is none. A damaged hive that was moved aside counts as read: the hive starts empty.
    std::string ReadProblem();
    // Why the last write of the hive failed, in the same words ("Cannot write file \"...\". No
    // space left on device"); empty before any failed, and again once a write has succeeded.
    std::string WriteProblem();
    // The last time this process found the hive damaged and moved it aside, naming the hive, the
    // damage and where the file went ("File \"...\" was damaged (line 4: ...). It was moved to
    // \"...\""); empty when it never did. Looks at the file first, as ReadProblem does.
    std::string SetAside();

private:
    enum class CacheState
    {
        Unknown, // nothing read yet, or the last write failed
        Missing, // the file did not exist
        Loaded,  // FRoot holds the content of the file open on FFile
    };

    // Brings the cache up to date with the file. NeedExclusive is returned when the file is
    // damaged and may only be moved aside under the exclusive lock.
    LONG Refresh(bool exclusive);
    LONG MoveAside(const struct stat& damaged, int line, const std::string& reason);
    LONG Unreadable(const struct stat& refused, const std::string& reason);
    LONG Store();
    // Errno of what keeps this process from writing the hive, 0 when nothing does; folder tells
    // whether it is the folder (no file can be made there) rather than the file.
    int WriteBlocker(bool& folder) const;
    // Keeps why a write failed; returns `status`.
    LONG WriteFailed(LONG status, const std::string& problem);
    void Invalidate();
    void CloseFile();

    static constexpr LONG NeedExclusive = -1;

    std::string FPath;
    // guarded by FMutex: FRoot, FState, FFile, FStat, FReportedDamage, FReadProblem, FWriteProblem,
    // FSetAside
    std::mutex FMutex;
    std::unique_ptr<RegistryKey> FRoot;
    CacheState FState = CacheState::Unknown;
    int FFile = -1;
    struct stat FStat
    {};
    struct stat FReportedDamage
    {};
    std::string FReadProblem;  // why the last look at the file could not read it
    std::string FWriteProblem; // why the last write failed
    std::string FSetAside;     // the last damaged file moved aside, and why
};
} // namespace registry
