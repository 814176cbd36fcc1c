/*
 * Makes a mutex name visible across processes through flock on a file named after it. Join opens
 * the name's folder, locks that folder exclusively while it looks, and then tests the file with an
 * exclusive lock: success means that nobody uses the name, refusal that somebody does. A holder
 * keeps a shared lock for as long as its object lives, so several can hold one name together.
 * Global names go to a folder shared between users, other names to the runtime folder.
 */
#include "win/NamedMutexLock.h"

#include "win/LastError.h"
#include "win/PrivateFolder.h"
#include "win/SystemPaths.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WinKernel
{
namespace
{
constexpr const char* SharedFolder = "/tmp/qel-mutex";
constexpr const char* GlobalPrefix = "Global\\";
constexpr const char* LocalPrefix = "Local\\";
constexpr std::size_t MaxFileName = 255;

bool HasPrefix(const std::string& name, const char* prefix)
{
    return name.rfind(prefix, 0) == 0;
}

bool IsGlobal(const std::string& name)
{
    return HasPrefix(name, GlobalPrefix);
}

// The name without its namespace prefix.
std::string BareName(const std::string& name)
{
    if (IsGlobal(name))
        return name.substr(std::char_traits<char>::length(GlobalPrefix));
    if (HasPrefix(name, LocalPrefix))
        return name.substr(std::char_traits<char>::length(LocalPrefix));
    return name;
}

// A signal can interrupt a flock call that waits; the call is then made again instead of being
// reported as a failure.
int FlockRetrying(int fd, int operation)
{
    int result;
    do
        result = flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

DWORD ErrorFromErrno(int err)
{
    // ELOOP comes from a symbolic link met under O_NOFOLLOW and ENXIO from opening a socket; both
    // are answered like a refused permission.
    if (err == EACCES || err == EPERM || err == ELOOP || err == ENXIO)
        return ERROR_ACCESS_DENIED;
    return Win32ErrorFromErrno(err);
}

// The shared folder must be a real folder that is ours, root's, or world-writable with the sticky
// bit (so that nobody can remove or swap another user's files in it).
bool OpenSharedFolder(UniqueFd& folder, DWORD& error)
{
    if (mkdir(SharedFolder, 01777) == 0)
        chmod(SharedFolder, 01777); // the umask took bits away
    folder.Reset(open(SharedFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st
    {};
    if (!folder.Valid() || fstat(folder.Get(), &st) != 0)
    {
        error = ErrorFromErrno(errno);
        return false;
    }
    // Mode 01777 passes the last test for any owner, while 0777 lacks the sticky bit and passes
    // only when the owner is this user or root.
    const bool trusted = st.st_uid == geteuid() || st.st_uid == 0 || (st.st_mode & 01002) == 01002;
    if (!trusted)
    {
        error = ERROR_ACCESS_DENIED;
        return false;
    }
    return true;
}

// Opens the lock folder of a name, making it when missing.
bool OpenFolder(const std::string& name, UniqueFd& folder, DWORD& error)
{
    if (IsGlobal(name) && SystemPaths::TestRoot().empty())
        return OpenSharedFolder(folder, error);
    // The user's runtime folder (or the test root's places) is private: nobody else can reach in.
    const std::string path = NamedMutexLock::Folder(name);
    const std::size_t slash = path.rfind('/');
    const UniqueFd parent = OpenPrivateFolder(path.substr(0, slash));
    if (parent.Valid())
        folder = OpenPrivateSubfolder(parent.Get(), path.substr(slash + 1));
    if (!folder.Valid())
    {
        error = ErrorFromErrno(errno);
        return false;
    }
    return true;
}
} // namespace

std::string NamedMutexLock::Folder(const std::string& name)
{
    const std::string root = SystemPaths::TestRoot();
    if (IsGlobal(name))
        return root.empty() ? std::string(SharedFolder) : root + SharedFolder;
    return SystemPaths::Runtime() + "/mutex";
}

std::string NamedMutexLock::FileName(const std::string& prefixedName)
{
    static const char hex[] = "0123456789ABCDEF";
    const std::string name = BareName(prefixedName);
    std::string file;
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(name[i]);
        // A leading dot is encoded, so no name becomes . or .. in the folder. The percent sign is
        // encoded too, which keeps "My App" (My%20App) apart from "My%20App" (My%2520App).
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || (c == '.' && i > 0);
        if (plain)
        {
            file += static_cast<char>(c);
        }
        else
        {
            file += '%';
            file += hex[c >> 4];
            file += hex[c & 15];
        }
    }
    return file;
}

std::unique_ptr<NamedMutexLock> NamedMutexLock::Create(const std::string& name, bool& existed, DWORD& error)
{
    return Join(name, true, existed, error);
}

std::unique_ptr<NamedMutexLock> NamedMutexLock::Open(const std::string& name, DWORD& error)
{
    bool existed = false;
    return Join(name, false, existed, error);
}

std::unique_ptr<NamedMutexLock> NamedMutexLock::Join(const std::string& name, bool create, bool& existed, DWORD& error)
{
    existed = false;
    const std::string file = FileName(name);
    // The length counts after encoding: 85 spaces make 255 characters and fit, 86 make 258 and do
    // not. A prefix with nothing behind it gives an empty file name.
    if (file.empty() || file.size() > MaxFileName)
    {
        error = file.empty() ? ERROR_INVALID_NAME : ERROR_FILENAME_EXCED_RANGE;
        return nullptr;
    }
    UniqueFd folder;
    if (!OpenFolder(name, folder, error))
        return nullptr;
    // Without this lock another process could meet the brief exclusive test lock below, take it
    // for a user of the name and then fail to get its shared lock.
    if (FlockRetrying(folder.Get(), LOCK_EX) != 0)
    {
        error = ErrorFromErrno(errno);
        return nullptr;
    }
    // The folder lock is held from here until `folder` closes.
    constexpr int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    // O_NONBLOCK keeps the open from hanging on a FIFO; the S_ISREG test below then refuses it.
    UniqueFd lock(openat(folder.Get(), file.c_str(), flags));
    if (lock.Get() < 0 && errno == ENOENT)
    {
        if (!create)
        {
            error = ERROR_FILE_NOT_FOUND;
            return nullptr;
        }
        lock.Reset(openat(folder.Get(), file.c_str(), flags | O_CREAT | O_EXCL, 0644));
        if (lock.Get() >= 0)
            fchmod(lock.Get(), 0644); // other users must be able to open it to see the name taken
    }
    if (lock.Get() < 0)
    {
        error = ErrorFromErrno(errno);
        return nullptr;
    }
    struct stat st
    {};
    if (fstat(lock.Get(), &st) != 0 || !S_ISREG(st.st_mode))
    {
        error = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    if (FlockRetrying(lock.Get(), LOCK_EX | LOCK_NB) == 0)
    {
        // Nobody holds the name.
        if (!create)
        {
            // A file left over from earlier holders does not count as an existing name.
            error = ERROR_FILE_NOT_FOUND;
            return nullptr;
        }
        FlockRetrying(lock.Get(), LOCK_SH); // under the folder lock nobody can test in between
    }
    else if (errno == EWOULDBLOCK)
    {
        existed = true;
        // Holders have shared locks, so this one is granted beside theirs.
        if (FlockRetrying(lock.Get(), LOCK_SH | LOCK_NB) != 0)
        {
            error = ErrorFromErrno(errno);
            return nullptr;
        }
    }
    else
    {
        error = ErrorFromErrno(errno);
        return nullptr;
    }
    return std::unique_ptr<NamedMutexLock>(new NamedMutexLock(lock.Release()));
}

NamedMutexLock::~NamedMutexLock()
{
    // Closing the descriptor drops the shared lock, as the end of the process does; the file stays
    // for the next Join.
    close(FFd);
}
} // namespace WinKernel
