// The screen window over the real tuner control on the simulated air: the start of one tuner
// without a choice, the device page of the full air, no tuner, missing network files, a tuner
// pulled out and plugged back, a network without a picture, a tuner that delivers only after the
// start, one whose preview start ends only after the wait's limit, and a change of channel to one
// without a picture, by a selection and by surfing.

#include "ScreenProgramRig.h"

#include "broadcast/DeviceSet.h"
#include "com/ComPtr.h"
#include "controls/TQELGraphicPanel.h"
#include "core/AppActions.h"
#include "core/AppEvents.h"
#include "core/CEventsBase.h"
#include "core/CEventsManager.h"
#include "core/DataModule.h"
#include "devices/CHestanWrapper.h"
#include "devices/TfrmEPG.h"
#include "display/Display.h"
#include "dshow/devices/BdaTunerFaults.h"
#include "dshow/devices/CardFaults.h"
#include "media/player/QELKessar.h"
#include "skin/TspSkinListView.h"
#include "skin/TspSkinStdLabel.h"
#include "support/WithheldDeadline.h"
#include "support/WithheldTime.h"
#include "tuner/host/TCHestan4.h"
#include "vcl/TAction.h"
#include "vcl/TApplication.h"
#include "vcl/TFont.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TStrings.h"
#include "vcl/TTimer.h"
#include "win/Activation.h"
#include "win/Input.h"
#include "win/WindowMessages.h"
#include "win/WindowPlacement.h"
#include "windows/TInfoPanel.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
using screen_test::ScreenProgramRig;

bool HasState(int State)
{
    return AppDataModule && AppDataModule->Actions->HasState(State);
}

// The tuner items (Tag >= 1) of the overlay page.
std::vector<TQELGraphicControl*> TunerItems()
{
    std::vector<TQELGraphicControl*> Items;
    if (TQELGraphicPanel* Page = frmScreen->OverlayPage())
        for (int i = 0; i < Page->GraphicControls()->Count(); ++i)
            if (Page->GraphicControls()->GetGraphicControl(i)->Tag >= 1)
                Items.push_back(Page->GraphicControls()->GetGraphicControl(i));
    return Items;
}

TQELGraphicControl* PageItem(int Tag)
{
    if (TQELGraphicPanel* Page = frmScreen->OverlayPage())
        for (int i = 0; i < Page->GraphicControls()->Count(); ++i)
            if (Page->GraphicControls()->GetGraphicControl(i)->Tag == Tag)
                return Page->GraphicControls()->GetGraphicControl(i);
    return nullptr;
}

String FirstCaption(TQELGraphicPanel* Page)
{
    return Page && Page->GraphicControls()->Count() > 0 ? Page->GraphicControls()->GetGraphicControl(0)->Caption()
                                                        : String();
}

// The page that tells the missing picture shows.
bool NoPreviewShown()
{
    TQELGraphicPanel* Page = frmScreen->NoPreviewPage();
    return Page && Page->Visible() && FirstCaption(Page) == frmScreen->Text("cNoPreview");
}

// A left click in the middle of an item of the overlay page.
void ClickItem(TQELGraphicControl* Item)
{
    TQELGraphicPanel* Page = frmScreen->OverlayPage();
    const Gdiplus::RectF& R = Item->ItemRect();
    const LPARAM At = MAKELPARAM(static_cast<int>(R.X + R.Width / 2), static_cast<int>(R.Y + R.Height / 2));
    Page->Perform(WM_MOUSEMOVE, 0, At);
    Page->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At);
    Page->Perform(WM_LBUTTONUP, 0, At);
}

// A mouse move to a point of the overlay page, in the page's client pixels.
void MoveTo(int X, int Y)
{
    frmScreen->OverlayPage()->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(X, Y));
}

// Mouse moves to several points inside an item, as a pointer crossing it makes them.
void MoveAcross(TQELGraphicControl* Item)
{
    const Gdiplus::RectF& R = Item->ItemRect();
    for (int Step = 1; Step < 10; ++Step)
        MoveTo(static_cast<int>(R.X + R.Width * Step / 10), static_cast<int>(R.Y + R.Height * (10 - Step) / 10));
}

bool Underlined(TQELGraphicControl* Item)
{
    return Item->Font()->Style().Contains(fsUnderline);
}

std::vector<int> VisibleTags()
{
    std::vector<int> Tags;
    for (TQELGraphicControl* Item : TunerItems())
        if (Item->Visible())
            Tags.push_back(Item->Tag);
    return Tags;
}

// The colour bars of the live card: cyan in the third bar, red in the sixth, below the sweeping
// block, as the capture area shows them. On a loaded machine the first picture after a (re)start
// may take a while to be painted: the check waits for it (up to 20 s) before it judges.
bool TestCardBarShown(int Bar, std::uint32_t& Rgb, std::uint32_t& Expected)
{
    HWND Capture = frmScreen->dxCapture->Handle();
    RECT R{};
    GetClientRect(Capture, &R);
    const int X = R.right * (2 * Bar + 1) / 16;
    const int Y = R.bottom * 7 / 12;
    Rgb = 0;
    Expected = screen_test::TestCardColour(720, 576, 720 * (2 * Bar + 1) / 16, 576 * 7 / 12);
    return display::WindowPixel(Capture, X, Y, Rgb) && screen_test::NearColour(Rgb, Expected);
}

void ExpectTestCard()
{
    std::uint32_t Rgb = 0, Expected = 0;
    ScreenProgramRig::PumpUntil(
        [&] { return TestCardBarShown(2, Rgb, Expected) && TestCardBarShown(5, Rgb, Expected); }, 20000);
    for (const int Bar : {2, 5})
        EXPECT_TRUE(TestCardBarShown(Bar, Rgb, Expected)) << std::hex << Rgb << " vs " << Expected << " bar " << Bar;
}

bool LiveCardShown(ScreenProgramRig& Rig)
{
    return ScreenProgramRig::PumpUntil(
        [&] { return HasState(stTunerReady) && HasState(stVideoPresent) && Rig.FormatReady > 0; });
}

// The progress texts as the progress page showed them, sampled every 10 ms.
class ProgressSampler
{
public:
    ProgressSampler() : FTimer(std::make_unique<TTimer>(nullptr))
    {
        FTimer->SetInterval(10);
        FTimer->SetOnTimer([this](TObject*) {
            if (frmScreen && (Texts.empty() || Texts.back() != frmScreen->ProgressText()) &&
                !frmScreen->ProgressText().empty())
                Texts.push_back(frmScreen->ProgressText());
        });
    }
    std::vector<String> Texts;

private:
    std::unique_ptr<TTimer> FTimer;
};

