// Screenshots of the program on a real X server (run under xvfb-run as the CTest entry
// program_screenshots_xvfb, labelled xvfb; skipped without a display): the program's windows made
// as the program makes them, on the SDL2 backend, with one DVB-T tuner on the air. The X screen is
// read back and kept as PNG files in the build tree's "screenshots" folder for people to look at:
// the four windows, the settings window's three pages, the programme guide, full screen and the
// compact view. Each picture is checked only for being written; the keyboard focus is checked to
// be back on the window that had it after each dialog (no window manager runs under xvfb-run).

#include "ScreenProgramRig.h"
#include "XScreen.h"
#include "support/XFocus.h"

#include "core/DataModule.h"
#include "devices/TfrmEPG.h"
#include "devices/TfrmSettings.h"
#include "display/Display.h"
#include "skin/TspSkinPageControl.h"
#include "vcl/TTimer.h"
#include "win/Activation.h"
#include "win/WindowLifetime.h"
#include "win/WindowPlacement.h"
#include "windows/AppWindowTargets.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmScreen.h"
#include "windows/TfrmSnapshots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace xvfb_screenshots
{
using screen_test::ScreenProgramRig;

bool StateOn(int State)
{
    return AppDataModule && AppDataModule->Actions->HasState(State);
}

// Lets the program run (and the screen catch up) for a while of real time.
void Settle(int Ms = 1500)
{
    ScreenProgramRig::PumpUntil([] { return false; }, Ms);
}

std::string ShotPath(const std::string& Name)
{
    return std::string(QEL_SCREENSHOT_DIR) + "/" + Name + ".png";
}

// The X screen under a window, or the whole screen for null.
bool Shoot(const std::string& Name, HWND Window = nullptr)
{
    gdi::RasterImage Picture;
    if (Window)
    {
        RECT R{};
        GetWindowRect(Window, &R);
        Picture = screen_test::CaptureXScreen(R.left, R.top, R.right - R.left, R.bottom - R.top);
    }
    else
        Picture = screen_test::CaptureXScreen();
    return screen_test::SavePng(Picture, ShotPath(Name));
}

std::string TitleOf(HWND Window)
{
    char Text[256] = "";
    GetWindowText(Window, Text, sizeof Text);
    return Text;
}

// Steps run one after the other on a timer, inside whatever modal loop is running then.
class TimedSteps
{
public:
    explicit TimedSteps(std::vector<std::function<void()>> Steps) : FSteps(std::move(Steps))
    {
        // Two seconds a step: time for a page to paint and reach the screen on a loaded machine.
        FTimer.SetInterval(2000);
        FTimer.SetOnTimer([this](TObject*) {
            if (FNext < FSteps.size())
                FSteps[FNext++]();
            if (FNext >= FSteps.size())
                FTimer.SetEnabled(false);
        });
        FTimer.SetEnabled(true);
    }

private:
    std::vector<std::function<void()>> FSteps;
    std::size_t FNext = 0;
    TTimer FTimer{nullptr};
};

TEST(XvfbScreenshots, WindowsDialogsAndViews)
{
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    ScreenProgramRig Rig;
    ASSERT_TRUE(display::UseSdl());
    Rig.KeepOnlyDevices({"Wavelet T"});
    Rig.Create();
    Rig.Show();
    ASSERT_TRUE(ScreenProgramRig::PumpUntil(
        [&] { return StateOn(stTunerReady) && StateOn(stVideoPresent) && Rig.FormatReady > 0; }));
    AppDataModule->Actions->actShowSnapshots->Execute();
    Settle(2000);

    // The four windows: the whole screen, then each on its own.
    EXPECT_TRUE(Shoot("windows"));
    EXPECT_TRUE(Shoot("screen-window", frmScreen->Handle()));
    EXPECT_TRUE(Shoot("control-panel", frmControl->Handle()));
    EXPECT_TRUE(Shoot("favourites", frmFavorites->Handle()));
    EXPECT_TRUE(Shoot("snapshots", frmSnapshots->Handle()));

    // The settings window, page by page.
    {
        std::vector<std::function<void()>> Steps;
        const char* Pages[] = {"settings-1-device", "settings-2-channels", "settings-3-settings"};
        for (int Page = 0; Page < 3; ++Page)
        {
            Steps.push_back([Page] {
                if (frmSettings && frmSettings->PageControl)
                    frmSettings->PageControl->SetActivePageIndex(Page);
            });
            Steps.push_back([Name = Pages[Page]] {
                ASSERT_NE(frmSettings, nullptr);
                EXPECT_TRUE(Shoot(Name, frmSettings->Handle())) << Name;
            });
        }
        Steps.push_back([] {
            if (frmSettings)
                frmSettings->SetModalResult(mrCancel);
        });
        const std::string Before = TitleOf(GetActiveWindow());
        TimedSteps Run(std::move(Steps));
        AppDataModule->Actions->actShowSettings->Execute();
        EXPECT_FALSE(StateOn(stSettingsOpen));
        Settle(500);
        EXPECT_EQ(testing_support::FocusedXWindowName(Before), Before) << "after the settings window";
    }

    // The programme guide, as Alt+F12 opens it.
    {
        const std::string Before = TitleOf(GetActiveWindow());
        auto Guide = std::make_unique<TfrmEPG>(frmScreen);
        TfrmEPG* Shown = Guide.get();
        TimedSteps Run({[] {}, [Shown] { EXPECT_TRUE(Shoot("guide", Shown->Handle())); },
                        [Shown] { Shown->SetModalResult(mrCancel); }});
        Guide->ShowModal();
        Settle(500);
        EXPECT_EQ(testing_support::FocusedXWindowName(Before), Before) << "after the guide";
    }

    // Full screen, then the compact view; each given back.
    AppDataModule->Actions->actFullScreen->Execute();
    ASSERT_TRUE(StateOn(stFullScreen));
    Settle(2000);
    EXPECT_TRUE(Shoot("full-screen"));
    AppDataModule->Actions->actFullScreen->Execute();
    Settle();
    AppDataModule->Actions->actCompactView->Execute();
    ASSERT_TRUE(StateOn(stCompactView));
    Settle(2000);
    EXPECT_TRUE(Shoot("compact-view"));
    AppDataModule->Actions->actCompactView->Execute();
    Settle(500);
    display::UseHeadless(SIZE{1024, 768});
}
} // namespace xvfb_screenshots
