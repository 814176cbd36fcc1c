// The settings dialog on the real tuner control and capture servers over the simulated air: the
// user's scans per standard, the stop, cancel and unplug cases, and OK over a damaged file.
#include "LiveTunerRig.h"

#include "ToolRunner.h"

#include "FakeAppWindows.h"
#include "broadcast/DeviceSet.h"
#include "core/AppActions.h"
#include "core/AppStates.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "core/TFormMessageDlg.h"
#include "devices/CChannelList.h"
#include "devices/CDTVControlWrapper.h"
#include "devices/ScanPicture.h"
#include "devices/TfrmSettings.h"
#include "display/Display.h"
#include "display/SdlBackend.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinGauge.h"
#include "skin/TspSkinListView.h"
#include "skin/TspSkinMaskEdit.h"
#include "skin/TspSkinPageControl.h"
#include "skin/TspSkinStdLabel.h"
#include "utils/CListViewExtension.h"
#include "utils/CListViewTextPanel.h"
#include "utils/TSkinListViewScreenshot.h"
#include "utils/TextPlacement.h"
#include "vcl/Exception.h"
#include "vcl/GraphicsTypes.h"
#include "vcl/PropertyFrame.h"
#include "vcl/TApplication.h"
#include "vcl/TBitmap.h"
#include "vcl/TBrush.h"
#include "vcl/TCanvas.h"
#include "vcl/TDialogButton.h"
#include "vcl/TEdit.h"
#include "vcl/TGraphic.h"
#include "vcl/TImage.h"
#include "vcl/TImageList.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TPageControl.h"
#include "vcl/TPicture.h"
#include "vcl/TPropertyFrameForm.h"
#include "vcl/TScreen.h"
#include "vcl/TStrings.h"
#include "vcl/TTabSheet.h"
#include "vcl/TTimer.h"
#include "win/Disks.h"
#include "win/DisplayBackend.h"
#include "win/Files.h"
#include "win/WindowPlacement.h"
#include "windows/TScreenTuner.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using live_test::LiveTunerRig;

// Where the tests write the dialog's pictures: $QEL_SHOTS, else "shots" in the working folder.
std::string ShotPath(const std::string& Name)
{
    const char* Folder = std::getenv("QEL_SHOTS");
    const std::string Dir = Folder ? Folder : "shots";
    CreateDirectory(Dir.c_str(), nullptr);
    return Dir + "/" + Name + ".png";
}

// A window pixel as the class library's colour (0x00BBGGRR); -1 without a picture there.
std::int64_t Pixel(HWND Window, int X, int Y)
{
    std::uint32_t Rgb = 0;
    if (!display::WindowPixel(Window, X, Y, Rgb))
        return -1;
    return ((Rgb & 0xFF) << 16) | (Rgb & 0xFF00) | ((Rgb >> 16) & 0xFF);
}

void InvalidateAll(TWinControl* Control)
{
    Control->Invalidate();
    for (int i = 0; i < Control->ControlCount(); ++i)
        if (auto* Child = dynamic_cast<TWinControl*>(Control->Controls(i)))
            InvalidateAll(Child);
        else
            Control->Controls(i)->Invalidate();
}

// Paints the dialog and every control on it now.
void Redraw(TWinControl* Control)
{
    InvalidateAll(Control);
    Application->ProcessMessages();
}

// xmllint's word on a file: empty when it accepts it, else what it said.
std::string XmllintComplaint(const std::string& Path)
{
    const auto Result = testing_support::RunTool({"xmllint", "--noout", Path});
    return Result.ExitCode == 0 ? std::string() : "exit " + std::to_string(Result.ExitCode) + ": " + Result.Err;
}

