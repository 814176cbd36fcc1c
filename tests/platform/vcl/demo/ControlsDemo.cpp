// Shows a form with one of each standard control on the display backend that starts
// (QEL_DISPLAY=headless|sdl forces one). Usage: controls_demo [--shots <folder>] [--seconds <n>]
// Runs the application loop for n seconds, or until the form is closed (on the headless backend,
// where nobody can close it, for one second when no time is given) or Ctrl+C. With --shots the
// form's picture is written to <folder>/controls_demo.png once it has been drawn, and the demo ends
// with it unless a time was given.

#include "TDemoForm.h"

#include "DemoRun.h"
#include "vcl/SysUtilsParams.h"
#include "vcl/TApplication.h"

int main(int argc, char** argv)
{
    SetCommandLine(argc, argv);
    demo_support::TDemoOptions Options = demo_support::ParseDemoOptions(argc, argv, 1);
    demo_support::StartDemoDisplay(Options);

    Application->Initialize();
    Application->SetTitle("Controls demo");
    TDemoForm* Form = nullptr;
    Application->CreateForm(Form);
    return demo_support::RunDemoForm(Form, Options, "controls_demo.png");
}
