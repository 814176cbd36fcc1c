// The hand-shake between requests and the operation thread on the test clock: requests in a row,
// a request that finds the control busy for 20020 ms, the threads started once and ended by
// ReleaseTuners before it returns, and started again by a later DetectTuners.
#include "ClockTicker.h"
#include "TunerTestSupport.h"
#include "com/ServerLibrary.h"
#include "win/Clock.h"
#include "win/FakeClock.h"
#include "win/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace handshake_test
{
using tuner_stubs::AnalogScript;
using tuner_tests::ClockTicker;
using tuner_tests::HestanFixture;
using tuner_tests::PumpFor;
using tuner_tests::PumpUntil;
using tuner_tests::ThreadCount;

// A gate the stand-in server's detection waits at until the test opens it.
class DetectGate
{
public:
    void Arm()
    {
        std::lock_guard guard(FLock);
        FOpen = false;
        FEntered = false;
        AnalogScript().OnDetect = [this] {
            std::unique_lock lock(FLock);
            FEntered = true;
            FChanged.notify_all();
            FChanged.wait(lock, [this] { return FOpen; });
        };
    }
    bool Entered()
    {
        std::lock_guard guard(FLock);
        return FEntered;
    }
    void Open()
    {
        std::lock_guard guard(FLock);
        FOpen = true;
        AnalogScript().OnDetect = nullptr;
        FChanged.notify_all();
    }

private:
    std::mutex FLock; // guarded by FLock: FOpen, FEntered
    std::condition_variable FChanged;
    bool FOpen = true;
    bool FEntered = false;
};

bool Started(IHestan4* control)
{
    VARIANT_BOOL started = VARIANT_FALSE;
    control->get_tunerStarted(&started);
    return started != VARIANT_FALSE;
}

LONG Operation(IHestan4* control)
{
    LONG operation = -1;
    control->get_operation(&operation);
    return operation;
}

TEST(Handshake, RequestsWaitForTheOperationBeforeThemOnTheTestClock)
{
    WinKernel::FakeClock clock;
    // 5 ms of clock every 0.2 ms of real time.
    ClockTicker ticker(clock, 5, std::chrono::microseconds(200));
    HestanFixture f;
    IHestan4* control = f.Control();
    AnalogScript().Names = {"Analog A"};
    const int baseline = ThreadCount();

    // The first DetectTuners starts the operation thread and the event timer; a second one only
    // records its code.
    ASSERT_TRUE(f.Run([](IHestan4* c) { return c->DetectTuners(TUNER_MASK_ATV); }));
    EXPECT_EQ(ThreadCount(), baseline + 2);
    ASSERT_TRUE(f.Run([](IHestan4* c) { return c->DetectTuners(TUNER_MASK_ATV); }));
    EXPECT_EQ(ThreadCount(), baseline + 2);

    // Two requests in a row: the second waits for the first work and then records its code.
    DetectGate gate;
    gate.Arm();
    control->DetectTuners(TUNER_MASK_ATV);
    ASSERT_TRUE(PumpUntil([&] { return gate.Entered(); }));
    std::atomic<bool> secondDone{false};
    std::thread second([&] {
        control->StartTuner();
        secondDone = true;
    });
    PumpFor(50);
    EXPECT_FALSE(secondDone);
    gate.Open();
    ASSERT_TRUE(PumpUntil([&] { return secondDone.load(); }));
    second.join();
    ASSERT_TRUE(f.WaitIdle());
    EXPECT_TRUE(Started(control));
    EXPECT_TRUE(f.Events().Of(DISPID_HESTAN4_OnError).empty());

    // A request that finds the control busy waits 20020 ms of the test clock, fires 1300 with an
    // empty text on its own thread and is lost.
    gate.Arm();
    control->DetectTuners(TUNER_MASK_ATV);
    ASSERT_TRUE(PumpUntil([&] { return gate.Entered(); }));
    ticker.Pause();
    std::atomic<bool> busyDone{false};
    std::atomic<DWORD> busyThread{0};
    std::thread busy([&] {
        busyThread = GetCurrentThreadId();
        control->StopTuner();
        busyDone = true;
    });
    PumpFor(20);
    ULONGLONG advanced = 0;
    // Each of the request's 20 ms sleeps needs 20 ms of the clock: after 20000 ms it cannot be done.
    for (; advanced < 20000; advanced += 20)
    {
        clock.Advance(20);
        PumpFor(1);
    }
    PumpFor(50);
    EXPECT_FALSE(busyDone);
    for (int i = 0; i < 500 && !busyDone; ++i)
    {
        clock.Advance(20);
        advanced += 20;
        PumpFor(2);
    }
    ASSERT_TRUE(busyDone);
    busy.join();
    EXPECT_GE(advanced, 20020u);
    const auto errors = f.Events().Of(DISPID_HESTAN4_OnError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Numbers, (std::vector<LONG>{TUNER_ERROR_BUSY}));
    EXPECT_EQ(errors[0].Text, "");
    EXPECT_FALSE(errors[0].NullText);
    EXPECT_EQ(errors[0].Thread, busyThread.load());
    EXPECT_EQ(f.LastErrorNumber(), 0); // only fired
    EXPECT_EQ(Operation(control), TUNER_OP_DETECT_TUNERS);
    ticker.Resume();
    gate.Open();
    ASSERT_TRUE(f.WaitIdle());
    // The detection's release stopped the tuner; the lost StopTuner did nothing more.
    EXPECT_FALSE(Started(control));

    // ReleaseTuners returns when both threads have ended; a later DetectTuners starts them again.
    ASSERT_TRUE(f.Run([](IHestan4* c) { return c->ReleaseTuners(); }));
    // (A thread that has returned leaves the process's thread list a moment later.)
    EXPECT_TRUE(PumpUntil([&] { return ThreadCount() == baseline; }, 2000));
    ASSERT_TRUE(f.Run([](IHestan4* c) { return c->DetectTuners(TUNER_MASK_ATV); }));
    EXPECT_EQ(ThreadCount(), baseline + 2);
    LONG count = 0;
    control->get_tunerCount(&count);
    EXPECT_EQ(count, 1);
    // Once ReleaseTuners has returned the timer thread holds the control no more: the host's
    // last reference frees it at once.
    f.Release();
    std::unique_ptr<ServerLibrary> module;
    std::string error;
    ASSERT_EQ(ServerLibrary::Load(QEL_HESTAN4_MODULE, module, error), S_OK) << error;
    EXPECT_EQ(module->CanUnloadNow(), S_OK);
    EXPECT_TRUE(PumpUntil([&] { return ThreadCount() == baseline; }, 2000));
}
} // namespace handshake_test
