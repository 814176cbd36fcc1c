#include "DemoRun.h"

#include "display/Display.h"
#include "vcl/TApplication.h"
#include "vcl/TForm.h"
#include "vcl/TTimer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

void RunDemoForm(TForm* Form, const TDemoOptions& Options, const std::string& ShotName)
{
    // The picture is taken once the loop has shown and painted the form.
    TTimer ShotTimer(nullptr);
    ShotTimer.SetEnabled(!Options.Shots.empty());
    ShotTimer.SetInterval(300);
    auto TakeShot = [&](TObject*) {
        ShotTimer.SetEnabled(false);
        const std::string Path = Options.Shots + "/" + ShotName;
        const bool Written = display::SaveWindowImage(Form->Handle(), Path);
        std::printf("%s %s\n", Written ? "wrote" : "could not write", Path.c_str());
    };
    ShotTimer.SetOnTimer(TakeShot);
    TTimer EndTimer(nullptr);
    EndTimer.SetEnabled(Options.Seconds > 0);
    EndTimer.SetInterval(static_cast<unsigned>(Options.Seconds > 0 ? Options.Seconds : 1) * 1000);
    EndTimer.SetOnTimer([&](TObject*) {
        // A shot not taken yet (a very short run) is taken now.
        if (ShotTimer.Enabled())
            TakeShot(&ShotTimer);
        Application->Terminate();
    });
    Application->Run();
}
} // namespace demo_support
