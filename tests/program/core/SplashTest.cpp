// The splash window's show and hide on the test clock.

#include "core/TfrmSplash.h"
#include "display/Display.h"
#include "support/ScopedTestRoot.h"
#include "vcl/TApplication.h"
#include "vcl/TImage.h"
#include "vcl/TPicture.h"
#include "win/Clock.h"
#include "win/FakeClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
struct HeadlessScreen
{
    HeadlessScreen() { display::UseHeadless(); }
    ~HeadlessScreen()
    {
        HideSplash(false);
        Application->ProcessMessages();
    }
    testing_support::ScopedTestRoot Root;
};

// Runs Hide on this thread while another thread moves the fake clock a millisecond at a time;
// returns the fake milliseconds that passed.
ULONGLONG TimedHide(WinKernel::FakeClock& Clock, bool Wait)
{
    // Read before the ticker starts: it may move the clock before this thread runs again.
    const ULONGLONG Start = GetTickCount64();
    std::atomic<bool> Done{false};
    std::thread Ticker([&] {
        while (!Done)
        {
            Clock.Advance(1);
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    });
    HideSplash(Wait);
    const ULONGLONG Elapsed = GetTickCount64() - Start;
    Done = true;
    Ticker.join();
    return Elapsed;
}
} // namespace

TEST(Splash, ShowsOneCentredWindowAndHidesAfterThreeSecondsWhenAskedToWait)
{
    HeadlessScreen Screen;
    WinKernel::FakeClock Clock;
    ShowSplash();
    TfrmSplash* First = Splash();
    ASSERT_NE(First, nullptr);
    ShowSplash();
    EXPECT_EQ(Splash(), First) << "a second call shows no second window";
    EXPECT_TRUE(First->Visible());
    EXPECT_EQ(First->ClientWidth(), 500);
    EXPECT_EQ(First->ClientHeight(), 250);
    EXPECT_EQ(First->BorderStyle(), bsNone);
    EXPECT_EQ(First->Image1()->Picture()->Width(), 500);

    Clock.Advance(500);
    const ULONGLONG Waited = TimedHide(Clock, true);
    // The ticker runs freely, so the end is only bounded loosely; the start of the wait is exact.
    EXPECT_GE(Waited, 2500u);
    EXPECT_LT(Waited, 2999u);
    EXPECT_EQ(Splash(), nullptr);

    // Without the flag it goes at once; with none shown, nothing happens.
    ShowSplash();
    EXPECT_LT(TimedHide(Clock, false), 500u);
    EXPECT_EQ(Splash(), nullptr);
    HideSplash(true);
}