std::string ReadAll(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    std::stringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

// The data module over the started tuner, as the program holds it while the screen window runs.
class LiveSettings : public ::testing::Test
{
protected:
    explicit LiveSettings(LiveTunerRig::TScreen Screen = LiveTunerRig::TScreen::Headless) : Rig(Screen) {}

    void SetUp() override
    {
        QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
        Machine.WriteString("AppPath", std::string(QEL_INSTALLED_APP_DIR) + "/");
        Tuner = std::make_unique<TScreenTuner>(&Rig.Wrapper());
        Windows.RealTuner = Tuner.get();
        Module = std::make_unique<TAppDataModule>(nullptr, &Windows);
        AppDataModule = Module.get();
        // Three plain status icons (signal, ticked, unticked) in place of the screen skin's.
        Module->ilChannelStatus->SetWidth(16);
        Module->ilChannelStatus->SetHeight(16);
        for (TColor Colour : {clYellow, clGreen, clRed})
        {
            TBitmap Icon;
            Icon.SetSize(16, 16);
            Icon.Canvas()->Brush()->SetColor(Colour);
            Icon.Canvas()->FillRect(TRect(0, 0, 16, 16));
            Module->ilChannelStatus->Add(&Icon, nullptr);
        }
    }
    void TearDown() override
    {
        Dialog.reset();
        Module.reset();
        AppDataModule = nullptr;
    }

    bool Start(const std::string& Name, int TypeWord)
    {
        if (!Rig.StartTuner(Name, TypeWord))
            return false;
        Module->LoadDeviceSettings();
        return true;
    }

    // A new dialog, shown (not modally) on the Channels page.
    TfrmSettings* Open()
    {
        Dialog.reset();
        Dialog = std::make_unique<TfrmSettings>(nullptr);
        Dialog->HestanWrapper = &Rig.Wrapper();
        Dialog->Show();
        Dialog->PageControl->SetActivePageIndex(1);
        return Dialog.get();
    }

    // Starts the scan; Probe runs from a timer while the scan loop handles messages.
    void Scan(const std::function<void()>& Probe = nullptr)
    {
        TTimer Sampler(nullptr);
        Sampler.SetInterval(30);
        Sampler.SetOnTimer([&](TObject*) {
            if (Dialog->ScanState != TfrmSettings::ssIdle && Probe)
                Probe();
        });
        Sampler.SetEnabled(Probe != nullptr);
        Dialog->btnStartScan->Click();
        Sampler.SetEnabled(false);
    }

    std::vector<std::string> Captions() const
    {
        std::vector<std::string> Result;
        for (int i = 0; i < Dialog->lvChannels->Items()->Count(); ++i)
            Result.push_back(Dialog->lvChannels->Items()->Item(i)->Caption());
        return Result;
    }

    TListItem* ItemNamed(const std::string& Name) const
    {
        for (int i = 0; i < Dialog->lvChannels->Items()->Count(); ++i)
            if (Dialog->lvChannels->Items()->Item(i)->Caption() == Name)
                return Dialog->lvChannels->Items()->Item(i);
        return nullptr;
    }

    // Runs Action while every message box that opens is answered with Answer; the boxes shown.
    static int Answering(int Answer, const std::function<void()>& Action)
    {
        int Boxes = 0;
        Application->OnIdle = [&](TObject*, bool& Done) {
            Done = false;
            for (int I = Screen->FormCount() - 1; I >= 0; --I)
                if (auto* Box = dynamic_cast<TFormMessageDlg*>(Screen->Forms(I)); Box && Box->Visible())
                {
                    ++Boxes;
                    Box->SetModalResult(Answer);
                }
        };
        Action();
        Application->OnIdle = nullptr;
        return Boxes;
    }

    void ExpectIdle()
    {
        EXPECT_EQ(Dialog->ScanState, TfrmSettings::ssIdle);
        EXPECT_FALSE(Module->Actions->HasState(stBusy));
        EXPECT_TRUE(Dialog->btnOK->Enabled());
        EXPECT_TRUE(Dialog->btnStartScan->Enabled());
        EXPECT_EQ(Dialog->ScanView, nullptr);
    }

    // The DVB-T user scenario: "All Networks" scanned while the progress is sampled (weak and
    // empty networks add nothing), the found channels with their ticks, columns and drawn rows,
    // OK writes "settings.xml" and the next opening shows the channels again.
    void DvbtAllNetworksScanApplyOkAndReopen()
    {
        ASSERT_TRUE(Start("Tervane Wavelet T", 0x0302));
        TfrmSettings* D = Open();
        ASSERT_NE(D->DTVWrapper, nullptr);
        EXPECT_EQ(D->DigitalType, 3);
        ASSERT_GT(D->cmbDTVProvider->Items()->Count(), 0);
        ASSERT_GT(D->cmbDTVNetwork->Items()->Count(), 0);
        D->cmbDTVNetwork->SetItemIndex(0);
        ASSERT_EQ(D->cmbDTVNetwork->Items()->Strings(0), "All Networks");
        TfrmSettings::SetComboIndex(D->cmbChannelScanMode, 0, false);
        std::vector<std::string> Samples;
        bool OverlayShot = false;
        bool Shooting = false;
        Scan([&] {
            if (D->ScanState != TfrmSettings::ssScanning || !D->ScanView)
                return;
            Samples.push_back(D->ScanView->Caption());
            if (!Shooting && D->ScanView->HasSubCaption())
            {
                Shooting = true;
                // The overlay covers the list with its picture.
                OverlayShot = display::SaveWindowImage(
                    D->Handle(), ShotPath(Rig.OnSdl() ? "settings-dvbt-scanning-sdl" : "settings-dvbt-scanning"));
                EXPECT_NE(Pixel(D->ScanView->Handle(), 20, 20), -1);
                // The shadow picture dims the captured list: its empty rows are no longer the list's colour.
                EXPECT_NE(Pixel(D->ScanView->Handle(), 20, 100), static_cast<std::int64_t>(ColorToRGB(clWindow)));
                EXPECT_NE(Pixel(D->ScanView->Handle(), 20, 100), -1);
            }
            EXPECT_TRUE(Module->Actions->HasState(stBusy));
            EXPECT_FALSE(D->btnOK->Enabled());
            EXPECT_FALSE(D->btnApply->Enabled());
        });
        EXPECT_FALSE(Samples.empty());
        ExpectIdle();
        const std::vector<std::string> Expected = {"Spree TV",    "Havel TV", "Premium Kino",
                                                   "Spree Radio", "Stadt TV", "Kiez Radio"};
        EXPECT_EQ(Captions(), Expected);
        ASSERT_NE(ItemNamed("Premium Kino"), nullptr);
        EXPECT_FALSE(ItemNamed("Premium Kino")->Checked());
        EXPECT_TRUE(ItemNamed("Spree TV")->Checked());
        EXPECT_FALSE(ItemNamed("Spree Radio")->Checked());
        EXPECT_EQ(ItemNamed("Premium Kino")->SubItems()->Strings(0), "Scrambled");
        EXPECT_EQ(ItemNamed("Spree Radio")->SubItems()->Strings(1), "Audio");
        EXPECT_TRUE(OverlayShot);
        // The empty-list text is gone once the scan filled the list.
        CListViewExtension::TTextPanel* EmptyText = D->ListExtension->Panel();
        EXPECT_TRUE(EmptyText == nullptr || !EmptyText->Visible());
        // Nor does the hidden text draw itself when everything is repainted.
        Redraw(D->lvChannels);
        int Grey = 0;
        for (int Y = 100; Y < 200; ++Y)
            for (int X = 100; X < 350; ++X)
                Grey += Pixel(D->lvChannels->Handle(), X, Y) == ColorToRGB(CListViewExtension::TTextPanel::TextColor);
        EXPECT_EQ(Grey, 0);

        // The selected row takes the skin's selection colour; ticked and unticked rows differ in
        // their status icon.
        TListItem* Spree = ItemNamed("Spree TV");
        D->lvChannels->ClearSelection();
        Spree->SetSelected(true);
        Redraw(D->lvChannels);
        const TRect Row = Spree->DisplayRect(drBounds);
        EXPECT_EQ(Pixel(D->lvChannels->Handle(), Row.left + 200, (Row.top + Row.bottom) / 2),
                  ColorToRGB(Module->FormSkinData->SkinColors().cHighLight));
        const TRect Unticked = ItemNamed("Premium Kino")->DisplayRect(drBounds);
        bool IconsDiffer = false;
        for (int x = 2; x < 18 && !IconsDiffer; ++x)
            for (int y = 1; y < 15 && !IconsDiffer; ++y)
                IconsDiffer = Pixel(D->lvChannels->Handle(), Row.left + x, Row.top + y) !=
                              Pixel(D->lvChannels->Handle(), Unticked.left + x, Unticked.top + y);
        EXPECT_TRUE(IconsDiffer);
        EXPECT_TRUE(display::SaveWindowImage(
            D->Handle(), ShotPath(Rig.OnSdl() ? "settings-dvbt-channels-sdl" : "settings-dvbt-channels")));

        D->btnOK->Click();
        EXPECT_EQ(D->ModalResult(), mrOk);
        const std::string Saved = ReadAll(Module->Paths.SettingsPath);
        EXPECT_NE(Saved.find("Stadt TV"), std::string::npos);
        EXPECT_EQ(Saved.find("Fernes TV"), std::string::npos);
        EXPECT_EQ(XmllintComplaint(Module->Paths.SettingsPath), "");

        // The next opening shows them.
        D = Open();
        D->cmbDTVNetwork->SetItemIndex(0);
        EXPECT_EQ(Captions(), Expected);
    }

    LiveTunerRig Rig;
    TFakeAppWindows Windows;
    std::unique_ptr<TScreenTuner> Tuner;
    std::unique_ptr<TAppDataModule> Module;
    std::unique_ptr<TfrmSettings> Dialog;
};

TEST_F(LiveSettings, DvbtAllNetworksScanApplyOkAndReopen)
{
    DvbtAllNetworksScanApplyOkAndReopen();
}

// A network chosen on the Device Parameters page shows its values as the network file gives them:
// a DVB-T network its frequency, inversion and bandwidth (in MHz); a DVB-S transponder its
// frequency, symbol rate, polarisation and the code rate its name carries (the FEC label stayed
// empty); "all networks" shows none.
TEST_F(LiveSettings, NetworkValuesOnTheDeviceParametersPage)
{
    struct TCase
    {
        const char* Name;
        int TypeWord;
        int Entry;
        const char* Frequency; // without the unit
        const char* SymbolRate;
        const char* Polarisation; // a text key for DVB-S, a number of MHz for DVB-T
        const char* Fec;          // DVB-S only
    };
    const TCase Cases[] = {
        {"Tervane Wavelet T", 0x0302, 1, "506", "Off", "8", nullptr},
        {"Orbelle Sat 2 PCI", 0x0202, 1, "11494", "22000 Ksps", "cPolarisLH", "3/4"},
        {"Orbelle Sat 2 PCI", 0x0202, 5, "12109", "27500 Ksps", "cPolarisLV", "3/4"},
        {"Orbelle Sat 2 PCI", 0x0202, 0, nullptr, "--", nullptr, "--"},
    };
    for (const TCase& C : Cases)
    {
        SCOPED_TRACE(std::string(C.Name) + " " + std::to_string(C.Entry));
        Rig.Wrapper().StopTuner();
        ASSERT_TRUE(Start(C.Name, C.TypeWord));
        TfrmSettings* D = Open();
        ASSERT_GT(D->cmbDTVNetwork->Items()->Count(), C.Entry);
        TfrmSettings::SetComboIndex(D->cmbDTVNetwork, C.Entry, true);
        const String MHz = " " + D->Text("sMHZ");
        EXPECT_EQ(D->lblDTVFrequency->Caption(), C.Frequency ? C.Frequency + MHz : "--");
        EXPECT_EQ(D->lblDTVSymbolRate->Caption(), C.SymbolRate);
        if (C.TypeWord == 0x0302)
            EXPECT_EQ(D->lblDTVPolarization->Caption(), C.Polarisation + MHz);
        else
        {
            EXPECT_EQ(D->lblDTVPolarization->Caption(), C.Polarisation ? D->Text(C.Polarisation) : "--");
            EXPECT_TRUE(D->lblDTVFEC->Visible());
            EXPECT_EQ(D->lblDTVFEC->Caption(), C.Fec);
        }
        Dialog.reset();
    }
}

// The same scenario drawn through SDL on a real X server: runs under xvfb-run (see CMakeLists.txt),
// skipped without a display.
class LiveSettingsSdl : public LiveSettings
{
protected:
    LiveSettingsSdl() : LiveSettings(HasDisplay() ? LiveTunerRig::TScreen::Sdl : LiveTunerRig::TScreen::Headless) {}
    static bool HasDisplay()
    {
        const char* Display = std::getenv("DISPLAY");
        return Display && *Display;
    }
};

TEST_F(LiveSettingsSdl, DvbtAllNetworksScanApplyOkAndReopen)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no X display";
    ASSERT_TRUE(Rig.OnSdl());
    DvbtAllNetworksScanApplyOkAndReopen();
    ASSERT_NE(Dialog, nullptr);

    // The SDL window shows the reopened dialog as drawn: its size, and the channel list's
    // pixels read back from the renderer match the drawn ones.
    auto Sdl = std::dynamic_pointer_cast<display::SdlBackend>(WinDisplay::CurrentDisplayBackend());
    ASSERT_TRUE(Sdl);
    Redraw(Dialog.get());
    std::vector<std::uint32_t> Pixels;
    int Width = 0, Height = 0;
    ASSERT_TRUE(Sdl->ReadBack(Dialog->Handle(), Pixels, Width, Height));
    ASSERT_EQ(Width, Dialog->Width());
    ASSERT_EQ(Height, Dialog->Height());
    const TPoint ListOrigin = Dialog->ScreenToClient(Dialog->lvChannels->ClientToScreen(TPoint(0, 0)));
    const TPoint Offset = Dialog->ClientOffset();
    int Compared = 0;
    for (int Y = 5; Y < Dialog->lvChannels->Height() - 5; Y += 17)
        for (int X = 5; X < Dialog->lvChannels->Width() - 5; X += 23)
        {
            std::uint32_t Drawn = 0;
            if (!display::WindowPixel(Dialog->lvChannels->Handle(), X, Y, Drawn))
                continue;
            const int SX = ListOrigin.x + Offset.x + X;
            const int SY = ListOrigin.y + Offset.y + Y;
            ASSERT_TRUE(SX >= 0 && SY >= 0 && SX < Width && SY < Height);
            EXPECT_EQ(Pixels[static_cast<size_t>(SY) * static_cast<size_t>(Width) + static_cast<size_t>(SX)] &
                          0x00FFFFFFu,
                      Drawn)
                << X << "," << Y;
            ++Compared;
        }
    EXPECT_GT(Compared, 50);
}

