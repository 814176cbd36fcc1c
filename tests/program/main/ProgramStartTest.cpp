#include "InstallForTest.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "display/Display.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTestRoot.h"
#include "support/WithheldDeadline.h"
#include "support/XFocus.h"
#include "vcl/TApplication.h"
#include "win/Activation.h"
#include "win/KernelObject.h"
#include "win/LastError.h"
#include "win/Synch.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"
#include "windows/TfrmScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
const char* const DevicesBusyText =
    "The program cannot be launched. One of the capturing devices\nmight be not available.";
const char* const MissingModulesText =
    "Some of the program modules could not be found. The program will be now closed. Please reinstall the program.";
const char* const NoHandOverText =
    "QEL Morvik is already running for this user, but its window did not answer. This start ends.";
const char* const InstanceMutex = "QELMORVIK-B0DF7A2A-A41F-45e3-B770-74FD88BBA65D";

std::string ReadFile(const std::string& Path)
{
    std::ifstream In(Path);
    std::stringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

// The program started in the test root on the headless display, its standard error in a file.
class ProgramProcess
{
public:
    ProgramProcess(const std::string& Root, const std::vector<std::string>& Args) : FErrFile(Root + "/stderr.txt")
    {
        std::vector<std::string> Argv{QEL_PROGRAM};
        Argv.insert(Argv.end(), Args.begin(), Args.end());
        std::vector<char*> Pointers;
        for (std::string& A : Argv)
            Pointers.push_back(A.data());
        Pointers.push_back(nullptr);
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        posix_spawn_file_actions_addopen(&Actions, 2, FErrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&FPid, QEL_PROGRAM, &Actions, nullptr, Pointers.data(), environ) != 0)
            FPid = -1;
        posix_spawn_file_actions_destroy(&Actions);
    }
    ~ProgramProcess()
    {
        if (FPid > 0 && !FDone)
        {
            kill(FPid, SIGKILL);
            waitpid(FPid, nullptr, 0);
        }
    }

    // Waits for the end, handling this process's messages meanwhile; -1 after the time limit (and
    // the time the machine withheld from the program meanwhile).
    int Wait(int Seconds = PatienceSeconds)
    {
        testing_support::WithheldDeadline Limit(std::chrono::seconds(Seconds), FPid);
        while (Running() && !Limit.Passed())
        {
            Application->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return FDone ? FExitCode : -1;
    }
    // False once the program has ended (its exit code is kept for Wait).
    bool Running()
    {
        int Status = 0;
        if (!FDone && FPid > 0 && waitpid(FPid, &Status, WNOHANG) == FPid)
        {
            FDone = true;
            FExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
        }
        return FPid > 0 && !FDone;
    }

    // How long the tests wait for the program to show a window or to end: a bound for a program
    // that does neither only, as a sanitized start on a busy machine takes a minute or more.
    static constexpr int PatienceSeconds = 300;

    std::string ErrorText() const { return ReadFile(FErrFile); }
    pid_t Pid() const { return FPid; }

private:
    std::string FErrFile;
    pid_t FPid = -1;
    bool FDone = false;
    int FExitCode = -1;
};

class ProgramStartTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { display::UseHeadless(SIZE{1024, 768}); }

    void SetUp() override
    {
        setenv("QEL_DISPLAY", "headless", 1);
        // The data folder opened at exit with "-log" goes to a recorder, not to a file manager.
        const std::string Recorder = Root.Path() + "/opener.sh";
        std::ofstream(Recorder) << "#!/bin/sh\necho \"$@\" > \"" << Root.Path() << "/opened.txt\"\n";
        chmod(Recorder.c_str(), 0755);
        setenv("QEL_OPENER", Recorder.c_str(), 1);
    }
    void TearDown() override { unsetenv("QEL_OPENER"); }

    void Install() { program_test::InstallAt(std::string(QEL_APP_DIR) + "/"); }

    std::string LogFile() const { return Root.Path() + "/data/NORVANE/QELMorvik/app.log"; }

    testing_support::ScopedTestRoot Root;
};

