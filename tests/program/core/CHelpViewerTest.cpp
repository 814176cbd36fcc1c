/*
 * Checks how a help topic is shown. With a help control installed, the viewer asks it first; if
 * that gives no window, or none is installed, a separate viewer process opens the page through the
 * program named in QEL_OPENER. The fixture points that variable at a script that logs each opening
 * to a file, and the tests read those files back. FakeControl plays the help control and records
 * the calls it gets.
 */
#include "core/CHelpViewer.h"
#include "display/Display.h"
#include "help/HtmlHelp.h"
#include "support/ScopedTestRoot.h"
#include "vcl/TForm.h"
#include "win/Processes.h"
#include "win/WindowPlacement.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace
{
// The help file the build installs, with its pages.
const std::string InstalledHelp = QEL_INSTALLED_HELP_FILE;
// Has no slash at the end, because the topic paths added to it begin with one.
const std::string InstalledFolder = InstalledHelp.substr(0, InstalledHelp.rfind('/'));

// A recorder stands in for the user's opener: it writes its process id and arguments, one a line,
// and then stays running as a browser would until it is ended.
class HelpViewerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FRecorder = FRoot.Path() + "/opener.sh";
        // The log is written under a ".part" name and then renamed, so a reader never sees half of
        // it. exec keeps the process id, so the id in the log is also that of the sleeping
        // process.
        std::ofstream(FRecorder) << "#!/bin/sh\nlog=\"" << FRoot.Path() << "/open.$$\"\n"
                                 << "{ echo $$; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$log.part\"\n"
                                 << "mv \"$log.part\" \"$log\"\nexec sleep 30\n";
        chmod(FRecorder.c_str(), 0755);
        setenv("QEL_OPENER", FRecorder.c_str(), 1);
    }
    void TearDown() override { unsetenv("QEL_OPENER"); }

    // The recorded openings (pid line then arguments), waiting up to two seconds for Count of them.
    std::vector<std::vector<std::string>> Openings(size_t Count)
    {
        std::vector<std::vector<std::string>> Result;
        for (int I = 0; I < 400; ++I)
        {
            // Each round scans the folder afresh, so an opening found earlier is not counted
            // twice.
            Result.clear();
            for (const auto& Entry : std::filesystem::directory_iterator(FRoot.Path()))
            {
                const std::string Name = Entry.path().filename().string();
                if (Name.rfind("open.", 0) != 0 || Name.find(".part") != std::string::npos)
                    continue;
                std::ifstream In(Entry.path());
                std::vector<std::string> Lines;
                for (std::string Line; std::getline(In, Line);)
                    Lines.push_back(Line);
                Result.push_back(Lines);
            }
            // With a Count of 0 the first scan is enough and nothing is waited for. After 400
            // rounds of 5 ms the result may hold fewer than Count, so callers check the size.
            if (Result.size() >= Count)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return Result;
    }

    static DWORD WaitForExit(HANDLE Process)
    {
        // Stays STILL_ACTIVE if the process has not ended after about two seconds, so a comparison
        // with a real exit code then fails.
        DWORD Code = STILL_ACTIVE;
        for (int I = 0; I < 400 && GetExitCodeProcess(Process, &Code) && Code == STILL_ACTIVE; ++I)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Code;
    }

    testing_support::ScopedTestRoot FRoot;
    std::string FRecorder;
};

TEST_F(HelpViewerTest, TopicOpensTheInstalledPageInTheBrowser)
{
    CHelpViewer Viewer;
    Viewer.SetHelpFile(InstalledHelp);
    Viewer.ShowTopic("::/QEL-Morvik/Working/scheduler.htm");
    ASSERT_NE(Viewer.ViewerProcess(), nullptr);
    const auto Opened = Openings(1);
    ASSERT_EQ(Opened.size(), 1u);
    // Two lines: the process id and a single argument, the page's path.
    ASSERT_EQ(Opened[0].size(), 2u);
    EXPECT_EQ(Opened[0][1], InstalledFolder + "/QEL-Morvik/Working/scheduler.htm");
    TerminateProcess(Viewer.ViewerProcess(), 0);
}

TEST_F(HelpViewerTest, EveryTopicOfTheProgramHasAnInstalledPage)
{
    // Topic + 2 skips the leading "::", so "::/NoConnection.htm" is looked up as
    // "/NoConnection.htm" in the installed folder.
    for (const char* Topic :
         {"::/NoConnection.htm", "::/QEL-Morvik/ProgramInterface/index.htm",
          "::/QEL-Morvik/ProgramInterface/favorites.htm", "::/QEL-Morvik/ProgramInterface/preview.htm",
          "::/QEL-Morvik/ProgramInterface/controls.htm", "::/QEL-Morvik/Working/snapshots.htm",
          "::/QEL-Morvik/Working/playback.htm", "::/QEL-Morvik/Working/scheduler.htm",
          "::/QEL-Morvik/Working/Configure/configure.htm", "::/QEL-Morvik/Working/Configure/devparams.htm",
          "::/QEL-Morvik/Working/Configure/channels.htm", "::/QEL-Morvik/Working/Configure/general.htm"})
        EXPECT_TRUE(std::filesystem::is_regular_file(InstalledFolder + (Topic + 2))) << Topic;
}