// One network each for DVB-S and DVB-C, RF channel 33 for ATSC (its network list shown with
// "-test"): the found services, their ticks, and the group ids of "settings.xml".
TEST_F(LiveSettings, OneNetworkScansOfDvbsDvbcAndAtsc)
{
    struct TCase
    {
        const char* Name;
        int TypeWord;
        int Entry; // network entry (ATSC: RF channel)
        const char* Free;
        const char* Scrambled; // empty: none on that network
        const char* Group;
    };
    const TCase Cases[] = {
        {"Orbelle Sat 2 PCI", 0x0202, 1, "Nord Eins", "Nord Kino", "uid=\"1001\""},
        {"Tervane Wavelet C", 0x0402, 1, "Kabel Eins Nord", "Kabel Film", "uid=\"1001\""},
        {"Skyhollow HA-1", 0x0102, 33, "WNYA-HD", "", "uid=\"1132\""},
    };
    CmdLineTest = true;
    for (const TCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        Rig.Wrapper().StopTuner();
        ASSERT_TRUE(Start(C.Name, C.TypeWord));
        TfrmSettings* D = Open();
        ASSERT_NE(D->DTVWrapper, nullptr);
        int Entry = C.Entry;
        if (C.TypeWord == 0x0102)
        {
            TfrmSettings::SetComboIndex(D->cmbATSCTuneType, 1, false);
            const std::string Wanted = "RF Channel " + std::to_string(C.Entry);
            Entry = D->cmbDTVNetwork->Items()->IndexOf(Wanted);
            ASSERT_GT(Entry, 0);
        }
        D->cmbDTVNetwork->SetItemIndex(Entry);
        Scan();
        ExpectIdle();
        ASSERT_NE(ItemNamed(C.Free), nullptr);
        EXPECT_TRUE(ItemNamed(C.Free)->Checked());
        if (*C.Scrambled)
        {
            ASSERT_NE(ItemNamed(C.Scrambled), nullptr);
            EXPECT_FALSE(ItemNamed(C.Scrambled)->Checked());
        }
        // The list view of the entry shows the group the scan filled.
        const int Found = D->lvChannels->Items()->Count();
        D->cmbDTVNetwork->SetItemIndex(Entry);
        EXPECT_EQ(D->lvChannels->Items()->Count(), Found);
        D->btnOK->Click();
        EXPECT_EQ(D->ModalResult(), mrOk);
        const std::string Saved = ReadAll(Module->Paths.SettingsPath);
        EXPECT_NE(Saved.find(C.Group), std::string::npos) << Saved;
        EXPECT_NE(Saved.find(C.Free), std::string::npos);
        EXPECT_EQ(XmllintComplaint(Module->Paths.SettingsPath), "");
        Dialog.reset();
    }
    CmdLineTest = false;
}

