// The program itself on a real X server (run under xvfb-run, labelled xvfb; skipped without a
// display): QELMorvik on the SDL2 backend with one DVB-T tuner on the air shows the live test
// card, read back from the X screen; on an X server of its own that ends under it, it saves what
// needs no screen and ends.

#include "ScreenProgramRig.h"
#include "XScreen.h"

#include "broadcast/BroadcastDescription.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "core/TLayoutData.h"
#include "core/_tagPaths.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTestRoot.h"
#include "support/WithheldDeadline.h"
#include "support/WithheldTime.h"
#include "support/XFocus.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessages.h"
#include "win/WindowMessaging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <poll.h>
#include <regex>
#include <sched.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace
{
// The air's description with every device but the DVB-T tuner taken out.
std::string OnlyDvbtAir(const std::string& Root)
{
    std::ifstream In(broadcast::BroadcastDescription::DefaultPath());
    std::stringstream Text;
    Text << In.rdbuf();
    std::string Air = Text.str();
    const std::regex Device(R"(<Device\s[^>]*?/>)");
    std::string Kept;
    std::sregex_iterator End;
    size_t Last = 0;
    for (std::sregex_iterator It(Air.begin(), Air.end(), Device); It != End; ++It)
    {
        Kept += Air.substr(Last, static_cast<size_t>(It->position()) - Last);
        if (It->str().find("model=\"Wavelet T\"") != std::string::npos)
            Kept += It->str();
        Last = static_cast<size_t>(It->position() + It->length());
    }
    Kept += Air.substr(Last);
    const std::string Path = Root + "/broadcast.xml";
    std::ofstream(Path) << Kept;
    return Path;
}

std::string ReadFile(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

std::string LogPath(const testing_support::ScopedTestRoot& Root)
{
    return Root.Path() + "/data/NORVANE/QELMorvik/app.log";
}

// The program the test started last, which the waits below measure: each allows the time the
// machine withheld from it on top of its bound.
pid_t MeasuredProgram = 0;

testing_support::WithheldDeadline ProgramLimit(std::chrono::milliseconds Bound)
{
    return testing_support::WithheldDeadline(Bound, MeasuredProgram);
}

// Gives the program the time given and what the machine withheld from it meanwhile.
void GiveProgram(std::chrono::milliseconds Time)
{
    for (auto Limit = ProgramLimit(Time); !Limit.Passed();)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// Whether the program's log comes to hold the lines, in this order, within the time given.
bool LogShows(const testing_support::ScopedTestRoot& Root, std::initializer_list<const char*> Lines, int Seconds)
{
    auto Limit = ProgramLimit(std::chrono::seconds(Seconds));
    for (;;)
    {
        const std::string Log = ReadFile(LogPath(Root));
        size_t At = 0;
        for (const char* Line : Lines)
            if (At != std::string::npos && (At = Log.find(Line, At)) != std::string::npos)
                At += std::strlen(Line);
        if (At != std::string::npos)
            return true;
        if (Limit.Passed())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// The program's wait status once it ended, waited for up to the limit (which measures the
// program); none (and the program killed) when it did not end by then.
std::optional<int> WaitForExit(pid_t Pid, testing_support::WithheldDeadline& Limit)
{
    int Status = 0;
    while (waitpid(Pid, &Status, WNOHANG) == 0)
    {
        if (Limit.Passed())
        {
            kill(Pid, SIGKILL);
            waitpid(Pid, &Status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return Status;
}

std::optional<int> WaitForExit(pid_t Pid, int Seconds)
{
    testing_support::WithheldDeadline Limit(std::chrono::seconds(Seconds), Pid);
    return WaitForExit(Pid, Limit);
}

// Pixels of the X screen near each of two colours (0x00RRGGBB), at every second point.
std::pair<int, int> ScreenPixelsNear(std::uint32_t First, std::uint32_t Second)
{
    const gdi::RasterImage Screen = screen_test::CaptureXScreen();
    std::pair<int, int> Counts{0, 0};
    for (int Y = 0; Y < Screen.Height(); Y += 2)
        for (int X = 0; X < Screen.Width(); X += 2)
        {
            const std::uint8_t* P = Screen.Row(Y) + 4 * X;
            const std::uint32_t Colour = (std::uint32_t{P[2]} << 16) | (std::uint32_t{P[1]} << 8) | P[0];
            Counts.first += screen_test::NearColour(Colour, First);
            Counts.second += screen_test::NearColour(Colour, Second);
        }
    return Counts;
}

// How long the test waits for the program to start, show the card and close: a bound for a
// program that never does only, as its sanitized start takes minutes on a busy machine.
constexpr int PatienceSeconds = 300;

// How long the program may take to end once it is closed or its X server is gone, at any moment:
// a session manager that ends the session waits no longer. Generous for a sanitized build on a
// busy machine; a program that waits on its screen for good, or repaints it over and over, takes
// far longer.
constexpr int EndSeconds = 20;

// How long a close of the program showing its live picture may take: it stops the preview, saves
// and ends. A sanitized build beside two busy processes a core closes in 1 to 4 s; a close that
// waits on something (its screen, a worker) takes 7 s or more. Like every bound on the wall clock
// here, it allows the time the machine withheld from the program on top.
constexpr int CloseSeconds = 6;

// The program's modules registered as the build registers them (by the registration tool in a
// process of its own) and the installation recorded in the machine settings.
void InstallProgram()
{
    for (const char* Module : {QEL_HESTAN4_MODULE, QEL_ANALOG_SERVER, QEL_DIGITAL_SERVER})
        ASSERT_EQ(std::system((std::string("'") + QEL_REGSVR + "' '" + Module + "' > /dev/null").c_str()), 0) << Module;
    QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
    Machine.WriteString("AppPath", std::string(QEL_INSTALLED_APP_DIR) + "/");
    Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
}

// Starts QELMorvik with "-log" on the SDL2 backend over the air's description, as a user starts it
// (SDL's own choices left as they are), with the test's environment and the entries given (which
// replace the test's own); its standard error goes to the file. -1 when it could not be started.
pid_t StartProgram(const std::string& Air, const std::string& ErrorFile, std::vector<std::string> Env)
{
    Env.insert(Env.end(), {"QEL_BROADCAST=" + Air, "QEL_DISPLAY=sdl", "SDL_AUDIODRIVER=dummy"});
    for (char** E = environ; *E; ++E)
    {
        const std::string Entry(*E);
        const std::string Name = Entry.substr(0, Entry.find('=') + 1);
        if (std::none_of(Env.begin(), Env.end(), [&](const std::string& Set) { return Set.rfind(Name, 0) == 0; }))
            Env.push_back(Entry);
    }
    std::vector<char*> EnvPointers;
    for (std::string& E : Env)
        EnvPointers.push_back(E.data());
    EnvPointers.push_back(nullptr);
    std::string Program = QEL_PROGRAM;
    std::string LogSwitch = "-log";
    char* Argv[] = {Program.data(), LogSwitch.data(), nullptr};
    pid_t Pid = -1;
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, 2, ErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int Spawned = posix_spawn(&Pid, QEL_PROGRAM, &Actions, nullptr, Argv, EnvPointers.data());
    posix_spawn_file_actions_destroy(&Actions);
    MeasuredProgram = Spawned == 0 ? Pid : 0;
    return Spawned == 0 ? Pid : -1;
}

// Whether the program is still running; an ended one is left to be waited for.
bool Running(pid_t Pid)
{
    siginfo_t Info{};
    return waitid(P_PID, static_cast<id_t>(Pid), &Info, WEXITED | WNOHANG | WNOWAIT) == 0 && Info.si_pid == 0;
}

// Whether the live test card shows on the X screen: its cyan and red bars, waited for while the
// program runs, up to the test's patience.
bool LiveCardShown(pid_t Pid)
{
    const std::uint32_t Cyan = screen_test::TestCardColour(720, 576, 720 * 5 / 16, 576 * 7 / 12);
    const std::uint32_t Red = screen_test::TestCardColour(720, 576, 720 * 11 / 16, 576 * 7 / 12);
    testing_support::WithheldDeadline Limit(std::chrono::seconds(PatienceSeconds), Pid);
    while (!Limit.Passed() && Running(Pid))
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const auto [CyanPixels, RedPixels] = ScreenPixelsNear(Cyan, Red);
        if (CyanPixels > 400 && RedPixels > 400)
            return true;
    }
    return false;
}

TEST(XvfbProgram, ShowsTheLiveCardOnTheScreen)
{
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    testing_support::ScopedTestRoot Root;
    InstallProgram();
    const std::string ErrorFile = Root.Path() + "/stderr.txt";
    const pid_t Pid = StartProgram(OnlyDvbtAir(Root.Path()), ErrorFile, {});
    ASSERT_GT(Pid, 0);

    const bool Shown = LiveCardShown(Pid);
    // The application's own window (0 by 0, titled with the program's name) is never on the
    // screen, so no task bar lists it beside the screen window.
    const std::vector<std::string> Mapped = screen_test::MappedXWindowNames();
    EXPECT_EQ(std::count(Mapped.begin(), Mapped.end(), "QEL Morvik"), 0);
    if (const char* Shots = std::getenv("QEL_SHOTS"))
        screen_test::SavePng(screen_test::CaptureXScreen(), std::string(Shots) + "/xvfb-program.png");
    // The close of a program showing its live picture ends it within seconds, as a session
    // manager expects.
    testing_support::WithheldDeadline Closing(std::chrono::seconds(PatienceSeconds), Pid);
    if (HWND Window = FindWindow("TfrmScreen", nullptr))
        PostMessage(Window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitForExit(Pid, Closing).has_value()) << "the program did not close";
    const auto Took = Closing.Elapsed();
    const auto Allowed = Closing.Measure().Allow(std::chrono::seconds(CloseSeconds));
    EXPECT_LE(Took, Allowed) << Took.count() << " ms, " << Allowed.count() << " ms allowed\n"
                             << ReadFile(LogPath(Root));
    EXPECT_TRUE(Shown) << ReadFile(ErrorFile) << ReadFile(LogPath(Root));
}

// Asked to show its windows on a display where no X server runs, the program says so and ends
// with a code other than 0 before it starts anything, instead of running on unseen (and taking the
// hand-over of every later start).
TEST(XvfbProgram, EndsWhenNoScreenCanBeReached)
{
    testing_support::ScopedTestRoot Root;
    InstallProgram();
    // A display number no server of this machine has.
    int Number = 700;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(Number)))
        ++Number;
    const std::string ErrorFile = Root.Path() + "/stderr.txt";
    const pid_t Pid = StartProgram(OnlyDvbtAir(Root.Path()), ErrorFile, {"DISPLAY=:" + std::to_string(Number)});
    ASSERT_GT(Pid, 0);
    // The sanitized build says so 2.5-2.7 s after its launch on an idle machine, 3.5-5.1 s beside
    // two busy workers a core and up to 10 s beside four: twice that is the bound.
    const std::optional<int> Status = WaitForExit(Pid, 20);
    ASSERT_TRUE(Status.has_value()) << "the program ran on for 20 s without a screen";
    EXPECT_TRUE(WIFEXITED(*Status) && WEXITSTATUS(*Status) != 0) << ReadFile(ErrorFile);
    EXPECT_NE(ReadFile(ErrorFile).find("no screen can be reached"), std::string::npos) << ReadFile(ErrorFile);
    EXPECT_EQ(ReadFile(LogPath(Root)).find("Start Application"), std::string::npos) << ReadFile(LogPath(Root));
}

// A virtual X server of the test's own, on the display number given or one it picks itself: ended
// by the test.
class OwnXServer
{
public:
    explicit OwnXServer(int Number = -1)
    {
        int Pipe[2];
        if (pipe(Pipe) != 0)
            return;
        const std::string Named = ":" + std::to_string(Number);
        std::vector<const char*> Args = {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
        if (Number >= 0)
            Args.push_back(Named.c_str());
        Args.push_back(nullptr);
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        posix_spawn_file_actions_adddup2(&Actions, Pipe[1], 3);
        posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&FPid, "Xvfb", &Actions, nullptr, const_cast<char**>(Args.data()), environ) != 0)
            FPid = -1;
        posix_spawn_file_actions_destroy(&Actions);
        close(Pipe[1]);
        // The server writes its display number once it takes connections.
        char Digit = 0;
        while (FPid > 0 && read(Pipe[0], &Digit, 1) == 1 && Digit != '\n')
            FDisplay += Digit;
        close(Pipe[0]);
    }
    ~OwnXServer() { End(); }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    // ":<number>", empty when the server did not start.
    std::string Display() const { return FDisplay.empty() ? std::string() : ":" + FDisplay; }
    void End()
    {
        if (FPid <= 0)
            return;
        kill(FPid, SIGTERM);
        waitpid(FPid, nullptr, 0);
        FPid = -1;
    }

private:
    pid_t FPid = -1;
    std::string FDisplay;
};

// A display whose X server refuses the program's first connection and takes the next ones (a busy
// server at a desktop's login, where programs start together): the program asks again and shows
// its windows. What refuses is a socket of the test's own in the server's place, which closes the
// connection unanswered; the server starts there once it has.
TEST(XvfbProgram, ShowsItsWindowsThoughTheServerRefusedItsFirstConnection)
{
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    testing_support::ScopedTestRoot Root;
    InstallProgram();
    int Number = 700;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(Number)) ||
           std::filesystem::exists("/tmp/.X" + std::to_string(Number) + "-lock"))
        ++Number;
    const std::string Place = "/tmp/.X11-unix/X" + std::to_string(Number);
    const int Refuser = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(Refuser, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    std::strncpy(Address.sun_path, Place.c_str(), sizeof Address.sun_path - 1);
    ASSERT_EQ(bind(Refuser, reinterpret_cast<const sockaddr*>(&Address), sizeof Address), 0) << Place;
    ASSERT_EQ(listen(Refuser, 4), 0);
    const std::string ErrorFile = Root.Path() + "/stderr.txt";
    const pid_t Pid = StartProgram(OnlyDvbtAir(Root.Path()), ErrorFile, {"DISPLAY=:" + std::to_string(Number)});
    ASSERT_GT(Pid, 0);

    pollfd Waiting{Refuser, POLLIN, 0};
    bool Asked = false;
    for (auto Limit = ProgramLimit(std::chrono::seconds(PatienceSeconds)); !Asked && !Limit.Passed();)
        Asked = poll(&Waiting, 1, 100) == 1;
    if (Asked)
        close(accept(Refuser, nullptr, nullptr));
    close(Refuser);
    unlink(Place.c_str());
    ASSERT_TRUE(Asked) << "the program never connected" << ReadFile(ErrorFile);
    OwnXServer Server(Number);
    ASSERT_EQ(Server.Display(), ":" + std::to_string(Number)) << "Xvfb did not start";
    const testing_support::ScopedEnv OnServer("DISPLAY", Server.Display().c_str());
    EXPECT_TRUE(LiveCardShown(Pid)) << ReadFile(ErrorFile) << ReadFile(LogPath(Root));
    kill(Pid, SIGTERM);
    const std::optional<int> Status = WaitForExit(Pid, PatienceSeconds);
    ASSERT_TRUE(Status.has_value()) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(*Status) && WEXITSTATUS(*Status) == 0) << ReadFile(ErrorFile);
}

// When the X server goes: with the live picture on the screen after Page Down, while a typed
// number changes to the favourite on the other multiplex (the new picture starts after the server
// went), just after the panel's time-shift button started a time shift (the picture restarts from
// the buffer), while the start's tuner step runs, and as the program starts (before its windows
// show).
enum class LossMoment
{
    Live,
    MultiplexChange,
    TimeShiftStart,
    TunerStart,
    ProgramStart,
};

struct DisplayLossCase
{
    const char* Name;
    LossMoment Moment;
    const char* SavedLast; // the favourite saved as the last selected
    bool TunerStarted;     // whether the tuner started: the close is the screen window's, and the
                           // tuner's settings are saved
    int DelayMs = 0;       // how long after the moment the server ends
};

// Clicks the control panel's time-shift button, the panel placed as the layout puts it: its
// buttons' row lies 56 pixels down, the time-shift button is the third (26 pixels apart, 24 wide).
bool ClickTimeShiftButton(const TLayoutData& Layout)
{
    return screen_test::ClickX(Layout.Control.left + 8 + 2 * 26 + 12, Layout.Control.top + 56 + 10);
}

// A row of a table of moments, named in the test's name and its messages.
template <class Case>
requires requires(const Case& C)
{
    C.Name;
}
void PrintTo(const Case& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

// The program's standard error holds no report of the sanitizers.
void ExpectNoSanitizerReport(const std::string& Errors)
{
    EXPECT_EQ(Errors.find("Sanitizer"), std::string::npos) << Errors;
    EXPECT_EQ(Errors.find("runtime error"), std::string::npos) << Errors;
}

class XvfbDisplayLost : public testing::TestWithParam<DisplayLossCase>
{};

// When the X server ends under the program (a desktop session that ends), the program closes as
// on a termination signal: the channel watched last, the tuner's settings, the user's settings and
// the window layout are saved (the layout of the last close is taken out of the settings as the
// windows show), its threads are stopped, and it ends with 0 and no sanitizer report. No thread
// but the display's own waits inside X then: neither the start nor a channel change that starts a
// new picture (its sound starts SDL's audio) is held there for good; and the loss told again as
// the message loop starts does not close the windows a second time, as they are destroyed.
TEST_P(XvfbDisplayLost, TheProgramSavesAndEndsWhenItsXServerEnds)
{
    // Run with the xvfb tests; the program gets a server of its own, which the test ends.
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    const DisplayLossCase& Case = GetParam();
    testing_support::ScopedTestRoot Root;
    InstallProgram();
    const _tagPaths Paths;
    std::filesystem::create_directories(Paths.DataFolder);
    screen_test::WriteTwoMultiplexFavourites(Paths.FavoritesPath, 0);
    // The layout of the last close.
    const TLayoutData Layout = TLayoutData::Defaults(TRect(0, 0, 1024, 768), 454, 100);
    QELRegistry(HKEY_CURRENT_USER, TAppDataModule::ProgramKey).WriteBinary("ShowData", Layout.Write());
    OwnXServer Server;
    ASSERT_FALSE(Server.Display().empty()) << "Xvfb did not start";
    const std::string ErrorFile = Root.Path() + "/stderr.txt";
    const pid_t Pid = StartProgram(OnlyDvbtAir(Root.Path()), ErrorFile, {"DISPLAY=" + Server.Display()});
    ASSERT_GT(Pid, 0);

    if (Case.Moment == LossMoment::TunerStart || Case.Moment == LossMoment::ProgramStart)
        ASSERT_TRUE(LogShows(Root, {Case.Moment == LossMoment::TunerStart ? "start tuner (0, " : "Start Application"},
                             PatienceSeconds))
            << ReadFile(ErrorFile) << ReadFile(LogPath(Root));
    else
    {
        // The live picture of the first favourite, then another one chosen.
        ASSERT_TRUE(LogShows(Root, {"starting tuner is finished without errors"}, PatienceSeconds))
            << ReadFile(ErrorFile) << ReadFile(LogPath(Root));
        const testing_support::ScopedEnv OnServer("DISPLAY", Server.Display().c_str());
        ASSERT_TRUE(LiveCardShown(Pid)) << ReadFile(LogPath(Root));
        if (Case.Moment == LossMoment::Live)
        {
            ASSERT_TRUE(screen_test::PressXKey("Next"));
            ASSERT_TRUE(LogShows(Root, {"fv: start 1 channel select", "fv: select channel finished"}, PatienceSeconds))
                << ReadFile(LogPath(Root));
            ASSERT_TRUE(LiveCardShown(Pid)) << ReadFile(LogPath(Root));
        }
        else if (Case.Moment == LossMoment::MultiplexChange)
        {
            ASSERT_TRUE(screen_test::PressXKey("3"));
            ASSERT_TRUE(LogShows(Root, {"fv: start 2 channel select"}, PatienceSeconds)) << ReadFile(LogPath(Root));
        }
        else
        {
            ASSERT_TRUE(ClickTimeShiftButton(Layout));
            ASSERT_TRUE(LogShows(Root, {"start timeshift"}, PatienceSeconds)) << ReadFile(LogPath(Root));
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(Case.DelayMs));

    Server.End();
    testing_support::WithheldDeadline Ending(std::chrono::seconds(PatienceSeconds), Pid);
    const std::optional<int> Status = WaitForExit(Pid, Ending);
    ASSERT_TRUE(Status.has_value()) << "the program did not end" << ReadFile(LogPath(Root));
    EXPECT_LE(Ending.Elapsed(), Ending.Measure().Allow(std::chrono::seconds(EndSeconds))) << ReadFile(LogPath(Root));
    const std::string Errors = ReadFile(ErrorFile);
    EXPECT_TRUE(WIFEXITED(*Status) && WEXITSTATUS(*Status) == 0) << Errors;
    ExpectNoSanitizerReport(Errors);
    EXPECT_NE(ReadFile(Paths.FavoritesPath).find("<channels last=\"" + std::string(Case.SavedLast) + "\""),
              std::string::npos)
        << ReadFile(Paths.FavoritesPath);
    QELRegistry User(HKEY_CURRENT_USER, TAppDataModule::ProgramKey);
    if (Case.TunerStarted)
    {
        EXPECT_NE(ReadFile(LogPath(Root)).find("Close Application"), std::string::npos) << ReadFile(LogPath(Root));
        EXPECT_NE(ReadFile(Paths.SettingsPath).find("<serfmode>"), std::string::npos) << ReadFile(Paths.SettingsPath);
        EXPECT_TRUE(User.ValueExists("SoundData"));
    }
    EXPECT_TRUE(User.ValueExists("ShowData")) << "the window layout is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Moments, XvfbDisplayLost,
    testing::Values(DisplayLossCase{"Live", LossMoment::Live, "1", true},
                    DisplayLossCase{"MultiplexChange", LossMoment::MultiplexChange, "2", true, 500},
                    DisplayLossCase{"TimeShiftStart0", LossMoment::TimeShiftStart, "0", true, 0},
                    DisplayLossCase{"TimeShiftStart150", LossMoment::TimeShiftStart, "0", true, 150},
                    DisplayLossCase{"TimeShiftStart300", LossMoment::TimeShiftStart, "0", true, 300},
                    DisplayLossCase{"TimeShiftStart500", LossMoment::TimeShiftStart, "0", true, 500},
                    DisplayLossCase{"TimeShiftStart800", LossMoment::TimeShiftStart, "0", true, 800},
                    DisplayLossCase{"TunerStart", LossMoment::TunerStart, "0", true},
                    DisplayLossCase{"ProgramStart", LossMoment::ProgramStart, "0", false}),
    [](const testing::TestParamInfo<DisplayLossCase>& Info) { return Info.param.Name; });

// Pixels of two pictures of one part of the screen that differ, at every second point.
int ChangedPixels(const gdi::RasterImage& First, const gdi::RasterImage& Second)
{
    if (First.Width() != Second.Width() || First.Height() != Second.Height())
        return First.Width() * First.Height();
    int Changed = 0;
    for (int Y = 0; Y < First.Height(); Y += 2)
        for (int X = 0; X < First.Width(); X += 2)
        {
            const std::uint8_t* A = First.Row(Y) + 4 * X;
            const std::uint8_t* B = Second.Row(Y) + 4 * X;
            Changed += std::abs(A[0] - B[0]) + std::abs(A[1] - B[1]) + std::abs(A[2] - B[2]) > 48;
        }
    return Changed;
}

gdi::RasterImage Capture(const TRect& Part)
{
    return screen_test::CaptureXScreen(Part.left, Part.top, Part.Width(), Part.Height());
}

// Whether the picture in the part of the screen moves: a look two seconds after the gesture (the
// program has handled it by then, also on a busy machine, and a seek has shown its new place once,
// even where the picture then stands), then another that differs from it within a few seconds.
bool PictureMoves(const TRect& Part)
{
    GiveProgram(std::chrono::seconds(2));
    const gdi::RasterImage First = Capture(Part);
    for (auto Limit = ProgramLimit(std::chrono::seconds(5)); !Limit.Passed();)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (ChangedPixels(First, Capture(Part)) > 100)
            return true;
    }
    return false;
}

// Whether the picture in the part of the screen comes to rest within a few seconds of the gesture
// and then stands still for two.
bool PictureStill(const TRect& Part)
{
    auto Limit = ProgramLimit(std::chrono::seconds(8));
    gdi::RasterImage Resting = Capture(Part);
    auto RestingSince = std::chrono::steady_clock::now();
    while (!Limit.Passed())
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        gdi::RasterImage Now = Capture(Part);
        if (ChangedPixels(Resting, Now) > 100)
        {
            Resting = std::move(Now);
            RestingSince = std::chrono::steady_clock::now();
        }
        else if (std::chrono::steady_clock::now() - RestingSince >= std::chrono::seconds(2))
            return true;
    }
    return false;
}

// The control panel as the layout places it: its buttons' row lies 66 pixels down (pause the
// second button, stop the fourth, play the fifth, each 26 pixels on), the position bar 300 pixels
// wide at 8, 88 down, the full-screen button at 355 on the bar's line.
struct PanelPoints
{
    explicit PanelPoints(const TRect& Panel) : Left(Panel.left), Top(Panel.top) {}
    bool Button(int Index) const { return screen_test::ClickX(Left + 8 + Index * 26 + 12, Top + 66); }
    bool Bar(double Part) const { return screen_test::ClickX(Left + 8 + static_cast<int>(300 * Part), Top + 88); }
    bool FullScreen() const { return screen_test::ClickX(Left + 355, Top + 88); }
    int Left, Top;
};
constexpr int RecordButton = 0, PauseButton = 1, StopButton = 3, PlayButton = 4;

// Whether the picture fills the screen (its leftmost bar at the screen's left edge, where the
// desktop shows otherwise), waited for up to half a minute.
bool FullScreenShows(bool Wanted)
{
    const std::uint32_t FirstBar = screen_test::TestCardColour(720, 576, 720 / 16, 576 / 3);
    auto Limit = ProgramLimit(std::chrono::seconds(30));
    for (;;)
    {
        const gdi::RasterImage Edge = screen_test::CaptureXScreen(4, 200, 1, 1);
        const std::uint8_t* P = Edge.Width() > 0 ? Edge.Row(0) : nullptr;
        const bool Shown = P && screen_test::NearColour((std::uint32_t{P[2]} << 16) | (std::uint32_t{P[1]} << 8) | P[0],
                                                        FirstBar);
        if (Shown == Wanted)
            return true;
        if (Limit.Passed())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
}

// Whether the file grows (a recording runs), or stands at one size for two seconds (it ended),
// waited for up to half a minute and the time the machine withheld from the program meanwhile.
bool FileGrows(const std::string& Path, bool Wanted)
{
    const auto SizeOf = [&] {
        std::error_code Error;
        const auto Size = std::filesystem::file_size(Path, Error);
        return Error ? std::uintmax_t{0} : Size;
    };
    auto Limit = ProgramLimit(std::chrono::seconds(30));
    std::uintmax_t Last = SizeOf();
    auto Since = std::chrono::steady_clock::now();
    while (!Limit.Passed())
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const std::uintmax_t Now = SizeOf();
        if (Now != Last)
        {
            if (Wanted && Last > 0)
                return true;
            Last = Now;
            Since = std::chrono::steady_clock::now();
        }
        else if (!Wanted && Now > 0 && std::chrono::steady_clock::now() - Since >= std::chrono::seconds(2))
            return true;
    }
    return false;
}

// The full-screen bar on a 1024 x 768 screen: 40 pixels along the bottom, its position bar from 822
// to 884, 20 pixels down. It slides in under a pointer that rests at the screen's bottom.
bool ClickFullScreenBar(double Part)
{
    if (!screen_test::MovePointerX(850, 767))
        return false;
    GiveProgram(std::chrono::milliseconds(1500));
    return screen_test::ClickX(822 + 4 + static_cast<int>(54 * Part), 748);
}

// The program on the X screen with its one DVB-T tuner, the favourites of two multiplexes and the
// default layout of a 1024 x 768 screen, showing its live picture; a step that fails leaves the
// program to no one: it is killed as the test ends.
class XvfbLiveProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display";
        InstallProgram();
        std::filesystem::create_directories(Paths.DataFolder);
        screen_test::WriteTwoMultiplexFavourites(Paths.FavoritesPath, 0);
        QELRegistry(HKEY_CURRENT_USER, TAppDataModule::ProgramKey).WriteBinary("ShowData", Layout.Write());
        Pid = StartProgram(OnlyDvbtAir(Root.Path()), ErrorFile(), {});
        ASSERT_GT(Pid, 0);
        ASSERT_TRUE(LogShows(Root, {"starting tuner is finished without errors"}, PatienceSeconds)) << Log();
        ASSERT_TRUE(LiveCardShown(Pid)) << Log();
    }

    void TearDown() override
    {
        if (Pid > 0 && Running(Pid))
        {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
    }

    std::string ErrorFile() const { return Root.Path() + "/stderr.txt"; }
    std::string Log() const { return ReadFile(ErrorFile()) + ReadFile(LogPath(Root)); }

    // How often the log holds the line now.
    int LogCount(const std::string& Line) const
    {
        const std::string Text = ReadFile(LogPath(Root));
        int Count = 0;
        for (size_t At = Text.find(Line); At != std::string::npos; At = Text.find(Line, At + Line.size()))
            ++Count;
        return Count;
    }

    // Whether the log holds the line more often than the count given, waited for up to a minute.
    bool LogCountPasses(const std::string& Line, int Count) const
    {
        auto Limit = ProgramLimit(std::chrono::seconds(60));
        while (LogCount(Line) <= Count)
        {
            if (Limit.Passed())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }

    // The time shift or the playback is stopped, and the live picture is back.
    void StopToLive()
    {
        const int Previews = LogCount("preview on");
        ASSERT_TRUE(Panel.Button(StopButton));
        ASSERT_TRUE(LogCountPasses("preview on", Previews)) << "the live picture does not come back" << Log();
    }

    // A recording of some seconds is made from the live picture, then played back.
    void RecordAndPlay(const std::string& Recording, int Seconds)
    {
        ASSERT_TRUE(Panel.Button(RecordButton));
        ASSERT_TRUE(FileGrows(Recording, true)) << "no recording" << Log();
        // Seconds of the program's time: a recording of a program kept from the core holds less,
        // and the steps that play it take longer.
        GiveProgram(std::chrono::seconds(Seconds));
        ASSERT_TRUE(Panel.Button(StopButton));
        ASSERT_TRUE(FileGrows(Recording, false)) << "the recording does not stop" << Log();
        ASSERT_TRUE(Panel.Button(PlayButton));
        ASSERT_TRUE(PictureMoves(Window)) << "the recording does not play" << Log();
    }

    void Close()
    {
        if (HWND ScreenWindow = FindWindow("TfrmScreen", nullptr))
            PostMessage(ScreenWindow, WM_CLOSE, 0, 0);
        EXPECT_TRUE(WaitForExit(Pid, 60).has_value()) << "the program did not close" << Log();
    }

    testing_support::ScopedTestRoot Root;
    const _tagPaths Paths;
    const TLayoutData Layout = TLayoutData::Defaults(TRect(0, 0, 1024, 768), 454, 100);
    const PanelPoints Panel{Layout.Control};
    // The picture in the screen window, and in full screen all but the bar along the bottom.
    const TRect Window{Layout.Main.left + 20, Layout.Main.top + 40, Layout.Main.right - 20, Layout.Main.bottom - 20};
    const TRect FullScreen{100, 100, 900, 600};
    pid_t Pid = -1;
};

class XvfbSeekBar : public XvfbLiveProgram
{};

// A click on a position bar, press and release as a mouse gives them (no pause between), through
// the X server: the picture goes there and plays on, in a time shift and in a playback, on the
// control panel's bar and on the full-screen bar's; in a paused time shift it goes there and
// stays paused. The press pauses the picture while the release is already on its way. After it
// all, Stop gives the panel back: a recording starts.
TEST_F(XvfbSeekBar, AClickOnAPositionBarSeeksThereAndPlaysOn)
{
    // A time shift: paused with some seconds in its buffer, played on, the bar alive once the play
    // position moves.
    ASSERT_TRUE(Panel.Button(PauseButton));
    ASSERT_TRUE(LogShows(Root, {"start timeshift"}, PatienceSeconds)) << Log();
    ASSERT_TRUE(PictureStill(Window)) << "the time shift does not start paused" << Log();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_TRUE(Panel.Button(PauseButton));
    ASSERT_TRUE(PictureMoves(Window)) << "the time shift does not play on" << Log();
    for (const double Part : {0.2, 0.5, 0.85})
    {
        ASSERT_TRUE(Panel.Bar(Part));
        EXPECT_TRUE(PictureMoves(Window)) << "time shift, a click at " << Part << " of the panel's bar";
    }
    // Pause, and at once a click: it may come while the pause waits for the tuner.
    ASSERT_TRUE(Panel.Button(PauseButton));
    ASSERT_TRUE(Panel.Bar(0.5));
    EXPECT_TRUE(PictureStill(Window)) << "a click in a paused time shift plays" << Log();
    ASSERT_TRUE(Panel.Button(PauseButton));
    EXPECT_TRUE(PictureMoves(Window)) << "the time shift does not play on after the pause" << Log();
    ASSERT_TRUE(Panel.FullScreen());
    ASSERT_TRUE(FullScreenShows(true)) << Log();
    ASSERT_TRUE(ClickFullScreenBar(0.3));
    EXPECT_TRUE(PictureMoves(FullScreen)) << "time shift, a click on the full-screen bar";
    ASSERT_TRUE(screen_test::PressXKey("Escape"));
    ASSERT_TRUE(FullScreenShows(false)) << Log();

    // Live again, a recording of a few seconds, played back.
    ASSERT_NO_FATAL_FAILURE(StopToLive());
    ASSERT_NO_FATAL_FAILURE(RecordAndPlay(Paths.RecordFolder + "/Movie_00000.mpg", 8));
    ASSERT_TRUE(Panel.Bar(0.2));
    EXPECT_TRUE(PictureMoves(Window)) << "playback, a click on the panel's bar";
    ASSERT_TRUE(Panel.FullScreen());
    ASSERT_TRUE(FullScreenShows(true)) << Log();
    ASSERT_TRUE(ClickFullScreenBar(0.2));
    EXPECT_TRUE(PictureMoves(FullScreen)) << "playback, a click on the full-screen bar";
    if (const char* Shots = std::getenv("QEL_SHOTS"))
        screen_test::SavePng(screen_test::CaptureXScreen(), std::string(Shots) + "/xvfb-seek-bar.png");
    Close();
}

// Two cores of those the test may run on, kept busy by twice as many stress workers (stress-ng,
// when installed) from the moment the busy steps begin; the program started while Pin is held runs
// on them alone.
class BusyCores
{
public:
    BusyCores()
    {
        CPU_ZERO(&FOwn);
        sched_getaffinity(0, sizeof FOwn, &FOwn);
        CPU_ZERO(&FBusy);
        for (int Core = CPU_SETSIZE - 1; Core >= 0 && CPU_COUNT(&FBusy) < 2; --Core)
            if (CPU_ISSET(Core, &FOwn))
            {
                CPU_SET(Core, &FBusy);
                FList = std::to_string(Core) + (FList.empty() ? "" : "," + FList);
            }
    }
    ~BusyCores()
    {
        if (FLoad > 0)
        {
            kill(-FLoad, SIGKILL);
            waitpid(FLoad, nullptr, 0);
        }
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

    // While held, what the calling thread starts runs on the two cores only.
    class Pin
    {
    public:
        explicit Pin(BusyCores& Cores) : FCores(Cores) { sched_setaffinity(0, sizeof Cores.FBusy, &Cores.FBusy); }
        ~Pin() { sched_setaffinity(0, sizeof FCores.FOwn, &FCores.FOwn); }
        Pin(const Pin&) = delete;
        Pin& operator=(const Pin&) = delete;

    private:
        BusyCores& FCores;
    };

    // Whether stress-ng is installed (an executable of that name on the search path).
    static bool Installed()
    {
        const char* Path = std::getenv("PATH");
        std::istringstream Folders(Path ? Path : "");
        for (std::string Folder; std::getline(Folders, Folder, ':');)
            if (!Folder.empty() && access((Folder + "/stress-ng").c_str(), X_OK) == 0)
                return true;
        return false;
    }

    // Starts the workers (in a process group of their own, ended with it); false when they did
    // not start.
    bool Load()
    {
        const std::string Workers = std::to_string(2 * CPU_COUNT(&FBusy));
        std::vector<const char*> Args = {"stress-ng", "--cpu", Workers.c_str(), "--taskset", FList.c_str(),
                                         "--timeout", "900s",  "--quiet",       nullptr};
        posix_spawnattr_t Attributes;
        posix_spawnattr_init(&Attributes);
        posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&Attributes, 0);
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&FLoad, "stress-ng", &Actions, &Attributes, const_cast<char**>(Args.data()), environ) != 0)
            FLoad = -1;
        posix_spawn_file_actions_destroy(&Actions);
        posix_spawnattr_destroy(&Attributes);
        // A stress-ng that is not installed ends at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return FLoad > 0 && Running(FLoad);
    }

private:
    cpu_set_t FOwn;
    cpu_set_t FBusy;
    std::string FList;
    pid_t FLoad = -1;
};

