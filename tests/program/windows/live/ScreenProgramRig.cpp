/*
 * Runs the whole program inside a test process and gives tests ways to drive it and look at it.
 * The constructor prepares the display, COM and the registered modules; Create then makes the data
 * module and windows, Show displays the screen window, and Close takes them down so that Create
 * can follow again. Tests move the program forward through the pumping and clock methods, since
 * its timers and events arrive as messages on the test's thread. Windows and module are also
 * reachable through the program's globals, which Create sets and Close clears. Free functions
 * write favourites files and work out expected picture colours.
 */
#include "ScreenProgramRig.h"

#include "analog/IVantorATV.h"
#include "broadcast/ChannelPlan.h"
#include "broadcast/DeviceSet.h"
#include "broadcast/TestCard.h"
#include "com/Apartment.h"
#include "com/ClassObjects.h"
#include "com/ServerLibrary.h"
#include "controls/SkinDataKinds.h"
#include "core/CEventsManager.h"
#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "core/QELRegistry.h"
#include "devices/CATVControlWrapper.h"
#include "devices/CChannelList.h"
#include "devices/CHestanWrapper.h"
#include "devices/_tagTVChannel.h"
#include "display/Display.h"
#include "support/WithheldDeadline.h"
#include "vcl/TApplication.h"
#include "vcl/TTimer.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmScreen.h"
#include "windows/TfrmSnapshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace screen_test
{
namespace
{
// The comparison is a case-sensitive substring search, so a short text can match several devices
// and an empty one matches every device.
bool Matches(const broadcast::DeviceInfo& Device, const std::string& Text)
{
    return Device.FriendlyName.find(Text) != std::string::npos || Device.ModelText.find(Text) != std::string::npos;
}

int Clamp(double Value)
{
    // Adding 0.5 before the cast rounds positive values to the nearest integer: 254.4 gives 254
    // and 254.6 gives 255. Values below zero end at 0 whichever way the cast truncates them.
    return std::clamp(static_cast<int>(Value + 0.5), 0, 255);
}
} // namespace

ScreenProgramRig::ScreenProgramRig(bool WallClock) : FAppDir(QEL_INSTALLED_APP_DIR)
{
    if (!WallClock)
        FClock = std::make_unique<WinKernel::FakeClock>();
    display::UseHeadless(SIZE{1024, 768});
    // On the wall clock no audio device at all: the player's silent sink takes the sound at
    // exactly the pace a device would, where SDL's dummy device, on a loaded machine, takes it
    // slower than real time and so slows the picture it paces.
    setenv("SDL_AUDIODRIVER", WallClock ? "none" : "dummy", 1);
    FInitialized = CoInitialize(nullptr) == S_OK;
    // FRoot, a member, is constructed before this body runs, so the registration lands in the
    // test's own root.
    RegisterProgramModules();
    if (FClock)
        FTicker = std::make_unique<tuner_tests::ClockTicker>(*FClock, 10, std::chrono::milliseconds(10));
    RegisterQELSkinDataKinds();
}

ScreenProgramRig::~ScreenProgramRig()
{
    // The windows and the module must be gone before COM frees the server libraries and shuts
    // down, as they may still hold objects from them.
    Close();
    // The device set is a singleton that outlives the rig, so a device left unplugged would be
    // missing for the next test in the process.
    for (const std::string& Path : FUnplugged)
        broadcast::DeviceSet::Instance().Plug(Path);
    FTicker.reset();
    CoFreeUnusedLibraries();
    if (FInitialized)
        CoUninitialize();
}

void ScreenProgramRig::Close()
{
    // Windows go in the reverse order of their creation and before the module. Deleting null does
    // nothing and each global is cleared, so the destructor may call this again after a test has
    // closed the program itself.
    delete frmSnapshots;
    frmSnapshots = nullptr;
    delete frmFavorites;
    frmFavorites = nullptr;
    delete frmControl;
    frmControl = nullptr;
    delete frmScreen;
    frmScreen = nullptr;
    // Unsubscribing needs both the manager and the subscriber alive, so it comes before either is
    // released.
    if (FModule && FSubscriber)
        FModule->EventsManager->Unsubscribe(FSubscriber.get());
    FSubscriber.reset();
    FModule.reset();
    AppDataModule = nullptr;
    FLanguages.reset();
    AppClosing = false;
    StartCompact = false;
    // Handles what the teardown left in the queue, so that a following Create does not start with
    // old messages.
    Application->ProcessMessages();
}

void ScreenProgramRig::UseAppCopy()
{
    namespace fs = std::filesystem;
    const fs::path Installed(QEL_INSTALLED_APP_DIR);
    const fs::path Copy = fs::path(Root()) / "app";
    fs::create_directories(Copy);
    for (const char* File : {"DVBS_transponders.xml", "DVBT_networks.xml", "DVBC_networks.xml", "ATSC_networks.xml"})
        fs::copy_file(Installed / File, Copy / File, fs::copy_options::overwrite_existing);
    // Unlike the file copies, which overwrite, creating the link throws if it already exists, so
    // one root takes one call.
    fs::create_directory_symlink(Installed / "Skins", Copy / "Skins");
    FAppDir = Copy.string();
}

void WriteDvbtFavourites(const std::string& Path, int Last, const std::vector<DvbtFavouriteGroup>& Groups)
{
    std::ofstream Out(Path, std::ios::binary);
    // The type word is streamed as an integer, so 0x0302 appears in the file as 770. Names go in
    // unescaped and must not contain XML markup characters.
    Out << "<?xml version=\"1.0\"?><settings><device name=\"" << DvbtTunerName << "\" type=\"" << DvbtTypeWord
        << "\"><channels last=\"" << Last << "\">";
    // The index runs on across groups instead of restarting in each, which lets Last name a
    // favourite by one number.
    int Index = 0;
    for (const DvbtFavouriteGroup& Group : Groups)
    {
        Out << "<group uid=\"" << Group.Uid << "\">";
        for (const DvbtFavourite& F : Group.Favourites)
            Out << "<channel name=\"" << F.Name << "\" num=\"" << F.Service << "\" index=\"" << Index++
                << "\" provider=\"0\" network=\"" << F.Network << "\" audioindex=\"0\" dtype=\"1\" protect=\""
                << (F.Scrambled ? "True" : "False") << "\"/>";
        Out << "</group>";
    }
    Out << "</channels></device></settings>";
}

void WriteTwoMultiplexFavourites(const std::string& Path, int Last)
{
    // The positions come out as 0 for Spree TV, 1 for Havel TV and 2 for Stadt TV, so Last = 2
    // selects the one on the other network.
    WriteDvbtFavourites(Path, Last, {{1001, {{"Spree TV", 0, 0}, {"Havel TV", 1, 0}}}, {1003, {{"Stadt TV", 0, 2}}}});
}

WhenShown::WhenShown(std::function<bool()> Shown, std::function<void()> Act)
    : FDriver(std::make_unique<TTimer>(nullptr))
{
    FDriver->SetInterval(50);
    FDriver->SetOnTimer([this, Shown = std::move(Shown), Act = std::move(Act)](TObject*) {
        if (!Shown())
            return;
        // Switched off before the action, because the action may run a message loop of its own in
        // which the timer would fire again and repeat it.
        FDriver->SetEnabled(false);
        Act();
    });
    FDriver->SetEnabled(true);
}

// Defined here because the header only forward-declares TTimer, and unique_ptr needs the complete
// type to delete it.
WhenShown::~WhenShown() = default;

std::string ScreenProgramRig::DevicePath(const std::string& NameOrModel)
{
    // The first match wins; an empty path means that no plugged device matched.
    for (const broadcast::DeviceInfo& Device : broadcast::DeviceSet::Instance().PluggedDevices())
        if (Matches(Device, NameOrModel))
            return Device.DevicePath;
    return {};
}

void ScreenProgramRig::KeepOnlyDevices(const std::vector<std::string>& NamesOrModels)
{
    for (const broadcast::DeviceInfo& Device : broadcast::DeviceSet::Instance().PluggedDevices())
    {
        if (std::any_of(NamesOrModels.begin(), NamesOrModels.end(),
                        [&](const std::string& Text) { return Matches(Device, Text); }))
            continue;
        // Only devices this call really unplugged are remembered, so the destructor plugs back
        // exactly those.
        if (broadcast::DeviceSet::Instance().Unplug(Device.DevicePath))
            FUnplugged.push_back(Device.DevicePath);
    }
}

void ScreenProgramRig::Create()
{
    AppClosing = false;
    CanStart = true;
    StartCompact = false;
    // These values are written before the language data and the module are made, so both start
    // with them in place.
    QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
    Machine.WriteString("AppPath", FAppDir + "/");
    Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
    // The windows take their texts from the installed language file, as in the program (unless
    // the test made its own language data).
    if (!LanguageData)
    {
        // Points at the installed folder even after UseAppCopy, since the copy holds only the
        // network files and the skins link.
        Machine.WriteString("PathToExe", std::string(QEL_INSTALLED_APP_DIR) + "/QELMorvik");
        FLanguages = std::make_unique<TLanguageData>(nullptr);
    }
    FModule = std::make_unique<TAppDataModule>(nullptr, &FTargets);
    // The global is a plain pointer to what FModule owns, set before the windows are constructed.
    AppDataModule = FModule.get();
    FModule->Logs.SetEnabled(true);
    // The rig owns the subscriber it gets here, so Close has to unsubscribe it before destroying
    // it. The handlers add to the public counters, which neither Create nor Close resets: after a
    // restart, compare with an earlier count.
    FSubscriber.reset(FModule->EventsManager->Subscribe());
    FSubscriber->OnTunerStarted = [this] { ++TunerStarted; };
    FSubscriber->OnTunerRestarted = [this] { ++TunerRestarted; };
    FSubscriber->OnTunerStopped = [this] { ++TunerStopped; };
    FSubscriber->OnFormatReady = [this] { ++FormatReady; };
    FSubscriber->OnDeviceListChanged = [this] { ++DeviceListChanged; };
    // Made without an owner, so the windows live until Close deletes them; call Close before a
    // second Create.
    frmScreen = new TfrmScreen(nullptr);
    frmControl = new TfrmControl(nullptr);
    frmFavorites = new TfrmFavorites(nullptr);
    frmSnapshots = new TfrmSnapshots(nullptr);
}

void ScreenProgramRig::Show()
{
    frmScreen->Show();
}

bool ScreenProgramRig::PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    testing_support::WithheldDeadline Limit{std::chrono::milliseconds(timeoutMs)};
    // The condition is asked before the deadline, so a state reached during the last pass still
    // counts as success.
    while (!done())
    {
        if (Limit.Passed())
            return false;
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool ScreenProgramRig::PumpEachUntil(const std::function<bool()>& done, int timeoutMs)
{
    testing_support::WithheldDeadline Limit{std::chrono::milliseconds(timeoutMs)};
    MSG Msg;
    while (!done())
    {
        if (Limit.Passed())
            return false;
        // Sleeps only when the queue is empty; otherwise one message is handled and the condition
        // is asked again.
        if (!PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        else if (Msg.message == WM_QUIT)
            Application->Terminate(); // the program's loop ends, as at the application's own
        else
            Application->DispatchRetrieved(Msg);
    }
    return true;
}

unsigned long long ScreenProgramRig::Now()
{
    return tuner_tests::ClockTicker::Now();
}

bool ScreenProgramRig::RunClock(unsigned long long ms)
{
    const unsigned long long End = Now() + ms;
    // The real-time limit is ten times the span plus ten seconds: 500 ms of test clock may take up
    // to 15 s. While the clock is stopped the end is not reached and the result is false.
    return PumpUntil([End] { return Now() >= End; }, static_cast<int>(ms) * 10 + 10000);
}

void ScreenProgramRig::StopClock()
{
    if (FTicker)
        FTicker->Pause();
}

void ScreenProgramRig::RunClockOn()
{
    if (FTicker)
        FTicker->Resume();
}

bool ScreenProgramRig::StepClock(unsigned long long ms)
{
    if (!FClock)
        return false;
    for (unsigned long long Left = ms; Left > 0;)
    {
        // The last step takes the remainder: 25 ms goes as 10, 10 and 5.
        const unsigned long long Step = std::min(Left, 10ULL);
        FClock->Advance(Step);
        Left -= Step;
        Application->ProcessMessages();
    }
    return true;
}

bool ScreenProgramRig::SkipClock(unsigned long long ms)
{
    if (!FClock)
        return false;
    FClock->Advance(ms);
    return true;
}

std::vector<std::string> ScreenProgramRig::LogLines() const
{
    std::vector<std::string> Lines;
    // The file is read afresh on each call, and a log that cannot be opened gives no lines. The
    // folder comes from the module, so this needs a Create without a later Close.
    std::ifstream Log(FModule->Paths.DataFolder + "/app.log");
    for (std::string Line; std::getline(Log, Line);)
        Lines.push_back(Line);
    return Lines;
}

bool ScreenProgramRig::Logged(const std::string& Text) const
{
    const auto Lines = LogLines();
    // Lines are searched one by one, so a text that spans a line break is not found.
    return std::any_of(Lines.begin(), Lines.end(),
                       [&](const std::string& L) { return L.find(Text) != std::string::npos; });
}

bool ScreenProgramRig::AddAnalogFavourites(const std::vector<int>& Channels)
{
    // Needs the screen and favourites windows from Create. The wrapper is held just for this call,
    // to read the tuner's current settings.
    std::unique_ptr<CATVControlWrapper> Analog(frmScreen->HestanWrapper()->CreateATVWrapper());
    if (!Analog)
        return false;
    ULONG Standard = 0;
    (*Analog)->get_appliedVideoStandardNum(&Standard);
    CChannelList* List = frmFavorites->GetChannelList();
    List->SelectGroup(1);
    for (const int Number : Channels)
    {
        auto* Channel = dynamic_cast<_tagTVChannel*>(List->NewChannel());
        if (!Channel)
            return false;
        Channel->name = "Channel " + std::to_string(Number);
        Channel->num = Number;
        Channel->input = Analog->GetAppliedTunerInputNum();
        Channel->videosource = Analog->GetTunerInputMode();
        Channel->country = 83;
        Channel->videostandard = static_cast<std::int32_t>(Standard);
        Channel->videofrequency = static_cast<std::int32_t>(broadcast::ChannelPlan::VideoFrequencyHz(49, Number));
    }
    // Reached only when all the channels were made; an early return leaves those already added in
    // the list without this refill.
    frmFavorites->FillList(false, true);
    return true;
}

void RegisterProgramModules()
{
    for (const char* Path : {QEL_HESTAN4_MODULE, QEL_ANALOG_SERVER, QEL_DIGITAL_SERVER})
    {
        std::unique_ptr<ServerLibrary> Library;
        std::string Error;
        // EXPECT lets the loop go on after a failure, so one run reports every module that fails
        // to load or register.
        EXPECT_EQ(ServerLibrary::Load(Path, Library, Error), S_OK) << Error;
        if (Library)
        {
            EXPECT_EQ(Library->RegisterServer(), S_OK) << Path;
        }
    }
}

bool NearColour(std::uint32_t Actual, std::uint32_t Expected, int Tolerance)
{
    // Each colour byte is compared alone and the top byte is ignored. With tolerance 40, red 0x10
    // against 0x38 passes (difference 40) and against 0x39 fails.
    for (int Shift : {0, 8, 16})
        if (std::abs(static_cast<int>((Actual >> Shift) & 0xFF) - static_cast<int>((Expected >> Shift) & 0xFF)) >
            Tolerance)
            return false;
    return true;
}

std::uint32_t TestCardColour(int Width, int Height, int X, int Y)
{
    // Each chroma plane has half the width and half the height, hence a quarter of the samples;
    // width and height should be even.
    std::vector<uint8_t> Y0(static_cast<size_t>(Width * Height)), U(static_cast<size_t>(Width * Height / 4)),
        V(static_cast<size_t>(Width * Height / 4));
    broadcast::YuvPlanes Planes{Y0.data(), U.data(), V.data(), Width, Width / 2, Width / 2, Width, Height};
    broadcast::TestCard(Width, Height, "card", 0).Paint(Planes, 0, "");
    // One chroma sample serves a 2 by 2 block. For width 8 and the point (5, 3), luma index is 3 *
    // 8 + 5 = 29 and chroma index is 1 * 4 + 2 = 6.
    return YuvColour(Y0[static_cast<size_t>(Y * Width + X)], U[static_cast<size_t>(Y / 2 * (Width / 2) + X / 2)],
                     V[static_cast<size_t>(Y / 2 * (Width / 2) + X / 2)]);
}

std::uint32_t YuvColour(int Luma, int U, int V)
{
    // Luma 16 becomes 0 and 235 about 255, while chroma 128 is neutral. Luma 81 with U 90 and V
    // 240 gives red 254 and clamps green and blue to 0, so 0xFE0000.
    const double L = 1.164 * (Luma - 16);
    const double Cb = U - 128;
    const double Cr = V - 128;
    return static_cast<std::uint32_t>(Clamp(L + 1.596 * Cr)) << 16 |
           static_cast<std::uint32_t>(Clamp(L - 0.392 * Cb - 0.813 * Cr)) << 8 |
           static_cast<std::uint32_t>(Clamp(L + 2.017 * Cb));
}
} // namespace screen_test
