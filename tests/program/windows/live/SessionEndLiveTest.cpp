// The session ending while the settings window scans for channels, in a process of its own as the
// program runs (the loss of the screen is for good): the program closes as on any loss of its
// screen, the scan goes no further than the network it was on, and the favourite watched last is
// saved as the last one.

#include "ScreenProgramRig.h"

#include "core/AppActions.h"
#include "core/DataModule.h"
#include "devices/TfrmSettings.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinListView.h"
#include "support/ChildProcess.h"
#include "vcl/TApplication.h"
#include "vcl/TListItems.h"
#include "vcl/TTimer.h"
#include "win/TerminationSignals.h"
#include "windows/TfrmScreen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace session_end_live
{
using screen_test::ScreenProgramRig;

// Starts the program on the second favourite, opens the settings window once the picture shows,
// scans all networks and loses the screen as the scan runs on the first. 0 when the loop ended,
// the scan was under way when the screen went and went on to no other network once the program
// had closed (inside it), and
// favorites.xml names the second favourite as the last one; what went wrong otherwise on
// standard output.
QEL_CHILD_MAIN(ScreenLostDuringAScan)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Wavelet T"});
    Application->Initialize();
    Rig.Create();
    const std::string Favourites = AppDataModule->Paths.FavoritesPath;
    screen_test::WriteTwoMultiplexFavourites(Favourites, 1);
    Application->AdoptForm(frmScreen);

    TAppActions* Actions = AppDataModule->Actions;
    bool Scanning = false;
    // The networks the scan is seen on once the program's close has run (inside the scan).
    int FirstAfterClose = -1, LastAfterClose = -1;
    TTimer Watch(nullptr);
    Watch.SetInterval(10);
    Watch.SetOnTimer([&](TObject*) {
        if (!Scanning || !frmSettings || !Application->Terminated())
            return;
        LastAfterClose = static_cast<int>(frmSettings->CurrentNetwork);
        if (FirstAfterClose < 0)
            FirstAfterClose = LastAfterClose;
    });
    Watch.SetEnabled(true);
    TTimer Driver(nullptr);
    Driver.SetInterval(50);
    Driver.SetOnTimer([&](TObject*) {
        if (frmSettings && frmSettings->Visible())
        {
            // In the settings window: start the scan of all networks (its loop runs inside).
            if (frmSettings->ScanState == TfrmSettings::ssIdle && !Scanning)
            {
                frmSettings->cmbDTVNetwork->SetItemIndex(0);
                frmSettings->btnStartScan->Click();
            }
            // The scan found its first channels: the screen goes.
            else if (frmSettings->ScanState == TfrmSettings::ssScanning &&
                     frmSettings->lvChannels->Items()->Count() > 0)
            {
                Scanning = true;
                Driver.SetEnabled(false);
                WinUser::ReportDisplayLost();
            }
            return;
        }
        if (!Actions->HasState(stVideoPresent) || Actions->HasState(stChannelSelecting) || Scanning)
            return;
        // The settings window runs inside this tick's handler, its timers beside it.
        Actions->ShowSettings(0);
    });
    Driver.SetEnabled(true);
    Application->Run();
    Driver.SetEnabled(false);
    Watch.SetEnabled(false);
    Rig.Close();

    std::ifstream In(Favourites, std::ios::binary);
    const std::string Saved(std::istreambuf_iterator<char>(In), {});
    bool Good = true;
    if (!Scanning)
    {
        std::cout << "the screen did not go during a scan\n";
        Good = false;
    }
    else if (LastAfterClose != FirstAfterClose)
    {
        std::cout << "the scan went on from network " << FirstAfterClose << " to " << LastAfterClose
                  << " after the program closed\n";
        Good = false;
    }
    if (Saved.find("<channels last=\"1\"") == std::string::npos)
    {
        std::cout << "favorites.xml:\n" << Saved << "\n";
        Good = false;
    }
    std::cout << std::flush;
    return Good ? 0 : 1;
}

TEST(SessionEnd, TheScreenLostDuringAScanStopsItAndKeepsTheLastFavourite)
{
    const pid_t Child = testing_support::SpawnChild("ScreenLostDuringAScan");
    ASSERT_GT(Child, 0);
    // A bound for a program that never ends only: on a busy machine a sound start takes minutes.
    EXPECT_EQ(testing_support::WaitChildFor(Child, 600), 0);
}
} // namespace session_end_live