TEST_F(HelpViewerTest, SecondTopicEndsTheViewerStartedBefore)
{
    CHelpViewer Viewer;
    Viewer.SetHelpFile(InstalledHelp);
    Viewer.ShowTopic("::/QEL-Morvik/ProgramInterface/index.htm");
    const auto First = Openings(1);
    ASSERT_EQ(First.size(), 1u);
    const pid_t FirstPid = std::stoi(First[0][0]);

    Viewer.ShowTopic("::/QEL-Morvik/Working/snapshots.htm");
    // Folder order is not fixed, so only the number of openings is used here; the first process id
    // was read while there was just one.
    const auto Both = Openings(2);
    ASSERT_EQ(Both.size(), 2u);
    // The first viewer is gone (ended and reaped by us), the second one runs.
    EXPECT_NE(kill(FirstPid, 0), 0);
    DWORD Code = 0;
    ASSERT_TRUE(GetExitCodeProcess(Viewer.ViewerProcess(), &Code));
    EXPECT_EQ(Code, STILL_ACTIVE);
    TerminateProcess(Viewer.ViewerProcess(), 0);
}

TEST_F(HelpViewerTest, EmptyOrMissingHelpFileOpensNothing)
{
    {
        CHelpViewer Viewer;
        Viewer.ShowTopic("::/QEL-Morvik/Working/scheduler.htm");
        EXPECT_EQ(Viewer.ViewerProcess(), nullptr);
    }
    {
        // A missing file still goes to the viewer, which shows nothing and ends.
        CHelpViewer Viewer;
        Viewer.SetHelpFile(FRoot.Path() + "/NoSuchHelp.htm");
        Viewer.ShowTopic("::/QEL-Morvik/Working/scheduler.htm");
        ASSERT_NE(Viewer.ViewerProcess(), nullptr);
        EXPECT_EQ(WaitForExit(Viewer.ViewerProcess()), 2u);
    }
    // One scan is enough: the first viewer started no process, and the second one's process has
    // already ended.
    EXPECT_TRUE(Openings(0).empty());
}

// An in-process help control that records its calls and opens a window when told to.
struct FakeControl
{
    // The control is installed as a plain function pointer without an object, so its state is
    // static and shared between tests.
    static inline std::vector<std::pair<UINT, std::string>> Calls;
    static inline HWND Window = nullptr;
    static HWND Proc(HWND, LPCSTR File, UINT Command, DWORD_PTR Data)
    {
        Calls.emplace_back(Command, File ? File : "");
        // Initialising hands out the number 77 through the pointer in Data. Uninitialising gets
        // the number itself in Data, and it is recorded in place of the file name, so the test can
        // see that 77 came back.
        if (Command == HH_INITIALIZE)
            *reinterpret_cast<DWORD*>(Data) = 77;
        if (Command == HH_UNINITIALIZE)
            Calls.back().second = std::to_string(Data);
        return Command == HH_DISPLAY_TOC ? Window : nullptr;
    }
};

TEST_F(HelpViewerTest, InstalledHelpControlIsAskedFirst)
{
    // Clears calls that another test may have left in the shared list.
    FakeControl::Calls.clear();
    HtmlHelpControl::Install(&FakeControl::Proc);
    {
        CHelpViewer Viewer;
        Viewer.SetHelpFile(InstalledHelp);
        // The control opens no window: the stand-alone viewer takes over.
        Viewer.ShowTopic("::/QEL-Morvik/Working/playback.htm");
        EXPECT_NE(Viewer.ViewerProcess(), nullptr);
        ASSERT_EQ(Openings(1).size(), 1u);
        TerminateProcess(Viewer.ViewerProcess(), 0);
    }
    // Removed only after the inner scope has destroyed the viewer, so calls made up to its end are
    // still recorded.
    HtmlHelpControl::Install(nullptr);
    const std::vector<std::pair<UINT, std::string>> Expected = {
        {HH_INITIALIZE, ""},
        {HH_DISPLAY_TOC, InstalledHelp + "::/QEL-Morvik/Working/playback.htm"},
        {HH_CLOSE_ALL, ""},
        {HH_UNINITIALIZE, "77"},
    };
    EXPECT_EQ(FakeControl::Calls, Expected);
}

TEST_F(HelpViewerTest, HelpWindowOfTheControlIsMaximisedAndNoViewerStarts)
{
    // A display without a screen lets the test create a real window and maximise it.
    display::UseHeadless(SIZE{1024, 768});
    TForm HelpWindow(nullptr);
    HelpWindow.SetBounds(10, 10, 300, 200);
    HelpWindow.Show();
    // From here the fake control answers HH_DISPLAY_TOC with this window, so the viewer has no
    // reason to start a process.
    FakeControl::Window = HelpWindow.Handle();
    HtmlHelpControl::Install(&FakeControl::Proc);
    {
        CHelpViewer Viewer;
        Viewer.SetHelpFile(InstalledHelp);
        Viewer.ShowTopic("::/QEL-Morvik/Working/scheduler.htm");
        EXPECT_EQ(Viewer.ViewerProcess(), nullptr);
        EXPECT_TRUE(IsZoomed(HelpWindow.Handle()));
    }
    HtmlHelpControl::Install(nullptr);
    // The handle is static and would outlast the form, so a later test could be given a window
    // that no longer exists.
    FakeControl::Window = nullptr;
    EXPECT_TRUE(Openings(0).empty());
}
} // namespace
