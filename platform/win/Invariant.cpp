/*
 * Reports a broken invariant on stderr, flushed before the abort so that the text is not lost.
 */
#include "win/Invariant.h"

#include <cstdio>
#include <cstdlib>

namespace WinKernel
{
void InvariantBroken(const char* condition, const char* file, int line) noexcept
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}
} // namespace WinKernel
