/*
 * Keeps a registry hive as a parsed key tree in memory and in step with its file, which other
 * processes may replace. Read and Modify both take FMutex, then the lock file, then call Refresh,
 * which parses the file again only when its status differs from the cached one. Modify hands the
 * tree to a writer and, if it changed, lets Store replace the whole file. Damaged files are moved
 * aside under the exclusive lock. Failures return a registry status, while their wording is kept
 * in members for ReadProblem, WriteProblem and SetAside.
 */
#include "win/HiveFile.h"

#include "win/AtomicFileWriter.h"
#include "win/FileKeeping.h"
#include "win/FileLock.h"
#include "win/HiveFormat.h"
#include "win/LastError.h"
#include "win/RegularFile.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <map>
#include <sys/file.h>
#include <unistd.h>

namespace registry
{
namespace
{
// Device and inode tell a replaced file from the cached one, even if size and time agree. Size and
// modification time catch a file that was changed in place.
bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// A failed write of the hive: a file or folder that cannot be written is access denied, as a key
// of a hive the caller has no rights to.
LONG WriteError(int err)
{
    switch (err)
    {
    // Besides missing rights, this covers a read-only file system and a file or folder standing
    // where the other kind is needed.
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOTDIR:
    case EEXIST:
    case EISDIR:
        return static_cast<LONG>(ERROR_ACCESS_DENIED);
    default:
        return static_cast<LONG>(Win32ErrorFromErrno(err));
    }
}

std::string Folder(const std::string& path)
{
    // "/a/b" gives "/a", "/b" gives "/" and "b" gives ".". The result is never empty, and repeated
    // calls end at "/" or ".", on which WriteBlocker relies.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// What went wrong with a file, as the class library words it: "Cannot write file \"<path>\".
// <reason>", the reason beginning with a capital.
std::string FileProblem(const char* what, const std::string& path, std::string reason)
{
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    if (!reason.empty())
        reason.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(reason.front())));
    return std::string(what) + " \"" + path + "\". " + reason;
}

std::string TimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // Local time as digits and one hyphen, 15 characters for a four-digit year, so it can be part
    // of a file name.
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}
} // namespace

HiveFile::HiveFile(std::string path) : FPath(std::move(path)), FRoot(std::make_unique<RegistryKey>()) {}

HiveFile::~HiveFile()
{
    CloseFile();
}

std::shared_ptr<HiveFile> HiveFile::For(const std::string& path)
{
    // Callers naming the same path share one object and so one cache and one mutex. The key is the
    // text of the path: two spellings of one file give two objects. The map holds a reference of
    // its own, so a hive outlives its callers.
    static std::mutex mutex; // guarded by mutex: hives
    static std::map<std::string, std::shared_ptr<HiveFile>> hives;
    std::lock_guard guard(mutex);
    auto& hive = hives[path];
    if (!hive)
    {
        // The first use in a process: what writers killed at an earlier start left goes.
        Files::RemoveStaleTemporaries(path);
        hive = std::make_shared<HiveFile>(path);
    }
    return hive;
}

void HiveFile::CloseFile()
{
    if (FFile >= 0)
        ::close(FFile);
    FFile = -1;
}

// Unknown matches neither shortcut in Refresh, so the next call reads the file again even if it
// has not changed. FRoot is emptied, not released, and so stays usable.
void HiveFile::Invalidate()
{
    CloseFile();
    FRoot->Clear();
    FState = CacheState::Unknown;
}

// Brings FRoot in line with the file. A missing file counts as success with an empty tree.
// `exclusive` says that the caller asked for the exclusive lock; without it a damaged file is not
// touched and NeedExclusive asks the caller to come back with it.
LONG HiveFile::Refresh(bool exclusive)
{
    struct stat now
    {};
    if (::stat(FPath.c_str(), &now) != 0)
    {
        if (errno != ENOENT && errno != ENOTDIR)
        {
            const int err = errno;
            FReadProblem = FileProblem("Cannot read file", FPath, std::strerror(err));
            return static_cast<LONG>(Win32ErrorFromErrno(err));
        }
        FReadProblem.clear();
        if (FState != CacheState::Missing)
        {
            CloseFile();
            FRoot->Clear();
            FState = CacheState::Missing;
        }
        return ERROR_SUCCESS;
    }
    if (FState == CacheState::Loaded && SameFile(now, FStat))
    {
        FReadProblem.clear();
        return ERROR_SUCCESS;
    }

    Files::RegularFile file = Files::RegularFile::Read(FPath, MaxHiveFileSize);
    switch (file.GetStatus())
    {
    case Files::RegularFile::Status::Read:
        break;
    case Files::RegularFile::Status::Missing:
        return Refresh(exclusive); // gone since the stat: a missing hive
    case Files::RegularFile::Status::NotRegular:
    case Files::RegularFile::Status::TooLarge:
        Invalidate();
        return Unreadable(file.Info(), file.Reason());
    case Files::RegularFile::Status::Failed:
        FReadProblem = FileProblem("Cannot read file", FPath, file.Reason());
        return static_cast<LONG>(Win32ErrorFromErrno(file.Error()));
    }
    // The status of the file actually read is kept, not that of the stat above, since the file may
    // have been replaced between the two.
    const struct stat opened = file.Info();
    // Parsing fills a separate tree, so FRoot is replaced only by a complete one.
    auto root = std::make_unique<RegistryKey>();
    int line = 0;
    std::string reason;
    if (!HiveFormat::Parse(file.Bytes(), *root, line, reason))
    {
        Invalidate();
        return exclusive ? MoveAside(opened, line, reason) : NeedExclusive;
    }
    CloseFile();
    // The descriptor stays open while the tree is cached. That keeps the inode in use, so a
    // replacement file cannot receive the same number and pass for the cached one in SameFile.
    FFile = file.TakeFd().Release();
    FStat = opened;
    FRoot = std::move(root);
    FState = CacheState::Loaded;
    FReadProblem.clear();
    return ERROR_SUCCESS;
}