TEST_F(ProgramStartTest, SecondStartHandsOverToTheRunningInstance)
{
    Install();
    // This process plays the running first instance: it holds the instance name and shows a
    // screen window, minimised and hidden, with another window in front.
    HANDLE Instance = CreateMutex(nullptr, FALSE, InstanceMutex);
    auto Other = std::make_unique<TForm>(nullptr);
    auto Screen = std::make_unique<TfrmScreen>(nullptr);
    Screen->Show();
    Screen->SetWindowState(wsMinimized);
    Screen->Hide();
    Other->Show();
    SetForegroundWindow(Other->Handle());

    ProgramProcess Second(Root.Path(), {"-log"});
    EXPECT_EQ(Second.Wait(), 0);
    Application->ProcessMessages();
    EXPECT_TRUE(Screen->Visible());
    EXPECT_FALSE(IsIconic(Screen->Handle()));
    EXPECT_EQ(GetForegroundWindow(), Screen->Handle());
    // The second start ended before its modules: no log, no message.
    EXPECT_FALSE(std::ifstream(LogFile()).good());
    EXPECT_EQ(Second.ErrorText(), "");
    CloseHandle(Instance);
}

TEST_F(ProgramStartTest, SiblingCaptureProgramRefusesTheStart)
{
    Install();
    struct Case
    {
        const char* Held;
        bool AlsoInstance;
    };
    // The capture devices are the machine's: their names are in the global namespace.
    const Case Cases[] = {{"Global\\QELTarvel", false}, {"Global\\QELRuskin", false}, {"Global\\QELRuskin", true}};
    for (const Case& C : Cases)
    {
        HANDLE Sibling = CreateMutex(nullptr, FALSE, C.Held);
        HANDLE Instance = C.AlsoInstance ? CreateMutex(nullptr, FALSE, InstanceMutex) : nullptr;
        ProgramProcess Program(Root.Path(), {"-log"});
        EXPECT_EQ(Program.Wait(), 1) << C.Held;
        EXPECT_NE(Program.ErrorText().find(DevicesBusyText), std::string::npos) << C.Held;
        EXPECT_FALSE(std::ifstream(LogFile()).good()) << C.Held;
        CloseHandle(Sibling);
        if (Instance)
            CloseHandle(Instance);
    }
}

TEST_F(ProgramStartTest, MissingSkinsRefuseTheStart)
{
    // No installation folder recorded at all, then one without skins.
    for (const std::string& AppPath : {std::string(), Root.Path() + "/empty/"})
    {
        if (!AppPath.empty())
        {
            std::filesystem::create_directories(AppPath);
            program_test::InstallAt(AppPath);
        }
        ProgramProcess Program(Root.Path(), {});
        EXPECT_EQ(Program.Wait(), 2) << AppPath;
        EXPECT_NE(Program.ErrorText().find(MissingModulesText), std::string::npos) << AppPath;
    }
}

// Waits for a top-level window of the running program (by class, and title when given); null
// when the program ended first or after the time limit.
HWND WaitForProgramWindow(ProgramProcess& Program, const char* ClassName, const char* Title = nullptr)
{
    HWND Window = nullptr;
    testing_support::WithheldDeadline Limit(std::chrono::seconds(ProgramProcess::PatienceSeconds), Program.Pid());
    while (!Window && Program.Running() && !Limit.Passed())
    {
        Window = FindWindow(ClassName, Title);
        if (!Window)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Window;
}

HWND WaitForScreenWindow(ProgramProcess& Program)
{
    return WaitForProgramWindow(Program, "TfrmScreen");
}

// On a real X server (run under xvfb-run; skipped without a display) the program shows its
// windows through SDL2 and closes cleanly.
TEST_F(ProgramStartTest, StartsOnARealDisplay)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    Install();
    setenv("QEL_DISPLAY", "sdl", 1);
    ProgramProcess Program(Root.Path(), {"-log"});
    setenv("QEL_DISPLAY", "headless", 1);
    HWND Window = WaitForScreenWindow(Program);
    ASSERT_NE(Window, nullptr) << Program.ErrorText();
    PostMessage(Window, WM_CLOSE, 0, 0);
    EXPECT_EQ(Program.Wait(), 0) << Program.ErrorText();
    EXPECT_NE(ReadFile(LogFile()).find("Close Application"), std::string::npos);
}

