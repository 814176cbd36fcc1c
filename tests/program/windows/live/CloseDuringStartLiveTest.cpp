// A close asked while the program starts, in a process of its own as the program runs (the close
// ends the application's message loop for good): asked while the screen window's first show looks
// for the tuners, or while the tuner starts behind the progress page, it comes once that step is
// over. The log ends with the close, the layout the user left at the last close is the one saved,
// and the loop ends; a box shown by the tuner start does not keep a termination signal waiting.

#include "ScreenProgramRig.h"

#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "core/TFormMessageDlg.h"
#include "core/TLayoutData.h"
#include "support/ChildProcess.h"
#include "vcl/TApplication.h"
#include "vcl/TScreen.h"
#include "vcl/TTimer.h"
#include "win/MessageQueue.h"
#include "win/WindowMessages.h"
#include "win/WindowMessaging.h"
#include "windows/TfrmScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace close_during_start_live
{
using screen_test::ScreenProgramRig;
using Clock = std::chrono::steady_clock;

// The user's layout from the last close: every window left of and above where the defaults put
// it, the snapshots window open.
TLayoutData UsersLayout()
{
    TLayoutData Layout = TLayoutData::Defaults(TRect(0, 0, 1024, 768), 454, 100);
    Layout.ScreenWidth = 1024;
    Layout.ScreenHeight = 768;
    for (TRect* R : {&Layout.Main, &Layout.Control, &Layout.Channels, &Layout.Snapshots})
        *R = Bounds(R->left - 60, R->top - 40, R->Width(), R->Height());
    Layout.ShowSnapshots = true;
    return Layout;
}

String Describe(const TLayoutData& Layout)
{
    auto Place = [](const TRect& R) {
        return "(" + std::to_string(R.left) + ", " + std::to_string(R.top) + ", " + std::to_string(R.Width()) + " x " +
               std::to_string(R.Height()) + ")";
    };
    return "main " + Place(Layout.Main) + ", channels " + Place(Layout.Channels) + ", snapshots " +
           Place(Layout.Snapshots) + (Layout.ShowSnapshots ? " shown" : " hidden");
}

// The first line holding the text, or the number of lines.
size_t LineOf(const std::vector<std::string>& Lines, const char* Text)
{
    return static_cast<size_t>(std::find_if(Lines.begin(), Lines.end(),
                                            [&](const std::string& L) { return L.find(Text) != std::string::npos; }) -
                               Lines.begin());
}

// Sends SIGTERM once a box shows and, should the box still wait a minute later, answers it and
// says so.
class SignalAtTheBox
{
public:
    SignalAtTheBox()
    {
        Application->OnIdle = [this](TObject*, bool& Done) {
            Done = false;
            for (int I = Screen->FormCount() - 1; I >= 0; --I)
                if (auto* Box = dynamic_cast<TFormMessageDlg*>(Screen->Forms(I)); Box && Box->Visible())
                {
                    if (!FSignalled)
                    {
                        FSignalled = Clock::now();
                        std::raise(SIGTERM);
                    }
                    else if (Clock::now() - *FSignalled > std::chrono::minutes(1))
                    {
                        Waited = true;
                        Box->SetModalResult(mrOk);
                    }
                    return;
                }
        };
    }
    ~SignalAtTheBox() { Application->OnIdle = nullptr; }
    SignalAtTheBox(const SignalAtTheBox&) = delete;
    SignalAtTheBox& operator=(const SignalAtTheBox&) = delete;

    bool Waited = false;

private:
    std::optional<Clock::time_point> FSignalled;
};

// By args[0], a close of the screen window ("close") or SIGTERM ("signal") asked before the first
// show and so handled by its first wait on the tuner control; a close of the window asked once the
// tuner start has begun, from a timer tick of its waits ("tuner start"); SIGTERM while the tuner
// start shows a box, the favourites file being damaged ("signal at a box"). 0 when the loop ended,
// the log ends with "Close Application" after the step the close came in, and the saved layout is
// the user's; what went wrong otherwise on standard output.
QEL_CHILD_MAIN(CloseDuringTheStart)
{
    const std::string Road = args.at(0);
    const bool InTheShow = Road == "close" || Road == "signal";
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Wavelet T"});
    const TLayoutData User = UsersLayout();
    QELRegistry(HKEY_CURRENT_USER, TAppDataModule::ProgramKey).WriteBinary("ShowData", User.Write());
    // The application window takes the termination signals; the screen window is the main form,
    // whose close ends the loop.
    Application->Initialize();
    Rig.Create();
    Application->AdoptForm(frmScreen);

    TTimer Watch(nullptr);
    Watch.SetEnabled(false);
    std::optional<SignalAtTheBox> Signaller;
    if (Road == "close")
        PostMessage(frmScreen->Handle(), WM_CLOSE, 0, 0);
    else if (Road == "signal")
    {
        std::raise(SIGTERM);
        // The signal's close reaches the queue from a thread of its own: it is there, not yet
        // handled, before the show.
        MSG Msg;
        const Clock::time_point Limit = Clock::now() + std::chrono::seconds(30);
        while (!PeekMessage(&Msg, Application->Handle(), WM_CLOSE, WM_CLOSE, PM_NOREMOVE) && Clock::now() < Limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    else if (Road == "tuner start")
    {
        // The progress text is set as the tuner start begins.
        Watch.SetInterval(10);
        Watch.SetOnTimer([&](TObject*) {
            if (!frmScreen->ProgressText().empty())
            {
                Watch.SetEnabled(false);
                PostMessage(frmScreen->Handle(), WM_CLOSE, 0, 0);
            }
        });
        Watch.SetEnabled(true);
    }
    else
    {
        std::ofstream(AppDataModule->Paths.FavoritesPath, std::ios::binary)
            << "<?xml version=\"1.0\"?>\n<settings><device name=\"" << screen_test::DvbtTunerName << "\"";
        Signaller.emplace();
    }
    Application->Run();
    const bool BoxWaited = Signaller && Signaller->Waited;
    Signaller.reset();

    const std::vector<std::string> Lines = Rig.LogLines();
    std::vector<std::uint8_t> Bytes;
    TLayoutData Saved;
    const bool Read = AppDataModule->UserSettings->ReadBinary("ShowData", Bytes) && Saved.Read(Bytes);
    Rig.Close();

    bool Good = true;
    if (BoxWaited)
    {
        std::cout << "the box of the tuner start waited for an answer after the signal\n";
        Good = false;
    }
    // The close came after the show, before any tuner start; or after the tuner start.
    const size_t Close = LineOf(Lines, "Close Application");
    const size_t StepDone = LineOf(Lines, InTheShow ? "default tuner not set" : "start tuner (0, 2)");
    if (Close + 1 != Lines.size() || StepDone >= Close || (InTheShow && LineOf(Lines, "start tuner") < Close))
    {
        std::cout << "the close did not come after the step it was asked in:\n";
        for (const std::string& Line : Lines)
            std::cout << "  " << Line << "\n";
        Good = false;
    }
    if (!Read)
    {
        std::cout << "no layout saved\n";
        Good = false;
    }
    else if (Saved.Main != User.Main || Saved.Channels != User.Channels || Saved.Snapshots != User.Snapshots ||
             Saved.ShowSnapshots != User.ShowSnapshots || Saved.ShowFavorites != User.ShowFavorites)
    {
        std::cout << "saved layout: " << Describe(Saved) << "; the user's: " << Describe(User) << "\n";
        Good = false;
    }
    std::cout << std::flush;
    return Good ? 0 : 1;
}

TEST(CloseDuringStart, ComesAfterTheStepAndSavesTheUsersLayout)
{
    for (const char* Road : {"close", "signal", "tuner start", "signal at a box"})
    {
        SCOPED_TRACE(Road);
        const pid_t Child = testing_support::SpawnChild("CloseDuringTheStart", {Road});
        ASSERT_GT(Child, 0);
        // A bound for a close that never comes only: on a busy machine a sound start takes minutes.
        EXPECT_EQ(testing_support::WaitChildFor(Child, 600), 0);
    }
}
} // namespace close_during_start_live