// The analog scan's overlay as drawn: its picture centred over the list, the antenna in the
// picture's part left of the text offset, the left-aligned progress text from that offset on and
// within the picture's height.
void ExpectScanPictureLeftOfTheText(TfrmSettings* D)
{
    TSkinListViewScreenshot* View = D->ScanView;
    View->Invalidate();
    View->Update();
    TGraphic* Picture = D->Image1->Picture()->Graphic();
    ASSERT_NE(Picture, nullptr);
    EXPECT_EQ(Picture->Height(), ScanPictureHeight);
    const TRect Card(View->Width() / 2 - Picture->Width() / 2, View->Height() / 2 - Picture->Height() / 2,
                     View->Width() / 2 - Picture->Width() / 2 + Picture->Width(),
                     View->Height() / 2 - Picture->Height() / 2 + Picture->Height());
    const int TextLeft = Card.left + ScanPictureTextOffset;
    EXPECT_EQ(View->CaptionRect().left, TextLeft);
    EXPECT_GE(View->CaptionRect().top, Card.top);
    EXPECT_LE(View->CaptionRect().bottom, Card.bottom);
    // Symbol pixels (its own colour) and text pixels (dark) on each side of the offset.
    int Ink[2] = {0, 0};
    int Text[2] = {0, 0};
    for (int Y = Card.top; Y < Card.bottom; ++Y)
        for (int X = Card.left; X < Card.right; ++X)
        {
            const std::int64_t C = Pixel(View->Handle(), X, Y);
            ASSERT_NE(C, -1);
            const int Side = X < TextLeft ? 0 : 1;
            Ink[Side] += C == static_cast<std::int64_t>(ScanPictureInk);
            Text[Side] += (C & 0xFF) < 0x60 && ((C >> 8) & 0xFF) < 0x60 && ((C >> 16) & 0xFF) < 0x60;
        }
    EXPECT_GT(Ink[0], 200);
    EXPECT_EQ(Ink[1], 0);
    EXPECT_EQ(Text[0], 0);
    EXPECT_GT(Text[1], 50);
    EXPECT_TRUE(display::SaveWindowImage(D->Handle(), ShotPath("settings-analog-scanning")));
}

