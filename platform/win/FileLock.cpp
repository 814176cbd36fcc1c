/*
 * Holds a whole-file flock for as long as its descriptor stays open.
 */
#include "win/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Files
{
// Returns 0 or an errno value, and blocks until the lock is granted. A lock already held is given
// up first.
int FileLock::Acquire(const std::string& path, bool exclusive, bool create)
{
    Release();
    FFd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
    if (FFd < 0 && !create)
        FFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (FFd < 0)
        return errno;
    while (::flock(FFd, exclusive ? LOCK_EX : LOCK_SH) != 0)
    {
        if (errno != EINTR)
        {
            // Saved because close in Release may change errno.
            const int err = errno;
            Release();
            return err;
        }
    }
    return 0;
}

void FileLock::Release()
{
    if (FFd >= 0)
        ::close(FFd); // closing the descriptor drops the lock
    FFd = -1;
}
} // namespace Files
