#include "DemoRun.h"

#include "display/Display.h"
#include "vcl/TApplication.h"
#include "vcl/TForm.h"
#include "vcl/TTimer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

// Font configuration keeps its caches for the life of the process; that is not a leak of ours.
// Every demo links this file, so one suppression serves them all. SDL keeps the error text of a
// thread it did not make (the tuner control's operation thread starts the player's sound) in that
// thread's own block, which it never frees.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libSDL2-2.0.so\n";
}

namespace demo_support
{
TDemoOptions ParseDemoOptions(int argc, char** argv, int First)
{
    TDemoOptions Options;
    for (int i = First; i + 1 < argc; i += 2)
    {
        if (std::strcmp(argv[i], "--shots") == 0)
            Options.Shots = argv[i + 1];
        else if (std::strcmp(argv[i], "--seconds") == 0)
            Options.Seconds = std::atoi(argv[i + 1]);
    }
    return Options;
}

std::string StartDemoDisplay(TDemoOptions& Options)
{
    const std::string Backend = display::Start();
    std::printf("display backend: %s\n", Backend.c_str());
    if (Options.Seconds <= 0 && Backend == "headless")
        Options.Seconds = 1;
    return Backend;
}

bool WriteDemoShot(HWND Window, const std::string& Folder, const std::string& Name)
{
    const std::string Path = Folder + "/" + Name;
    std::error_code Error;
    std::filesystem::create_directories(Folder, Error);
    const bool Written = !Error && display::SaveWindowImage(Window, Path);
    if (Written)
        std::printf("wrote %s\n", Path.c_str());
    else
        std::fprintf(stderr, "could not write %s%s%s\n", Path.c_str(), Error ? ": " : "",
                     Error ? Error.message().c_str() : "");
    return Written;
}

int RunDemoForm(TForm* Form, const TDemoOptions& Options, const std::string& ShotName,
                const std::function<bool()>& Ready)
{
    bool ShotFailed = false;
    int Waits = 0;
    auto Settled = [&] { return !Ready || Ready() || ++Waits > 33; };
    // The picture is taken once the loop has shown and painted the form.
    TTimer ShotTimer(nullptr);
    ShotTimer.SetEnabled(!Options.Shots.empty());
    ShotTimer.SetInterval(300);
    auto TakeShot = [&](TObject*) {
        if (!Settled())
            return;
        ShotTimer.SetEnabled(false);
        if (!WriteDemoShot(Form->Handle(), Options.Shots, ShotName))
            ShotFailed = true;
        // A run for a picture ends with it, unless it was given a time.
        if (Options.Seconds <= 0)
            Application->Terminate();
    };
    ShotTimer.SetOnTimer(TakeShot);
    TTimer EndTimer(nullptr);
    EndTimer.SetEnabled(Options.Seconds > 0);
    EndTimer.SetInterval(static_cast<unsigned>(Options.Seconds > 0 ? Options.Seconds : 1) * 1000);
    EndTimer.SetOnTimer([&](TObject*) {
        // A shot not taken yet (a very short run) is taken now, once the form has settled.
        if (ShotTimer.Enabled())
        {
            TakeShot(&ShotTimer);
            if (ShotTimer.Enabled())
            {
                EndTimer.SetInterval(300);
                return;
            }
        }
        Application->Terminate();
    });
    Application->Run();
    // The display's thread ends before exit finalises the libraries it draws with; the form goes
    // after it, without a window on the screen.
    display::Stop();
    return ShotFailed ? 1 : 0;
}
} // namespace demo_support
