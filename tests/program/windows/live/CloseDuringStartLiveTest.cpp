// A close asked while the program starts, in a process of its own as the program runs (the close
// ends the application's message loop for good): asked while the screen window's first show looks
// for the tuners, or while the tuner starts behind the progress page, it comes once that step is
// over. The log ends with the close, the layout the user left at the last close is the one saved,
// and the loop ends; a box shown by the tuner start keeps neither a termination signal nor a close
// waiting, nor does any box the start would show after it.

#include "ScreenProgramRig.h"

#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "core/TFormMessageDlg.h"
#include "core/TLayoutData.h"
#include "support/ChildProcess.h"
#include "support/WithheldDeadline.h"
#include "vcl/DateUtils.h"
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
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace close_during_start_live
{
using screen_test::ScreenProgramRig;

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

// Sends SIGTERM (or closes the screen window) once a box shows and, should a box still wait a
// minute later (and the time the machine withheld meanwhile), answers it and says so.
class CloseAtTheBox
{
public:
    explicit CloseAtTheBox(bool Signal)
    {
        Application->OnIdle = [this, Signal](TObject*, bool& Done) {
            Done = false;
            for (int I = Screen->FormCount() - 1; I >= 0; --I)
                if (auto* Box = dynamic_cast<TFormMessageDlg*>(Screen->Forms(I)); Box && Box->Visible())
                {
                    if (!FClosed)
                    {
                        FClosed.emplace(std::chrono::minutes(1));
                        if (Signal)
                            std::raise(SIGTERM);
                        else
                            PostMessage(frmScreen->Handle(), WM_CLOSE, 0, 0);
                    }
                    else if (FClosed->Passed())
                    {
                        Waited = true;
                        Box->SetModalResult(mrOk);
                    }
                    return;
                }
        };
    }
    ~CloseAtTheBox() { Application->OnIdle = nullptr; }
    CloseAtTheBox(const CloseAtTheBox&) = delete;
    CloseAtTheBox& operator=(const CloseAtTheBox&) = delete;

    bool Waited = false;

private:
    std::optional<testing_support::WithheldDeadline> FClosed;
};

// By args[0], a close of the screen window ("close") or SIGTERM ("signal") asked before the first
// show and so handled by its first wait on the tuner control; a close of the window asked once the
// tuner start has begun, from a timer tick of its waits ("tuner start"); SIGTERM or a close of the
// screen window while the tuner start shows a box, the favourites file being damaged, with a task
// stored whose channel is then no favourite, which the start would tell in a box of its own after
// that one ("signal at a box", "close at a box"). 0 when the loop ended,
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
    std::optional<CloseAtTheBox> Closer;
    if (Road == "close")
        PostMessage(frmScreen->Handle(), WM_CLOSE, 0, 0);
    else if (Road == "signal")
    {
        std::raise(SIGTERM);
        // The signal's close reaches the queue from a thread of its own: it is there, not yet
        // handled, before the show.
        MSG Msg;
        testing_support::WithheldDeadline Limit(std::chrono::seconds(30));
        while (!PeekMessage(&Msg, Application->Handle(), WM_CLOSE, WM_CLOSE, PM_NOREMOVE) && !Limit.Passed())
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
        // A recording in ten minutes on a channel that is no favourite now.
        char Task[256];
        std::snprintf(Task, sizeof Task,
                      "<task name=\"evening\" channel=\"10010\" status=\"1\" action=\"1\" duration=\"60000\" "
                      "stime=\"%.10f\"/>",
                      Now().Val + 10.0 / (24 * 60));
        std::ofstream(AppDataModule->Paths.SettingsPath, std::ios::binary)
            << "<?xml version=\"1.0\"?>\n<settings><device name=\"" << screen_test::DvbtTunerName << "\" type=\""
            << screen_test::DvbtTypeWord << "\"><scheduller>" << Task << "</scheduller></device></settings>\n";
        Closer.emplace(Road == "signal at a box");
    }
    Application->Run();
    const bool BoxWaited = Closer && Closer->Waited;
    Closer.reset();

    const std::vector<std::string> Lines = Rig.LogLines();
    std::vector<std::uint8_t> Bytes;
    TLayoutData Saved;
    const bool Read = AppDataModule->UserSettings->ReadBinary("ShowData", Bytes) && Saved.Read(Bytes);
    Rig.Close();

    bool Good = true;
    if (BoxWaited)
    {
        std::cout << "a box of the tuner start waited for an answer after the close\n";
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
    for (const char* Road : {"close", "signal", "tuner start", "signal at a box", "close at a box"})
    {
        SCOPED_TRACE(Road);
        const pid_t Child = testing_support::SpawnChild("CloseDuringTheStart", {Road});
        ASSERT_GT(Child, 0);
        // A bound for a close that never comes only: on a busy machine a sound start takes minutes.
        EXPECT_EQ(testing_support::WaitChildFor(Child, 600), 0);
    }
}
} // namespace close_during_start_live