TEST(ScreenLive, OneDvbtTunerStartsAtOnceAndShowsTheLiveCard)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Wavelet T"});
    Rig.Create();
    ProgressSampler Progress;
    Rig.Show();
    ASSERT_TRUE(LiveCardShown(Rig));
    EXPECT_EQ(Rig.TunerStarted, 1);
    EXPECT_EQ(Rig.TunerRestarted, 0);
    // No device page: its tuner items would have been logged.
    EXPECT_FALSE(Rig.Logged("0 - "));
    EXPECT_TRUE(Rig.Logged("start tuner (0, 2) Tervane Wavelet T"));
    EXPECT_TRUE(Rig.Logged("initialize DVBT"));
    EXPECT_EQ(frmScreen->OverlayPage(), nullptr);
    EXPECT_EQ(frmScreen->DigitalSubtype(), 3);
    EXPECT_EQ(AppDataModule->DeviceInfo.Name, "Tervane Wavelet T");

    // The texts came in the start's order (a quick step may pass between two samples).
    const String Order[] = {
        frmScreen->Text("sProgressMsg2"), "Select tuner\nTervane Wavelet T\nStart tuner. Please wait...",
        frmScreen->Text("sProgressMsg3"), frmScreen->Text("sProgressMsg6"), frmScreen->Text("sProgressMsg5")};
    size_t Next = 0;
    for (const String& Text : Progress.Texts)
    {
        while (Next < std::size(Order) && Order[Next] != Text)
            ++Next;
        ASSERT_LT(Next, std::size(Order)) << "out of order: " << Text;
    }
    EXPECT_NE(std::find(Progress.Texts.begin(), Progress.Texts.end(), Order[1]), Progress.Texts.end());

    const __tagFormat& Format = AppDataModule->Format;
    EXPECT_TRUE(Format.HasVideo);
    EXPECT_EQ(Format.Width, 720);
    EXPECT_EQ(Format.Height, 576);
    EXPECT_NE(Format.VideoCodec.find("MPEG-2"), String::npos) << Format.VideoCodec;
    ScreenProgramRig::RunClock(300);
    ExpectTestCard();
    // The first start asks for the settings.
    EXPECT_EQ(frmScreen->InfoPanel->Tag, 2);
}

TEST(ScreenLive, FullAirOffersEveryTunerThreeAPage)
{
    ScreenProgramRig Rig;
    Rig.Create();
    Rig.Show();
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return !TunerItems().empty(); }));
    const int Count = frmScreen->HestanWrapper()->GetTunerCount();
    ASSERT_GT(Count, 3);
    ASSERT_EQ(static_cast<int>(TunerItems().size()), Count);
    const int Last = (Count - 1) / 3;
    EXPECT_EQ(VisibleTags(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(PageItem(TfrmScreen::itagPageNumber)->Caption(), "1 of " + std::to_string(Last + 1));
    // "Previous" on the first page wraps to the last, "next" on the last back to the first.
    ClickItem(PageItem(TfrmScreen::itagPrevPage));
    const std::vector<int> LastTags = VisibleTags();
    ASSERT_FALSE(LastTags.empty());
    EXPECT_EQ((LastTags.front() - 1) / 3, Last);
    EXPECT_EQ(PageItem(TfrmScreen::itagPageNumber)->Caption(),
              std::to_string(Last + 1) + " of " + std::to_string(Last + 1));
    ClickItem(PageItem(TfrmScreen::itagNextPage));
    EXPECT_EQ(VisibleTags(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Rig.TunerStarted, 0);

    // Hover: many moves over a tuner item show its hover picture and colour once; moving off
    // (onto empty page, straight onto the next tuner, or out of the window) takes them back.
    TQELGraphicPanel* Page = frmScreen->OverlayPage();
    const std::vector<TQELGraphicControl*> Tuners = TunerItems();
    MoveTo(2, 2);
    const int Base0 = Tuners[0]->IconImageIndex(), Base1 = Tuners[1]->IconImageIndex();
    const TColor White = Tuners[0]->Font()->Color();
    const TColor Hover = static_cast<TColor>(228 | 238 << 8 | 248 << 16);
    EXPECT_EQ(Page->Cursor(), crDefault);
    MoveAcross(Tuners[0]);
    EXPECT_EQ(Tuners[0]->IconImageIndex(), Base0 + 1);
    EXPECT_EQ(Tuners[0]->Font()->Color(), Hover);
    EXPECT_EQ(Page->Cursor(), crHandPoint);
    MoveAcross(Tuners[0]);
    EXPECT_EQ(Tuners[0]->IconImageIndex(), Base0 + 1);
    MoveTo(2, 2);
    EXPECT_EQ(Tuners[0]->IconImageIndex(), Base0);
    EXPECT_EQ(Tuners[0]->Font()->Color(), White);
    EXPECT_EQ(Page->Cursor(), crDefault);
    MoveAcross(Tuners[0]);
    MoveAcross(Tuners[1]);
    EXPECT_EQ(Tuners[0]->IconImageIndex(), Base0);
    EXPECT_EQ(Tuners[0]->Font()->Color(), White);
    EXPECT_EQ(Tuners[1]->IconImageIndex(), Base1 + 1);
    EXPECT_EQ(Page->Cursor(), crHandPoint);
    Page->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Tuners[1]->IconImageIndex(), Base1);
    EXPECT_EQ(Tuners[1]->Font()->Color(), White);
    EXPECT_EQ(Page->Cursor(), crDefault);
    // The page buttons: underlined while the pointer is on them, once.
    TQELGraphicControl* Next = PageItem(TfrmScreen::itagNextPage);
    ASSERT_FALSE(Underlined(Next));
    MoveAcross(Next);
    MoveAcross(Next);
    EXPECT_TRUE(Underlined(Next));
    EXPECT_TRUE(Next->Font()->Style().Contains(fsBold));
    MoveTo(2, 2);
    EXPECT_FALSE(Underlined(Next));
    EXPECT_TRUE(Next->Font()->Style().Contains(fsBold));
    EXPECT_EQ(Page->Cursor(), crDefault);

    // A click on the DVB-T tuner starts it.
    TQELGraphicControl* Dvbt = nullptr;
    for (TQELGraphicControl* Item : TunerItems())
        if (Item->Caption() == "Tervane Wavelet T\n(DVB-T)")
            Dvbt = Item;
    ASSERT_NE(Dvbt, nullptr);
    ClickItem(PageItem(TfrmScreen::itagNextPage));
    while (!Dvbt->Visible())
        ClickItem(PageItem(TfrmScreen::itagNextPage));
    // The page goes with the click.
    const int DvbtIndex = Dvbt->Tag - 1;
    ClickItem(Dvbt);
    ASSERT_TRUE(LiveCardShown(Rig));
    EXPECT_EQ(Rig.TunerStarted, 1);
    EXPECT_EQ(AppDataModule->DeviceInfo.Name, "Tervane Wavelet T");
    EXPECT_EQ(AppDataModule->DeviceInfo.Number, DvbtIndex);
}

TEST(ScreenLive, SavedDefaultTunerStartsWithoutThePage)
{
    ScreenProgramRig Rig;
    Rig.Create();
    AppDataModule->DefaultDeviceInfo.Name = screen_test::DvbtTunerName;
    AppDataModule->DefaultDeviceInfo.TypeWord = screen_test::DvbtTypeWord;
    AppDataModule->DefaultDeviceInfo.Type = 2;
    Rig.Show();
    ASSERT_TRUE(LiveCardShown(Rig));
    EXPECT_FALSE(Rig.Logged("0 - "));
    EXPECT_TRUE(Rig.Logged("default tuner has index" + std::to_string(AppDataModule->DeviceInfo.Number)));
    EXPECT_EQ(AppDataModule->DeviceInfo.Name, screen_test::DvbtTunerName);
}

TEST(ScreenLive, WithoutTunersTheNoTunerPageOffersARefresh)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({});
    Rig.Create();
    Rig.Show();
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return PageItem(TfrmScreen::itagRefresh) != nullptr; }));
    EXPECT_EQ(FirstCaption(frmScreen->OverlayPage()), frmScreen->Text("sNoTunersFound"));
    EXPECT_TRUE(Rig.Logged("tuners not found"));
    EXPECT_FALSE(HasState(stTunerReady));
    // The link is underlined at rest and stays so after the pointer passed over it.
    TQELGraphicControl* Link = PageItem(TfrmScreen::itagRefresh);
    EXPECT_TRUE(Underlined(Link));
    MoveAcross(Link);
    EXPECT_TRUE(Underlined(Link));
    EXPECT_EQ(frmScreen->OverlayPage()->Cursor(), crHandPoint);
    MoveTo(2, 2);
    EXPECT_TRUE(Underlined(Link));
    EXPECT_EQ(frmScreen->OverlayPage()->Cursor(), crDefault);
}