// The program on two busy cores (see BusyCores).
class XvfbBusySeekBar : public XvfbLiveProgram
{
protected:
    void SetUp() override
    {
        // Without the load the steps would pass on an idle machine and say nothing of a busy one.
        if (!BusyCores::Installed())
            GTEST_SKIP() << "stress-ng is not installed: the two cores cannot be kept busy";
        {
            BusyCores::Pin Pinned(Cores);
            XvfbLiveProgram::SetUp();
        }
        if (!HasFatalFailure() && !IsSkipped() && !Cores.Load())
            GTEST_SKIP() << "stress-ng did not start: the two cores cannot be kept busy";
    }

    BusyCores Cores;
};

// The steps of a paused time shift with clicks on the panel's position bar, full screen and a click
// on its bar, then Stop, on a machine busy enough that the Stop may take seconds and the live
// picture a moment to come back after it. Once the Stop has ended, Record stays offered (the panel
// is grey only while a step runs), and a click on it records. Then a second Stop, with Record
// clicked three seconds after it, while that Stop may still wait for the tuner: the click is taken
// once the Stop has ended, and records.
TEST_F(XvfbBusySeekBar, RecordIsOfferedAfterStopAndAClickOnItRecords)
{
    // The Record button as it looks offered (live) and greyed (in a time shift).
    const TRect RecordArea{Panel.Left + 12, Panel.Top + 58, Panel.Left + 28, Panel.Top + 74};
    const gdi::RasterImage Offered = Capture(RecordArea);
    ASSERT_TRUE(Panel.Button(PauseButton));
    ASSERT_TRUE(LogShows(Root, {"start timeshift"}, PatienceSeconds)) << Log();
    ASSERT_TRUE(PictureStill(Window)) << "the time shift does not start paused" << Log();
    const gdi::RasterImage Greyed = Capture(RecordArea);
    ASSERT_GT(ChangedPixels(Offered, Greyed), 10) << "Record looks the same offered and greyed";
    const auto RecordOffered = [&] {
        const gdi::RasterImage Now = Capture(RecordArea);
        return ChangedPixels(Now, Offered) < ChangedPixels(Now, Greyed);
    };
    const std::string First = Paths.RecordFolder + "/Movie_00000.mpg";
    const std::string Second = Paths.RecordFolder + "/Movie_00001.mpg";

    for (const double Part : {0.2, 0.5, 0.8})
    {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ASSERT_TRUE(Panel.Bar(Part));
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(Panel.Button(PauseButton));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(Panel.FullScreen());
    ASSERT_TRUE(FullScreenShows(true)) << Log();
    ASSERT_TRUE(ClickFullScreenBar(0.3));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(screen_test::PressXKey("Escape"));
    ASSERT_TRUE(FullScreenShows(false)) << Log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(Panel.Button(StopButton));
    // Once the Stop has ended, Record is offered again, and stays so for the six seconds watched
    // while the live picture comes back and plays on.
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> OfferedSince;
    bool GreyedAfter = false;
    auto Limit = ProgramLimit(std::chrono::seconds(30));
    while (!GreyedAfter && !(OfferedSince && Clock::now() - *OfferedSince >= std::chrono::seconds(6)) &&
           !Limit.Passed())
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const bool Now = RecordOffered();
        GreyedAfter = OfferedSince && !Now;
        if (Now && !OfferedSince)
            OfferedSince = Clock::now();
    }
    ASSERT_TRUE(OfferedSince) << "Record is not offered after the Stop" << Log();
    EXPECT_FALSE(GreyedAfter) << "Record was greyed after the Stop with no step running" << Log();
    ASSERT_TRUE(Panel.Button(RecordButton));
    ASSERT_TRUE(FileGrows(First, true)) << "the Record click after Stop records nothing" << Log();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(Panel.Button(StopButton));
    ASSERT_TRUE(FileGrows(First, false)) << "the recording does not stop" << Log();

    // A time shift again, stopped, and Record three seconds after the Stop.
    ASSERT_TRUE(Panel.Button(PauseButton));
    ASSERT_TRUE(LogCountPasses("start timeshift", 1)) << Log();
    ASSERT_TRUE(PictureStill(Window)) << "the second time shift does not start paused" << Log();
    ASSERT_TRUE(Panel.Button(PauseButton));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(Panel.Button(StopButton));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_TRUE(Panel.Button(RecordButton));
    ASSERT_TRUE(FileGrows(Second, true)) << "a Record click during the Stop records nothing" << Log();
    ASSERT_TRUE(Panel.Button(StopButton));
    ASSERT_TRUE(FileGrows(Second, false)) << "the recording does not stop" << Log();
    Close();
}

