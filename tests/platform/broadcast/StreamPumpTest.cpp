// Pacing of the generators on the system's clock: with a fake clock a real-time pump hands over
// stream time in step with the time advanced, never a step ahead of its time, and stops at once
// while it waits; as fast as asked it does not wait for the clock at all.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "broadcast/StreamPump.h"
#include "broadcast/WallTime.h"
#include "support/WithheldDeadline.h"
#include "support/WithheldTime.h"
#include "win/Clock.h"
#include "win/FakeClock.h"

using namespace broadcast;

namespace
{
constexpr int64_t StepUs = 40000; // one picture period at 25 pictures per second

// A generator of empty 40 ms steps that notes when each one was handed over.
struct StepRecorder
{
    std::atomic<int64_t> StreamUs{0};
    std::mutex Lock;
    std::vector<std::pair<int64_t, ULONGLONG>> Steps; // stream time at the step's start, tick count

    StreamPump::StepFunction Step()
    {
        return [this] {
            {
                std::lock_guard guard(Lock);
                Steps.emplace_back(StreamUs.load(), GetTickCount64());
            }
            return StreamUs += StepUs;
        };
    }

    // Waits (in real time) until the pump has delivered at least the given stream time.
    bool WaitFor(int64_t streamUs) const
    {
        testing_support::WithheldDeadline giveUp(std::chrono::seconds(10));
        while (StreamUs.load() < streamUs)
        {
            if (giveUp.Passed())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};
} // namespace

TEST(StreamPumpTest, RealTimeFollowsTheClockAndStopsWhileWaiting)
{
    WinKernel::FakeClock clock;
    const ULONGLONG origin = GetTickCount64();
    StepRecorder recorder;
    StreamPump pump;
    pump.Start(true, recorder.Step());

    // The first step is due at once; the second only when the clock reaches 40 ms.
    ASSERT_TRUE(recorder.WaitFor(StepUs));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(recorder.StreamUs.load(), StepUs);

    // 2 s of clock give 2 s of stream, plus the step starting at the 2 s mark.
    // The pump goes by the fake clock, not by the time that passes meanwhile.
    // What the machine withheld from the process meanwhile comes on top of the bounds on the wall
    // clock.
    const auto advanced = std::chrono::steady_clock::now();
    testing_support::WithheldTime withheld;
    clock.Advance(2000);
    ASSERT_TRUE(recorder.WaitFor(2000000));
    EXPECT_LT(std::chrono::steady_clock::now() - advanced, withheld.Allow(std::chrono::milliseconds(1500)));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_LE(recorder.StreamUs.load(), 2000000 + StepUs);

    // In small advances too, stream time keeps within one picture period of the clock.
    for (int i = 0; i < 10; ++i)
    {
        clock.Advance(15);
        const int64_t clockUs = static_cast<int64_t>(GetTickCount64() - origin) * 1000;
        ASSERT_TRUE(recorder.WaitFor(clockUs));
        EXPECT_LE(recorder.StreamUs.load(), clockUs + StepUs);
    }

    // Stopping while the pump waits for a clock that no one moves returns at once.
    const auto before = std::chrono::steady_clock::now();
    withheld.Restart();
    pump.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, withheld.Allow(std::chrono::seconds(1)));
    EXPECT_FALSE(pump.Running());

    // No step was handed over before the clock reached the stream time it starts at.
    std::lock_guard guard(recorder.Lock);
    for (const auto& [startUs, tick] : recorder.Steps)
        EXPECT_GE(static_cast<int64_t>(tick - origin) * 1000, startUs) << "step at " << startUs;
}

TEST(StreamPumpTest, AsFastAsAskedIgnoresTheClock)
{
    WinKernel::FakeClock clock;
    StepRecorder recorder;
    StreamPump pump;
    pump.Start(false, recorder.Step());
    // A minute of stream while the clock stands still.
    ASSERT_TRUE(recorder.WaitFor(60000000));
    pump.Stop();
    EXPECT_FALSE(pump.Running());
}

TEST(StreamPumpTest, WallTimeIsTheSystemClocks)
{
    WinKernel::FakeClock clock; // 1 January 2024, 12:00:00 UTC
    EXPECT_EQ(std::chrono::system_clock::to_time_t(WallTimeNow()), 1704110400);
    clock.Advance(90 * 1000);
    EXPECT_EQ(std::chrono::system_clock::to_time_t(WallTimeNow()), 1704110490);
}