// A start that fails (exit code 3) on a real X server shows its message in a box too, as a program
// started from a desktop menu has no terminal; the program ends once the box is answered. Here
// the folder of this user's locks is a file.
TEST_F(ProgramStartTest, FailedStartShowsItsMessageInABoxOnARealDisplay)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    Install();
    std::filesystem::create_directories(Root.Path() + "/run");
    std::ofstream(Root.Path() + "/run/mutex") << "not a folder\n";
    setenv("QEL_DISPLAY", "sdl", 1);
    ProgramProcess Program(Root.Path(), {});
    setenv("QEL_DISPLAY", "headless", 1);
    HWND Box = WaitForProgramWindow(Program, "TDialogMessageForm", "QEL Morvik");
    ASSERT_NE(Box, nullptr) << Program.ErrorText();
    // A window of the X server, with the keyboard, while the program waits for the answer.
    EXPECT_EQ(testing_support::FocusedXWindowName("QEL Morvik", Program.Pid()), "QEL Morvik");
    const std::string Errors = Program.ErrorText();
    EXPECT_NE(Errors.find("cannot be made in " + Root.Path() + "/run/mutex"), std::string::npos) << Errors;
    PostMessage(Box, WM_CLOSE, 0, 0);
    EXPECT_EQ(Program.Wait(), 3) << Program.ErrorText();
}

// Settings of another type than the program reads (edited by hand, or by another program) count as
// missing: the program starts on their defaults, or refuses the start with its message and a
// non-zero exit code when the default cannot serve (no installation folder, no skin pair).
TEST_F(ProgramStartTest, SettingsOfAnotherTypeReadAsTheirDefaults)
{
    enum Kind
    {
        Dword,
        Text,
        Binary
    };
    struct Case
    {
        HKEY Hive;
        const char* Name;
        Kind Type;
        bool Starts;
    };
    const Case Cases[] = {
        {HKEY_CURRENT_USER, "RecordPath", Dword, true},     {HKEY_CURRENT_USER, "SnapshotsPath", Dword, true},
        {HKEY_CURRENT_USER, "TimeshiftPath", Binary, true}, {HKEY_CURRENT_USER, "TimeshiftMaxTime", Text, true},
        {HKEY_CURRENT_USER, "LastSkin", Dword, true},       {HKEY_CURRENT_USER, "FavButtonsVisible", Text, true},
        {HKEY_LOCAL_MACHINE, "HelpPath", Dword, true},      {HKEY_LOCAL_MACHINE, "AppPath", Dword, false},
        {HKEY_LOCAL_MACHINE, "DefaultSkin", Dword, false},
    };
    auto Write = [](const Case& C) {
        QELRegistry Store(C.Hive, TAppDataModule::ProgramKey);
        switch (C.Type)
        {
        case Dword:
            Store.WriteInteger(C.Name, 1);
            break;
        case Text:
            Store.WriteString(C.Name, "x");
            break;
        case Binary:
            Store.WriteBinary(C.Name, {1, 2, 3});
            break;
        }
    };
    // Every value the start reads past at once: one start serves them all.
    Install();
    for (const Case& C : Cases)
        if (C.Starts)
            Write(C);
    {
        ProgramProcess Program(Root.Path(), {});
        HWND Window = WaitForScreenWindow(Program);
        ASSERT_NE(Window, nullptr) << Program.ErrorText();
        PostMessage(Window, WM_CLOSE, 0, 0);
        EXPECT_EQ(Program.Wait(), 0) << Program.ErrorText();
        EXPECT_EQ(Program.ErrorText().find("Invalid data type"), std::string::npos) << Program.ErrorText();
        // The folders went back as texts.
        EXPECT_FALSE(program_test::UserRecordPath().empty());
    }
    for (const Case& C : Cases)
    {
        if (C.Starts)
            continue;
        Install();
        Write(C);
        ProgramProcess Program(Root.Path(), {});
        EXPECT_EQ(Program.Wait(), 2) << C.Name;
        EXPECT_NE(Program.ErrorText().find(MissingModulesText), std::string::npos) << C.Name << Program.ErrorText();
    }
}

