/*
 * Runs the program on a virtual X screen of its own, drives it with synthetic mouse and key
 * events, and judges it by the pixels, log and recording it produces. The constructor makes a
 * temporary root folder, then starts the server, installs settings and starts the program; each
 * step relies on the one before, and a failure stops the rest. The waiting methods poll until a
 * deadline. Whether the picture is in the window or in full screen, and how often it changes, is
 * read from a test card located by its cyan bar. The destructor undoes the start in reverse.
 */
#include "ScreenBenchRig.h"

#include "broadcast/BroadcastDescription.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "core/_tagPaths.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sched.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Xlib's macros stay out of everything above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

// POSIX has the program declare this variable itself.
extern char** environ;

namespace screen_bench
{
namespace
{
using Clock = std::chrono::steady_clock;

::Display* X(void* Handle)
{
    return static_cast<::Display*>(Handle);
}

std::string EnvOr(const char* Name, const std::string& Fallback)
{
    const char* Value = std::getenv(Name);
    // A variable that is set but empty counts as a value. An empty core list therefore switches
    // pinning off instead of falling back.
    return Value ? std::string(Value) : Fallback;
}

// Spawns the command (on the cores given, through taskset, unless none are given) with the
// environment given and standard error into the file; -1 when it could not be started.
pid_t Spawn(const std::string& Cpus, std::vector<std::string> Args, const std::vector<std::string>& Env,
            const std::string& ErrorFile, int PipeToFd3 = -1)
{
    // taskset replaces itself with the command, so the process id returned is the command's own
    // and can be used for signals and processor time. It also means that a missing command shows
    // only as a child that ends at once, not as -1.
    if (!Cpus.empty())
        Args.insert(Args.begin(), {"taskset", "-c", Cpus});
    std::vector<char*> Argv;
    for (std::string& A : Args)
        Argv.push_back(A.data());
    Argv.push_back(nullptr);
    // The spawn call wants writable strings, so it gets pointers into this copy, which has to live
    // until the call is done.
    std::vector<std::string> EnvCopy = Env;
    std::vector<char*> Envp;
    for (std::string& E : EnvCopy)
        Envp.push_back(E.data());
    Envp.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, 2, ErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Puts the pipe where the command line tells the child to write, whatever number it has here.
    if (PipeToFd3 >= 0)
        posix_spawn_file_actions_adddup2(&Actions, PipeToFd3, 3);
    pid_t Pid = -1;
    // Searches PATH for the command and returns an error number directly, with 0 for success.
    if (posix_spawnp(&Pid, Argv[0], &Actions, nullptr, Argv.data(), Envp.data()) != 0)
        Pid = -1;
    posix_spawn_file_actions_destroy(&Actions);
    return Pid;
}

// This process's environment with the entries given replacing those of the same names.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& Set)
{
    std::vector<std::string> Env = Set;
    for (char** E = environ; *E; ++E)
    {
        const std::string Entry(*E);
        // The name keeps its '=', so setting QEL_ROOT= replaces that variable alone and not one
        // whose name merely begins the same.
        const std::string Name = Entry.substr(0, Entry.find('=') + 1);
        if (std::none_of(Set.begin(), Set.end(), [&](const std::string& S) { return S.rfind(Name, 0) == 0; }))
            Env.push_back(Entry);
    }
    return Env;
}

bool Running(pid_t Pid)
{
    siginfo_t Info{};
    // WNOWAIT leaves an ended child unreaped, so End can still collect it and its id is not given
    // to another process meanwhile. With WNOHANG a child still running leaves si_pid at the zero
    // set above.
    return Pid > 0 && waitid(P_PID, static_cast<id_t>(Pid), &Info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           Info.si_pid == 0;
}

// Ends a child: asked first, killed when it does not end within the time given.
void End(pid_t Pid, std::chrono::seconds Patience)
{
    // Covers a child that never started. kill with -1 or 0 would signal a whole set of processes
    // instead of one.
    if (Pid <= 0)
        return;
    kill(Pid, SIGTERM);
    const auto Limit = Clock::now() + Patience;
    while (Running(Pid) && Clock::now() < Limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (Running(Pid))
        kill(Pid, SIGKILL);
    // Collects the child in either case; after SIGKILL the wait is short.
    waitpid(Pid, nullptr, 0);
}

// Processor time a process has used so far, in seconds.
double CpuSeconds(pid_t Pid)
{
    std::ifstream In("/proc/" + std::to_string(Pid) + "/stat");
    std::string Text((std::istreambuf_iterator<char>(In)), {});
    // The command name stands in parentheses and may itself hold spaces or parentheses, so
    // counting fields is reliable only after the last one.
    const std::size_t Close = Text.rfind(')');
    if (Close == std::string::npos)
        return 0;
    // Skips the parenthesis and the space after it, so the first field read is the state.
    std::istringstream Fields(Text.substr(Close + 2));
    std::string Field;
    unsigned long long User = 0, System = 0;
    // Fields from the state (3rd) on: utime and stime are the 14th and 15th.
    for (int I = 3; I <= 15 && Fields >> Field; ++I)
    {
        if (I == 14)
            User = std::stoull(Field);
        if (I == 15)
            System = std::stoull(Field);
    }
    // Both values are in clock ticks and cover all threads of the process: 250 and 50 ticks at 100
    // a second make 3 seconds.
    return static_cast<double>(User + System) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The cores of this machine for the program (two), the X server and the sampler, from the top.
void PickCores(std::string& Program, std::string& Server, std::string& Sampler)
{
    const long Count = sysconf(_SC_NPROCESSORS_ONLN);
    // With eight cores the program gets 6 and 7, the server 5 and the sampler 4. Below four cores
    // the strings stay as they came, and an empty one means no pinning.
    if (Count >= 4)
    {
        Program = std::to_string(Count - 2) + "," + std::to_string(Count - 1);
        Server = std::to_string(Count - 3);
        Sampler = std::to_string(Count - 4);
    }
    // A choice from the environment wins over the one made above, on machines of any size.
    Program = EnvOr("QEL_BENCH_PROGRAM_CPUS", Program);
    Server = EnvOr("QEL_BENCH_SERVER_CPU", Server);
    Sampler = EnvOr("QEL_BENCH_SAMPLER_CPU", Sampler);
}

bool NearCyan(unsigned long Pixel)
{
    const int R = static_cast<int>((Pixel >> 16) & 0xFF), G = static_cast<int>((Pixel >> 8) & 0xFF),
              B = static_cast<int>(Pixel & 0xFF);
    // Loose bounds, so that scaled or compressed video still matches. 0x10B4B4 (16, 180, 180)
    // passes; white fails on red and green fails on blue.
    return R < 60 && G > 140 && B > 140 && std::abs(G - B) < 40;
}

// Where one row across the card's colour bars lies on the screen: its left end, width and line.
struct SampleRow
{
    // In pixels of the whole screen, already clipped to its edges.
    int Left = 0, Width = 0, Y = 0;
};

// The card's cyan bar found on the screen (the widest run of columns that hold its colour), and
// from it the row through the middle of the bars, across the whole card (eight bars wide, the
// cyan one the third).
bool FindCard(::Display* Display, SampleRow& Row)
{
    const int W = ScreenBenchRig::ScreenWidth, H = ScreenBenchRig::ScreenHeight;
    XImage* Image = XGetImage(Display, DefaultRootWindow(Display), 0, 0, W, H, AllPlanes, ZPixmap);
    if (!Image)
        return false;
    std::vector<int> Columns(static_cast<std::size_t>(W), 0);
    // Counts the cyan pixels of each column, looking at every second row to save time.
    for (int Y = 0; Y < H; Y += 2)
        for (int Xp = 0; Xp < W; ++Xp)
            Columns[static_cast<std::size_t>(Xp)] += NearCyan(XGetPixel(Image, Xp, Y));
    const auto Best = std::max_element(Columns.begin(), Columns.end());
    const int Peak = *Best;
    bool Found = false;
    // Twenty hits are about 40 pixels of height, which keeps small cyan details from passing as
    // the bar.
    if (Peak >= 20)
    {
        int Left = static_cast<int>(Best - Columns.begin()), Right = Left;
        // Widens the run while the next column has at least half the peak count. With a peak of
        // 200 a column of 100 still belongs, so noise at single pixels does not cut the bar short.
        while (Left > 0 && Columns[static_cast<std::size_t>(Left - 1)] * 2 >= Peak)
            --Left;
        while (Right + 1 < W && Columns[static_cast<std::size_t>(Right + 1)] * 2 >= Peak)
            ++Right;
        const int Middle = (Left + Right) / 2;
        int Top = -1, Bottom = -1;
        // The height is taken along the bar's middle column, away from its blurred sides, and this
        // time on every row.
        for (int Y = 0; Y < H; ++Y)
            if (NearCyan(XGetPixel(Image, Middle, Y)))
            {
                if (Top < 0)
                    Top = Y;
                Bottom = Y;
            }
        const int Bar = Right - Left + 1;
        // Two bars lie left of the cyan one, and six from its left edge on. A bar from 300 to 399
        // is 100 wide, so the card runs from 100 to 900 and is 800 wide, less whatever falls off
        // the screen.
        Row.Left = std::max(0, Left - 2 * Bar);
        Row.Width = std::min(W, Left + 6 * Bar) - Row.Left;
        Row.Y = (Top + Bottom) / 2;
        Found = Top >= 0 && Bar >= 8 && Row.Width > 0;
    }
    XDestroyImage(Image);
    return Found;
}
} // namespace

ScreenBenchRig::ScreenBenchRig()
{
    PickCores(FProgramCpus, FServerCpu, FSamplerCpu);
    if (!FSamplerCpu.empty())
    {
        cpu_set_t Set;
        CPU_ZERO(&Set);
        CPU_SET(std::atoi(FSamplerCpu.c_str()), &Set);
        // Pins the calling thread. Children inherit this mask unless Spawn gives them cores of
        // their own.
        sched_setaffinity(0, sizeof Set, &Set);
    }
    std::string Pattern = (std::filesystem::temp_directory_path() / "qel-screen-bench-XXXXXX").string();
    // Replaces the X's in the string itself, so afterwards Pattern is the name of the folder made.
    if (!mkdtemp(Pattern.data()))
    {
        FError = "no root folder";
        return;
    }
    FRoot = Pattern;
    // Must come before Install: the settings and paths used there, and the registration commands
    // it runs, get their root from this process's environment.
    setenv("QEL_ROOT", FRoot.c_str(), 1);
    if (StartServer() && Install())
        StartProgram();
}

ScreenBenchRig::~ScreenBenchRig()
{
    // The program goes first, while its display still exists, and gets longer to finish its own
    // work.
    End(FProgram, std::chrono::seconds(30));
    if (FDisplay)
        XCloseDisplay(X(FDisplay));
    End(FServer, std::chrono::seconds(10));
    if (!FRoot.empty())
    {
        std::error_code Ignored;
        // The error code form does not throw when files cannot be removed, as a destructor must
        // not.
        std::filesystem::remove_all(FRoot, Ignored);
    }
}

bool ScreenBenchRig::StartServer()
{
    int Pipe[2];
    if (pipe(Pipe) != 0)
        return false;
    const std::string Screen = std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + "x24";
    // With -displayfd the server picks a free display number itself and writes it to descriptor 3,
    // so several servers can run side by side.
    FServer = Spawn(FServerCpu, {"Xvfb", "-displayfd", "3", "-screen", "0", Screen, "-nolisten", "tcp"},
                    EnvironmentWith({}), "/dev/null", Pipe[1]);
    // While this process kept the writing end open, the read below would never see the end of the
    // pipe if the server died.
    close(Pipe[1]);
    // The server writes its display number once it takes connections.
    std::string Number;
    char Digit = 0;
    // Reads up to the line end, so "99" and a newline become display ":99". A server that ends
    // early closes the pipe and leaves Number empty.
    while (FServer > 0 && read(Pipe[0], &Digit, 1) == 1 && Digit != '\n')
        Number += Digit;
    close(Pipe[0]);
    if (Number.empty())
    {
        FError = "Xvfb did not start";
        return false;
    }
    FDisplayName = ":" + Number;
    FDisplay = XOpenDisplay(FDisplayName.c_str());
    if (!FDisplay)
        FError = "no connection to Xvfb on " + FDisplayName;
    return FDisplay != nullptr;
}

bool ScreenBenchRig::Install()
{
    // Each command runs through the shell, hence the quotes around paths that may hold spaces. One
    // exit code other than zero stops the installation.
    for (const char* Module : {QEL_HESTAN4_MODULE, QEL_ANALOG_SERVER, QEL_DIGITAL_SERVER})
        if (std::system((std::string("'") + QEL_REGSVR + "' '" + Module + "' > /dev/null").c_str()) != 0)
        {
            FError = std::string("not registered: ") + Module;
            return false;
        }
    QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
    Machine.WriteString("AppPath", std::string(QEL_INSTALLED_APP_DIR) + "/");
    Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
    // The layout stored for the program is also the one the click methods reckon with, so both
    // agree on where the panel lies.
    FLayout = TLayoutData::Defaults(TRect(0, 0, ScreenWidth, ScreenHeight), 454, 100);
    QELRegistry(HKEY_CURRENT_USER, TAppDataModule::ProgramKey).WriteBinary("ShowData", FLayout.Write());
    const _tagPaths Paths;
    // The folder has to be there before the favourites are written into it; opening a file does
    // not create its folder.
    std::filesystem::create_directories(Paths.DataFolder);
    std::ofstream(Paths.FavoritesPath, std::ios::binary)
        << R"(<?xml version="1.0"?><settings><device name="Tervane Wavelet T" type="770"><channels last="0">)"
        << R"(<group uid="1001"><channel name="Spree TV" num="0" index="0" provider="0" network="0" audioindex="0" dtype="1" protect="False"/>)"
        << R"(<channel name="Havel TV" num="1" index="1" provider="0" network="0" audioindex="0" dtype="1" protect="False"/></group>)"
        << R"(</channels></device></settings>)";
    FLogPath = (std::filesystem::path(Paths.DataFolder) / "app.log").string();
    // The root is fresh, so the name expected is that of the first recording.
    FRecordingPath = (std::filesystem::path(Paths.RecordFolder) / "Movie_00000.mpg").string();
    return true;
}

bool ScreenBenchRig::StartProgram()
{
    // The air with every device but the DVB-T tuner taken out.
    std::ifstream In(broadcast::BroadcastDescription::DefaultPath());
    std::stringstream Text;
    Text << In.rdbuf();
    const std::string Air = Text.str();
    std::string Kept;
    // Matches self-closing elements only, and cannot run past the end of one tag into the next.
    const std::regex Device(R"(<Device\s[^>]*?/>)");
    std::size_t Last = 0;
    for (std::sregex_iterator It(Air.begin(), Air.end(), Device), EndIt; It != EndIt; ++It)
    {
        // Copies the text between the last match and this one, then the element itself only if it
        // is the tuner wanted. Everything outside the device elements stays as it was.
        Kept += Air.substr(Last, static_cast<std::size_t>(It->position()) - Last);
        if (It->str().find("model=\"Wavelet T\"") != std::string::npos)
            Kept += It->str();
        Last = static_cast<std::size_t>(It->position() + It->length());
    }
    // The rest after the last match, or the whole text when nothing matched.
    Kept += Air.substr(Last);
    const std::string AirPath = FRoot + "/broadcast.xml";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the program starts.
    std::ofstream(AirPath) << Kept;
    FProgram = Spawn(FProgramCpus, {QEL_PROGRAM, "-log"},
                     EnvironmentWith({"DISPLAY=" + FDisplayName, "QEL_BROADCAST=" + AirPath, "QEL_DISPLAY=sdl",
                                      "SDL_AUDIODRIVER=" + EnvOr("QEL_BENCH_AUDIO", "dummy"), "QEL_ROOT=" + FRoot}),
                     FRoot + "/stderr.txt");
    if (FProgram <= 0)
        FError = "the program did not start";
    return FProgram > 0;
}

bool ScreenBenchRig::LogShows(const char* Line, std::chrono::seconds Patience) const
{
    const auto Limit = Clock::now() + Patience;
    for (;;)
    {
        std::ifstream In(FLogPath, std::ios::binary);
        const std::string Log((std::istreambuf_iterator<char>(In)), {});
        // Looked for before the deadline and the process are checked, so a line written just
        // before the program ended still counts. A log that does not exist yet reads as empty.
        if (Log.find(Line) != std::string::npos)
            return true;
        if (Clock::now() >= Limit || !Running(FProgram))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void ScreenBenchRig::Click(int Xp, int Y)
{
    ::Display* D = X(FDisplay);
    XTestFakeMotionEvent(D, -1, Xp, Y, CurrentTime);
    XTestFakeButtonEvent(D, 1, True, CurrentTime);
    XTestFakeButtonEvent(D, 1, False, CurrentTime);
    // Sends the queued events and waits until the server has handled them; the program may react
    // later, so callers wait for the effect.
    XSync(D, False);
}

void ScreenBenchRig::PressKey(const char* KeySymbol)
{
    ::Display* D = X(FDisplay);
    // Takes the name without Xlib's XK_ prefix, such as "Escape".
    const KeyCode Code = XKeysymToKeycode(D, XStringToKeysym(KeySymbol));
    XTestFakeKeyEvent(D, Code, True, CurrentTime);
    XTestFakeKeyEvent(D, Code, False, CurrentTime);
    XSync(D, False);
}

void ScreenBenchRig::ClickPanelButton(int Index)
{
    // The buttons stand 26 pixels apart from 8 in, and 12 more reaches into the button: index 3 is
    // clicked 98 pixels right of the panel's left edge.
    Click(FLayout.Control.left + 8 + Index * 26 + 12, FLayout.Control.top + 66);
}

void ScreenBenchRig::ClickFullScreenButton()
{
    Click(FLayout.Control.left + 355, FLayout.Control.top + 88);
}

bool ScreenBenchRig::WaitForFullScreen(bool Wanted, std::chrono::seconds Patience)
{
    const auto Limit = Clock::now() + Patience;
    for (;;)
    {
        SampleRow Row;
        // A card wider than 1000 pixels counts as full screen. While no card is found neither
        // state is reached, so a blank screen during the change keeps the wait going.
        if (FindCard(X(FDisplay), Row) && (Row.Width > 1000) == Wanted)
            return true;
        if (Clock::now() >= Limit || !Running(FProgram))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
}

bool ScreenBenchRig::WaitForBarGone(std::chrono::seconds Patience)
{
    // The bar lies along the bottom; left of the picture the full screen is black without it.
    const auto Limit = Clock::now() + Patience;
    auto BlackSince = Clock::now();
    bool Black = false;
    while (Clock::now() < Limit)
    {
        XImage* Pixel = XGetImage(X(FDisplay), DefaultRootWindow(X(FDisplay)), 8, ScreenHeight - 20, 1, 1, AllPlanes,
                                  ZPixmap);
        // The low four bits of each colour are ignored, so 0x0F0F0F is still black and 0x100000 is
        // not. A failed read counts as not black.
        const bool Now = Pixel && (XGetPixel(Pixel, 0, 0) & 0xF0F0F0) == 0;
        if (Pixel)
            XDestroyImage(Pixel);
        if (Now && !Black)
            BlackSince = Clock::now();
        Black = Now;
        // Black must hold for a full second; any other colour in between starts the count again.
        if (Black && Clock::now() - BlackSince >= std::chrono::seconds(1))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

bool ScreenBenchRig::RecordingGrows(bool Wanted, std::chrono::seconds Patience) const
{
    const auto SizeOf = [&] {
        std::error_code Error;
        const auto Size = std::filesystem::file_size(FRecordingPath, Error);
        // A file that is missing or cannot be read counts as empty, which neither answer accepts.
        return Error ? std::uintmax_t{0} : Size;
    };
    const auto Limit = Clock::now() + Patience;
    std::uintmax_t Last = SizeOf();
    auto Since = Clock::now();
    while (Clock::now() < Limit)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const std::uintmax_t Now = SizeOf();
        if (Now != Last)
        {
            // The first bytes appearing are not enough: 0 to 4096 is only noted, and 4096 to 8192
            // then proves growth.
            if (Wanted && Last > 0)
                return true;
            Last = Now;
            // Each change restarts the two seconds of rest that a stopped recording has to show.
            Since = Clock::now();
        }
        else if (!Wanted && Now > 0 && Clock::now() - Since >= std::chrono::seconds(2))
            return true;
    }
    return false;
}

PictureRate ScreenBenchRig::Measure(std::chrono::milliseconds Length)
{
    PictureRate Rate;
    SampleRow Row;
    // Returns before anything is measured; the caller takes Seconds not above zero as no picture
    // on the screen.
    if (!FindCard(X(FDisplay), Row))
        return Rate;
    Rate.PictureWidth = Row.Width;
    ::Display* D = X(FDisplay);
    const Window Root = DefaultRootWindow(D);
    // Four bytes a pixel, as the server holds its 24-bit screen.
    const std::size_t Bytes = static_cast<std::size_t>(Row.Width) * 4;
    std::vector<char> Previous, Current(Bytes);
    // Every few milliseconds: a picture shows for 40 ms at 25 a second.
    constexpr auto Period = std::chrono::milliseconds(4);
    const double ProgramBefore = CpuSeconds(FProgram), ServerBefore = CpuSeconds(FServer);
    const auto Start = Clock::now(), Stop = Start + Length;
    auto LastChange = Start;
    double Longest = 0;
    // Due times are counted from the start, so a late sample does not push back those after it.
    // Ten seconds make 2500 samples.
    for (auto Next = Start; Next < Stop; Next += Period)
    {
        std::this_thread::sleep_until(Next);
        XImage* Image = XGetImage(D, Root, Row.Left, Row.Y, static_cast<unsigned>(Row.Width), 1, AllPlanes, ZPixmap);
        if (!Image)
            continue;
        const auto Now = Clock::now();
        std::memcpy(Current.data(), Image->data, std::min(Bytes, static_cast<std::size_t>(Image->bytes_per_line)));
        XDestroyImage(Image);
        // The first row read is only the reference and does not count as a new picture.
        if (Previous.empty())
            Previous = Current;
        else if (std::memcmp(Previous.data(), Current.data(), Bytes) != 0)
        {
            // One difference counts as one picture, so pictures that come and go between two
            // samples are not seen.
            ++Rate.Pictures;
            Longest = std::max(Longest, std::chrono::duration<double, std::milli>(Now - LastChange).count());
            LastChange = Now;
            // The new row becomes the reference; the old buffer is overwritten by the next sample.
            Previous.swap(Current);
        }
    }
    const auto Ended = Clock::now();
    // Counts the still that is open at the end as well. A picture frozen for the whole 10 seconds
    // thus gives 10000 ms and not 0.
    Longest = std::max(Longest, std::chrono::duration<double, std::milli>(Ended - LastChange).count());
    Rate.Seconds = std::chrono::duration<double>(Ended - Start).count();
    Rate.LongestStillMs = Longest;
    // Processor seconds over elapsed seconds: 4.2 used in 10 make 0.42 cores, and a program busy
    // on two cores can reach 2.
    Rate.ProgramCores = (CpuSeconds(FProgram) - ProgramBefore) / Rate.Seconds;
    Rate.ServerCores = (CpuSeconds(FServer) - ServerBefore) / Rate.Seconds;
    return Rate;
}
} // namespace screen_bench
