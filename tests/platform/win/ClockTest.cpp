/*
 * Checks the Win32 style time functions on the machine's clock and on a FakeClock. While a
 * FakeClock object exists it stands in for the clock, for other threads too, and moves ticks,
 * performance counter and wall time together when Advance is called. Once it is destroyed the
 * machine's clock is back. File times count units of 100 nanoseconds since 1601, which is where
 * the large factors come from.
 */
#include "win/Clock.h"
#include "win/FakeClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using WinKernel::FakeClock;

namespace
{
SYSTEMTIME MakeTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms)
{
    SYSTEMTIME st;
    st.wYear = year;
    st.wMonth = month;
    st.wDay = day;
    st.wHour = hour;
    st.wMinute = minute;
    st.wSecond = second;
    st.wMilliseconds = ms;
    return st;
}

// The cast has to come before the shift, because shifting a 32-bit value by 32 is undefined.
ULONGLONG Value(const FILETIME& ft)
{
    return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

// Sets TZ for the life of the object.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
        {
            FHad = true;
            // Copied into a string, because the pointer from getenv may no longer hold once setenv
            // has changed the variable.
            FOld = old;
        }
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again; the destructor needs the same call after putting the
        // old value back.
        tzset();
    }
    ~ScopedTimeZone()
    {
        // A variable that was not set before is removed again and not left behind empty.
        if (FHad)
            setenv("TZ", FOld.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool FHad = false;
    std::string FOld;
};
} // namespace

TEST(Clock, TickCountWrapsAt32BitsWhileTheWideCounterGoesOn)
{
    // Starts 0x100 ticks below 2^32. After 0x200 more the wide counter is at 0x100000100, of which
    // the 32-bit count keeps 0x100.
    FakeClock clock(0xFFFFFF00ull);
    const DWORD before = GetTickCount();
    EXPECT_EQ(before, 0xFFFFFF00u);
    clock.Advance(0x200);
    EXPECT_EQ(GetTickCount(), 0x100u);
    EXPECT_EQ(GetTickCount64(), 0x100000100ull);
    // Unsigned differences still measure the elapsed time across the wrap.
    EXPECT_EQ(static_cast<DWORD>(GetTickCount() - before), 0x200u);
}