TEST_F(ProgramStartTest, LogSwitchStartsTheLogAfreshAndTheProgramClosesCleanly)
{
    Install();
    std::filesystem::create_directories(Root.Path() + "/data/NORVANE/QELMorvik");
    std::ofstream(LogFile()) << "old line\n";

    // An opener that finds no file manager, as on a machine without a desktop: it complains on
    // both its outputs.
    const std::string Opened = Root.Path() + "/opened.txt";
    const std::string Recorder = Root.Path() + "/complaining-opener.sh";
    std::ofstream(Recorder) << "#!/bin/sh\necho \"opener: no method available for opening '$1'\" >&2\n"
                            << "echo \"opener: tried them all\"\necho \"$@\" > \"" << Opened << ".part\"\n"
                            << "mv \"" << Opened << ".part\" \"" << Opened << "\"\n";
    chmod(Recorder.c_str(), 0755);
    const testing_support::ScopedEnv Opener("QEL_OPENER", Recorder.c_str());

    ProgramProcess Program(Root.Path(), {"-log", "-LOG", "/log"});
    HWND Window = WaitForScreenWindow(Program);
    ASSERT_NE(Window, nullptr) << Program.ErrorText();
    PostMessage(Window, WM_CLOSE, 0, 0);
    EXPECT_EQ(Program.Wait(), 0) << Program.ErrorText();
    // The opener runs on after the program; its complaints are in the log, the terminal stays quiet.
    for (int I = 0; I < 1000 && !std::ifstream(Opened).good(); ++I)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Program.ErrorText().find("opener:"), std::string::npos) << Program.ErrorText();

    const std::string Log = ReadFile(LogFile());
    EXPECT_EQ(Log.find("old line"), std::string::npos);
    const std::size_t Version = Log.find("QEL Morvik ver. ");
    const std::size_t Start = Log.find("Start Application");
    EXPECT_NE(Version, std::string::npos) << Log;
    EXPECT_NE(Start, std::string::npos) << Log;
    EXPECT_LT(Version, Start);
    // Only the exact switch counts: the log was started once.
    EXPECT_EQ(Log.find("Start Application", Start + 1), std::string::npos);
    EXPECT_NE(Log.find("Close Application", Start), std::string::npos) << Log;
    // The layout, the folders went back to the user's settings and the data folder was opened.
    EXPECT_TRUE(program_test::UserValueExists("ShowData"));
    EXPECT_FALSE(program_test::UserRecordPath().empty());
    EXPECT_NE(ReadFile(Opened).find("NORVANE/QELMorvik"), std::string::npos);
    EXPECT_NE(Log.find("opener: no method available for opening '"), std::string::npos) << Log;
    EXPECT_NE(Log.find("opener: tried them all"), std::string::npos) << Log;
}

// Ctrl+C and kill close the program as its close command does: the layout and the folders are
// saved, the log says so, the exit code is 0.
TEST_F(ProgramStartTest, TerminationSignalsCloseTheProgramCleanly)
{
    Install();
    for (const int Signal : {SIGTERM, SIGINT})
    {
        SCOPED_TRACE(Signal == SIGTERM ? "SIGTERM" : "SIGINT");
        std::filesystem::remove_all(Root.Path() + "/config");
        ProgramProcess Program(Root.Path(), {"-log"});
        ASSERT_NE(WaitForScreenWindow(Program), nullptr) << Program.ErrorText();
        kill(Program.Pid(), Signal);
        EXPECT_EQ(Program.Wait(), 0) << Program.ErrorText();
        EXPECT_NE(ReadFile(LogFile()).find("Close Application"), std::string::npos);
        EXPECT_TRUE(program_test::UserValueExists("ShowData"));
        EXPECT_FALSE(program_test::UserRecordPath().empty());
    }
}

// A start that finds this user's instance name held but no window of it to hand over to (the
// holder shows none) says so and fails, instead of ending silently.
TEST_F(ProgramStartTest, InstanceWithoutAWindowIsReported)
{
    Install();
    HANDLE Instance = CreateMutex(nullptr, FALSE, InstanceMutex);
    ProgramProcess Second(Root.Path(), {"-log"});
    EXPECT_EQ(Second.Wait(), 3);
    EXPECT_NE(Second.ErrorText().find(NoHandOverText), std::string::npos) << Second.ErrorText();
    EXPECT_FALSE(std::ifstream(LogFile()).good());
    CloseHandle(Instance);
}

