/*
 * Prepares a private environment for a window benchmark, runs the windows in it and puts things
 * back afterwards. The constructor sets the root, display, modules and devices before it makes the
 * data module; Start then makes the windows, so favourites and the device choice belong between
 * the two. The waits go through PumpUntil, which handles messages on the calling thread while it
 * polls either the application states or the colour of a snapshot pixel. The globals AppDataModule
 * and frmScreen link these helpers to the rig.
 */
#include "WindowsBenchRig.h"

#include "broadcast/DeviceSet.h"
#include "com/Apartment.h"
#include "com/ClassObjects.h"
#include "com/ComPtr.h"
#include "com/ServerLibrary.h"
#include "controls/SkinDataKinds.h"
#include "core/AppStates.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "devices/CHestanWrapper.h"
#include "display/Display.h"
#include "media/core/QELOstrel3.h"
#include "vcl/TApplication.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmScreen.h"
#include "windows/TfrmSnapshots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace windows_bench
{
namespace
{
// The lower band of a test card of that tint (BT.601 from its Y, U and V), as B, G, R.
std::array<int, 3> BandColour(unsigned Tint)
{
    // Tint 0 gives U = V = -32, so blue and red clamp to 0 and the result is {0, 76, 0}; tint 1
    // gives U = 5, V = 21 and {47, 18, 71}. Because of the % 64, tints 64 apart share one colour.
    const double Y = 1.164 * (48 - 16);
    const double U = 96 + Tint * 37 % 64 - 128.0;
    const double V = 96 + Tint * 53 % 64 - 128.0;
    auto Clamp = [](double C) { return static_cast<int>(std::lround(std::clamp(C, 0.0, 255.0))); };
    return {Clamp(Y + 2.017 * U), Clamp(Y - 0.392 * U - 0.813 * V), Clamp(Y + 1.596 * V)};
}

bool Matches(const broadcast::DeviceInfo& Device, const std::string& Text)
{
    // The search is case-sensitive and finds the text anywhere in either name.
    return Device.FriendlyName.find(Text) != std::string::npos || Device.ModelText.find(Text) != std::string::npos;
}

bool Shows(unsigned Tint)
{
    CHestanWrapper* Wrapper = frmScreen ? frmScreen->HestanWrapper() : nullptr;
    ComPtr<IUnknown> Object;
    // Attach takes over the reference GetSnapShot returned without adding one, so the snapshot is
    // released on each way out.
    Object.Attach(Wrapper ? Wrapper->GetSnapShot(true) : nullptr);
    ComPtr<IQELUncompressedVideoFrame> Frame;
    if (!Object || FAILED(Object->QueryInterface(IID_PPV_ARGS(&Frame))) || !Frame)
        return false;
    LONG Width = 0, Height = 0, Stride = 0, Space = 0;
    Frame->get_Width(&Width);
    Frame->get_Height(&Height);
    Frame->get_Stride(0, &Stride);
    Frame->get_ColorSpace(&Space);
    BYTE* Pixels = nullptr;
    Frame->get_Buffer(&Pixels);
    // The sample lies 16 pixels from the right edge and 8 rows from an end of the buffer; a
    // smaller picture would put it outside.
    if (!Pixels || Width <= 16 || Height <= 16)
        return false;
    // A bottom-up buffer stores the lowest line first, so the lower band is near row 0 there and
    // near row Height - 8 otherwise.
    const LONG Row = (Space & QEL_CS_BOTTOM_UP) ? 8 : Height - 8;
    const BYTE* P = Pixels + Row * Stride + (Width - 16) * 4;
    const std::array<int, 3> Expected = BandColour(Tint);
    // The margin of 24 per channel allows for conversion losses yet still parts tints 0 and 1,
    // whose blue values are 0 and 47.
    for (std::size_t C = 0; C < 3; ++C)
        if (std::abs(P[C] - Expected[C]) > 24)
            return false;
    return true;
}

bool HasState(int State)
{
    // False while no data module exists, so the polls need no check of their own.
    return AppDataModule && AppDataModule->Actions->HasState(State);
}

template <typename TDone>
bool PumpUntil(TDone Done, std::chrono::milliseconds Timeout)
{
    // The condition is tested before the clock, so a zero Timeout still gets one test; a slow
    // message handler can overrun the limit, since time is checked only between rounds.
    const auto End = std::chrono::steady_clock::now() + Timeout;
    while (!Done())
    {
        if (std::chrono::steady_clock::now() > End)
            return false;
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
} // namespace

WindowsBenchRig::WindowsBenchRig(const std::string& KeepDevice)
{
    // Must be read before QEL_ROOT is replaced below; the destructor restores it.
    if (const char* Previous = std::getenv("QEL_ROOT"))
    {
        FPreviousRoot = Previous;
        FHadPreviousRoot = true;
    }
    std::string Template = (std::filesystem::temp_directory_path() / "qel-bench-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, and FRoot gets the name only if the directory
    // was made.
    if (mkdtemp(Template.data()))
        FRoot = Template;
    setenv("QEL_ROOT", FRoot.c_str(), 1);
    display::UseHeadless(SIZE{1024, 768});
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FInitialized = CoInitialize(nullptr) == S_OK;
    for (const char* Path : {QEL_HESTAN4_MODULE, QEL_ANALOG_SERVER, QEL_DIGITAL_SERVER})
    {
        std::unique_ptr<ServerLibrary> Library;
        std::string Error;
        if (ServerLibrary::Load(Path, Library, Error) == S_OK && Library)
            Library->RegisterServer();
    }
    RegisterQELSkinDataKinds();
    // Only devices whose Unplug succeeded are remembered, so the destructor plugs back just what
    // was taken out here.
    for (const broadcast::DeviceInfo& Device : broadcast::DeviceSet::Instance().PluggedDevices())
        if (!Matches(Device, KeepDevice) && broadcast::DeviceSet::Instance().Unplug(Device.DevicePath))
            FUnplugged.push_back(Device.DevicePath);
    QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
    Machine.WriteString("AppPath", std::string(QEL_INSTALLED_APP_DIR) + "/");
    Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
    AppClosing = false;
    CanStart = true;
    StartCompact = false;
    // Taken after the preparation above, so the registering and unplugging don't count towards the
    // measured start.
    FStartedAt = std::chrono::steady_clock::now();
    FModule = std::make_unique<TAppDataModule>(nullptr, &FTargets);
    // A plain alias: FModule keeps the ownership.
    AppDataModule = FModule.get();
}

WindowsBenchRig::~WindowsBenchRig()
{
    // The windows go in the reverse of the order Start makes them, and before the data module.
    delete frmSnapshots;
    delete frmFavorites;
    delete frmControl;
    delete frmScreen;
    FModule.reset();
    AppDataModule = nullptr;
    Application->ProcessMessages();
    for (const std::string& Path : FUnplugged)
        broadcast::DeviceSet::Instance().Plug(Path);
    // Has to run while COM is still initialized.
    CoFreeUnusedLibraries();
    if (FInitialized)
        CoUninitialize();
    // The flag tells a variable that was set but empty from one that was not set.
    if (FHadPreviousRoot)
        setenv("QEL_ROOT", FPreviousRoot.c_str(), 1);
    else
        unsetenv("QEL_ROOT");
    // The error_code overload reports failures without throwing, which a destructor must not let
    // out.
    std::error_code Ignored;
    if (!FRoot.empty())
        std::filesystem::remove_all(FRoot, Ignored);
}

std::string WindowsBenchRig::FavoritesPath() const
{
    return FModule->Paths.FavoritesPath;
}

bool WindowsBenchRig::Start(std::chrono::milliseconds Timeout)
{
    frmScreen = new TfrmScreen(nullptr);
    frmControl = new TfrmControl(nullptr);
    frmFavorites = new TfrmFavorites(nullptr);
    frmSnapshots = new TfrmSnapshots(nullptr);
    frmScreen->Show();
    // The last condition keeps Start from returning on a picture shown while a selection still
    // runs.
    return PumpUntil([] { return HasState(stTunerReady) && HasState(stVideoPresent) && !HasState(stChannelSelecting); },
                     Timeout);
}

bool WindowsBenchRig::WaitForTint(unsigned Tint, std::chrono::milliseconds Timeout)
{
    return PumpUntil([Tint] { return Shows(Tint); }, Timeout);
}

void WriteDvbtFavourites(const std::string& Path)
{
    // "index" counts through the whole list while "num" restarts in each group: Stadt TV has num 0
    // but index 2. The temporary stream closes at the end of the statement, so the file is
    // complete on return.
    std::ofstream(Path, std::ios::binary)
        << R"(<?xml version="1.0"?><settings><device name="Tervane Wavelet T" type="770"><channels last="0">)"
        << R"(<group uid="1001"><channel name="Spree TV" num="0" index="0" provider="0" network="0" audioindex="0" dtype="1" protect="False"/>)"
        << R"(<channel name="Havel TV" num="1" index="1" provider="0" network="0" audioindex="0" dtype="1" protect="False"/></group>)"
        << R"(<group uid="1003"><channel name="Stadt TV" num="0" index="2" provider="0" network="2" audioindex="0" dtype="1" protect="False"/></group>)"
        << R"(</channels></device></settings>)";
}

namespace
{
constexpr const char* DvbtDevice = "Tervane Wavelet T";
// Written in decimal by the stream: 0x0302 becomes the type "770" used above.
constexpr std::uint32_t DvbtTypeWord = 0x0302;
} // namespace

void UseDvbtDevice()
{
    // Needs a living rig, since AppDataModule is used unchecked.
    AppDataModule->DeviceInfo.Name = DvbtDevice;
    AppDataModule->DeviceInfo.Type = 2;
    AppDataModule->DeviceInfo.TypeWord = DvbtTypeWord;
}

long WriteOneGroupFavourites(const std::string& Path, long GroupUid,
                             const std::function<bool(std::ostream& Out, long I)>& Channel)
{
    std::ofstream Out(Path, std::ios::binary);
    Out << R"(<?xml version="1.0"?>)"
        << "\n<settings>\n  <device name=\"" << DvbtDevice << "\" type=\"" << DvbtTypeWord
        << "\">\n    <channels last=\"0\">\n      <group uid=\"" << GroupUid << "\">\n";
    // Doubles as the next channel's number: a callback that first returns false for I = 1000 has
    // written channels 0 to 999, and 1000 is returned.
    long Channels = 0;
    while (Channel(Out, Channels))
        ++Channels;
    Out << "      </group>\n    </channels>\n  </device>\n</settings>\n";
    return Channels;
}

long long PeakResidentBytes()
{
    std::ifstream Status("/proc/self/status");
    std::string Line;
    // The kernel gives the figure in kB: "VmHWM: 2048 kB" yields 2048 * 1024 = 2097152. stoll
    // skips the blanks and stops at the unit.
    while (std::getline(Status, Line))
        if (Line.rfind("VmHWM:", 0) == 0)
            return std::stoll(Line.substr(6)) * 1024;
    return -1;
}

void ResetPeakResident()
{
    // Writing 5 sets the peak back to the current resident size (Linux 4.0 and later).
    std::ofstream("/proc/self/clear_refs") << "5";
}

void WindowsBenchRig::WaitForSelection()
{
    // The result is dropped, so a return after 30 seconds does not prove that the selection ended.
    PumpUntil([] { return !HasState(stChannelSelecting); }, std::chrono::seconds(30));
}
} // namespace windows_bench
