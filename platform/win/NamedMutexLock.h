#pragma once
// The existence of a mutex name across processes: a lock file per name, held with flock. Every
// process with a handle to the name holds a shared lock on the file; a name exists while anyone
// holds one. The kernel drops the locks of a process that ends, so the name of a crashed process
// is free again. Creation and opening are serialised by an exclusive lock on the folder itself,
// so that testing and joining a name are one step.
//
// Names live in one of two namespaces, as the platform's kernel objects do. A name with the
// prefix "Global\" is shared by every user of the machine: its lock file lies in /tmp/qel-mutex, a
// folder everybody may write to, with the sticky bit, so nobody can remove or replace another
// user's files. Every other name (and one with the prefix "Local\") belongs to the user: its lock
// file lies in the user's private runtime folder, so another user's program of the same name is
// not seen. Under a test root both folders move into it.
// Names become file names by keeping [A-Za-z0-9._-] and writing every other byte (and a leading
// dot) as %XX, so no name can reach outside its folder. The files are left in place (empty).

#include "win/WinTypes.h"

#include <memory>
#include <string>

namespace WinKernel
{
class NamedMutexLock
{
public:
    // Joins the name, creating it when nobody holds it; existed tells whether someone did.
    // Null with a Win32 error on failure (ERROR_ACCESS_DENIED for another user's unreadable lock
    // or a folder that cannot be used).
    static std::unique_ptr<NamedMutexLock> Create(const std::string& name, bool& existed, DWORD& error);

    // Joins the name only when someone holds it; else null with ERROR_FILE_NOT_FOUND.
    static std::unique_ptr<NamedMutexLock> Open(const std::string& name, DWORD& error);

    // The folder of a name's lock file: /tmp/qel-mutex for the global namespace, the runtime
    // folder's "mutex" for the user's; $QEL_ROOT/tmp/qel-mutex and $QEL_ROOT/run/mutex under a
    // test root.
    static std::string Folder(const std::string& name);

    // The lock file name of a mutex name (without its namespace prefix).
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