class XvfbPause : public XvfbLiveProgram
{};

// Pause pressed twice as quickly as a mouse gives it (through the X server, the clicks 0, 50 and
// 200 ms apart: the second comes while the first still waits for the tuner or the player), in a
// time shift and in a playback, paused and playing: each press is taken in the state the one
// before left, so two presses leave the picture as it was, and the next press then does what the
// panel shows (plays a paused picture, pauses a playing one).
TEST_F(XvfbPause, TwoQuickPressesLeaveThePictureAsItWas)
{
    const auto PicturePaused = [&](bool Paused) { return Paused ? PictureStill(Window) : PictureMoves(Window); };
    // From a paused picture, then a playing one: two quick presses, then one.
    const auto Presses = [&](const char* Where, int GapMs) {
        for (const bool Paused : {true, false})
        {
            SCOPED_TRACE(std::string(Where) + (Paused ? ", paused" : ", playing") + ", presses " +
                         std::to_string(GapMs) + " ms apart");
            ASSERT_TRUE(Panel.Button(PauseButton));
            std::this_thread::sleep_for(std::chrono::milliseconds(GapMs));
            ASSERT_TRUE(Panel.Button(PauseButton));
            EXPECT_TRUE(PicturePaused(Paused)) << "two presses";
            ASSERT_TRUE(Panel.Button(PauseButton));
            EXPECT_TRUE(PicturePaused(!Paused)) << "the press after" << Log();
        }
    };

    ASSERT_TRUE(Panel.Button(PauseButton));
    ASSERT_TRUE(LogShows(Root, {"start timeshift"}, PatienceSeconds)) << Log();
    ASSERT_TRUE(PictureStill(Window)) << "the time shift does not start paused" << Log();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    for (const int GapMs : {0, 50, 200})
        ASSERT_NO_FATAL_FAILURE(Presses("time shift", GapMs));
    ASSERT_NO_FATAL_FAILURE(StopToLive());

    // Long enough to play on through the presses below.
    ASSERT_NO_FATAL_FAILURE(RecordAndPlay(Paths.RecordFolder + "/Movie_00000.mpg", 30));
    ASSERT_TRUE(Panel.Button(PauseButton));
    ASSERT_TRUE(PictureStill(Window)) << "the playback does not pause" << Log();
    ASSERT_NO_FATAL_FAILURE(Presses("playback", 0));
    Close();
}