// Machine settings that cannot be written (the hive's lock file is a folder, which stops the
// superuser too): the tuning space of a digital tuner cannot be stored, so no tuner is found, and
// standard error says why.
TEST(ScreenLive, UnwritableMachineSettingsAreNamedOnStandardError)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Wavelet T"});
    Rig.Create();
    const std::string Lock = Rig.Root() + "/install/registry/machine.hive.lock";
    std::filesystem::remove(Lock);
    std::filesystem::create_directory(Lock);
    testing::internal::CaptureStderr();
    Rig.Show();
    const bool Refresh = ScreenProgramRig::PumpUntil([] { return PageItem(TfrmScreen::itagRefresh) != nullptr; });
    const std::string Told = testing::internal::GetCapturedStderr();
    std::filesystem::remove(Lock);
    ASSERT_TRUE(Refresh);
    EXPECT_EQ(FirstCaption(frmScreen->OverlayPage()), frmScreen->Text("sNoTunersFound"));
    EXPECT_NE(Told.find("QELVantorDTV: tuning spaces cannot be stored in the machine settings (Access is denied.)"),
              std::string::npos)
        << Told;
}

// Only the DVB-C network file may be missing; without the ATSC one the start stops.
TEST(ScreenLive, NetworkFilesMissing)
{
    struct Case
    {
        const char* Removed;
        bool Starts;
    };
    for (const Case C : {Case{"DVBC_networks.xml", true}, Case{"ATSC_networks.xml", false}})
    {
        ScreenProgramRig Rig;
        Rig.UseAppCopy();
        std::filesystem::remove(Rig.AppDir() + "/" + C.Removed);
        Rig.KeepOnlyDevices({"Wavelet T"});
        Rig.Create();
        Rig.Show();
        if (C.Starts)
        {
            EXPECT_TRUE(LiveCardShown(Rig)) << C.Removed;
            EXPECT_FALSE(Rig.Logged("not fount networks xml"));
            continue;
        }
        EXPECT_TRUE(ScreenProgramRig::PumpUntil([] {
            return FirstCaption(frmScreen->OverlayPage()) == frmScreen->Text("errStartApp1");
        })) << FirstCaption(frmScreen->OverlayPage());
        EXPECT_TRUE(Rig.Logged("not fount networks xml"));
        EXPECT_EQ(Rig.TunerStarted, 0);
        EXPECT_FALSE(HasState(stTunerReady));
    }
}

// A damaged network file: the tuner starts without networks (and shows no picture), and the log
// names the file and why it was not read.
TEST(ScreenLive, DamagedNetworkFileIsNamedInTheLog)
{
    ScreenProgramRig Rig;
    Rig.UseAppCopy();
    const std::string Damaged = Rig.AppDir() + "/DVBT_networks.xml";
    std::ofstream(Damaged, std::ios::trunc) << "<?xml version=\"1.0\"?>\n<Parameters><DVB-T><network";
    Rig.KeepOnlyDevices({"Wavelet T"});
    Rig.Create();
    Rig.Show();
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return HasState(stTunerReady); }));
    EXPECT_TRUE(Rig.Logged("network file not loaded: \"" + Damaged + "\": ")) << [&] {
        std::string All;
        for (const std::string& Line : Rig.LogLines())
            All += Line + "\n";
        return All;
    }();
    EXPECT_TRUE(Rig.Logged("(line 2, column "));
}

