/*
 * Renames a file to the first free name in a numbered series.
 */
#include "win/FileKeeping.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace Files
{
std::string MoveAside(const std::string& path, const std::string& base)
{
    std::string aside = base;
    for (int n = 2; n <= 100; ++n)
    {
        // RENAME_NOREPLACE checks and renames in one step, so no file created meanwhile is
        // overwritten.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno != EEXIST)
            return std::string();
        aside = base + "-" + std::to_string(n);
    }
    errno = EEXIST;
    return std::string();
}
} // namespace Files
