// Shows the tuner control on a form over the capture servers registered in the build's
// installation root (QEL_DISPLAY=headless|sdl forces a display backend).
// Usage: tuner_demo [--shots <folder>] [--seconds <n>]
// It detects the tuners, starts the first one on its first channel and shows its live picture;
// the buttons drive the rest. With --shots the form's picture is written to
// <folder>/tuner_demo.png once the live picture is shown (exit code 1 when it could not be
// written or no picture came within 90 s: a loaded machine's tuner start can take most of a minute).

#include "TTunerDemoForm.h"

#include "DemoRun.h"
#include "com/Apartment.h"
#include "display/Display.h"
#include "vcl/SysUtilsParams.h"
#include "vcl/TApplication.h"
#include "vcl/TTimer.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv)
{
    SetCommandLine(argc, argv);
    demo_support::TDemoOptions Options = demo_support::ParseDemoOptions(argc, argv, 1);
    const bool Headless = demo_support::StartDemoDisplay(Options) == "headless";
    if (!Options.Shots.empty() && Headless)
        Options.Seconds = 0; // the run ends with the picture
    CoInitialize(nullptr);
    std::error_code Ignored;
    const std::string Work = (std::filesystem::temp_directory_path() / "tuner_demo").string();
    std::filesystem::create_directories(Work, Ignored);

    Application->Initialize();
    Application->SetTitle("Tuner demo");
    int Code = 0;
    {
        TTunerDemoForm* Form = nullptr;
        try
        {
            Form = new TTunerDemoForm(Application, Work);
        }
        catch (const std::exception& E)
        {
            std::fprintf(stderr, "tuner_demo: %s\n", E.what());
            CoUninitialize();
            return 1;
        }
        Form->Show();
        Form->StartFirstTuner();

        // With --shots: the picture once the live picture shows (or after 90 s without one).
        const auto Began = std::chrono::steady_clock::now();
        bool ShotDone = Options.Shots.empty();
        bool ShotFailed = false;
        TTimer Shot(nullptr);
        Shot.SetEnabled(!ShotDone);
        Shot.SetInterval(100);
        int PicturesSeen = 0;
        Shot.SetOnTimer([&](TObject*) {
            const bool TimedOut = std::chrono::steady_clock::now() - Began > std::chrono::seconds(90);
            // A few ticks after the first picture, so that the window has painted it.
            if (Form->HasPicture())
                ++PicturesSeen;
            if (PicturesSeen < 5 && !TimedOut)
                return;
            Shot.SetEnabled(false);
            ShotDone = true;
            ShotFailed = TimedOut || !demo_support::WriteDemoShot(Form->Handle(), Options.Shots, "tuner_demo.png");
            if (TimedOut)
                std::fprintf(stderr, "tuner_demo: no live picture within 90 s\n");
            if (Options.Seconds <= 0)
                Application->Terminate();
        });
        TTimer End(nullptr);
        End.SetEnabled(Options.Seconds > 0);
        End.SetInterval(static_cast<unsigned>(Options.Seconds > 0 ? Options.Seconds : 1) * 1000);
        End.SetOnTimer([&](TObject*) {
            if (ShotDone)
                Application->Terminate();
        });
        Application->Run();
        Code = ShotFailed ? 1 : 0;
        Form->Shutdown();
        delete Form;
    }
    CoUninitialize();
    // The display's thread ends before exit finalises the libraries it draws with.
    display::Stop();
    return Code;
}
