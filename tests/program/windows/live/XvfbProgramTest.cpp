// The program itself on a real X server (run under xvfb-run, labelled xvfb; skipped without a
// display): QELMorvik on the SDL2 backend with one DVB-T tuner on the air shows the live test
// card, read back from the X screen.

#include "ScreenProgramRig.h"
#include "XScreen.h"

#include "broadcast/BroadcastDescription.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "support/ScopedTestRoot.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessages.h"
#include "win/WindowMessaging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <utility>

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

// Whether the program is still running; its wait status in Status once it ended.
bool Running(pid_t Pid, int& Status)
{
    return waitpid(Pid, &Status, WNOHANG) == 0;
}

// How long the test waits for the program to show the card and to close: bounds for a program
// that never does only, as its sanitized start takes minutes on a busy machine.
constexpr auto Patience = std::chrono::seconds(300);

TEST(XvfbProgram, ShowsTheLiveCardOnTheScreen)
{
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    testing_support::ScopedTestRoot Root;
    // Registered as the build registers them, by the registration tool in a process of its own.
    for (const char* Module : {QEL_HESTAN4_MODULE, QEL_ANALOG_SERVER, QEL_DIGITAL_SERVER})
        ASSERT_EQ(std::system((std::string("'") + QEL_REGSVR + "' '" + Module + "' > /dev/null").c_str()), 0) << Module;
    {
        QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
        Machine.WriteString("AppPath", std::string(QEL_INSTALLED_APP_DIR) + "/");
        Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
    }
    const std::string Air = OnlyDvbtAir(Root.Path());
    std::vector<std::string> Env{"QEL_BROADCAST=" + Air, "QEL_DISPLAY=sdl", "SDL_AUDIODRIVER=dummy",
                                 "SDL_FRAMEBUFFER_ACCELERATION=0"};
    for (char** E = environ; *E; ++E)
    {
        const std::string Entry(*E);
        if (Entry.rfind("QEL_BROADCAST=", 0) != 0 && Entry.rfind("QEL_DISPLAY=", 0) != 0)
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
    const std::string ErrorFile = Root.Path() + "/stderr.txt";
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, 2, ErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int Spawned = posix_spawn(&Pid, QEL_PROGRAM, &Actions, nullptr, Argv, EnvPointers.data());
    posix_spawn_file_actions_destroy(&Actions);
    ASSERT_EQ(Spawned, 0);

    // The card's cyan and red bars appear on the screen.
    const std::uint32_t Cyan = screen_test::TestCardColour(720, 576, 720 * 5 / 16, 576 * 7 / 12);
    const std::uint32_t Red = screen_test::TestCardColour(720, 576, 720 * 11 / 16, 576 * 7 / 12);
    bool Shown = false;
    int ExitStatus = 0;
    bool Ended = false;
    const auto Limit = std::chrono::steady_clock::now() + Patience;
    while (!Shown && !Ended && std::chrono::steady_clock::now() < Limit)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const auto [CyanPixels, RedPixels] = ScreenPixelsNear(Cyan, Red);
        Shown = CyanPixels > 400 && RedPixels > 400;
        Ended = !Running(Pid, ExitStatus);
    }
    // The application's own window (0 by 0, titled with the program's name) is never on the
    // screen, so no task bar lists it beside the screen window.
    const std::vector<std::string> Mapped = screen_test::MappedXWindowNames();
    EXPECT_EQ(std::count(Mapped.begin(), Mapped.end(), "QEL Morvik"), 0);
    if (const char* Shots = std::getenv("QEL_SHOTS"))
        screen_test::SavePng(screen_test::CaptureXScreen(), std::string(Shots) + "/xvfb-program.png");
    if (HWND Window = FindWindow("TfrmScreen", nullptr))
        PostMessage(Window, WM_CLOSE, 0, 0);
    const auto CloseLimit = std::chrono::steady_clock::now() + Patience;
    while (!Ended && std::chrono::steady_clock::now() < CloseLimit)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Ended = !Running(Pid, ExitStatus);
    }
    if (!Ended)
    {
        kill(Pid, SIGKILL);
        waitpid(Pid, &ExitStatus, 0);
        ADD_FAILURE() << "the program did not close";
    }
    std::stringstream Errors;
    Errors << std::ifstream(ErrorFile).rdbuf()
           << std::ifstream(Root.Path() + "/data/NORVANE/QELMorvik/app.log").rdbuf();
    EXPECT_TRUE(Shown) << Errors.str();
}
} // namespace