// Germany on the program-stream card: the stations with a signal are ticked and the last of them
// is selected after the scan; the overlay shows its picture beside the progress text.
TEST_F(LiveSettings, AnalogGermanyScan)
{
    ASSERT_TRUE(Start("Vexo Encorder 250", 0x0101));
    TfrmSettings* D = Open();
    ASSERT_NE(D->ATVWrapper, nullptr);
    D->cmbTVCountry->SetItemIndex(83);
    D->btnApplyClick(nullptr);
    EXPECT_FALSE(D->btnApply->Enabled());
    Module->UserSettings->WriteBool("ScanContinue", false);
    int LastGauge = -1;
    bool Grew = false;
    // The gauge as drawn: how far along its middle row the fill colour reaches.
    std::vector<int> FillWidths;
    const auto DrawnFill = [&] {
        TspSkinGauge* G = D->gScanProgress;
        if (!G->HandleAllocated() || !G->Showing())
            return -1;
        G->Invalidate();
        G->Update();
        const int Y = G->Height() / 2;
        const std::int64_t Fill = Pixel(G->Handle(), 3, Y);
        // Empty and full look alike along the row: only a part-filled gauge is measured.
        if (Fill == Pixel(G->Handle(), G->Width() - 4, Y))
            return -1;
        int X = 3;
        while (X < G->Width() - 3 && Pixel(G->Handle(), X, Y) == Fill)
            ++X;
        return X - 3;
    };
    bool OverlayLooked = false;
    Scan([&] {
        if (!OverlayLooked && D->ScanState == TfrmSettings::ssScanning && D->ScanView)
        {
            OverlayLooked = true;
            ExpectScanPictureLeftOfTheText(D);
        }
        const int Value = D->gScanProgress->Value();
        Grew = Grew || (LastGauge >= 0 && Value > LastGauge);
        LastGauge = Value;
        if (const int Width = DrawnFill(); Width >= 0 && (FillWidths.empty() || Width != FillWidths.back()))
        {
            FillWidths.push_back(Width);
            if (FillWidths.size() == 3)
                display::SaveWindowImage(D->gScanProgress->Handle(), ShotPath("settings-analog-gauge"));
        }
    });
    EXPECT_TRUE(OverlayLooked);
    EXPECT_TRUE(Grew);
    // The part-filled gauge grows as drawn, never shrinking during the scan.
    ASSERT_GE(FillWidths.size(), 2u);
    EXPECT_TRUE(std::is_sorted(FillWidths.begin(), FillWidths.end())) << ::testing::PrintToString(FillWidths);
    EXPECT_GT(FillWidths.back(), FillWidths.front());
    ExpectIdle();
    ASSERT_GT(D->lvChannels->Items()->Count(), 27);
    const std::vector<std::string> Captions_ = Captions();
    for (int Number : {5, 10, 27})
    {
        TListItem* Item = ItemNamed("Channel " + std::to_string(Number));
        ASSERT_NE(Item, nullptr) << Number;
        EXPECT_TRUE(Item->Checked()) << Number;
    }
    EXPECT_FALSE(ItemNamed("Channel 6")->Checked());
    ASSERT_NE(D->lvChannels->Selected(), nullptr);
    EXPECT_EQ(D->lvChannels->Selected()->Caption(), "Channel 40");
    D->btnOK->Click();
    EXPECT_NE(ReadAll(Module->Paths.SettingsPath).find("Channel 27"), std::string::npos);
    EXPECT_EQ(XmllintComplaint(Module->Paths.SettingsPath), "");
}