TEST(Clock, FakeClockDrivesThePerformanceCounterAndWallTime)
{
    // 2024 is a leap year, so 750 milliseconds after 23:59:59.500 on 29 February it is
    // 00:00:00.250 on 1 March.
    FakeClock clock(5000, MakeTime(2024, 2, 29, 23, 59, 59, 500));
    LARGE_INTEGER frequency, start, end;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    ASSERT_TRUE(QueryPerformanceCounter(&start));
    clock.Advance(750);
    ASSERT_TRUE(QueryPerformanceCounter(&end));
    // Multiplied before dividing, since the difference is less than one second of counts and would
    // divide to 0.
    EXPECT_EQ((end.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart, 750);

    SYSTEMTIME now;
    GetSystemTime(&now);
    EXPECT_EQ(now.wYear, 2024);
    EXPECT_EQ(now.wMonth, 3);
    EXPECT_EQ(now.wDay, 1);
    EXPECT_EQ(now.wHour, 0);
    EXPECT_EQ(now.wMinute, 0);
    EXPECT_EQ(now.wSecond, 0);
    EXPECT_EQ(now.wMilliseconds, 250);
    EXPECT_EQ(now.wDayOfWeek, 5); // Friday
}

// The wall time when this test program's libraries were loaded, before its main.
const ULONGLONG LoadedAt = WinKernel::ClockWallTime();

// On the machine's clock the process's start is the system's: before its libraries were loaded, not
// long before, and the same at every call. A test clock starts the process where it starts, a test
// moves that start to the clock's time, and without the test clock the system's start is back.
TEST(Clock, TheProcessStartIsTheSystemsOrTheTestClocks)
{
    // Read before a test clock is installed, to be compared again once that clock is gone.
    const ULONGLONG machine = WinKernel::ProcessStartWallTime();
    EXPECT_LE(machine, LoadedAt);
    // 10000000 units make one second, so the limit is 60 seconds.
    EXPECT_GT(machine, LoadedAt - 60ull * 10000000) << "within a minute of the loading";
    EXPECT_EQ(WinKernel::ProcessStartWallTime(), machine);
    {
        FakeClock clock(5000, MakeTime(2024, 2, 29, 23, 59, 59, 500));
        const ULONGLONG installed = WinKernel::ClockWallTime();
        EXPECT_EQ(WinKernel::ProcessStartWallTime(), installed);
        clock.Advance(1500);
        EXPECT_EQ(WinKernel::ProcessStartWallTime(), installed);
        clock.StartProcess();
        // One millisecond is 10000 units, so the start has moved by the 1500 milliseconds of the
        // Advance above.
        EXPECT_EQ(WinKernel::ProcessStartWallTime(), installed + 1500ull * 10000);
    }
    EXPECT_EQ(WinKernel::ProcessStartWallTime(), machine);
}

TEST(Clock, SleepWakesByTheFakeClock)
{
    FakeClock clock;
    std::atomic<bool> done{false};
    // Needs no atomic: the thread writes it before it ends, and the test reads it only after join.
    ULONGLONG slept = 0;
    std::thread sleeper([&] {
        const ULONGLONG start = GetTickCount64();
        Sleep(20000);
        slept = GetTickCount64() - start;
        done = true;
    });
    // The sleeper may not have started yet: keep moving time until it has woken.
    while (!done)
    {
        // Takes at least 20 rounds of 1000 once the sleeper has begun. The short real pause gives
        // its thread time to run.
        clock.Advance(1000);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sleeper.join();
    // The clock may move on before the sleeper reads it again, so more than 20000 is allowed.
    EXPECT_GE(slept, 20000u);
}

TEST(Clock, RealSleepLastsAtLeastItsTime)
{
    const auto start = std::chrono::steady_clock::now();
    const ULONGLONG ticks = GetTickCount64();
    Sleep(15);
    // Measured with the standard library's clock too, so that the tick count is not checked only
    // against itself.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(15));
    EXPECT_GE(GetTickCount64() - ticks, 15u);
}

TEST(Clock, SystemTimeAndFileTimeConvertBothWays)
{
    struct Case
    {
        SYSTEMTIME time;
        ULONGLONG fileTime;
        // Kept apart because MakeTime does not fill in the weekday. The conversion back has to
        // work it out, with Sunday as 0.
        WORD dayOfWeek;
    };
    // The zero point of file time, the Unix epoch, a leap day in a century year, and the first
    // second that a signed 32-bit Unix time cannot hold.
    const Case cases[] = {
        {MakeTime(1601, 1, 1, 0, 0, 0, 0), 0ull, 1},
        {MakeTime(1970, 1, 1, 0, 0, 0, 0), 116444736000000000ull, 4},
        {MakeTime(2000, 2, 29, 12, 30, 15, 123), 125963010151230000ull, 2},
        {MakeTime(2038, 1, 19, 3, 14, 8, 0), 137919572480000000ull, 2},
    };
    for (const auto& c : cases)
    {
        FILETIME ft;
        ASSERT_TRUE(SystemTimeToFileTime(&c.time, &ft)) << c.time.wYear;
        EXPECT_EQ(Value(ft), c.fileTime) << c.time.wYear;
        SYSTEMTIME back;
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        EXPECT_EQ(back.wYear, c.time.wYear);
        EXPECT_EQ(back.wMonth, c.time.wMonth);
        EXPECT_EQ(back.wDay, c.time.wDay);
        EXPECT_EQ(back.wHour, c.time.wHour);
        EXPECT_EQ(back.wMinute, c.time.wMinute);
        EXPECT_EQ(back.wSecond, c.time.wSecond);
        EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
        EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek) << c.time.wYear;
    }
}

TEST(Clock, InvalidCalendarFieldsAreRefused)
{
    // Each entry breaks one rule: 29 February in a common year, month 13, day 0, hour 24, minute
    // 60, millisecond 1000, and a date before 1601.
    const SYSTEMTIME bad[] = {
        MakeTime(2023, 2, 29, 0, 0, 0, 0),  MakeTime(2024, 13, 1, 0, 0, 0, 0), MakeTime(2024, 1, 0, 0, 0, 0, 0),
        MakeTime(2024, 1, 1, 24, 0, 0, 0),  MakeTime(2024, 1, 1, 0, 60, 0, 0), MakeTime(2024, 1, 1, 0, 0, 0, 1000),
        MakeTime(1600, 12, 31, 0, 0, 0, 0),
    };
    for (const auto& st : bad)
    {
        FILETIME ft;
        EXPECT_FALSE(SystemTimeToFileTime(&st, &ft)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
    }
    FILETIME topBit;
    // With the top bit set the value is refused whatever the low half holds.
    topBit.dwHighDateTime = 0x80000000u;
    SYSTEMTIME st;
    EXPECT_FALSE(FileTimeToSystemTime(&topBit, &st));
}

TEST(Clock, LocalTimeFollowsTheZoneIncludingSummerTime)
{
    ScopedTimeZone zone("Europe/Berlin");
    struct Case
    {
        SYSTEMTIME utc;
        WORD localHour;
    };
    // Both rows must hold on whatever day the test runs, so the offset has to come from the date
    // being converted and not from today's.
    const Case cases[] = {
        {MakeTime(2024, 1, 15, 12, 0, 0, 0), 13}, // CET, +1
        {MakeTime(2024, 7, 15, 12, 0, 0, 0), 14}, // CEST, +2
    };
    for (const auto& c : cases)
    {
        FILETIME utc, local, back;
        ASSERT_TRUE(SystemTimeToFileTime(&c.utc, &utc));
        ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
        SYSTEMTIME st;
        ASSERT_TRUE(FileTimeToSystemTime(&local, &st));
        EXPECT_EQ(st.wHour, c.localHour);
        ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
        EXPECT_EQ(Value(back), Value(utc));
    }

    // Summer time adds two hours, so 22:30 on 15 July becomes 00:30 on the 16th and the date has
    // to change too.
    FakeClock clock(0, MakeTime(2024, 7, 15, 22, 30, 0, 0));
    SYSTEMTIME local;
    GetLocalTime(&local);
    EXPECT_EQ(local.wDay, 16);
    EXPECT_EQ(local.wHour, 0);
    EXPECT_EQ(local.wMinute, 30);
}
