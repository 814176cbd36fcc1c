#pragma once
// One hive file shared by every process that uses it. The content is cached in memory and read
// again only when the file changed (another identity, size or modification time); the cache keeps
// the file it was read from open, so a later file cannot take over its identity.
//
// Reads take a shared lock and writes an exclusive one, on a lock file beside the hive
// ("<hive>.lock"). A write reads the current content, changes it and replaces the hive with a new
// file through the atomic file writer (written beside it, flushed to disk, then renamed over it),
// so a reader sees the old or the new hive and never a part of one. A hive file that cannot be
// parsed is moved aside to "<hive>.damaged-<date>-<time>" and reported once on stderr; the
// operation that found it fails with ERROR_REGISTRY_CORRUPT and the hive starts empty. A hive that
// is no regular file (a pipe, a device, a folder) or is larger than MaxHiveFileSize is not read,
// never waited for, and left as it is: reported once on stderr, every operation fails with
// ERROR_CANTREAD while it stays. A missing hive file is an empty hive; the first write creates it
// and its folders. The first use of a hive in a process removes the
// temporary files that writers killed before their rename left beside it.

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
    // writable, or the folder can still be created.
    bool Writable() const;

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
    void Invalidate();
    void CloseFile();

    static constexpr LONG NeedExclusive = -1;

    std::string FPath;
    std::mutex FMutex; // guarded by FMutex: FRoot, FState, FFile, FStat, FReportedDamage
    std::unique_ptr<RegistryKey> FRoot;
    CacheState FState = CacheState::Unknown;
    int FFile = -1;
    struct stat FStat
    {};
    struct stat FReportedDamage
    {};
};
} // namespace registry