// How long the program may take to leave full screen on Esc: the key's way to the window, the
// panel's return into the screen window and its repaint, seen on the screen. A sanitized build
// beside two busy processes a core takes 0.05 to 0.35 s; a key that waited behind the pictures'
// repaints took up to seconds.
constexpr auto EscTakenWithin = std::chrono::milliseconds(1500);

class XvfbFullScreenKeys : public XvfbLiveProgram
{};

// Esc in full screen is taken at once, live with the pictures filling the screen, and after full
// screen the keyboard is the program's again without a click: Alt+Enter brings full screen back,
// round after round (the full-screen bar that had the keyboard has gone each time).
TEST_F(XvfbFullScreenKeys, EscIsTakenAtOnceAndTheKeysStayWithTheProgramAfterIt)
{
    // The keyboard given to the screen window once, by a click on its picture. Its X window is
    // named with its caption, which begins with the program's name.
    ASSERT_TRUE(screen_test::ClickX(Layout.Main.left + Layout.Main.Width() / 2, Layout.Main.top + 100));
    std::string ScreenTitle;
    for (const std::string& Name : screen_test::MappedXWindowNames())
        if (Name.rfind("QEL Morvik", 0) == 0)
            ScreenTitle = Name;
    ASSERT_FALSE(ScreenTitle.empty());
    ASSERT_EQ(testing_support::FocusedXWindowName(ScreenTitle, Pid), ScreenTitle);

    for (int Round = 1; Round <= 3; ++Round)
    {
        ASSERT_TRUE(screen_test::PressXKeys({"Alt_L", "Return"}));
        ASSERT_TRUE(FullScreenShows(true)) << "Alt+Enter was not taken in round " << Round << Log();
        // The pictures run in full screen for a while first.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        testing_support::WithheldTime Withheld(Pid);
        const auto Pressed = std::chrono::steady_clock::now();
        ASSERT_TRUE(screen_test::PressXKey("Escape"));
        ASSERT_TRUE(FullScreenShows(false)) << "Esc was not taken in round " << Round << Log();
        const auto Taken = std::chrono::steady_clock::now() - Pressed;
        EXPECT_LE(Taken, Withheld.Allow(EscTakenWithin))
            << "round " << Round << ": Esc taken after "
            << std::chrono::duration_cast<std::chrono::milliseconds>(Taken).count() << " ms";
        // The full-screen bar had the keyboard and went: the screen window has it again.
        ASSERT_EQ(testing_support::FocusedXWindowName(ScreenTitle, Pid), ScreenTitle) << "after round " << Round;
    }
    Close();
}

