#include "win/PrivateFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace WinKernel
{
namespace
{
constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Accepts an opened folder only when it is this user's; closes the others' access.
UniqueFd Checked(UniqueFd folder)
{
    if (!folder.Valid())
    {
        // A link or a file where the folder should be: someone else's, not ours to use.
        if (errno == ELOOP || errno == ENOTDIR)
            errno = EPERM;
        return folder;
    }
    struct stat st
    {};
    if (fstat(folder.Get(), &st) != 0)
        return UniqueFd();
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid())
    {
        errno = EPERM;
        return UniqueFd();
    }
    if ((st.st_mode & 077) != 0 && fchmod(folder.Get(), 0700) != 0)
        return UniqueFd();
    return folder;
}
} // namespace

UniqueFd OpenPrivateFolder(const std::string& path)
{
    if (path.empty() || path.front() != '/')
    {
        errno = EINVAL;
        return UniqueFd();
    }
    for (std::size_t pos = path.find('/', 1);; pos = path.find('/', pos + 1))
    {
        const std::string part = path.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return UniqueFd();
        if (pos == std::string::npos)
            break;
    }
    return Checked(UniqueFd(open(path.c_str(), FolderFlags)));
}

UniqueFd OpenPrivateSubfolder(int parent, const std::string& name)
{
    if (mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST)
        return UniqueFd();
    return Checked(UniqueFd(openat(parent, name.c_str(), FolderFlags)));
}
} // namespace WinKernel
