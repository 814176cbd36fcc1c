#include "broadcast/WallTime.h"

#include "win/Clock.h"

namespace broadcast
{
std::chrono::system_clock::time_point WallTimeNow()
{
    // FILETIME counts 100 ns units from 1601; the Unix epoch is 11644473600 seconds later.
    constexpr int64_t EpochDifference100ns = 11644473600LL * 10000000LL;
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    const auto value = static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::nanoseconds((value - EpochDifference100ns) * 100)));
}
} // namespace broadcast