// Another user's running program does not stop this user's start. The other user is played by this
// process holding the instance name with a runtime folder of its own, as another user's session
// has; the program runs without a test root, every place of the user pointed into the test's
// folder, and is ended by SIGTERM once its window shows.
TEST_F(ProgramStartTest, AnotherUsersInstanceDoesNotStopTheStart)
{
    const std::string Theirs = Root.Path() + "/runtime-theirs";
    const std::string Mine = Root.Path() + "/runtime-mine";
    const std::string Data = Root.Path() + "/xdg-data";
    HANDLE TheirInstance = nullptr;
    {
        const testing_support::ScopedEnv NoRoot("QEL_ROOT", nullptr);
        const testing_support::ScopedEnv Runtime("XDG_RUNTIME_DIR", Theirs.c_str());
        TheirInstance = CreateMutex(nullptr, FALSE, InstanceMutex);
        ASSERT_NE(TheirInstance, nullptr);
        ASSERT_EQ(GetLastError(), ERROR_SUCCESS);
    }
    const testing_support::ScopedEnv NoRoot("QEL_ROOT", nullptr);
    const testing_support::ScopedEnv Runtime("XDG_RUNTIME_DIR", Mine.c_str());
    const testing_support::ScopedEnv Home("HOME", (Root.Path() + "/home").c_str());
    const testing_support::ScopedEnv Config("XDG_CONFIG_HOME", (Root.Path() + "/xdg-config").c_str());
    const testing_support::ScopedEnv DataHome("XDG_DATA_HOME", Data.c_str());
    const testing_support::ScopedEnv Documents("XDG_DOCUMENTS_DIR", (Root.Path() + "/documents").c_str());
    // The machine settings are the build's installation's, which records its folder; with no
    // device on the air nothing is written into them.
    const std::string NoDevices = Root.Path() + "/no-devices.xml";
    std::ofstream(NoDevices) << "<Broadcast><Devices/><Air/></Broadcast>\n";
    const testing_support::ScopedEnv Air("QEL_BROADCAST", NoDevices.c_str());
    ProgramProcess Program(Root.Path(), {"-log"});
    HWND Window = WaitForScreenWindow(Program);
    ASSERT_NE(Window, nullptr) << Program.ErrorText();
    kill(Program.Pid(), SIGTERM);
    EXPECT_EQ(Program.Wait(), 0) << Program.ErrorText();
    const std::string Log = ReadFile(Data + "/NORVANE/QELMorvik/app.log");
    EXPECT_NE(Log.find("Start Application"), std::string::npos) << Program.ErrorText();
    EXPECT_NE(Log.find("Close Application"), std::string::npos);
    CloseHandle(TheirInstance);
}

// A folder of the locks that cannot be used: the start is refused with the texts it has, and the
// cause (the folder and the system's reason) is named on standard error; the capture devices'
// refusal keeps its text and gives the cause on a line of its own (a busy capture device is not
// blamed for it). A file in the folder's place stops the superuser too; a folder that cannot be
// written only the others.
TEST_F(ProgramStartTest, UnusableLockFolderIsNamedAsTheCause)
{
    Install();
    struct Case
    {
        const char* Folder;  // the lock folder, under the test root
        bool ReadOnlyParent; // else a file in the folder's place
        int ExitCode;
        std::string Shown; // then the folder and the cause
    };
    const std::string Denied = ": Access is denied.";
    const Case Cases[] = {
        {"run/mutex", false, 3,
         "QELMorvik: the lock \"QELMORVIK-B0DF7A2A-A41F-45e3-B770-74FD88BBA65D\" cannot be made in "},
        {"tmp/qel-mutex", false, 1,
         std::string(DevicesBusyText) + "\nThe lock \"Global\\QELTarvel\" cannot be made in "},
        {"run/mutex", true, 3,
         "QELMorvik: the lock \"QELMORVIK-B0DF7A2A-A41F-45e3-B770-74FD88BBA65D\" cannot be made in "},
        {"tmp/qel-mutex", true, 1,
         std::string(DevicesBusyText) + "\nThe lock \"Global\\QELTarvel\" cannot be made in "},
    };
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(std::string(C.Folder) + (C.ReadOnlyParent ? " in a read-only folder" : " as a file"));
        if (C.ReadOnlyParent && geteuid() == 0)
            continue; // permissions do not hold for root
        const std::string Folder = Root.Path() + "/" + C.Folder;
        const std::string Parent = std::filesystem::path(Folder).parent_path().string();
        std::filesystem::remove_all(Parent);
        std::filesystem::create_directories(Parent);
        if (C.ReadOnlyParent)
            std::filesystem::permissions(Parent,
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        else
            std::ofstream(Folder) << "not a folder\n";
        ProgramProcess Program(Root.Path(), {});
        EXPECT_EQ(Program.Wait(), C.ExitCode);
        const std::string Errors = Program.ErrorText();
        EXPECT_NE(Errors.find(C.Shown + Folder + Denied), std::string::npos) << Errors;
        std::filesystem::permissions(Parent, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(Parent);
    }
}
} // namespace