TEST(ScreenLive, PulledOutTunerComesBackWithItsPicture)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Encorder 250", "Wavelet T"});
    const std::string Lower = ScreenProgramRig::DevicePath("Encorder 250");
    const std::string Current = ScreenProgramRig::DevicePath("Wavelet T");
    Rig.Create();
    AppDataModule->DefaultDeviceInfo.Name = screen_test::DvbtTunerName;
    AppDataModule->DefaultDeviceInfo.TypeWord = screen_test::DvbtTypeWord;
    Rig.Show();
    ASSERT_TRUE(LiveCardShown(Rig));
    ASSERT_EQ(AppDataModule->DeviceInfo.Number, 1);

    // A tuner before the current one goes: the list follows, the picture runs on.
    ASSERT_TRUE(broadcast::DeviceSet::Instance().Unplug(Lower));
    EXPECT_TRUE(ScreenProgramRig::PumpUntil([&] { return Rig.DeviceListChanged > 0; }));
    ScreenProgramRig::RunClock(500);
    EXPECT_TRUE(HasState(stTunerReady));
    EXPECT_EQ(Rig.TunerStopped, 0);
    EXPECT_EQ(AppDataModule->DeviceInfo.Number, 0);

    // The current one goes: the tuner is lost.
    ASSERT_TRUE(broadcast::DeviceSet::Instance().Unplug(Current));
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] { return Rig.TunerStopped == 1; }));
    EXPECT_TRUE(HasState(stTunerLost));
    EXPECT_FALSE(HasState(stTunerReady));
    EXPECT_EQ(FirstCaption(frmScreen->OverlayPage()), frmScreen->Text("sOnTunerLost"));

    // Back again: it restarts and the card is there.
    ASSERT_TRUE(broadcast::DeviceSet::Instance().Plug(Current));
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] { return Rig.TunerRestarted == 1 && HasState(stVideoPresent); }));
    EXPECT_EQ(Rig.TunerStarted, 1);
    EXPECT_FALSE(HasState(stTunerLost));
    ScreenProgramRig::RunClock(300);
    ExpectTestCard();
    broadcast::DeviceSet::Instance().Plug(Lower);
}

// The first start of a DVB-S tuner on a fresh profile tunes the first transponder through the
// universal Ku-band LNB and shows its card.
TEST(ScreenLive, FirstDvbsStartShowsTheLiveCard)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Orbelle"});
    Rig.Create();
    Rig.Show();
    ASSERT_TRUE(LiveCardShown(Rig));
    EXPECT_TRUE(Rig.Logged("initialize DVBS"));
    EXPECT_EQ(frmScreen->DigitalSubtype(), 2);
    ScreenProgramRig::RunClock(300);
    ExpectTestCard();
}

// Alt+F12 over the live picture of a DVB-T service opens the programme guide, which fills with
// the service's events (the schedule of the air) while it shows modally.
TEST(ScreenLive, AltF12OpensTheGuideOfTheLiveService)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Wavelet T"});
    Rig.Create();
    Rig.Show();
    ASSERT_TRUE(LiveCardShown(Rig));
    int Rows = -1;
    String FirstCaption;
    bool Opened = false;
    // Runs inside the guide's modal loop: waits for its rows (at most 30 s and the time withheld),
    // then closes it.
    testing_support::WithheldDeadline RowsLimit(std::chrono::seconds(30));
    TTimer Watch(nullptr);
    Watch.SetInterval(50);
    Watch.SetOnTimer([&](TObject*) {
        TfrmEPG* Guide = nullptr;
        for (int I = 0; I < frmScreen->ComponentCount(); ++I)
            if (auto* Window = dynamic_cast<TfrmEPG*>(frmScreen->Components(I)); Window && Window->Visible())
                Guide = Window;
        if (!Guide)
            return;
        Opened = true;
        Rows = Guide->lvEvents->Items()->Count();
        if (Rows == 0 && !RowsLimit.Passed())
            return;
        if (Rows > 0)
            FirstCaption = Guide->lvEvents->Items()->Item(0)->SubItems()->Strings(1);
        Watch.SetEnabled(false);
        Guide->Close();
    });
    SetForegroundWindow(frmScreen->Handle());
    ::SetFocus(frmScreen->Handle());
    WinInput::InjectKey(VK_MENU, true);
    WinInput::InjectKey(VK_F12, true);
    ScreenProgramRig::PumpUntil([&] { return Opened && !Watch.Enabled(); }, 40000);
    WinInput::InjectKey(VK_F12, false);
    WinInput::InjectKey(VK_MENU, false);
    Application->ProcessMessages();
    ASSERT_TRUE(Opened);
    EXPECT_GT(Rows, 0);
    EXPECT_FALSE(FirstCaption.empty());
}

// A first network without a multiplex on the air: the preview watch reports the missing picture
// once, about 5 s after the tuner became ready, and the page says so.
TEST(ScreenLive, EmptyNetworkShowsNoPreviewAfterFiveSeconds)
{
    ScreenProgramRig Rig;
    Rig.UseAppCopy();
    {
        std::ofstream Networks(Rig.AppDir() + "/DVBT_networks.xml", std::ios::trunc);
        Networks << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Parameters><DVB-T>"
                    "<network region=\"Nowhere\" provider=\"Empty\">"
                    "<item name=\"Channel 44\" frequency=\"658000\" inversion=\"0\" bandwidth=\"8\"/>"
                    "</network></DVB-T></Parameters>\n";
    }
    Rig.KeepOnlyDevices({"Wavelet T"});
    Rig.Create();
    Rig.Show();
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return HasState(stTunerReady); }));
    const unsigned long long Ready = ScreenProgramRig::Now();
    ASSERT_TRUE(ScreenProgramRig::PumpUntil(NoPreviewShown));
    const unsigned long long Elapsed = ScreenProgramRig::Now() - Ready;
    EXPECT_GE(Elapsed, 4000u);
    EXPECT_LE(Elapsed, 7000u);
    EXPECT_FALSE(HasState(stVideoPresent));
}

// A tuner that delivers nothing while the start waits for its tables (as on a machine too busy to
// keep up, or a tuner slow to come): the start ends and the missing picture is told after 5 s; once
// the tuner delivers, the picture shows and its format is read, although the reading begun at the
// start gave up meanwhile.
TEST(ScreenLive, APictureThatComesOnlyAfterTheStartShowsThen)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Wavelet T"});
    Rig.Create();
    AppDataModule->WindowTargets->WriteFirstStart(false);
    screen_test::WriteTwoMultiplexFavourites(AppDataModule->Paths.FavoritesPath, 0);
    const std::string Device = ScreenProgramRig::DevicePath("Wavelet T");
    dshow::devices::BdaTunerFaults Faults;
    Faults.Stall = true;
    dshow::devices::SetBdaTunerFaults(Device, Faults);
    Rig.Show();
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return HasState(stTunerReady); }));
    const unsigned long long Ready = ScreenProgramRig::Now();
    ASSERT_TRUE(ScreenProgramRig::PumpUntil(NoPreviewShown));
    // Past the format reading's 10 s.
    const unsigned long long FormatGivenUp = Ready + 11000;
    if (ScreenProgramRig::Now() < FormatGivenUp)
    {
        ASSERT_TRUE(ScreenProgramRig::RunClock(FormatGivenUp - ScreenProgramRig::Now()));
    }
    EXPECT_EQ(Rig.FormatReady, 0);
    EXPECT_FALSE(HasState(stVideoPresent));

    dshow::devices::ClearBdaTunerFaults();
    EXPECT_TRUE(ScreenProgramRig::PumpUntil([&] { return HasState(stVideoPresent) && !NoPreviewShown(); }));
    ExpectTestCard();
    EXPECT_TRUE(ScreenProgramRig::PumpUntil([&] { return Rig.FormatReady > 0; }));
    EXPECT_EQ(AppDataModule->Format.Width, 720);
}