LONG HiveFile::Unreadable(const struct stat& refused, const std::string& reason)
{
    // Left where it is, untouched: every operation on the hive fails while it stays. Said once per
    // file.
    FReadProblem = FileProblem("Cannot read file", FPath, reason);
    // The status of the last reported file is remembered, so a file that is replaced or changed
    // and still unreadable is reported again.
    if (!SameFile(refused, FReportedDamage))
    {
        std::cerr << "registry: the hive \"" << FPath << "\" cannot be read (" << reason
                  << "); it is left as it is and nothing is written into it" << std::endl;
        FReportedDamage = refused;
    }
    return static_cast<LONG>(ERROR_CANTREAD);
}

// The current operation fails with ERROR_REGISTRY_CORRUPT even when the move works. The next one
// finds no file and goes on with an empty hive. After a successful move FReadProblem is empty,
// which is how Modify tells the two outcomes apart; FSetAside keeps the account for SetAside.
LONG HiveFile::MoveAside(const struct stat& damaged, int line, const std::string& reason)
{
    const std::string what = "registry: the hive \"" + FPath + "\" is damaged (line " + std::to_string(line) + ": " +
                             reason + ")";
    const std::string aside = Files::MoveAside(FPath, FPath + ".damaged-" + TimeStamp());
    if (!aside.empty())
    {
        std::cerr << what << "; it was moved aside to \"" << aside << "\" and the hive starts empty" << std::endl;
        FSetAside = "File \"" + FPath + "\" was damaged (line " + std::to_string(line) + ": " + reason +
                    "). It was moved to \"" + aside + "\"";
        FState = CacheState::Missing;
        FReadProblem.clear();
        return static_cast<LONG>(ERROR_REGISTRY_CORRUPT);
    }
    FReadProblem = FileProblem("Cannot read file", FPath,
                               "It is damaged (line " + std::to_string(line) + ": " + reason + ")");
    // The file stays where it is, so every operation keeps failing; say so once per damaged file.
    if (!SameFile(damaged, FReportedDamage))
    {
        std::cerr << what << "; it could not be moved aside (" << std::strerror(errno) << ")" << std::endl;
        FReportedDamage = damaged;
    }
    return static_cast<LONG>(ERROR_REGISTRY_CORRUPT);
}

// The reader runs with FMutex held and must not keep a reference to the tree, because a later
// Refresh can replace it.
LONG HiveFile::Read(const std::function<LONG(const RegistryKey& root)>& reader)
{
    std::lock_guard guard(FMutex);
    Files::FileLock lock;
    // Without a lock file (a hive that does not exist yet, or a folder this process cannot write)
    // the read goes ahead unlocked: hives are only ever replaced whole, never written in place.
    lock.Acquire(FPath + ".lock", false, false);
    LONG status = Refresh(false);
    if (status == NeedExclusive)
    {
        lock.Acquire(FPath + ".lock", true, false);
        // The file is examined anew, since another process may have moved or replaced it before
        // this lock was taken. With true, Refresh does not answer NeedExclusive, so that value
        // does not reach callers.
        status = Refresh(true);
    }
    if (status != ERROR_SUCCESS)
        return status;
    return reader(*FRoot);
}

