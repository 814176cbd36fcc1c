// The control gallery: one page per control class registered on the palette page "KVDComponents",
// each with sample data, on the display backend that starts (QEL_DISPLAY=headless|sdl forces one).
// Usage: gallery [<installation folder>] [--page <class>] [--skin on|off] [--shots <folder>]
//                [--seconds <n>]
// The installation folder holds the form skin (default: the build's). --page opens that class's
// page (exit code 2 for a class the gallery does not show). With --shots and --page the page's
// picture is written to <folder>/<class>.png; with --shots alone every page's picture is written
// in turn and the gallery ends after the last; a run for one page's picture ends with it unless a
// time is given. Otherwise it runs for n seconds, or until the window is closed or Ctrl+C (one
// second on the headless backend when no time is given). The exit code is 1 when a picture could
// not be written.

#include "GalleryPages.h"
#include "TGalleryForm.h"

#include "DemoRun.h"
#include "vcl/SysUtilsParams.h"
#include "vcl/TApplication.h"
#include "vcl/TTimer.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

namespace
{
// The value of "--Name <value>" among the arguments from First on; empty when absent.
std::string GalleryOption(int argc, char** argv, int First, const char* Name)
{
    for (int i = First; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], Name) == 0)
            return argv[i + 1];
    return std::string();
}

// Writes each page's picture in turn, then ends the application loop.
int ShootEveryPage(TGalleryForm* Form, const std::string& Folder)
{
    const std::vector<String>& Names = Form->ClassNames();
    size_t Next = 0;
    bool Failed = false;
    TTimer Walk(nullptr);
    Walk.SetInterval(300);
    int Waits = 0;
    Walk.SetOnTimer([&](TObject*) {
        // A page that fills in later is given up to 10 s.
        if (Next < Names.size() && !GalleryPageReady() && ++Waits < 33)
            return;
        Waits = 0;
        if (Next < Names.size())
        {
            if (!demo_support::WriteDemoShot(Form->Handle(), Folder, Names[Next] + ".png"))
                Failed = true;
            if (++Next < Names.size())
            {
                Form->ShowPage(Names[Next]);
                return;
            }
        }
        Walk.SetEnabled(false);
        Application->Terminate();
    });
    if (!Names.empty())
        Form->ShowPage(Names.front());
    Walk.SetEnabled(true);
    Application->Run();
    return Failed ? 1 : 0;
}
} // namespace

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
    const std::string Page = GalleryOption(argc, argv, First, "--page");
    const std::string Skin = GalleryOption(argc, argv, First, "--skin");
    const bool EveryPage = Page.empty() && !Options.Shots.empty();
    demo_support::StartDemoDisplay(Options);

    Application->Initialize();
    Application->SetTitle("Control gallery");
    std::unique_ptr<TGalleryForm> Form;
    try
    {
        Form = std::make_unique<TGalleryForm>(nullptr, App);
    }
    catch (const std::exception& E)
    {
        std::fprintf(stderr, "gallery: %s\n", E.what());
        return 1;
    }
    Form->SetSkinned(Skin != "off");
    if (!Page.empty() && !Form->ShowPage(Page))
    {
        std::fprintf(stderr, "gallery: no page for \"%s\"; the pages are:", Page.c_str());
        for (const String& Name : Form->ClassNames())
            std::fprintf(stderr, " %s", Name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    Form->Show();
    const int Code = EveryPage
                         ? ShootEveryPage(Form.get(), Options.Shots)
                         : demo_support::RunDemoForm(Form.get(), Options, Page.empty() ? "gallery.png" : Page + ".png",
                                                     [] { return GalleryPageReady(); });
    Form.reset();
    return Code;
}