// A tuner slow to start its preview: the start's own preview request is made, and the card's
// driver holds its Run past the wrapper's limit of the wait, then answers. That is a slow start, not
// a failed one: the "not started" page does not come, and the picture and the actions of a started
// tuner come once the driver has answered. Only a Run that then fails makes it a failed start.
// (The start's tuning leaves the preview on, as it does when its own request ends in time: the test
// turns it off, so that the preview step has it to ask for, as after a tuning whose preview start
// outlasted its wait. On the test clock, which the test moves on while the driver holds the Run, so
// that the wait's limit passes at once.)
TEST(ScreenLive, APreviewStartThatEndsAfterTheWaitsLimitShowsThePictureAndTheActions)
{
    for (const bool Fails : {false, true})
    {
        SCOPED_TRACE(Fails ? "the Run fails at the end" : "the Run ends");
        ScreenProgramRig Rig;
        Rig.KeepOnlyDevices({"Encorder 250"});
        Rig.Create();
        AppDataModule->WindowTargets->WriteFirstStart(false);
        const std::string Card = ScreenProgramRig::DevicePath("Encorder 250");
        // The driver holds the Run the start's preview step asks for.
        bool PreviewOff = false;
        bool Held = false;
        TTimer* Action = frmScreen->ActionTimer;
        const TNotifyEvent PreviewStep = Action->OnTimer();
        Action->SetOnTimer([&](TObject* Sender) {
            if (Action->Tag == TfrmScreen::atagPreview && !Held)
            {
                Held = true;
                PreviewOff = frmScreen->HestanWrapper()->SetPreview(false);
                dshow::devices::CardFaults Faults;
                Faults.HoldRun = true;
                dshow::devices::SetCardFaults(Card, Faults);
            }
            PreviewStep(Sender);
        });
        // While the driver holds the Run the clock goes on 5 s a tick, to past the wait's limit and
        // a little more; then the driver answers.
        unsigned long long Skipped = 0;
        bool Answered = false;
        TTimer Skipper(nullptr);
        Skipper.SetInterval(50);
        Skipper.SetOnTimer([&](TObject*) {
            if (dshow::devices::HeldRuns(Card) == 0)
                return;
            if (Skipped <= CHestanWrapper::OperationTimeout + 5000)
            {
                Rig.SkipClock(5000);
                Skipped += 5000;
                return;
            }
            Skipper.SetEnabled(false);
            Answered = true;
            dshow::devices::CardFaults Faults;
            Faults.FailRun = Fails;
            dshow::devices::SetCardFaults(Card, Faults);
        });
        Skipper.SetEnabled(true);
        Rig.Show();
        const bool Ended = ScreenProgramRig::PumpUntil([&] {
            return Answered &&
                   (Fails ? Rig.Logged("preview is not started") : HasState(stTunerReady) && HasState(stVideoPresent));
        });
        Skipper.SetEnabled(false);
        Action->SetOnTimer(PreviewStep);
        dshow::devices::ClearCardFaults();
        ASSERT_TRUE(Held) << "no preview step";
        ASSERT_TRUE(PreviewOff);
        ASSERT_TRUE(Answered) << "the preview step's Run was not held";
        EXPECT_TRUE(Ended) << "the start did not end";
        EXPECT_FALSE(HasState(stTunerStarting));
        if (Fails)
        {
            EXPECT_FALSE(HasState(stTunerReady));
            EXPECT_FALSE(Rig.Logged("starting tuner is finished without errors"));
            EXPECT_EQ(Rig.TunerStarted, 0);
            EXPECT_EQ(FirstCaption(frmScreen->NoPreviewPage()), frmScreen->Text("errStartApp2"));
            continue;
        }
        EXPECT_FALSE(Rig.Logged("preview is not started or start with error"));
        EXPECT_TRUE(Rig.Logged("starting tuner is finished without errors"));
        EXPECT_EQ(Rig.TunerStarted, 1);
        EXPECT_EQ(frmScreen->OverlayPage(), nullptr);
        TAppActions* Actions = AppDataModule->Actions;
        Actions->UpdateActions();
        for (TAction* Offered :
             {Actions->actRecord, Actions->actPause, Actions->actTimeshift, Actions->actTakeSnapshot})
            EXPECT_TRUE(Offered->Enabled()) << Offered->Name();
    }
}