// Stop ends after the current network and keeps the dialog; Cancel during a scan closes with
// Cancel and leaves "settings.xml" as it was; an unplugged tuner ends the scan with every state
// given back.
TEST_F(LiveSettings, StopCancelAndUnplugDuringADvbtScan)
{
    ASSERT_TRUE(Start("Tervane Wavelet T", 0x0302));
    const std::string Before = "<settings><device name=\"other\" type=\"1\"/></settings>";
    std::ofstream(Module->Paths.SettingsPath, std::ios::binary) << Before;
    TfrmSettings* D = Open();
    D->cmbDTVNetwork->SetItemIndex(0);
    TfrmSettings::SetComboIndex(D->cmbChannelScanMode, 0, false);
    Scan([&] {
        if (D->ScanState == TfrmSettings::ssScanning && D->btnStartScan->Enabled())
            D->btnStartScan->Click();
    });
    ExpectIdle();
    EXPECT_EQ(D->ModalResult(), mrNone);
    EXPECT_LT(D->lvChannels->Items()->Count(), 6);

    Scan([&] {
        if (D->ScanState == TfrmSettings::ssScanning)
            D->btnCancel->Click();
    });
    EXPECT_EQ(D->ModalResult(), mrCancel);
    EXPECT_EQ(D->ScanState, TfrmSettings::ssIdle);
    EXPECT_FALSE(Module->Actions->HasState(stBusy));
    EXPECT_EQ(ReadAll(Module->Paths.SettingsPath), Before);

    D = Open();
    D->cmbDTVNetwork->SetItemIndex(0);
    std::string Path;
    for (const auto& Device : broadcast::DeviceSet::Instance().PluggedDevices())
        if (Device.ModelText == "Wavelet T")
            Path = Device.DevicePath;
    ASSERT_FALSE(Path.empty());
    bool Unplugged = false;
    // The scan either runs out of networks without services or ends at a failing call.
    try
    {
        Scan([&] {
            if (!Unplugged && D->ScanState == TfrmSettings::ssScanning)
                Unplugged = broadcast::DeviceSet::Instance().Unplug(Path);
        });
    }
    catch (const Exception&)
    {}
    EXPECT_TRUE(Unplugged);
    ExpectIdle();
    EXPECT_FALSE(D->DTVWrapper->IsSingleProgramMode());
    broadcast::DeviceSet::Instance().Plug(Path);
}

// OK over a damaged "settings.xml" says why, keeps the dialog open and the file as it was.
TEST_F(LiveSettings, OkOverADamagedFileKeepsItAndSaysWhy)
{
    ASSERT_TRUE(Start("Tervane Wavelet T", 0x0302));
    const std::string Damaged = "<settings><device name=";
    std::ofstream(Module->Paths.SettingsPath, std::ios::binary) << Damaged;
    TfrmSettings* D = Open();
    EXPECT_EQ(Answering(mrOk, [&] { D->btnOK->Click(); }), 1);
    EXPECT_EQ(D->ModalResult(), mrNone);
    EXPECT_EQ(ReadAll(Module->Paths.SettingsPath), Damaged);
}

