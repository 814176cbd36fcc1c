// Shows the skinned demo form on the display backend that starts (QEL_DISPLAY=headless|sdl
// forces one). Usage: skin_demo <skin file> [--shots <folder>] [--seconds <n>]
// Runs the application loop for n seconds, or until the form is closed (one second on the
// headless backend when no time is given). With --shots the form's picture is written to
// <folder>/skin_demo.png once it has been drawn.

#include "TSkinDemoForm.h"

#include "display/Display.h"
#include "vcl/SysUtilsParams.h"
#include "vcl/TApplication.h"
#include "vcl/TTimer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

// Font configuration keeps its caches for the life of the process; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv)
{
    SetCommandLine(argc, argv);
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: skin_demo <skin file> [--shots <folder>] [--seconds <n>]\n");
        return 2;
    }
    const std::string skin = argv[1];
    std::string shots;
    int seconds = 0;
    for (int i = 2; i + 1 < argc; i += 2)
    {
        if (std::strcmp(argv[i], "--shots") == 0)
            shots = argv[i + 1];
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atoi(argv[i + 1]);
    }
    const std::string backend = display::Start();
    std::printf("display backend: %s\n", backend.c_str());
    if (seconds <= 0 && backend == "headless")
        seconds = 1;

    Application->Initialize();
    Application->SetTitle("Skin demo");
    TSkinDemoForm* Form = nullptr;
    try
    {
        Form = new TSkinDemoForm(Application, skin);
    }
    catch (const std::exception& E)
    {
        std::fprintf(stderr, "skin_demo: %s\n", E.what());
        return 1;
    }
    Form->Show();

    TTimer ShotTimer(nullptr);
    ShotTimer.SetEnabled(!shots.empty());
    ShotTimer.SetInterval(300);
    auto TakeShot = [&](TObject*) {
        ShotTimer.SetEnabled(false);
        const std::string path = shots + "/skin_demo.png";
        const bool written = display::SaveWindowImage(Form->Handle(), path);
        std::printf("%s %s\n", written ? "wrote" : "could not write", path.c_str());
    };
    ShotTimer.SetOnTimer(TakeShot);
    TTimer EndTimer(nullptr);
    EndTimer.SetEnabled(seconds > 0);
    EndTimer.SetInterval(static_cast<unsigned>(seconds > 0 ? seconds : 1) * 1000);
    EndTimer.SetOnTimer([&](TObject*) {
        if (ShotTimer.Enabled())
            TakeShot(&ShotTimer);
        Application->Terminate();
    });
    Application->Run();
    return 0;
}
