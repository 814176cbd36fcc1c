// Shows the skinned demo form on the display backend that starts (QEL_DISPLAY=headless|sdl
// forces one). Usage: skin_demo <skin file> [--shots <folder>] [--seconds <n>]
// Runs the application loop for n seconds, or until the form is closed or Ctrl+C (one second on
// the headless backend when no time is given). With --shots the form's picture is written to
// <folder>/skin_demo.png once it has been drawn, and the demo ends with it unless a time was given.

#include "TSkinDemoForm.h"

#include "DemoRun.h"
#include "vcl/SysUtilsParams.h"
#include "vcl/TApplication.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    SetCommandLine(argc, argv);
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: skin_demo <skin file> [--shots <folder>] [--seconds <n>]\n");
        return 2;
    }
    const std::string skin = argv[1];
    demo_support::TDemoOptions Options = demo_support::ParseDemoOptions(argc, argv, 2);
    demo_support::StartDemoDisplay(Options);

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
    return demo_support::RunDemoForm(Form, Options, "skin_demo.png");
}