// The rules of Apply on a DVB-T tuner (3 Mbit/s estimate) with the time-shift folder's free space
// chosen: too short a length is refused, too large a buffer asks, no known free space never
// blocks; OK after a refused Apply keeps the dialog open.
TEST_F(LiveSettings, ApplyRules)
{
    ASSERT_TRUE(Start("Tervane Wavelet T", 0x0302));
    const std::string Folder = Rig.Root() + "/timeshift";
    ASSERT_TRUE(CreateDirectory(Folder.c_str(), nullptr));
    Module->Paths.TimeshiftFolder = Folder;
    struct TCase
    {
        const char* Length;
        std::uint64_t Free; // bytes free on the time-shift folder's drive
        int Answer;         // to the box, when one shows
        int Boxes;
        bool Accepted;
    };
    const TCase Cases[] = {
        {"00:04:59", 1ull << 40, mrOk, 1, false}, // below five minutes
        {"00:05:00", 1ull << 40, mrOk, 0, true},
        {"01:00:00", 100ull << 20, mrYes, 1, false}, // 1.3 GB on 100 MB: Yes goes back to the edit
        {"01:00:00", 100ull << 20, mrNo, 1, true},   // No applies anyway
        {"01:00:00", 0, mrOk, 0, true},              // free space unknown
    };
    for (const TCase& C : Cases)
    {
        SCOPED_TRACE(std::string(C.Length) + " free " + std::to_string(C.Free) + " answer " + std::to_string(C.Answer));
        Disks::SetTestFreeSpace(Folder, C.Free);
        Module->TimeshiftMaxTime = 1800000;
        TfrmSettings* D = Open();
        D->txtTimeshiftMaxTime->SetText(C.Length);
        ASSERT_TRUE(D->btnApply->Enabled());
        Module->UserSettings->WriteInteger("TimeshiftMaxTime", 1);
        EXPECT_EQ(Answering(C.Answer, [&] { D->btnOK->Click(); }), C.Boxes);
        EXPECT_EQ(D->btnApply->Enabled(), !C.Accepted);
        EXPECT_EQ(D->ModalResult(), C.Accepted ? mrOk : mrNone);
        EXPECT_EQ(Module->UserSettings->ReadInteger("TimeshiftMaxTime", 0),
                  C.Accepted ? TimeTextToMs(C.Length) / 1000 : 1);
        if (!C.Accepted)
        {
            EXPECT_EQ(D->PageControl->ActivePageIndex(), 2);
        }
    }
    Disks::ClearTestFreeSpace();
}

// The buffer estimate's label on the form skin: red text ("stdlabelerr") while the buffer does
// not fit on the time-shift folder's drive, the plain look once it does.
TEST_F(LiveSettings, BufferLabelShowsTheErrorLookWhenTheBufferDoesNotFit)
{
    QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
    Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
    ASSERT_TRUE(Module->LoadSkins(std::string(QEL_INSTALLED_APP_DIR) + "/Skins"));
    ASSERT_TRUE(Start("Tervane Wavelet T", 0x0302));
    const std::string Folder = Rig.Root() + "/timeshift";
    ASSERT_TRUE(CreateDirectory(Folder.c_str(), nullptr));
    Module->Paths.TimeshiftFolder = Folder;
    // Red pixels of the label, as drawn on the dialog.
    const auto RedPixels = [](TfrmSettings* D) {
        Redraw(D);
        RECT Window{};
        GetWindowRect(D->Handle(), &Window);
        const TPoint Origin = D->lblTSBufferSize->ClientToScreen(TPoint(0, 0));
        int Red = 0;
        for (int Y = 0; Y < D->lblTSBufferSize->Height(); ++Y)
            for (int X = 0; X < D->lblTSBufferSize->Width(); ++X)
            {
                const std::int64_t P = Pixel(D->Handle(), Origin.x - Window.left + X, Origin.y - Window.top + Y);
                const int R = P & 0xFF, G = (P >> 8) & 0xFF, B = (P >> 16) & 0xFF;
                Red += P >= 0 && R > 0x90 && G < 0x70 && B < 0x70;
            }
        return Red;
    };
    for (const auto& [Free, Fits] : {std::pair{100ull << 20, false}, std::pair{1ull << 40, true}})
    {
        SCOPED_TRACE(Free);
        Disks::SetTestFreeSpace(Folder, Free);
        TfrmSettings* D = Open();
        D->PageControl->SetActivePageIndex(2);
        D->txtTimeshiftMaxTime->SetText("01:00:00");
        EXPECT_EQ(D->lblTSBufferSize->SkinDataName(), Fits ? "stdlabeldis" : "stdlabelerr");
        if (Fits)
            EXPECT_EQ(RedPixels(D), 0);
        else
        {
            EXPECT_GT(RedPixels(D), 20);
            EXPECT_TRUE(display::SaveWindowImage(D->Handle(), ShotPath("settings-buffer-too-large")));
        }
    }
    Disks::ClearTestFreeSpace();
}

// Apply without a changed device parameter sends nothing to an analog tuner and leaves the
// preview running.
TEST_F(LiveSettings, AnalogApplyWithoutAChangeTouchesNothing)
{
    ASSERT_TRUE(Start("Vexo Encorder 250", 0x0101));
    TfrmSettings* D = Open();
    ASSERT_TRUE(Rig.Wrapper().IsPreviewOn());
    D->txtTimeshiftMaxTime->SetText("00:30:00");
    EXPECT_FALSE(D->Changed);
    D->btnApplyClick(nullptr);
    EXPECT_FALSE(D->btnApply->Enabled());
    EXPECT_TRUE(Rig.Wrapper().IsPreviewOn());
    EXPECT_EQ(Module->TimeshiftMaxTime, 1800000);
}

