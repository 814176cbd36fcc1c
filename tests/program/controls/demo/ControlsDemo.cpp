// Shows the skinned controls of the program's windows on the display backend that starts
// (QEL_DISPLAY=headless|sdl forces one).
// Usage: program_controls_demo [<installation folder>] [--shots <folder>] [--seconds <n>]
// The installation folder holds the skins and "About.rtf" (default: the build's). Runs the
// application loop for n seconds, or until the form is closed or Ctrl+C (one second on the headless
// backend when no time is given). With --shots the small form over its shadow is written to
// <folder>/program_controls_demo_shadow.png and then the form's picture to
// <folder>/program_controls_demo.png, which ends the demo unless a time was given; the exit code is
// 1 when a picture could not be written.

#include "TControlsDemoForm.h"

#include "DemoRun.h"
#include "vcl/SysUtilsParams.h"
#include "vcl/TApplication.h"
#include "vcl/TTimer.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    SetCommandLine(argc, argv);
    std::string App = QEL_APP_DIR;
    int First = 1;
    if (argc > 1 && std::strncmp(argv[1], "--", 2) != 0)
    {
        App = argv[1];
        First = 2;
    }
    demo_support::TDemoOptions Options = demo_support::ParseDemoOptions(argc, argv, First);
    demo_support::StartDemoDisplay(Options);

    Application->Initialize();
    Application->SetTitle("Controls demo");
    TControlsDemoForm* Form = nullptr;
    try
    {
        Form = new TControlsDemoForm(Application, App);
    }
    catch (const std::exception& E)
    {
        std::fprintf(stderr, "program_controls_demo: %s\n", E.what());
        return 1;
    }
    Form->Show();
    Form->ShowShadowForm();
    TTimer ShadowShot(nullptr);
    ShadowShot.SetEnabled(!Options.Shots.empty());
    ShadowShot.SetInterval(400);
    bool ShadowWritten = Options.Shots.empty();
    ShadowShot.SetOnTimer([&](TObject*) {
        ShadowShot.SetEnabled(false);
        std::error_code Ignored;
        std::filesystem::create_directories(Options.Shots, Ignored);
        const std::string Path = Options.Shots + "/program_controls_demo_shadow.png";
        ShadowWritten = Form->SaveShadowPicture(Path);
        std::printf("%s %s\n", ShadowWritten ? "wrote" : "could not write", Path.c_str());
    });
    // The form's picture (which ends a run for pictures) comes after the shadow's.
    const int Code = demo_support::RunDemoForm(Form, Options, "program_controls_demo.png",
                                               [&] { return !ShadowShot.Enabled(); });
    return Code != 0 || ShadowWritten ? Code : 1;
}
