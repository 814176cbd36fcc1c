#pragma once
// A hand-driven clock for tests. While an object of this class lives, GetTickCount, the
// high-resolution counter, Sleep, the time-outs of waits, timers and wall time all read it, and
// time moves only when the test calls Advance: a sleeping thread, a wait with a time-out or a timer
// that becomes due by the advance wakes at once. Only one can be installed at a time, and waits
// and timers begun under it should be over before it goes: their deadlines are fake times.

#include "win/WinTypes.h"

namespace WinKernel
{
class FakeClock
{
public:
    // Starts at the given tick value (GetTickCount64) and at the given UTC wall time.
    explicit FakeClock(ULONGLONG startTickMs = 1000000, const SYSTEMTIME& startWallTimeUtc = DefaultWallTime());
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    // Moves the tick counter and the wall time forward and wakes whatever became due.
    void Advance(ULONGLONG milliseconds);

    // Sets the wall time (UTC) without moving the tick counter.
    void SetWallTime(const SYSTEMTIME& wallTimeUtc);

    // The process counts as started at the wall time now (ProcessStartWallTime): a program the
    // test makes starts here. The clock's installation counts as the process's start till then.
    void StartProcess();

    // 1 January 2024, 12:00:00 UTC.
    static SYSTEMTIME DefaultWallTime();
};
} // namespace WinKernel
