#include "win/Clock.h"

#include "win/LastError.h"
#include "win/Thread.h"
#include "win/Waiter.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <thread>

#include <unistd.h>

namespace
{
constexpr ULONGLONG TicksPerMs = 10000; // FILETIME units (100 ns) per millisecond
constexpr ULONGLONG TicksPerSecond = 10000000;
constexpr ULONGLONG TicksPerDay = 86400ull * TicksPerSecond;
constexpr long long DaysFrom1601To1970 = 134774;
constexpr LONGLONG PerformanceFrequency = 10000000;      // the counter counts 100 ns units
constexpr ULONGLONG MaxFileTime = 0x7FFFFFFFFFFFFFFFull; // the platform refuses the top bit

// The fake clock's state. Read without a lock; changed under Waiter::Lock() so that a thread about
// to sleep cannot miss a change.
std::atomic<bool> g_fakeActive{false};
std::atomic<ULONGLONG> g_fakeTickMs{0};
std::atomic<ULONGLONG> g_fakeWallTime{0};

// The threads in Sleep, by id, with the tick each sleeps until (guarded by Waiter::Lock()). Never
// destroyed: a thread the program does not join may still be in Sleep while the process ends.
std::map<DWORD, ULONGLONG>& Sleepers()
{
    static auto* sleepers = new std::map<DWORD, ULONGLONG>;
    return *sleepers;
}

ULONGLONG RealTickMs()
{
    using namespace std::chrono;
    return static_cast<ULONGLONG>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

LONGLONG RealTick100ns()
{
    using namespace std::chrono;
    return duration_cast<duration<LONGLONG, std::ratio<1, 10000000>>>(steady_clock::now().time_since_epoch()).count();
}

ULONGLONG RealWallTime()
{
    using namespace std::chrono;
    const auto since1970 = duration_cast<duration<LONGLONG, std::ratio<1, 10000000>>>(
        system_clock::now().time_since_epoch());
    return static_cast<ULONGLONG>(since1970.count()) + static_cast<ULONGLONG>(DaysFrom1601To1970) * TicksPerDay;
}

// The process's age in 100 ns units by the system's count: its start on the boot clock (field 22 of
// /proc/self/stat, in clock ticks) taken from the boot clock now; 0 when it cannot be read.
ULONGLONG SystemProcessAge()
{
    char text[1024] = {};
    if (FILE* stat = std::fopen("/proc/self/stat", "re"))
    {
        const size_t read = std::fread(text, 1, sizeof text - 1, stat);
        std::fclose(stat);
        text[read] = '\0';
    }
    // The command name (field 2) is in parentheses and may hold spaces and parentheses itself:
    // the fields are counted from the last closing one, field 3 first.
    const char* field = std::strrchr(text, ')');
    for (int number = 2; field && number < 22; ++number)
        field = std::strchr(field + 1, ' ');
    unsigned long long startTicks = 0;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec boot{};
    if (!field || std::sscanf(field, " %llu", &startTicks) != 1 || ticksPerSecond <= 0 ||
        clock_gettime(CLOCK_BOOTTIME, &boot) != 0)
        return 0;
    const ULONGLONG start = startTicks * TicksPerSecond / static_cast<ULONGLONG>(ticksPerSecond);
    const ULONGLONG now = static_cast<ULONGLONG>(boot.tv_sec) * TicksPerSecond +
                          static_cast<ULONGLONG>(boot.tv_nsec) / 100;
    return now > start ? now - start : 0;
}

// Set by a test clock or a test; 0: the machine's count.
std::atomic<ULONGLONG> g_processStart{0};

ULONGLONG ToValue(const FILETIME& ft)
{
    return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

FILETIME FromValue(ULONGLONG value)
{
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(value & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return ft;
}

bool ValueToSystemTime(ULONGLONG value, SYSTEMTIME& st)
{
    using namespace std::chrono;
    if (value > MaxFileTime)
        return false;
    const long long days = static_cast<long long>(value / TicksPerDay);
    ULONGLONG rest = value % TicksPerDay;
    const sys_days day{std::chrono::days{days - DaysFrom1601To1970}};
    const year_month_day ymd{day};
    st.wYear = static_cast<WORD>(static_cast<int>(ymd.year()));
    st.wMonth = static_cast<WORD>(static_cast<unsigned>(ymd.month()));
    st.wDay = static_cast<WORD>(static_cast<unsigned>(ymd.day()));
    st.wDayOfWeek = static_cast<WORD>(weekday{day}.c_encoding());
    const ULONGLONG ms = rest / TicksPerMs;
    st.wHour = static_cast<WORD>(ms / 3600000);
    st.wMinute = static_cast<WORD>(ms / 60000 % 60);
    st.wSecond = static_cast<WORD>(ms / 1000 % 60);
    st.wMilliseconds = static_cast<WORD>(ms % 1000);
    return true;
}

bool SystemTimeToValue(const SYSTEMTIME& st, ULONGLONG& value)
{
    using namespace std::chrono;
    if (st.wYear < 1601 || st.wYear > 30827 || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59 ||
        st.wMilliseconds > 999)
        return false;
    const year_month_day ymd{year{st.wYear}, month{st.wMonth}, day{st.wDay}};
    if (!ymd.ok())
        return false;
    const long long days = sys_days{ymd}.time_since_epoch().count() + DaysFrom1601To1970;
    const ULONGLONG ms = ((st.wHour * 60ull + st.wMinute) * 60ull + st.wSecond) * 1000ull + st.wMilliseconds;
    value = static_cast<ULONGLONG>(days) * TicksPerDay + ms * TicksPerMs;
    return true;
}

// Offset of local time from UTC, in seconds, at the given UTC moment (seconds since 1970).
long LocalOffsetAt(long long utcSeconds)
{
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return 0;
    return local.tm_gmtoff;
}

long long UnixSeconds(ULONGLONG value)
{
    return static_cast<long long>(value / TicksPerSecond) - DaysFrom1601To1970 * 86400;
}

// value + seconds * 10^7, failing on leaving the FILETIME range.
bool ShiftBySeconds(ULONGLONG value, long seconds, ULONGLONG& result)
{
    const long long shift = static_cast<long long>(seconds) * static_cast<long long>(TicksPerSecond);
    if (shift < 0 && static_cast<ULONGLONG>(-shift) > value)
        return false;
    result = value + static_cast<ULONGLONG>(shift);
    return result <= MaxFileTime;
}
} // namespace

namespace WinKernel
{
ULONGLONG ClockNowMs()
{
    return g_fakeActive.load() ? g_fakeTickMs.load() : RealTickMs();
}

ULONGLONG DeadlineAfter(DWORD dwMilliseconds)
{
    if (dwMilliseconds == INFINITE)
        return NoDeadline;
    // The real clock counts whole milliseconds of which part of the current one is gone: one more
    // keeps a time-out from ending early. The test clock jumps exactly.
    return ClockNowMs() + dwMilliseconds + (g_fakeActive.load() ? 0 : 1);
}

bool ClockIsFake()
{
    return g_fakeActive.load();
}

ULONGLONG SleepDeadline(DWORD threadId)
{
    std::lock_guard guard(Waiter::Lock());
    auto it = Sleepers().find(threadId);
    return it == Sleepers().end() ? 0 : it->second;
}

ULONGLONG ClockWallTime()
{
    return g_fakeActive.load() ? g_fakeWallTime.load() : RealWallTime();
}

ULONGLONG ProcessStartWallTime()
{
    if (const ULONGLONG set = g_processStart.load())
        return set;
    // Taken once: the wall clock may be set later, and the process started when it started.
    static const ULONGLONG machine = RealWallTime() - SystemProcessAge();
    return machine;
}

void SetProcessStartWallTime(ULONGLONG wallTime)
{
    g_processStart = wallTime;
}

void SetFakeClock(bool active, ULONGLONG tickMs, ULONGLONG wallTime)
{
    std::lock_guard guard(Waiter::Lock());
    g_fakeTickMs = tickMs;
    g_fakeWallTime = wallTime;
    g_fakeActive = active;
    // On the test clock the process starts where the clock starts.
    g_processStart = active ? wallTime : 0;
    Waiter::WakeTimedSleepers(); // they slept by the other clock until now
}

void AdvanceFakeClock(ULONGLONG milliseconds)
{
    std::lock_guard guard(Waiter::Lock());
    g_fakeTickMs += milliseconds;
    g_fakeWallTime += milliseconds * TicksPerMs;
    Waiter::WakeTimedSleepers();
}

void SetFakeWallTime(ULONGLONG wallTime)
{
    std::lock_guard guard(Waiter::Lock());
    g_fakeWallTime = wallTime;
}
} // namespace WinKernel

DWORD GetTickCount()
{
    return static_cast<DWORD>(WinKernel::ClockNowMs());
}

ULONGLONG GetTickCount64()
{
    return WinKernel::ClockNowMs();
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount)
{
    if (!lpPerformanceCount)
    {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    lpPerformanceCount->QuadPart = g_fakeActive.load() ? static_cast<LONGLONG>(g_fakeTickMs.load() * TicksPerMs)
                                                       : RealTick100ns();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency)
{
    if (!lpFrequency)
    {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    lpFrequency->QuadPart = PerformanceFrequency;
    return TRUE;
}

void Sleep(DWORD dwMilliseconds)
{
    using namespace WinKernel;
    if (dwMilliseconds == 0)
    {
        std::this_thread::yield();
        return;
    }
    // A private waiter: nothing wakes it but the clock.
    Waiter waiter;
    const ULONGLONG deadline = DeadlineAfter(dwMilliseconds);
    const DWORD thread = GetCurrentThreadId();
    std::unique_lock lock(Waiter::Lock());
    Sleepers()[thread] = deadline;
    while (ClockNowMs() < deadline)
        waiter.SleepUntil(lock, deadline);
    Sleepers().erase(thread);
}

void GetSystemTime(SYSTEMTIME* lpSystemTime)
{
    if (lpSystemTime)
        ValueToSystemTime(WinKernel::ClockWallTime(), *lpSystemTime);
}

void GetLocalTime(SYSTEMTIME* lpSystemTime)
{
    if (!lpSystemTime)
        return;
    const FILETIME utc = FromValue(WinKernel::ClockWallTime());
    FILETIME local;
    if (FileTimeToLocalFileTime(&utc, &local))
        FileTimeToSystemTime(&local, lpSystemTime);
}

void GetSystemTimeAsFileTime(FILETIME* lpSystemTimeAsFileTime)
{
    if (lpSystemTimeAsFileTime)
        *lpSystemTimeAsFileTime = FromValue(WinKernel::ClockWallTime());
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, FILETIME* lpFileTime)
{
    ULONGLONG value = 0;
    if (!lpSystemTime || !lpFileTime || !SystemTimeToValue(*lpSystemTime, value))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpFileTime = FromValue(value);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, SYSTEMTIME* lpSystemTime)
{
    if (!lpFileTime || !lpSystemTime || !ValueToSystemTime(ToValue(*lpFileTime), *lpSystemTime))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, FILETIME* lpLocalFileTime)
{
    ULONGLONG local = 0;
    if (!lpFileTime || !lpLocalFileTime ||
        !ShiftBySeconds(ToValue(*lpFileTime), LocalOffsetAt(UnixSeconds(ToValue(*lpFileTime))), local))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpLocalFileTime = FromValue(local);
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, FILETIME* lpFileTime)
{
    if (!lpLocalFileTime || !lpFileTime)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const ULONGLONG local = ToValue(*lpLocalFileTime);
    // The offset depends on the UTC moment we are looking for: guess with the local time taken as
    // UTC, then correct once with the offset in force at the guessed moment.
    const long firstGuess = LocalOffsetAt(UnixSeconds(local));
    ULONGLONG utc = 0;
    if (!ShiftBySeconds(local, -firstGuess, utc))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const long corrected = LocalOffsetAt(UnixSeconds(utc));
    if (corrected != firstGuess && !ShiftBySeconds(local, -corrected, utc))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpFileTime = FromValue(utc);
    return TRUE;
}
