// The session ending while the settings window scans for channels, in a process of its own as the
// program runs (the loss of the screen is for good): the program closes as on any loss of its
// screen, and the scan goes no further than the network (digital) or the channel (analog) it was
// on; the favourite watched last is saved as the last one.

#include "ScreenProgramRig.h"

#include "core/AppActions.h"
#include "core/AppStates.h"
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
#include <functional>
#include <iostream>
#include <iterator>
#include <string>

namespace session_end_live
{
using screen_test::ScreenProgramRig;

// How far a scan came once the program had closed (inside it): the first and the last step seen.
struct TScanAfterClose
{
    bool Scanning = false; // the screen went while the scan ran
    int First = -1;
    int Last = -1;
};

// Runs the program's loop with the settings window opened once the picture shows, its scan
// started by StartScan, and the screen lost once the scan found its first channels; Step tells
// how far the scan has come.
TScanAfterClose LoseTheScreenDuringAScan(const std::function<void()>& StartScan, const std::function<int()>& Step)
{
    TAppActions* Actions = AppDataModule->Actions;
    TScanAfterClose Seen;
    TTimer Watch(nullptr);
    Watch.SetInterval(10);
    Watch.SetOnTimer([&](TObject*) {
        if (!Seen.Scanning || !frmSettings || !Application->Terminated())
            return;
        Seen.Last = Step();
        if (Seen.First < 0)
            Seen.First = Seen.Last;
    });
    Watch.SetEnabled(true);
    TTimer Driver(nullptr);
    Driver.SetInterval(50);
    Driver.SetOnTimer([&](TObject*) {
        if (frmSettings && frmSettings->Visible())
        {
            // In the settings window: start the scan (its loop runs inside).
            if (frmSettings->ScanState == TfrmSettings::ssIdle && !Seen.Scanning)
                StartScan();
            // The scan found its first channels: the screen goes.
            else if (frmSettings->ScanState == TfrmSettings::ssScanning &&
                     frmSettings->lvChannels->Items()->Count() > 0)
            {
                Seen.Scanning = true;
                Driver.SetEnabled(false);
                WinUser::ReportDisplayLost();
            }
            return;
        }
        if (!Actions->HasState(stVideoPresent) || Actions->HasState(stChannelSelecting) || Seen.Scanning)
            return;
        // The settings window runs inside this tick's handler, its timers beside it.
        Actions->ShowSettings(0);
    });
    Driver.SetEnabled(true);
    Application->Run();
    Driver.SetEnabled(false);
    Watch.SetEnabled(false);
    return Seen;
}

// Whether the scan stopped where the program closed; what went wrong on standard output.
bool StoppedAtTheClose(const TScanAfterClose& Seen, const char* Steps)
{
    if (!Seen.Scanning)
        std::cout << "the screen did not go during a scan\n";
    else if (Seen.Last != Seen.First)
        std::cout << "the scan went on from " << Steps << " " << Seen.First << " to " << Seen.Last
                  << " after the program closed\n";
    return Seen.Scanning && Seen.Last == Seen.First;
}

// Starts the program on the second favourite, opens the settings window once the picture shows,
// scans all networks and loses the screen as the scan runs on the first. 0 when the loop ended,
// the scan was under way when the screen went and went on to no other network once the program
// had closed (inside it), and favorites.xml names the second favourite as the last one; what went
// wrong otherwise on standard output.
QEL_CHILD_MAIN(ScreenLostDuringAScan)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Wavelet T"});
    Application->Initialize();
    Rig.Create();
    const std::string Favourites = AppDataModule->Paths.FavoritesPath;
    screen_test::WriteTwoMultiplexFavourites(Favourites, 1);
    Application->AdoptForm(frmScreen);
    const TScanAfterClose Seen = LoseTheScreenDuringAScan(
        [] {
            frmSettings->cmbDTVNetwork->SetItemIndex(0);
            frmSettings->btnStartScan->Click();
        },
        [] { return static_cast<int>(frmSettings->CurrentNetwork); });
    Rig.Close();

    std::ifstream In(Favourites, std::ios::binary);
    const std::string Saved(std::istreambuf_iterator<char>(In), {});
    bool Good = StoppedAtTheClose(Seen, "network");
    if (Saved.find("<channels last=\"1\"") == std::string::npos)
    {
        std::cout << "favorites.xml:\n" << Saved << "\n";
        Good = false;
    }
    std::cout << std::flush;
    return Good ? 0 : 1;
}

// The same on an analog tuner, whose scan steps through the channels of the country's plan: 0 when
// the loop ended and the scan tuned no channel after the one it was on when the program closed.
QEL_CHILD_MAIN(ScreenLostDuringAnAnalogScan)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Encorder 250"});
    Application->Initialize();
    Rig.Create();
    Application->AdoptForm(frmScreen);
    const TScanAfterClose Seen = LoseTheScreenDuringAScan([] { frmSettings->btnStartScan->Click(); },
                                                          [] { return frmSettings->lvChannels->Items()->Count(); });
    Rig.Close();
    const bool Good = StoppedAtTheClose(Seen, "channel");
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

TEST(SessionEnd, TheScreenLostDuringAnAnalogScanStopsIt)
{
    const pid_t Child = testing_support::SpawnChild("ScreenLostDuringAnAnalogScan");
    ASSERT_GT(Child, 0);
    EXPECT_EQ(testing_support::WaitChildFor(Child, 600), 0);
}
} // namespace session_end_live
