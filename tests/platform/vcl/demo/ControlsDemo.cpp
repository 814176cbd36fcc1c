// Shows a form with one of each standard control on the display backend that starts
// (QEL_DISPLAY=headless|sdl forces one). Usage: controls_demo [--shots <folder>] [--seconds <n>]
// Runs the application loop for n seconds, or until the form is closed (on the headless backend,
// where nobody can close it, for one second when no time is given). With --shots the form's
// picture is written to <folder>/controls_demo.png once it has been drawn.

#include "TDemoForm.h"

#include "display/Display.h"
#include "vcl/SysUtilsParams.h"
#include "vcl/TApplication.h"
#include "vcl/TTimer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Font configuration keeps its caches for the life of the process; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv)
{
    SetCommandLine(argc, argv);
    std::string shots;
    int seconds = 0;
    for (int i = 1; i + 1 < argc; i += 2)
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
    Application->SetTitle("Controls demo");
    TDemoForm* Form = nullptr;
    Application->CreateForm(Form);

    // The picture is taken once the loop has shown and painted the form.
    TTimer ShotTimer(nullptr);
    ShotTimer.SetEnabled(!shots.empty());
    ShotTimer.SetInterval(300);
    auto TakeShot = [&](TObject*) {
        ShotTimer.SetEnabled(false);
        const std::string path = shots + "/controls_demo.png";
        const bool written = display::SaveWindowImage(Form->Handle(), path);
        std::printf("%s %s\n", written ? "wrote" : "could not write", path.c_str());
    };
    ShotTimer.SetOnTimer(TakeShot);
    TTimer EndTimer(nullptr);
    EndTimer.SetEnabled(seconds > 0);
    EndTimer.SetInterval(static_cast<unsigned>(seconds > 0 ? seconds : 1) * 1000);
    EndTimer.SetOnTimer([&](TObject*) {
        // A shot not taken yet (a very short run) is taken now.
        if (ShotTimer.Enabled())
            TakeShot(&ShotTimer);
        Application->Terminate();
    });
    Application->Run();
    return 0;
}
