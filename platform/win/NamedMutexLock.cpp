#include "win/NamedMutexLock.h"

#include "win/LastError.h"
#include "win/SystemPaths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WinKernel
{
namespace
{
constexpr const char* SharedFolder = "/tmp/qel-mutex";
constexpr std::size_t MaxFileName = 255;

// A file descriptor closed on scope exit.
class Fd
{
public:
    explicit Fd(int fd = -1) : FFd(fd) {}
    ~Fd()
    {
        if (FFd >= 0)
            close(FFd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return FFd; }
    int Release()
    {
        const int fd = FFd;
        FFd = -1;
        return fd;
    }
    void Reset(int fd)
    {
        if (FFd >= 0)
            close(FFd);
        FFd = fd;
    }

private:
    int FFd;
};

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
    if (err == EACCES || err == EPERM || err == ELOOP || err == ENXIO)
        return ERROR_ACCESS_DENIED;
    return Win32ErrorFromErrno(err);
}

bool MakeFolders(const std::string& path, mode_t mode)
{
    for (std::size_t pos = 1; pos != std::string::npos;)
    {
        pos = path.find('/', pos + 1);
        const std::string part = path.substr(0, pos);
        if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// Opens the lock folder, making it when missing. The shared folder must be a real folder that is
// ours, root's, or world-writable with the sticky bit (so nobody can swap another user's files).
bool OpenFolder(Fd& folder, DWORD& error)
{
    const std::string path = NamedMutexLock::Folder();
    const bool shared = SystemPaths::TestRoot().empty();
    if (shared)
    {
        if (mkdir(path.c_str(), 01777) == 0)
            chmod(path.c_str(), 01777); // the umask took bits away
    }
    else if (!MakeFolders(path, 0700))
    {
        error = ErrorFromErrno(errno);
        return false;
    }
    folder.Reset(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.Get() < 0)
    {
        error = ErrorFromErrno(errno);
        return false;
    }
    struct stat st{};
    if (fstat(folder.Get(), &st) != 0)
    {
        error = ErrorFromErrno(errno);
        return false;
    }
    const bool trusted = st.st_uid == geteuid() || st.st_uid == 0 || (st.st_mode & 01002) == 01002;
    if (!trusted)
    {
        error = ERROR_ACCESS_DENIED;
        return false;
    }
    return true;
}
} // namespace

std::string NamedMutexLock::Folder()
{
    if (!SystemPaths::TestRoot().empty())
        return SystemPaths::Runtime() + "/mutex";
    return SharedFolder;
}

std::string NamedMutexLock::FileName(const std::string& name)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string file;
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(name[i]);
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

std::unique_ptr<NamedMutexLock> NamedMutexLock::Join(const std::string& name, bool create, bool& existed,
                                                     DWORD& error)
{
    existed = false;
    const std::string file = FileName(name);
    if (file.empty() || file.size() > MaxFileName)
    {
        error = file.empty() ? ERROR_INVALID_NAME : ERROR_FILENAME_EXCED_RANGE;
        return nullptr;
    }
    Fd folder;
    if (!OpenFolder(folder, error))
        return nullptr;
    if (FlockRetrying(folder.Get(), LOCK_EX) != 0)
    {
        error = ErrorFromErrno(errno);
        return nullptr;
    }
    // The folder lock is held from here until `folder` closes.
    constexpr int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    Fd lock(openat(folder.Get(), file.c_str(), flags));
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
    struct stat st{};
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
            error = ERROR_FILE_NOT_FOUND;
            return nullptr;
        }
        FlockRetrying(lock.Get(), LOCK_SH); // under the folder lock nobody can test in between
    }
    else if (errno == EWOULDBLOCK)
    {
        existed = true;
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

NamedMutexLock::~NamedMutexLock() { close(FFd); }
} // namespace WinKernel