// A change of channel from a picture to a service that sends none (one without its key, one on a
// multiplex without signal): the screen never shows the picture of the channel before, and the
// page tells of the missing picture about 4 s after the selection, as after a tuner start. So too
// when the preview watch's announcement of the picture before (posted with a delay) reaches the
// window only after the new selection dropped that picture, as on a busy machine.
TEST(ScreenLive, AChannelWithoutPictureShowsNothingOfTheOneBeforeAndSaysSo)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Wavelet T"});
    Rig.Create();
    screen_test::WriteDvbtFavourites(AppDataModule->Paths.FavoritesPath, 0,
                                     {{1001, {{"Spree TV", 0, 0}, {"Premium Kino", 2, 0, true}, {"Fernes TV", 0, 1}}}});
    Rig.Show();
    auto Moving = [] { return HasState(stTunerReady) && HasState(stVideoPresent) && !HasState(stChannelSelecting); };
    ASSERT_TRUE(ScreenProgramRig::PumpUntil(Moving));
    // The tuner control's player, whose picture the screen shows.
    ComPtr<IUnknown> PlayerObject;
    ASSERT_EQ(frmScreen->dxCapture->DefaultInterface()->GetControlInterface(TUNER_CONTROL_VIDEO_PLAYER, &PlayerObject),
              S_OK);
    ComPtr<IKessarCore> Player;
    ASSERT_TRUE(PlayerObject && SUCCEEDED(PlayerObject.As(Player)));
    auto PlayerHasPicture = [&] {
        LONG Has = 0;
        Player->HasVideoFrame(&Has);
        return Has != 0;
    };
    struct Row
    {
        const char* Channel;
        int Position;
        bool LateAnnouncement;
    };
    bool PostAnnouncement = false;
    auto Unsubscribe = [](CEventsBase* Subscriber) {
        AppDataModule->EventsManager->Unsubscribe(Subscriber);
        delete Subscriber;
    };
    std::unique_ptr<CEventsBase, decltype(Unsubscribe)> Events(AppDataModule->EventsManager->Subscribe(), Unsubscribe);
    // The watch's announcement of the picture before, posted as the watch posts it, here after the
    // screen window's own handler of the change: it arrives while the selection waits on the tuner
    // control, after the picture was dropped, as a busy machine delivers one the watch posted just
    // before the selection.
    Events->OnChannelChange = [&](std::int32_t Kind, std::int32_t) {
        if (Kind == ekChannelChanging && std::exchange(PostAnnouncement, false))
            AppDataModule->EventsManager->PostEventDelayed(evPreviewState, 0, 1);
    };
    for (const Row& R : {Row{"scrambled", 1, false}, Row{"weak multiplex", 2, false},
                         Row{"scrambled, the picture before announced late", 1, true}})
    {
        SCOPED_TRACE(R.Channel);
        PostAnnouncement = R.LateAnnouncement;
        // The picture of the channel before is on the screen (a loaded machine decodes the
        // first one a while after the stream moves).
        ASSERT_TRUE(ScreenProgramRig::PumpUntil(PlayerHasPicture));
        ASSERT_TRUE(frmFavorites->GoToChannel(R.Position));
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return !HasState(stChannelSelecting); }));
        const unsigned long long Selected = ScreenProgramRig::Now();
        bool Picture = false, Video = false;
        EXPECT_TRUE(ScreenProgramRig::PumpEachUntil(
            [&] {
                Picture = Picture || PlayerHasPicture();
                Video = Video || HasState(stVideoPresent);
                return NoPreviewShown();
            },
            20000));
        const unsigned long long Told = ScreenProgramRig::Now() - Selected;
        EXPECT_GE(Told, 3000u);
        EXPECT_LE(Told, 9000u);
        // And so it stays.
        ScreenProgramRig::PumpEachUntil(
            [&] {
                Picture = Picture || PlayerHasPicture();
                Video = Video || HasState(stVideoPresent);
                return !NoPreviewShown();
            },
            3000);
        EXPECT_FALSE(Picture);
        EXPECT_FALSE(Video);
        EXPECT_TRUE(NoPreviewShown());
        ASSERT_TRUE(frmFavorites->GoToChannel(0));
        ASSERT_TRUE(ScreenProgramRig::PumpUntil(Moving));
    }
}

// Surfing onto a favourite that sends no picture (a service without its key): while the list and
// the panel name it, the screen shows nothing of the channel before, but black from the change
// on. So at surfing's first step, when the preview watch does not yet tell of the missing
// picture, as at a later one.
TEST(ScreenLive, SurfingOntoAChannelWithoutPictureShowsNothingOfTheOneBefore)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Wavelet T"});
    Rig.Create();
    AppDataModule->WindowTargets->WriteFirstStart(false);
    screen_test::WriteDvbtFavourites(AppDataModule->Paths.FavoritesPath, 0,
                                     {{1001, {{"Spree TV", 0, 0}, {"Havel TV", 1, 0}, {"Premium Kino", 2, 0, true}}}});
    Rig.Show();
    auto Moving = [] { return HasState(stTunerReady) && HasState(stVideoPresent) && !HasState(stChannelSelecting); };
    ASSERT_TRUE(ScreenProgramRig::PumpUntil(Moving));
    // Short steps: the picture before stayed for all of one.
    AppDataModule->TuneChannelDelay = 200;
    TAppActions* Actions = AppDataModule->Actions;
    constexpr int Scrambled = 2;
    auto CardShown = [] {
        std::uint32_t Rgb = 0, Expected = 0;
        return TestCardBarShown(2, Rgb, Expected) || TestCardBarShown(5, Rgb, Expected);
    };
    struct Row
    {
        const char* Step;
        int From; // the favourite surfing starts from
    };
    for (const Row& R : {Row{"the first step", 1}, Row{"a later step", 0}})
    {
        SCOPED_TRACE(R.Step);
        ASSERT_TRUE(frmFavorites->GoToChannel(R.From));
        ASSERT_TRUE(ScreenProgramRig::PumpUntil(Moving));
        ExpectTestCard();
        Actions->UpdateActions();
        Actions->actChannelsSerfing->Execute();
        ASSERT_TRUE(HasState(stSurfing));
        ASSERT_TRUE(
            ScreenProgramRig::PumpEachUntil([] { return frmFavorites->GetSelectedIndex() == Scrambled; }, 30000));
        EXPECT_EQ(frmControl->lblChannelName->Caption(), "Premium Kino");
        // Black once the window repaints (a hang bound), and so it stays while the favourite is
        // named.
        EXPECT_TRUE(ScreenProgramRig::PumpEachUntil([&] { return !CardShown(); }, 5000));
        bool Seen = false;
        ScreenProgramRig::PumpEachUntil(
            [&] {
                if (frmFavorites->GetSelectedIndex() != Scrambled)
                    return true;
                Seen = Seen || CardShown();
                return false;
            },
            30000);
        EXPECT_FALSE(Seen);
        Actions->UpdateActions();
        Actions->actChannelsSerfing->Execute();
        ASSERT_FALSE(HasState(stSurfing));
    }
}

