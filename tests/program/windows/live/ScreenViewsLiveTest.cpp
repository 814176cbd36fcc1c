// The screen window's views and sound over the real tuner control with one DVB-T tuner on the
// simulated air: full screen shows the live card over the whole monitor and gives the panel back
// afterwards; the volume menu steps and the mute reach the live picture's sound.

#include "ScreenProgramRig.h"

#include "controls/TKVDMultyTrim.h"
#include "core/DataModule.h"
#include "display/Display.h"
#include "skin/TspSkinButton.h"
#include "tuner/host/TCHestan4.h"
#include "vcl/TPanel.h"
#include "win/WindowLifetime.h"
#include "win/WindowPlacement.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmScreen.h"
#include "windows/TfrmScreenBar.h"

#include <gtest/gtest.h>

namespace screen_views_live
{
using screen_test::ScreenProgramRig;

bool StateOn(int State)
{
    return AppDataModule && AppDataModule->Actions->HasState(State);
}

// One DVB-T tuner started and its picture running.
void StartLiveCard(ScreenProgramRig& Rig)
{
    Rig.KeepOnlyDevices({"Wavelet T"});
    Rig.Create();
    Rig.Show();
    ASSERT_TRUE(ScreenProgramRig::PumpUntil(
        [&] { return StateOn(stTunerReady) && StateOn(stVideoPresent) && Rig.FormatReady > 0; }));
}

// The cyan (third) and red (sixth) colour bars of the card where the tuner control shows them.
bool CardBarsShown()
{
    HWND Capture = frmScreen->dxCapture->Handle();
    RECT R{};
    GetClientRect(Capture, &R);
    for (const int Bar : {2, 5})
    {
        std::uint32_t Rgb = 0;
        const std::uint32_t Expected = screen_test::TestCardColour(720, 576, 720 * (2 * Bar + 1) / 16, 576 * 7 / 12);
        if (!display::WindowPixel(Capture, R.right * (2 * Bar + 1) / 16, R.bottom * 7 / 12, Rgb) ||
            !screen_test::NearColour(Rgb, Expected))
            return false;
    }
    return true;
}

TEST(ScreenViewsLive, FullScreenShowsTheCardOverTheMonitorAndGivesThePanelBack)
{
    ScreenProgramRig Rig;
    StartLiveCard(Rig);
    const TRect Bounds = frmScreen->CapturePanel->BoundsRect();
    const HWND Panel = frmScreen->CapturePanel->Handle();

    AppDataModule->Actions->actFullScreen->Execute();
    ASSERT_TRUE(StateOn(stFullScreen));
    RECT R{};
    GetWindowRect(Panel, &R);
    EXPECT_EQ(R.left, 0);
    EXPECT_EQ(R.top, 0);
    EXPECT_EQ(R.right, 1024);
    EXPECT_EQ(R.bottom, 768);
    ASSERT_NE(frmScreen->ScreenBar(), nullptr);
    EXPECT_TRUE(ScreenProgramRig::PumpUntil(CardBarsShown, 20000)) << "the card over the monitor";

    AppDataModule->Actions->actFullScreen->Execute();
    EXPECT_FALSE(StateOn(stFullScreen));
    EXPECT_EQ(frmScreen->ScreenBar(), nullptr);
    EXPECT_EQ(GetParent(Panel), frmScreen->Handle());
    EXPECT_EQ(frmScreen->CapturePanel->BoundsRect(), Bounds);
    EXPECT_TRUE(ScreenProgramRig::PumpUntil(CardBarsShown, 20000)) << "the card back in the window";
}

// The volume menu moves the control panel's volume by 5000 and stops at 0 and 65535; the mute
// reaches the live sound and the bar's mute button.
TEST(ScreenViewsLive, VolumeStepsClampAndMuteReachesTheBar)
{
    ScreenProgramRig Rig;
    StartLiveCard(Rig);
    struct Case
    {
        int Volume;
        bool Up;
        int Expected;
    };
    const Case Cases[] = {{63000, true, 65535},  {65535, true, 65535}, {30000, true, 35000},
                          {30000, false, 25000}, {3000, false, 0},     {0, false, 0}};
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(std::to_string(C.Volume) + (C.Up ? " up" : " down"));
        frmScreen->SetVolume(C.Volume);
        ASSERT_EQ(frmScreen->GetVolume(), C.Volume);
        if (C.Up)
            frmScreen->ppiVolumeUpClick(nullptr);
        else
            frmScreen->ppiVolumeDownClick(nullptr);
        EXPECT_EQ(frmControl->slVolume->Value(), C.Expected);
    }

    AppDataModule->Actions->actFullScreen->Execute();
    ASSERT_NE(frmScreen->ScreenBar(), nullptr);
    for (const bool Mute : {true, false})
    {
        frmScreen->SetMute(Mute);
        EXPECT_EQ(frmScreen->IsMuted(), Mute);
        EXPECT_EQ(frmScreen->ScreenBar()->btnMute->SkinDataName(), Mute ? "btnmuteofffscr" : "btnmuteonfscr");
    }
    AppDataModule->Actions->actFullScreen->Execute();
}
} // namespace screen_views_live
