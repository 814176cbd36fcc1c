/*
 * Builds a working tuner setup for live tests: the constructor brings up COM, the registered
 * modules, the form, the control and the wrapper in that order, and the destructor takes them down
 * from the wrapper back. StartTuner builds on Detect, whose index refers to the wrapper's freshly
 * detected list. Window messages are handled while PumpUntil or PumpFor runs, so tests wait
 * through these. ProbeFile stands apart and reads ffprobe's text output.
 */
#include "LiveTunerRig.h"

#include "ToolRunner.h"
#include "com/Apartment.h"
#include "com/ClassObjects.h"
#include "com/ServerLibrary.h"
#include "display/Display.h"
#include "support/WithheldDeadline.h"
#include "tuner/host/TCHestan4.h"
#include "vcl/TApplication.h"
#include "vcl/TForm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace live_test
{
LiveTunerRig::LiveTunerRig(TScreen Screen)
{
    // UseSdl is tried only when asked for; if it fails the rig falls back to headless, and OnSdl()
    // reports what was really obtained.
    FOnSdl = Screen == TScreen::Sdl && display::UseSdl();
    if (!FOnSdl)
        display::UseHeadless();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FInitialized = CoInitialize(nullptr) == S_OK;
    for (const char* path : {QEL_HESTAN4_MODULE, QEL_ANALOG_SERVER, QEL_DIGITAL_SERVER})
    {
        std::unique_ptr<ServerLibrary> module;
        std::string error;
        // EXPECT rather than ASSERT: a module that fails to load is reported and the loop goes on
        // to the next.
        EXPECT_EQ(ServerLibrary::Load(path, module, error), S_OK) << error;
        if (module)
        {
            EXPECT_EQ(module->RegisterServer(), S_OK) << path;
        }
    }
    FForm = std::make_unique<TForm>(nullptr);
    FForm->SetBorderStyle(bsNone);
    FForm->SetBounds(50, 50, 340, 260);
    // The form owns the control, so FHost is a plain pointer that dies with FForm.
    FHost = new TCHestan4(FForm.get());
    FHost->SetParent(FForm.get());
    FHost->SetBounds(10, 10, 320, 240);
    FForm->Show();
    PumpFor(10);
    FWrapper = std::make_unique<CHestanWrapper>(FHost->DefaultInterface());
}

LiveTunerRig::~LiveTunerRig()
{
    // The wrapper works on the control's interface, so it goes before the form that owns the
    // control.
    FWrapper.reset();
    FForm.reset();
    PumpFor(10);
    CoFreeUnusedLibraries();
    if (FInitialized)
        CoUninitialize();
    if (FOnSdl)
        display::Stop();
}

bool LiveTunerRig::PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    testing_support::WithheldDeadline Limit{std::chrono::milliseconds(timeoutMs)};
    // done() is asked before the limit, so a condition met during the last pass still counts.
    while (!done())
    {
        if (Limit.Passed())
            return false;
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void LiveTunerRig::PumpFor(int ms)
{
    for (testing_support::WithheldDeadline Limit{std::chrono::milliseconds(ms)}; !Limit.Passed();)
    {
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

int LiveTunerRig::Detect(const std::string& name, int typeWord)
{
    FWrapper->tunerTypeMask = 31;
    if (!FWrapper->RedetectTuners())
        return -1;
    int found = -1;
    // The name and type getters read the current tuner, hence the selection in each pass; of equal
    // entries the first wins.
    for (int i = 0; i < FWrapper->GetTunerCount() && found < 0; ++i)
    {
        FWrapper->SetTunerNum(i);
        if (FWrapper->GetTunerName() == name && FWrapper->GetTunerTypeWord() == typeWord)
            found = i;
    }
    return found;
}

bool LiveTunerRig::StartTuner(const std::string& name, int typeWord)
{
    const int index = Detect(name, typeWord);
    if (index < 0)
        return false;
    FWrapper->SetTunerNum(index);
    const std::string app = std::string(QEL_INSTALLED_APP_DIR) + "/";
    const char* const files[] = {"DVBS_transponders.xml", "DVBT_networks.xml", "DVBC_networks.xml",
                                 "ATSC_networks.xml"};
    for (int i = 0; i < 4; ++i)
    {
        FWrapper->XMLInfo[i].path = app + files[i];
        FWrapper->XMLInfo[i].loaded = false;
    }
    FWrapper->StartTuner();
    if (!FWrapper->IsTunerStarted())
        return false;
    // A digital tuner previews once a service is selected.
    FWrapper->SetPreview(true);
    return true;
}

Probe ProbeFile(const std::string& path)
{
    Probe probe;
    // One name a stream, blank-separated (ffprobe may add empty fields and lines).
    const std::string out = testing_support::RunTool({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name",
                                                      "-of", "csv=p=0", path})
                                .Out;
    std::string name;
    // The added newline closes a last name without one, and empty names are skipped: "h264,\naac"
    // gives "h264 aac".
    for (const char c : out + "\n")
    {
        if (c == ',' || c == '\n')
        {
            if (!name.empty())
                probe.Codecs += (probe.Codecs.empty() ? "" : " ") + name;
            name.clear();
        }
        else
            name += c;
    }
    const auto duration = testing_support::RunTool({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                                                    "default=noprint_wrappers=1:nokey=1", path});
    // atof yields 0 for text without a number, so a missing duration reads as 0 seconds.
    probe.Seconds = std::atof(duration.Out.c_str());
    return probe;
}
} // namespace live_test