LONG HiveFile::Modify(const std::function<LONG(RegistryKey& root, bool& changed)>& writer)
{
    std::lock_guard guard(FMutex);
    std::error_code ec;
    // The folders come before the lock, because the lock file lies beside the hive and cannot be
    // created without them.
    std::filesystem::create_directories(Folder(FPath), ec);
    if (ec)
        return WriteFailed(WriteError(ec.value()), FileProblem("Cannot create file", FPath, ec.message()));
    Files::FileLock lock;
    if (const int err = lock.Acquire(FPath + ".lock", true, true); err != 0)
        return WriteFailed(WriteError(err), FileProblem("Cannot open file", FPath + ".lock", std::strerror(err)));
    // Refreshing under the exclusive lock gives the writer the latest stored tree. The lock is
    // held until this method returns, so changes made by others who take it are not overwritten by
    // an older copy.
    if (const LONG status = Refresh(true); status != ERROR_SUCCESS)
        return WriteFailed(status, !FReadProblem.empty()
                                       ? FReadProblem
                                       : FileProblem("Cannot write file", FPath,
                                                     "It was damaged and has been moved aside; the hive starts empty"));
    bool changed = false;
    const LONG status = writer(*FRoot, changed);
    // The cached tree is kept on this path and nothing is stored. A writer must therefore set
    // `changed` whenever it alters the tree, and must not alter it and then fail.
    if (status != ERROR_SUCCESS || !changed)
        return status;
    const LONG stored = Store();
    if (stored != ERROR_SUCCESS)
        Invalidate(); // the cache holds a change that did not reach the file
    return stored;
}

// Records the wording for WriteProblem and passes the status through, so that callers can return
// it in one step. FMutex must be held. The text stays until a later Store succeeds.
LONG HiveFile::WriteFailed(LONG status, const std::string& problem)
{
    FWriteProblem = problem;
    return status;
}

LONG HiveFile::Store()
{
    Files::AtomicFileWriter writer(FPath);
    writer.SetNewFileMode(0644);
    if (const int err = writer.Write(HiveFormat::Write(*FRoot)); err != 0)
        return WriteFailed(WriteError(err),
                           FileProblem(writer.FailedStep() == Files::AtomicFileWriter::Step::CreateTemporary
                                           ? "Cannot create file"
                                           : "Cannot write file",
                                       FPath, std::strerror(err)));
    FWriteProblem.clear();
    CloseFile();
    // The status and descriptor of the file just written become the cached ones, so the next
    // Refresh recognises it and does not parse the tree it already has.
    FStat = writer.Written();
    FFile = writer.TakeFile();
    FState = CacheState::Loaded;
    return ERROR_SUCCESS;
}

bool HiveFile::Writable() const
{
    bool folder = false;
    return WriteBlocker(folder) == 0;
}

LONG HiveFile::CheckWritable()
{
    bool folder = false;
    // Tested without FMutex, which is needed only to record the problem. Any blocker is returned
    // as access denied, while the text keeps the actual reason.
    const int err = WriteBlocker(folder);
    if (err == 0)
        return ERROR_SUCCESS;
    std::lock_guard guard(FMutex);
    return WriteFailed(static_cast<LONG>(ERROR_ACCESS_DENIED),
                       FileProblem(folder ? "Cannot create file" : "Cannot write file", FPath, std::strerror(err)));
}

// Returns 0 when a write could go ahead, else the errno that stands in its way, without creating
// anything. `folder` tells whether the folder or the file itself is the obstacle, which picks the
// wording in CheckWritable.
int HiveFile::WriteBlocker(bool& folder) const
{
    // Through a symbolic link, the file it points to is the one replaced.
    std::string target;
    folder = false;
    if (const int err = Files::ReplacedFile(FPath, target); err != 0)
        return err;
    struct stat st
    {};
    if (::stat(target.c_str(), &st) == 0)
    {
        // Replacing a file needs rights to its folder only, so the file's own write permission is
        // tested separately to respect a read-only hive. AT_EACCESS tests with the effective user,
        // as opening a file does.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return errno;
        folder = true;
        // Creating and renaming entries in a folder takes both write and search permission.
        return ::faccessat(AT_FDCWD, Folder(target).c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
    }
    // The first folder on the way up that exists decides whether the rest can be created.
    folder = true;
    std::string path = Folder(target);
    // For "/a/b/hive" with only "/a" present, "/a/b" is not found and "/a" then decides. The climb
    // ends at "/" or ".", which Folder would return unchanged for ever.
    while (true)
    {
        if (::stat(path.c_str(), &st) == 0)
        {
            if (!S_ISDIR(st.st_mode))
                return ENOTDIR;
            return ::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
        }
        if (errno != ENOENT || path == "/" || path == ".")
            return errno;
        path = Folder(path);
    }
}

std::string HiveFile::ReadProblem()
{
    // An empty reader makes Refresh check the file now, so the text describes its present state.
    // Read has released FMutex by the time it is taken again below; an empty result means no
    // problem.
    Read([](const RegistryKey&) { return static_cast<LONG>(ERROR_SUCCESS); });
    std::lock_guard guard(FMutex);
    return FReadProblem;
}

std::string HiveFile::WriteProblem()
{
    std::lock_guard guard(FMutex);
    return FWriteProblem;
}

std::string HiveFile::SetAside()
{
    // The read comes first so that damage not met before is found and moved aside, and is included
    // in the answer.
    Read([](const RegistryKey&) { return static_cast<LONG>(ERROR_SUCCESS); });
    std::lock_guard guard(FMutex);
    return FSetAside;
}
} // namespace registry
