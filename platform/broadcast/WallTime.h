#pragma once
// The time of day the generators write into their streams, read from the system's clock
// (win/Clock.h) so that a test's fake clock sets it too.
#include <chrono>

namespace broadcast
{
std::chrono::system_clock::time_point WallTimeNow();
} // namespace broadcast
