// The screen window's announcement of a recording ("Recording has been started.") while the live
// stream's format is being read, on the test clock without a tuner.

#include "ModuleFixture.h"
#include "core/AppActions.h"
#include "core/AppEvents.h"
#include "core/AppStates.h"
#include "core/CEventsManager.h"
#include "vcl/TApplication.h"
#include "vcl/TThread.h"
#include "vcl/TTimer.h"
#include "win/FakeClock.h"
#include "windows/TInfoPanel.h"
#include "windows/TfrmScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace screen_record_info_test
{
using testing_support::PumpApplication;

class ScreenRecordInfoTest : public screen_windows_test::ModuleFixture
{
protected:
    void SetUp() override
    {
        Clock = std::make_unique<WinKernel::FakeClock>();
        ModuleFixture::SetUp();
        AppClosing = false;
        frmScreen = new TfrmScreen(nullptr);
        frmScreen->Show();
        // No tuner search: the wrapper stays without a tuner, whose format is never known.
        frmScreen->StartTimer->SetEnabled(false);
        PumpApplication();
    }

    void TearDown() override
    {
        delete frmScreen;
        frmScreen = nullptr;
        ModuleFixture::TearDown();
        Clock.reset();
    }

    // Moves the clock on by Ms in 10 ms steps, handling the messages and the worker threads'
    // synchronised work of each step.
    void Run(unsigned Ms)
    {
        for (unsigned T = 0; T < Ms; T += 10)
        {
            Clock->Advance(10);
            CheckSynchronize();
            PumpApplication();
        }
    }

    static String AnnouncedLine() { return frmScreen->InfoPanel->GetRow(1)->GetText(1)->Text; }

    std::unique_ptr<WinKernel::FakeClock> Clock;
};

// A recording that starts while the format is read waits for it; when the reading ends without a
// format (10 s without one) the recording is announced with 0 minutes rather than not at all.
TEST_F(ScreenRecordInfoTest, ARecordingIsAnnouncedWhenTheFormatReadingEndsWithoutAFormat)
{
    frmScreen->StartReadFormatThread();
    Module->Actions->IncludeState(stRecording);
    Module->EventsManager->FireEvent(evRecord, ekRecordStarted, 0);
    Run(5000);
    EXPECT_EQ(frmScreen->InfoPanel->Tag, 0) << "not announced while the format is read";

    const String Expected = "You can record a video file no longer than 0 minutes.";
    const auto Limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (AnnouncedLine() != Expected && std::chrono::steady_clock::now() < Limit)
    {
        Run(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(AnnouncedLine(), Expected);
    EXPECT_EQ(frmScreen->InfoPanel->Tag, 4);
    Module->Actions->ExcludeState(stRecording, false);
}
} // namespace screen_record_info_test
