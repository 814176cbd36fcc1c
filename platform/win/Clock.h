#pragma once
// Time: the tick counter, the high-resolution counter, sleeps and wall time. Everything in this
// layer that measures time (GetTickCount, Sleep, the time-outs of waits, timers) reads one
// process-wide clock. By default it is the machine's steady clock for ticks and its system clock
// for wall time; a test can put a FakeClock in its place and move time by hand.

#include "win/WinTypes.h"

// Milliseconds since the clock's start, wrapping every 49.7 days.
DWORD GetTickCount();
// Milliseconds since the clock's start, without wrapping.
ULONGLONG GetTickCount64();

BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);

// Suspends the calling thread for at least dwMilliseconds by the clock; 0 gives up the time slice.
void Sleep(DWORD dwMilliseconds);

void GetSystemTime(SYSTEMTIME* lpSystemTime);
void GetLocalTime(SYSTEMTIME* lpSystemTime);
void GetSystemTimeAsFileTime(FILETIME* lpSystemTimeAsFileTime);

// Conversions between calendar fields and FILETIME. They fail (FALSE, ERROR_INVALID_PARAMETER)
// for fields out of range and for times outside the years 1601-30827.
BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, FILETIME* lpFileTime);
BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, SYSTEMTIME* lpSystemTime);
// UTC <-> local time of the machine's time zone (the offset in force at that moment).
BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, FILETIME* lpLocalFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, FILETIME* lpFileTime);

namespace WinKernel
{
// "No deadline" for the waits of this layer.
constexpr ULONGLONG NoDeadline = ~0ull;

// The clock's tick value in milliseconds (what GetTickCount64 returns).
ULONGLONG ClockNowMs();

// Deadline on the tick clock for a time-out in milliseconds (INFINITE gives NoDeadline).
ULONGLONG DeadlineAfter(DWORD dwMilliseconds);

// True while a FakeClock is installed.
bool ClockIsFake();

// The tick a thread in Sleep sleeps until, 0 while it is not in Sleep (it stays in Sleep a moment
// after the tick is reached, until it runs again). A test that drives the clock moves it on while
// a thread it waits for sleeps, and no farther than that thread's deadline.
ULONGLONG SleepDeadline(DWORD threadId);

// The wall clock as 100-nanosecond units since 1601 (UTC).
ULONGLONG ClockWallTime();

// The wall time (as ClockWallTime gives it) at which this process started. On the machine's clock
// it is the process's age as the system counts it (to its clock tick), taken from the wall time
// once. A test clock starts the process where the clock starts, and a test that makes a program
// says with SetProcessStartWallTime when that program started.
ULONGLONG ProcessStartWallTime();
// 0 gives the machine's count again.
void SetProcessStartWallTime(ULONGLONG wallTime);
} // namespace WinKernel

namespace WinKernel
{
// Control of the fake clock, for FakeClock. Wall times are FILETIME values.
void SetFakeClock(bool active, ULONGLONG tickMs, ULONGLONG wallTime);
void AdvanceFakeClock(ULONGLONG milliseconds);
void SetFakeWallTime(ULONGLONG wallTime);
} // namespace WinKernel