// The positions of the channel selections the log holds past its first Offset characters, and
// how many of them have ended.
std::pair<std::vector<int>, int> SelectionsSince(const testing_support::ScopedTestRoot& Root, size_t Offset)
{
    std::pair<std::vector<int>, int> Found;
    const std::string Log = ReadFile(LogPath(Root));
    const std::string Start = "fv: start ", Finished = "fv: select channel finished";
    for (size_t At = Log.find(Start, Offset); At != std::string::npos; At = Log.find(Start, At + 1))
        Found.first.push_back(std::atoi(Log.c_str() + At + Start.size()));
    for (size_t At = Log.find(Finished, Offset); At != std::string::npos; At = Log.find(Finished, At + 1))
        ++Found.second;
    return Found;
}

// Whether a window of the program covers the screen (full screen, whatever its picture shows: it
// is black while a channel changes), waited for up to half a minute.
bool FullScreenWindowShows(bool Wanted)
{
    for (auto Limit = ProgramLimit(std::chrono::seconds(30)); screen_test::MappedXWindowCoversScreen() != Wanted;)
    {
        if (Limit.Passed())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// Page Down pressed five times 150 ms apart, in the window and in full screen, with three
// favourites on two multiplexes (a change to the other multiplex waits for its service
// information, and the keys pressed meanwhile wait for it): every press is one step, in the order
// pressed. Then Esc pressed during such a change leaves full screen once the change has ended, and
// Alt+Enter after it brings full screen back: the keys stay with the picture the user sees.
TEST_F(XvfbFullScreenKeys, KeysPressedDuringChannelChangesAreEachTakenInOrder)
{
    ASSERT_TRUE(screen_test::ClickX(Layout.Main.left + Layout.Main.Width() / 2, Layout.Main.top + 100));
    std::string ScreenTitle;
    for (const std::string& Name : screen_test::MappedXWindowNames())
        if (Name.rfind("QEL Morvik", 0) == 0)
            ScreenTitle = Name;
    ASSERT_FALSE(ScreenTitle.empty());
    ASSERT_EQ(testing_support::FocusedXWindowName(ScreenTitle, Pid), ScreenTitle);

    const auto PressPageDowns = [&](const std::vector<int>& Steps, const char* Where) {
        const size_t Mark = ReadFile(LogPath(Root)).size();
        for (size_t Press = 0; Press < Steps.size(); ++Press)
        {
            ASSERT_TRUE(screen_test::PressXKey("Next"));
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        // Every change asked for has ended (a key that was lost asks for none), and no other
        // comes after them.
        for (auto Limit = ProgramLimit(std::chrono::seconds(60));
             SelectionsSince(Root, Mark).second < static_cast<int>(Steps.size()) && !Limit.Passed();)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        GiveProgram(std::chrono::seconds(1));
        EXPECT_EQ(SelectionsSince(Root, Mark).first, Steps) << Where << Log();
    };
    // From the first favourite: Havel TV beside it, Stadt TV on the other multiplex.
    ASSERT_NO_FATAL_FAILURE(PressPageDowns({1, 2, 0, 1, 2}, "in the window"));
    ASSERT_TRUE(screen_test::PressXKeys({"Alt_L", "Return"}));
    ASSERT_TRUE(FullScreenWindowShows(true)) << "Alt+Enter was not taken" << Log();
    ASSERT_NO_FATAL_FAILURE(PressPageDowns({0, 1, 2, 0, 1}, "in full screen"));

    // To the other multiplex, and Esc while the change waits for it.
    const size_t Mark = ReadFile(LogPath(Root)).size();
    ASSERT_TRUE(screen_test::PressXKey("Next"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(screen_test::PressXKey("Escape"));
    EXPECT_TRUE(FullScreenWindowShows(false)) << "Esc during a channel change was not taken" << Log();
    EXPECT_EQ(SelectionsSince(Root, Mark), std::make_pair(std::vector<int>{2}, 1)) << Log();
    EXPECT_EQ(testing_support::FocusedXWindowName(ScreenTitle, Pid), ScreenTitle);
    ASSERT_TRUE(screen_test::PressXKeys({"Alt_L", "Return"}));
    EXPECT_TRUE(FullScreenWindowShows(true)) << "Alt+Enter after Esc was not taken" << Log();
    ASSERT_TRUE(screen_test::PressXKey("Escape"));
    EXPECT_TRUE(FullScreenWindowShows(false)) << Log();
    Close();
}

// A moment of the start at which the program's connection to its X server ends (through the
// preloaded XConnectionCut library, the same moment in every run), and the code the program ends
// with then.
struct ConnectionCutCase
{
    const char* Name;
    const char* Moment; // QEL_TEST_X_CUT: an extension asked for first there, or "window"
    int Code;           // 3 before the windows could be made
};

class XvfbConnectionCut : public testing::TestWithParam<ConnectionCutCase>
{};

// When the connection to the X server ends at any moment of the start (as SDL connects, as the
// first window is made, as its picture is made), the program ends with its own lines and its
// code, within seconds: no crash inside a library that talks to the server beside Xlib, and no
// exit from Xlib's own handler.
TEST_P(XvfbConnectionCut, TheProgramEndsWithItsOwnLinesAndCode)
{
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    const ConnectionCutCase& Case = GetParam();
    testing_support::ScopedTestRoot Root;
    InstallProgram();
    OwnXServer Server;
    ASSERT_FALSE(Server.Display().empty()) << "Xvfb did not start";
    const char* Sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string ErrorFile = Root.Path() + "/stderr.txt";
    // The library is loaded before the sanitizer's runtime of a sanitized build.
    const pid_t Pid = StartProgram(
        OnlyDvbtAir(Root.Path()), ErrorFile,
        {"DISPLAY=" + Server.Display(), std::string("LD_PRELOAD=") + QEL_X_CUT,
         std::string("QEL_TEST_X_CUT=") + Case.Moment,
         std::string("ASAN_OPTIONS=") + (Sanitizer ? Sanitizer : "") + ":verify_asan_link_order=0"});
    ASSERT_GT(Pid, 0);

    for (auto Limit = ProgramLimit(std::chrono::seconds(PatienceSeconds));
         ReadFile(ErrorFile).find("x-cut: ") == std::string::npos && Running(Pid) && !Limit.Passed();)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    testing_support::WithheldDeadline Ending(std::chrono::seconds(PatienceSeconds), Pid);
    const std::optional<int> Status = WaitForExit(Pid, Ending);
    ASSERT_TRUE(Status.has_value()) << "the program did not end" << ReadFile(ErrorFile);
    EXPECT_LE(Ending.Elapsed(), Ending.Measure().Allow(std::chrono::seconds(EndSeconds))) << ReadFile(LogPath(Root));
    const std::string Errors = ReadFile(ErrorFile);
    ASSERT_NE(Errors.find("x-cut: "), std::string::npos) << "the moment never came" << Errors;
    EXPECT_TRUE(WIFEXITED(*Status) && WEXITSTATUS(*Status) == Case.Code) << Errors;
    EXPECT_NE(Errors.find("The connection to the X server " + Server.Display() + " was lost."), std::string::npos)
        << Errors;
    // Xlib's own lines before it exits.
    EXPECT_EQ(Errors.find("X connection to"), std::string::npos) << Errors;
    EXPECT_EQ(Errors.find("XIO:"), std::string::npos) << Errors;
    ExpectNoSanitizerReport(Errors);
    if (Case.Code == 3)
    {
        EXPECT_NE(Errors.find("no screen can be reached"), std::string::npos) << Errors;
        EXPECT_EQ(ReadFile(LogPath(Root)).find("Start Application"), std::string::npos) << ReadFile(LogPath(Root));
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, XvfbConnectionCut,
                         testing::Values(ConnectionCutCase{"SdlConnecting", "XKEYBOARD", 3},
                                         ConnectionCutCase{"FirstWindow", "window", 0},
                                         ConnectionCutCase{"FirstWindowsPicture", "MIT-SHM", 0}),
                         [](const testing::TestParamInfo<ConnectionCutCase>& Info) { return Info.param.Name; });
} // namespace