// What the property frame looked like when it showed, and what was done in it.
struct TFrameVisit
{
    bool PreviewOn = false;
    bool Skinned = false;
    TPoint At;
    std::string Tab;
    std::string BitRate; // the encoder page's field as the frame showed it
};

// Runs Action while message boxes are answered with Answer and each property frame that shows is
// noted, given BitRate (when not empty) and closed with OK (or Cancel when BitRate is empty).
int AnsweringWithFrames(int Answer, const std::string& BitRate, std::vector<TFrameVisit>& Visits,
                        const std::function<bool()>& PreviewOn, const std::function<void()>& Action)
{
    int Boxes = 0;
    TPropertyFrameForm* Seen = nullptr;
    Application->OnIdle = [&](TObject*, bool& Done) {
        Done = false;
        for (int I = Screen->FormCount() - 1; I >= 0; --I)
        {
            if (auto* Box = dynamic_cast<TFormMessageDlg*>(Screen->Forms(I)); Box && Box->Visible())
            {
                ++Boxes;
                Box->SetModalResult(Answer);
            }
            auto* Frame = dynamic_cast<TPropertyFrameForm*>(Screen->Forms(I));
            if (!Frame || !Frame->Visible() || Frame == Seen)
                continue;
            Seen = Frame;
            TFrameVisit Visit;
            Visit.PreviewOn = PreviewOn();
            for (int C = 0; C < Frame->ComponentCount(); ++C)
                Visit.Skinned = Visit.Skinned || dynamic_cast<TspDynamicSkinForm*>(Frame->Components(C)) != nullptr;
            Visit.At = TPoint(Frame->Left(), Frame->Top());
            Redraw(Frame);
            EXPECT_TRUE(display::SaveWindowImage(Frame->Handle(), ShotPath("property-frame-encoder")));
            // The skinned frame replaces the form's own: its caption band is not the face colour.
            Visit.Skinned = Visit.Skinned && Frame->CustomFrame() && Pixel(Frame->Handle(), 40, 12) != -1 &&
                            Pixel(Frame->Handle(), 40, 12) != Pixel(Frame->Handle(), 20, Frame->Height() - 20);
            Visit.Tab = Frame->PageControl()->ActivePage()->Caption();
            TEdit* Rate = Frame->FieldEdit("Video bit rate (kbit/s)");
            Visit.BitRate = Rate ? Rate->Text() : "-";
            Visits.push_back(Visit);
            if (Rate && !BitRate.empty())
            {
                Rate->SetText(BitRate);
                Frame->OkButton()->Click();
            }
            else
                Frame->CancelButton()->Click();
        }
    };
    Action();
    Application->OnIdle = nullptr;
    return Boxes;
}

// The property-page command on the program-stream card asks first while the preview runs, shows
// the encoder's page in the skinned frame at 230, 30 of the dialog, and gives the preview and the
// busy state back however it was answered. A bit rate typed there reaches the encoder: the next
// opening reads it back from the filter.
TEST_F(LiveSettings, PropertyPageCommandShowsTheEncoderPageAndTheBitRateTakes)
{
    InstallPropertyFrame();
    QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
    Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
    ASSERT_TRUE(Module->LoadSkins(std::string(QEL_INSTALLED_APP_DIR) + "/Skins"));
    ASSERT_TRUE(Start("Vexo Encorder 250", 0x0101));
    TfrmSettings* D = Open();
    ASSERT_TRUE(D->btnAdditionalSettings->Enabled());
    const TPoint Expected = D->ClientToScreen(TPoint(230, 30));
    const auto PreviewOn = [&] { return Rig.Wrapper().IsPreviewOn(); };
    struct TCase
    {
        int Answer;
        const char* Typed;
        bool PreviewDuringFrame;
        const char* Shown;
    };
    for (const TCase& Case :
         {TCase{mrNo, "", true, "4000"}, TCase{mrYes, "2000", false, "4000"}, TCase{mrNo, "", true, "2000"}})
    {
        SCOPED_TRACE(Case.Typed);
        ASSERT_TRUE(Rig.Wrapper().IsPreviewOn());
        std::vector<TFrameVisit> Visits;
        EXPECT_EQ(
            AnsweringWithFrames(Case.Answer, Case.Typed, Visits, PreviewOn, [&] { D->btnAdditionalSettings->Click(); }),
            1);
        ASSERT_EQ(Visits.size(), 1u);
        EXPECT_EQ(Visits[0].PreviewOn, Case.PreviewDuringFrame);
        EXPECT_TRUE(Visits[0].Skinned);
        EXPECT_EQ(Visits[0].At.x, Expected.x);
        EXPECT_EQ(Visits[0].At.y, Expected.y);
        EXPECT_EQ(Visits[0].Tab, "Encoder");
        EXPECT_EQ(Visits[0].BitRate, Case.Shown);
        EXPECT_TRUE(Rig.Wrapper().IsPreviewOn());
        EXPECT_FALSE(Module->Actions->HasState(stBusy));
    }
    SetPropertyFrameLook(nullptr);
}

} // namespace