// Surfing onto a favourite of the other multiplex: the tuner retunes for seconds before the new
// channel's picture comes, and all that while the screen shows black under the new name, not the
// picture the channel before left standing. Watched from a thread of its own, since the retune
// holds the user-interface thread: the card standing still on the screen (the player's picture
// time unchanged) after the change began, for longer than the player takes to stop (and the time
// the machine withheld from the test's process in that step), is the channel before's. At
// surfing's first step (onto the other multiplex) and at the next (back).
TEST(ScreenLive, SurfingOntoTheOtherMultiplexShowsNothingOfTheChannelBefore)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Wavelet T"});
    Rig.Create();
    AppDataModule->WindowTargets->WriteFirstStart(false);
    screen_test::WriteTwoMultiplexFavourites(AppDataModule->Paths.FavoritesPath, 1);
    Rig.Show();
    auto Moving = [] { return HasState(stTunerReady) && HasState(stVideoPresent) && !HasState(stChannelSelecting); };
    ASSERT_TRUE(ScreenProgramRig::PumpUntil(Moving));
    ExpectTestCard();
    // Short steps: the picture before stood for the whole retune.
    AppDataModule->TuneChannelDelay = 200;
    ComPtr<IUnknown> PlayerObject;
    ASSERT_EQ(frmScreen->dxCapture->DefaultInterface()->GetControlInterface(TUNER_CONTROL_VIDEO_PLAYER, &PlayerObject),
              S_OK);
    ComPtr<IKessarCore> Player;
    ASSERT_TRUE(PlayerObject && SUCCEEDED(PlayerObject.As(Player)));
    const HWND Capture = frmScreen->dxCapture->Handle();
    RECT Client{};
    GetClientRect(Capture, &Client);
    auto CardOnScreen = [Capture, Client] {
        for (const int Bar : {2, 5})
        {
            std::uint32_t Rgb = 0;
            const std::uint32_t Expected = screen_test::TestCardColour(720, 576, 720 * (2 * Bar + 1) / 16,
                                                                       576 * 7 / 12);
            if (display::WindowPixel(Capture, Client.right * (2 * Bar + 1) / 16, Client.bottom * 7 / 12, Rgb) &&
                screen_test::NearColour(Rgb, Expected))
                return true;
        }
        return false;
    };

    std::atomic<int> Changes{0};
    auto Unsubscribe = [](CEventsBase* Subscriber) {
        AppDataModule->EventsManager->Unsubscribe(Subscriber);
        delete Subscriber;
    };
    std::unique_ptr<CEventsBase, decltype(Unsubscribe)> Events(AppDataModule->EventsManager->Subscribe(), Unsubscribe);
    Events->OnChannelChange = [&](std::int32_t Kind, std::int32_t) {
        if (Kind == ekChannelChanging)
            ++Changes;
    };
    // For each change, the longest time the card stood still on the screen after it began, and the
    // time withheld from the test's process until the next one (the watch's own wait counted
    // whole, as its clock readings are what the bound judges).
    std::mutex StillLock; // guarded by StillLock: LongestStill, StepWithheld
    std::vector<long long> LongestStill;
    std::vector<long long> StepWithheld;
    std::atomic<bool> Watching{true};
    const auto TestThread = static_cast<pid_t>(syscall(SYS_gettid));
    std::thread Watch([&] {
        using Clock = std::chrono::steady_clock;
        testing_support::WithheldTime Withheld(0, TestThread);
        Withheld.CountWhole(static_cast<pid_t>(syscall(SYS_gettid)));
        int Seen = 0;
        bool Still = false;
        double Stamp = 0;
        Clock::time_point Since;
        const auto EndStep = [&] {
            if (Seen == 0)
                return;
            const long long Ms = Withheld.Withheld().count();
            const std::lock_guard Guard(StillLock);
            StepWithheld[static_cast<std::size_t>(Seen - 1)] = Ms;
        };
        for (int Turn = 1; Watching; ++Turn)
        {
            if (const int Change = Changes; Change != Seen)
            {
                EndStep();
                Withheld.Restart();
                Seen = Change;
                Still = false;
                const std::lock_guard Guard(StillLock);
                LongestStill.resize(static_cast<std::size_t>(Change), 0);
                StepWithheld.resize(static_cast<std::size_t>(Change), 0);
            }
            // The threads are read now and then, so that one that ends within a step still counts.
            if (Turn % 20 == 0)
                Withheld.Sample();
            double Time = 0;
            Player->get_PlayTime(&Time);
            if (Seen > 0 && CardOnScreen())
            {
                if (!Still || Time != Stamp)
                {
                    Still = true;
                    Stamp = Time;
                    Since = Clock::now();
                }
                const long long Ms =
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Since).count();
                const std::lock_guard Guard(StillLock);
                LongestStill[static_cast<std::size_t>(Seen - 1)] = std::max(
                    LongestStill[static_cast<std::size_t>(Seen - 1)], Ms);
            }
            else
                Still = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EndStep();
    });
    struct TJoin
    {
        std::atomic<bool>& Watching;
        std::thread& Watch;
        ~TJoin()
        {
            Watching = false;
            Watch.join();
        }
    } Join{Watching, Watch};

    TAppActions* Actions = AppDataModule->Actions;
    Actions->UpdateActions();
    Actions->actChannelsSerfing->Execute();
    ASSERT_TRUE(HasState(stSurfing));
    EXPECT_EQ(frmFavorites->GetSelectedIndex(), 2);
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] { return Changes == 2 && Moving(); }, 60000));
    EXPECT_EQ(frmFavorites->GetSelectedIndex(), 0);
    ExpectTestCard();
    Actions->UpdateActions();
    Actions->actChannelsSerfing->Execute();
    ASSERT_FALSE(HasState(stSurfing));
    const std::lock_guard Guard(StillLock);
    ASSERT_EQ(LongestStill.size(), 2u);
    for (std::size_t Step = 0; Step < LongestStill.size(); ++Step)
        EXPECT_LT(LongestStill[Step], 1000 + StepWithheld[Step])
            << "step " << Step + 1 << ", " << StepWithheld[Step] << " ms withheld";
}

// Points of the no-preview page's message as the screen shows it: some of its white letters and
// some of the black around them.
struct TMessageProbes
{
    std::vector<POINT> White;
    std::vector<POINT> Black;
};

bool Whitish(std::uint32_t Rgb)
{
    return (Rgb & 0xFF) > 0xC0 && ((Rgb >> 8) & 0xFF) > 0xC0 && ((Rgb >> 16) & 0xFF) > 0xC0;
}

bool Blackish(std::uint32_t Rgb)
{
    return (Rgb & 0xFF) < 0x20 && ((Rgb >> 8) & 0xFF) < 0x20 && ((Rgb >> 16) & 0xFF) < 0x20;
}

// The probes of the message showing now in the middle band of the window (where the page writes
// it, above the info panel's strip).
TMessageProbes ProbeMessage(HWND Window)
{
    TMessageProbes Probes;
    RECT Client{};
    GetClientRect(Window, &Client);
    for (int Y = Client.bottom * 3 / 10; Y < Client.bottom * 6 / 10; Y += 2)
        for (int X = 0; X < Client.right; X += 2)
        {
            std::uint32_t Rgb = 0;
            if (!display::WindowPixel(Window, X, Y, Rgb))
                continue;
            if (Whitish(Rgb) && Probes.White.size() < 60 &&
                (Probes.White.empty() || Probes.White.back().y != Y || Probes.White.back().x + 8 < X))
                Probes.White.push_back(POINT{X, Y});
            else if (Blackish(Rgb) && X % 40 == 0 && Y % 20 == 0)
                Probes.Black.push_back(POINT{X, Y});
        }
    return Probes;
}

