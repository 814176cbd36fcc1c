/*
 * Drives the process-wide clock state through the functions of Clock.h: construction installs the
 * fake clock, destruction removes it, and the object itself holds no time.
 */
#include "win/FakeClock.h"

#include "win/Clock.h"

namespace
{
// A date that SystemTimeToFileTime rejects yields the fallback, for which the callers pass the
// current wall time, so it leaves that time in place.
ULONGLONG WallValue(const SYSTEMTIME& st, ULONGLONG fallback)
{
    FILETIME ft;
    if (!SystemTimeToFileTime(&st, &ft))
        return fallback;
    return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}
} // namespace

namespace WinKernel
{
FakeClock::FakeClock(ULONGLONG startTickMs, const SYSTEMTIME& startWallTimeUtc)
{
    SetFakeClock(true, startTickMs, WallValue(startWallTimeUtc, ClockWallTime()));
}

FakeClock::~FakeClock()
{
    SetFakeClock(false, 0, 0);
}

void FakeClock::Advance(ULONGLONG milliseconds)
{
    AdvanceFakeClock(milliseconds);
}

void FakeClock::SetWallTime(const SYSTEMTIME& wallTimeUtc)
{
    SetFakeWallTime(WallValue(wallTimeUtc, ClockWallTime()));
}

void FakeClock::StartProcess()
{
    SetProcessStartWallTime(ClockWallTime());
}

SYSTEMTIME FakeClock::DefaultWallTime()
{
    SYSTEMTIME st;
    st.wYear = 2024;
    st.wMonth = 1;
    st.wDay = 1;
    st.wDayOfWeek = 1;
    st.wHour = 12;
    return st;
}
} // namespace WinKernel
