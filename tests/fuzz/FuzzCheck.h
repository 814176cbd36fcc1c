#pragma once
// A target's own checks: a check that fails names itself on standard error and ends the run the
// way a crash does, so that libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>

namespace fuzz
{
inline void Check(bool Holds, const char* What)
{
    if (!Holds)
    {
        std::fprintf(stderr, "fuzz check failed: %s\n", What);
        std::abort();
    }
}
} // namespace fuzz
