#pragma once
// The machine-wide existence of a mutex name: a lock file per name in a folder shared by all
// users, held with flock. Every process with a handle to the name holds a shared lock on the
// file; a name exists while anyone holds one. The kernel drops the locks of a process that ends,
// so the name of a crashed process is free again. Creation and opening are serialised by an
// exclusive lock on the folder itself, so that testing and joining a name are one step.
// Names become file names by keeping [A-Za-z0-9._-] and writing every other byte (and a leading
// dot) as %XX, so no name can reach outside the folder. The files are left in place (empty).

#include "win/WinTypes.h"

#include <memory>
#include <string>

namespace WinKernel
{
class NamedMutexLock
{
public:
    // Joins the name, creating it when nobody holds it; existed tells whether someone did.
    // Null with a Win32 error on failure (ERROR_ACCESS_DENIED for another user's unreadable lock).
    static std::unique_ptr<NamedMutexLock> Create(const std::string& name, bool& existed, DWORD& error);

    // Joins the name only when someone holds it; else null with ERROR_FILE_NOT_FOUND.
    static std::unique_ptr<NamedMutexLock> Open(const std::string& name, DWORD& error);

    // The folder of the lock files: $QEL_ROOT/run/mutex under a test root, else /tmp/qel-mutex.
    static std::string Folder();

    // The lock file name of a mutex name.
    static std::string FileName(const std::string& name);

    ~NamedMutexLock();
    NamedMutexLock(const NamedMutexLock&) = delete;
    NamedMutexLock& operator=(const NamedMutexLock&) = delete;

private:
    explicit NamedMutexLock(int fd) : FFd(fd) {}
    static std::unique_ptr<NamedMutexLock> Join(const std::string& name, bool create, bool& existed, DWORD& error);

    int FFd;
};
} // namespace WinKernel