// Whether the screen shows the message the probes were taken of: most of its letters white, most
// of the black around it black.
bool MessageShown(HWND Window, const TMessageProbes& Probes)
{
    if (Probes.White.empty() || Probes.Black.empty())
        return false;
    auto Count = [Window](const std::vector<POINT>& Points, bool (*Test)(std::uint32_t)) {
        std::size_t N = 0;
        for (const POINT& P : Points)
        {
            std::uint32_t Rgb = 0;
            N += display::WindowPixel(Window, P.x, P.y, Rgb) && Test(Rgb) ? 1 : 0;
        }
        return N;
    };
    return Count(Probes.White, Whitish) * 5 >= Probes.White.size() * 4 &&
           Count(Probes.Black, Blackish) * 5 >= Probes.Black.size() * 4;
}

// Off the scrambled service onto the other multiplex, and from a channel with a picture onto the
// scrambled one, by surfing and by a selection: once the list shows the next favourite chosen, the
// screen shows nothing of the channel before, neither the message that it sends no picture nor
// its picture, and the next one's picture when it comes. Looked at when each change is announced,
// with the list painted at once (the soonest its name can reach the screen: the change's waits let
// paints in, in any order), and at each message after.
TEST(ScreenLive, OffAndOntoTheScrambledServiceNothingOfTheChannelBeforeShows)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Wavelet T"});
    Rig.Create();
    AppDataModule->WindowTargets->WriteFirstStart(false);
    screen_test::WriteDvbtFavourites(
        AppDataModule->Paths.FavoritesPath, 1,
        {{1001, {{"Spree TV", 0, 0}, {"Premium Kino", 2, 0, true}}}, {1003, {{"Stadt TV", 0, 2}}}});
    Rig.Show();
    constexpr int Scrambled = 1;
    ASSERT_TRUE(ScreenProgramRig::PumpUntil(
        [&] { return HasState(stTunerReady) && !HasState(stChannelSelecting) && NoPreviewShown(); }));
    ASSERT_EQ(frmFavorites->GetSelectedIndex(), Scrambled);
    ASSERT_TRUE(frmFavorites->Visible());
    // The message as the screen shows it (its text was changed a moment ago).
    ScreenProgramRig::PumpUntil([] { return false; }, 300);
    const HWND Capture = frmScreen->dxCapture->Handle();
    TMessageProbes Probes;
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] {
        Probes = ProbeMessage(Capture);
        return Probes.White.size() >= 20 && !Probes.Black.empty() && MessageShown(Capture, Probes);
    }));
    auto CardOnScreen = [] {
        std::uint32_t Rgb = 0, Expected = 0;
        return TestCardBarShown(2, Rgb, Expected) || TestCardBarShown(5, Rgb, Expected);
    };
    // A favourite's row as the list paints it: the colour at its right end, where no letters are,
    // is the chosen row's colour.
    TCustomListView* List = frmFavorites->lvChannels;
    auto RowColour = [List](int Row) {
        const TRect R = List->Items()->Item(Row)->DisplayRect(drBounds);
        std::uint32_t Rgb = 0;
        display::WindowPixel(List->Handle(), R.right - 8, (R.top + R.bottom) / 2, Rgb);
        return Rgb;
    };
    const std::uint32_t ChosenColour = RowColour(Scrambled);
    ASSERT_NE(ChosenColour, RowColour(0));
    // Surfing's order from the scrambled service: the other multiplex, back, the scrambled one;
    // then chosen by a selection: the first one, the scrambled one.
    const std::vector<int> Rows{2, 0, Scrambled, 0, Scrambled};

    // What the screen showed during each change, once the list named its favourite.
    struct TSeen
    {
        bool Named = false;
        bool Card = false;
        bool Message = false;
    };
    std::vector<TSeen> Seen(Rows.size());
    int Changes = 0;
    auto Look = [&] {
        if (Changes < 1 || Changes > static_cast<int>(Rows.size()))
            return;
        TSeen& Step = Seen[static_cast<std::size_t>(Changes - 1)];
        Step.Named = Step.Named || RowColour(Rows[static_cast<std::size_t>(Changes - 1)]) == ChosenColour;
        if (!Step.Named)
            return;
        Step.Card = Step.Card || CardOnScreen();
        Step.Message = Step.Message || MessageShown(Capture, Probes);
    };
    auto Unsubscribe = [](CEventsBase* Subscriber) {
        AppDataModule->EventsManager->Unsubscribe(Subscriber);
        delete Subscriber;
    };
    std::unique_ptr<CEventsBase, decltype(Unsubscribe)> Events(AppDataModule->EventsManager->Subscribe(), Unsubscribe);
    Events->OnChannelChange = [&](std::int32_t Kind, std::int32_t) {
        if (Kind != ekChannelChanging)
            return;
        ++Changes;
        List->Update();
        Look();
    };

    AppDataModule->TuneChannelDelay = 200;
    TAppActions* Actions = AppDataModule->Actions;
    Actions->UpdateActions();
    Actions->actChannelsSerfing->Execute();
    ASSERT_TRUE(HasState(stSurfing));
    ASSERT_TRUE(ScreenProgramRig::PumpEachUntil(
        [&] {
            Look();
            return Changes == 3 && !HasState(stChannelSelecting);
        },
        60000));
    EXPECT_EQ(frmFavorites->GetSelectedIndex(), Scrambled);
    // A while more, before surfing's next step.
    ScreenProgramRig::PumpEachUntil(
        [&] {
            Look();
            return false;
        },
        1000);
    Actions->UpdateActions();
    Actions->actChannelsSerfing->Execute();
    ASSERT_FALSE(HasState(stSurfing));
    auto Moving = [] { return HasState(stVideoPresent) && !HasState(stChannelSelecting); };
    for (const int Row : {0, Scrambled})
    {
        ASSERT_TRUE(frmFavorites->GoToChannel(Row));
        ASSERT_TRUE(ScreenProgramRig::PumpEachUntil(
            [&] {
                Look();
                return Row == Scrambled ? !HasState(stChannelSelecting) : Moving() && CardOnScreen();
            },
            30000));
    }
    ScreenProgramRig::PumpEachUntil(
        [&] {
            Look();
            return false;
        },
        1000);
    for (std::size_t Step = 0; Step < Seen.size(); ++Step)
        EXPECT_TRUE(Seen[Step].Named) << "step " << Step + 1;
    EXPECT_FALSE(Seen[0].Message) << "the scrambled service's message under the other multiplex's name";
    EXPECT_TRUE(Seen[0].Card) << "the other multiplex's own picture";
    EXPECT_FALSE(Seen[2].Card) << "surfing: the picture before under the scrambled service's name";
    EXPECT_FALSE(Seen[4].Card) << "a selection: the picture before under the scrambled service's name";
}
} // namespace
