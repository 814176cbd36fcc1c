#include "controls/SkinDataKinds.h"
#include "controls/TKVDMultyTrim.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "core/TLayoutData.h"
#include "display/Display.h"
#include "skin/SkinRecordLookup.h"
#include "skin/TspDataSkinButtonControl.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinStdLabel.h"
#include "support/ScopedTestRoot.h"
#include "vcl/Exception.h"
#include "vcl/TApplication.h"
#include "vcl/THintWindow.h"
#include "vcl/TImage.h"
#include "vcl/TImageList.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPanel.h"
#include "vcl/TRegistry.h"
#include "win/Rects.h"
#include "win/WindowPlacement.h"
#include "windows/AppWindowTargets.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmScreen.h"
#include "windows/TfrmSnapshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace
{
const char* const ProgramKey = TAppDataModule::ProgramKey;

// The extent of the bright pixels (a button's symbol on its dark body: any colour value above
// Bright) among the points of a W x H area; Pixel gives 0x..RRGGBB of a point. Empty when there
// are none.
template <class TPixel>
TRect BrightExtent(int W, int H, TPixel Pixel, std::uint32_t Bright = 0x90)
{
    TRect Extent(W, H, 0, 0);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
        {
            const std::uint32_t C = Pixel(X, Y);
            if (std::max({(C >> 16) & 0xFFu, (C >> 8) & 0xFFu, C & 0xFFu}) > Bright)
                Extent = TRect(std::min<int>(Extent.left, X), std::min<int>(Extent.top, Y),
                               std::max<int>(Extent.right, X + 1), std::max<int>(Extent.bottom, Y + 1));
        }
    return Extent;
}

// The data module and the four windows on the installed skins, wired as the program wires them.
class WindowLayoutTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        display::UseHeadless(SIZE{1024, 768});
        RegisterQELSkinDataKinds();
    }

    void SetUp() override
    {
        CanStart = true;
        StartCompact = false;
        QELRegistry Machine(HKEY_LOCAL_MACHINE, ProgramKey);
        Machine.WriteString("AppPath", std::string(QEL_APP_DIR) + "/");
        Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
    }

    void TearDown() override
    {
        DestroyWindows();
        Module.reset();
        AppDataModule = nullptr;
        Application->ProcessMessages();
    }

    void CreateModule()
    {
        Module = std::make_unique<TAppDataModule>(nullptr, &Targets);
        AppDataModule = Module.get();
    }

    // The four windows as the program creates them; showing the screen window lays them out.
    void CreateWindows()
    {
        frmScreen = new TfrmScreen(nullptr);
        frmControl = new TfrmControl(nullptr);
        frmFavorites = new TfrmFavorites(nullptr);
        frmSnapshots = new TfrmSnapshots(nullptr);
        frmScreen->Show();
    }

    void DestroyWindows()
    {
        delete frmSnapshots;
        delete frmFavorites;
        delete frmControl;
        delete frmScreen;
        frmSnapshots = nullptr;
        frmFavorites = nullptr;
        frmControl = nullptr;
        frmScreen = nullptr;
    }

    static TRect Place(TCustomForm* Form)
    {
        RECT R{};
        GetWindowRect(Form->Handle(), &R);
        return TRect(R);
    }

    static std::vector<std::uint8_t> UserBinary(const char* Name)
    {
        TRegistry Registry;
        Registry.SetRootKey(HKEY_CURRENT_USER);
        std::vector<std::uint8_t> Bytes;
        if (Registry.OpenKeyReadOnly(ProgramKey) && Registry.ValueExists(Name))
        {
            Bytes.resize(static_cast<std::size_t>(Registry.GetDataSize(Name)));
            Registry.ReadBinaryData(Name, Bytes.data(), static_cast<int>(Bytes.size()));
        }
        return Bytes;
    }

    static void WriteUserBinary(const char* Name, const std::vector<std::uint8_t>& Bytes)
    {
        TRegistry Registry;
        Registry.SetRootKey(HKEY_CURRENT_USER);
        ASSERT_TRUE(Registry.OpenKey(ProgramKey, true));
        Registry.WriteBinaryData(Name, Bytes.data(), static_cast<int>(Bytes.size()));
    }

    testing_support::ScopedTestRoot Root;
    TAppWindowTargets Targets;
    std::unique_ptr<TAppDataModule> Module;
};

TEST_F(WindowLayoutTest, FirstShowLaysTheWindowsOutFromTheSkinAndTheDefaultLayout)
{
    CreateModule();
    CreateWindows();

    // The control panel takes the skin's background picture and size.
    const TspSkinPicture* Background = Module->ScreenSkinData->Picture(0);
    ASSERT_NE(Background, nullptr);
    EXPECT_EQ(frmControl->Width(), Background->Width());
    EXPECT_EQ(frmControl->Height(), Background->Height());
    RECT Area{};
    ASSERT_TRUE(Module->ScreenSkinData->GetAreaRect("timearea", Area));
    EXPECT_EQ(frmControl->lblTime->Left(), Area.left);
    EXPECT_EQ(frmControl->lblTime->Top(), Area.top);
    ASSERT_TRUE(Module->ScreenSkinData->GetAreaRect("statearea", Area));
    EXPECT_EQ(frmControl->imgState->BoundsRect(), TRect(Area.left, Area.top, Area.left + 9, Area.top + 9));
    EXPECT_EQ(frmControl->lblState->Left(), Area.left + 15);
    EXPECT_EQ(Module->ilChannelStatus->Count(), 3);
    // The volume bar is the program's track bar drawn from its record.
    EXPECT_EQ(frmControl->slVolume->SkinDataName(), "slvolume");
    EXPECT_TRUE(frmControl->slVolume->Skinned());
    EXPECT_EQ(frmControl->slVolume->MaxValue(), 65535);

    // The main window's own caption and title buttons give way to the skin's frame.
    EXPECT_FALSE(frmScreen->lblCaption->Visible());
    EXPECT_FALSE(frmScreen->btnClose->Visible());

    const TLayoutData Expected = TLayoutData::Defaults(TRect(0, 0, 1024, 768), frmControl->Width(),
                                                       frmControl->Height());
    EXPECT_EQ(Place(frmScreen), Expected.Main);
    EXPECT_EQ(Place(frmControl), Expected.Control);
    EXPECT_EQ(Place(frmFavorites), Expected.Channels);
    EXPECT_EQ(Place(frmSnapshots), Expected.Snapshots);
    EXPECT_TRUE(ShowControls);
    EXPECT_TRUE(ShowFavorites);
    EXPECT_FALSE(ShowSnapshots);

    // The capture panel keeps the skin's margins inside the main window.
    ASSERT_TRUE(Module->ScreenSkinData->GetAreaRect("playerwindowarea", Area));
    EXPECT_EQ(frmScreen->CapturePanel->Left(), Area.left);
    EXPECT_EQ(frmScreen->CapturePanel->Width(), frmScreen->Width() - Area.right - Area.left);
}

// What the screen shows after the first show: the main window with the black capture area, the
// control panel on the skin's background picture and the channels window, at the default places;
// the snapshots window is placed but hidden. QEL_SHOTS=<folder> also writes the pictures there.
TEST_F(WindowLayoutTest, ScreenShowsTheWindowsWhereTheDefaultLayoutPutsThem)
{
    CreateModule();
    CreateWindows();
    Application->ProcessMessages();

    const TLayoutData Expected = TLayoutData::Defaults(TRect(0, 0, 1024, 768), frmControl->Width(),
                                                       frmControl->Height());
    struct Shown
    {
        TCustomForm* Form;
        TRect Place;
        bool Visible;
    };
    const Shown Windows[] = {{frmScreen, Expected.Main, true},
                             {frmControl, Expected.Control, true},
                             {frmFavorites, Expected.Channels, true},
                             {frmSnapshots, Expected.Snapshots, false}};
    for (const Shown& W : Windows)
    {
        EXPECT_EQ(IsWindowVisible(W.Form->Handle()) != FALSE, W.Visible) << W.Form->Name();
        EXPECT_EQ(Place(W.Form), W.Place) << W.Form->Name();
        std::uint32_t Rgb = 0;
        if (W.Visible)
        {
            EXPECT_TRUE(display::WindowPixel(W.Form->Handle(), W.Place.Width() / 2, W.Place.Height() / 2, Rgb))
                << W.Form->Name();
        }
    }

    std::uint32_t Rgb = 1;
    // Below the texts of the page over the picture (no tuner here).
    ASSERT_TRUE(display::WindowPixel(frmScreen->Handle(), 20, frmScreen->Height() - 30, Rgb));
    EXPECT_EQ(Rgb, 0x000000u);
    const TspSkinPicture* Background = Module->ScreenSkinData->Picture(0);
    ASSERT_TRUE(display::WindowPixel(frmControl->Handle(), 400, 10, Rgb));
    EXPECT_EQ(Rgb, Background->Pixel(400, 10) & 0xFFFFFFu);

    if (const char* Shots = std::getenv("QEL_SHOTS"))
        for (const Shown& W : Windows)
            display::SaveWindowImage(W.Form->Handle(), std::string(Shots) + "/" + W.Form->Name() + ".png");
}

// The snapshots window is made at every start and placed left of the main window, but it opens
// only when the layout saved at the last close says it was open; the other panels follow their
// own flags the same way.
TEST_F(WindowLayoutTest, PanelsOpenAtStartAsTheSavedLayoutLeftThem)
{
    struct Case
    {
        bool Snapshots;
        bool Favorites;
    };
    for (const Case C : {Case{true, false}, Case{false, true}})
    {
        TLayoutData Saved = TLayoutData::Defaults(TRect(0, 0, 1024, 768), 480, 100);
        Saved.ScreenWidth = 1024;
        Saved.ScreenHeight = 768;
        Saved.ShowSnapshots = C.Snapshots;
        Saved.ShowFavorites = C.Favorites;
        WriteUserBinary("ShowData", Saved.Write());
        CreateModule();
        CreateWindows();
        Application->ProcessMessages();
        EXPECT_EQ(IsWindowVisible(frmSnapshots->Handle()) != FALSE, C.Snapshots);
        EXPECT_EQ(IsWindowVisible(frmFavorites->Handle()) != FALSE, C.Favorites);
        EXPECT_TRUE(IsWindowVisible(frmControl->Handle()));
        EXPECT_EQ(Place(frmSnapshots), Saved.Snapshots);
        DestroyWindows();
        Module.reset();
        AppDataModule = nullptr;
    }
}

// The panels beside the screen window that were left partly off the screen (the windows dragged
// to the screen's edge) open whole on the screen: at the next start the whole layout moves as far
// as the open panels need, so that they stay beside the screen window, and a panel that still
// does not fit moves onto the screen alone; a panel opened again later opens whole too.
TEST_F(WindowLayoutTest, PanelsLeftOffTheScreenOpenWhole)
{
    struct Case
    {
        const char* Name;
        int ChannelsLeft;
        TRect Main, Snapshots, Channels;
    };
    const Case Cases[] = {
        {"moved as one", 479, Bounds(204, 87, 454, 394), Bounds(0, 87, 202, 496), Bounds(660, 87, 202, 496)},
        {"wider than the screen", 900, Bounds(23, 87, 454, 394), Bounds(0, 87, 202, 496), Bounds(822, 87, 202, 496)},
    };
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        TLayoutData Saved = TLayoutData::Defaults(TRect(0, 0, 1024, 768), 454, 100);
        Saved.ScreenWidth = 1024;
        Saved.ScreenHeight = 768;
        Saved.Main = Bounds(23, 87, 454, 394);
        Saved.Control = Bounds(23, 483, 454, 100);
        Saved.Snapshots = Bounds(-181, 87, 202, 496);
        Saved.Channels = Bounds(C.ChannelsLeft, 87, 202, 496);
        Saved.ShowSnapshots = true;
        WriteUserBinary("ShowData", Saved.Write());
        CreateModule();
        CreateWindows();
        Application->ProcessMessages();
        EXPECT_EQ(Place(frmScreen), C.Main);
        EXPECT_EQ(Place(frmSnapshots), C.Snapshots);
        EXPECT_EQ(Place(frmFavorites), C.Channels);
        EXPECT_EQ(Place(frmControl).left, C.Main.left);

        SetWindowPos(frmSnapshots->Handle(), nullptr, -150, 87, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        Module->Actions->ShowForm(frmSnapshots, false, false);
        Module->Actions->ShowForm(frmSnapshots, true, false);
        EXPECT_EQ(Place(frmSnapshots), Bounds(0, 87, 202, 496));
        DestroyWindows();
        Module.reset();
        AppDataModule = nullptr;
    }
}

TEST_F(WindowLayoutTest, ExceptionsGoToTheLogOnceTheScreenWindowIsShown)
{
    CreateModule();
    Module->Logs.SetEnabled(true);
    EXPECT_FALSE(Application->OnException);
    CreateWindows();
    ASSERT_TRUE(Application->OnException);
    Exception E("disk full");
    Application->OnException(nullptr, &E);
    std::ifstream Log(Module->Paths.DataFolder + "/app.log");
    // The first show logs the tuner search too; the exception has its own line.
    std::string Line;
    bool Logged = false;
    while (!Logged && std::getline(Log, Line))
        Logged = Line.find(" exception: disk full") != std::string::npos;
    EXPECT_TRUE(Logged);
    DestroyWindows();
    Module.reset();
    EXPECT_FALSE(Application->OnException);
}

TEST_F(WindowLayoutTest, SavedLayoutComesBackOnceAndOnlyAtTheSameScreenSize)
{
    CreateModule();
    CreateWindows();
    SetWindowPos(frmScreen->Handle(), nullptr, 40, 30, 500, 420, SWP_NOZORDER);
    SetWindowPos(frmFavorites->Handle(), nullptr, 600, 30, 202, 300, SWP_NOZORDER);
    ShowSnapshots = true;
    Module->SaveLayout();
    ASSERT_EQ(UserBinary("ShowData").size(), 40u);
    const std::vector<std::uint8_t> Saved = UserBinary("ShowData");

    // Back where the user left them; the value is used once.
    SetWindowPos(frmScreen->Handle(), nullptr, 0, 0, 454, 394, SWP_NOZORDER);
    ShowSnapshots = false;
    Module->RestoreLayout();
    EXPECT_EQ(Place(frmScreen), TRect(40, 30, 540, 450));
    EXPECT_EQ(Place(frmFavorites), TRect(600, 30, 802, 330));
    EXPECT_TRUE(ShowSnapshots);
    EXPECT_TRUE(UserBinary("ShowData").empty());

    // Saved at another screen size: the flags come back, the places are the default ones.
    TLayoutData Other;
    ASSERT_TRUE(Other.Read(Saved));
    Other.ScreenWidth = 1280;
    Other.ShowControls = false;
    WriteUserBinary("ShowData", Other.Write());
    Module->RestoreLayout();
    const TLayoutData Expected = TLayoutData::Defaults(TRect(0, 0, 1024, 768), frmControl->Width(),
                                                       frmControl->Height());
    EXPECT_EQ(Place(frmScreen), Expected.Main);
    EXPECT_EQ(Place(frmFavorites), Expected.Channels);
    EXPECT_FALSE(ShowControls);
    EXPECT_TRUE(ShowSnapshots);

    // A value of another length or type is ignored and still removed.
    WriteUserBinary("ShowData", std::vector<std::uint8_t>(39, 0));
    Module->RestoreLayout();
    EXPECT_TRUE(UserBinary("ShowData").empty());
    QELRegistry(HKEY_CURRENT_USER, ProgramKey).WriteString("ShowData", "text");
    Module->RestoreLayout();
    EXPECT_FALSE(QELRegistry(HKEY_CURRENT_USER, ProgramKey).ValueExists("ShowData"));
}
// Every picture button of the control panel shows its whole picture from the skin: it has the
// picture's size and its symbol covers the same pixels as in the skin's strip. Buttons whose
// actions have hints show them.
TEST_F(WindowLayoutTest, ControlPanelButtonsShowTheirWholePicturesAndTheirActionsHints)
{
    CreateModule();
    CreateWindows();
    Application->ProcessMessages();
    int Checked = 0;
    for (int I = 0; I < frmControl->ControlCount(); ++I)
    {
        auto* Button = dynamic_cast<TspSkinButton*>(frmControl->Controls(I));
        if (!Button || !Button->Visible())
            continue;
        SCOPED_TRACE(Button->Name());
        const auto* Record = skin_ctl::FindRecord<TspDataSkinButtonControl>(Module->ScreenSkinData,
                                                                            Button->SkinDataName());
        ASSERT_NE(Record, nullptr);
        const TspSkinPicture* Strip = Module->ScreenSkinData->Picture(Record->PictureIndex);
        ASSERT_NE(Strip, nullptr);
        // A disabled button (nothing to play yet) shows its disabled picture, whose symbol is dim.
        const RECT& Picture = Button->Enabled() ? Record->SkinRect : Record->DisabledSkinRect;
        const std::uint32_t Bright = Button->Enabled() ? 0x90 : 0x40;
        EXPECT_EQ(Button->Width(), Picture.right - Picture.left);
        EXPECT_EQ(Button->Height(), Picture.bottom - Picture.top);
        const TRect InStrip = BrightExtent(
            Picture.right - Picture.left, Picture.bottom - Picture.top,
            [&](int X, int Y) { return Strip->Pixel(Picture.left + X, Picture.top + Y); }, Bright);
        ASSERT_FALSE(InStrip.IsEmpty());
        const TPoint Origin = Button->ClientToScreen(TPoint(0, 0));
        RECT Window{};
        GetWindowRect(frmControl->Handle(), &Window);
        const TRect Shown = BrightExtent(
            Button->Width(), Button->Height(),
            [&](int X, int Y) {
                std::uint32_t Rgb = 0;
                display::WindowPixel(frmControl->Handle(), Origin.x - Window.left + X, Origin.y - Window.top + Y, Rgb);
                return Rgb;
            },
            Bright);
        EXPECT_EQ(Shown, InStrip);
        ++Checked;
    }
    // The 19 action buttons and the minimise button.
    EXPECT_EQ(Checked, 20);

    // The buttons tell what they are: the hint window shows their actions' hints.
    EXPECT_EQ(frmControl->btnSettings->Hint(), "Settings");
    EXPECT_TRUE(frmControl->btnSettings->ShowHint());
    ASSERT_TRUE(frmControl->btnMute->Enabled());
    Application->ActivateHint(frmControl->btnMute->ClientToScreen(TPoint(4, 4)));
    ASSERT_NE(Application->HintWindow(), nullptr);
    EXPECT_TRUE(Application->HintWindow()->Visible());
    EXPECT_EQ(Application->HintWindow()->Caption(), "Sound On/Off");
    Application->HideHint();
}

// The thumbs of the volume and play bars stand on the panel without a pixel of the skin's key
// colour (magenta) around their rounded corners.
TEST_F(WindowLayoutTest, SliderThumbsShowNoKeyColour)
{
    CreateModule();
    CreateWindows();
    Application->ProcessMessages();
    RECT Window{};
    GetWindowRect(frmControl->Handle(), &Window);
    for (TKVDMultyTrim* Bar : {frmControl->slVolume, frmControl->slPlay})
    {
        SCOPED_TRACE(Bar->Name());
        const TPoint Origin = Bar->ClientToScreen(TPoint(0, 0));
        int Keyed = 0;
        for (int Y = 0; Y < Bar->Height(); ++Y)
            for (int X = 0; X < Bar->Width(); ++X)
            {
                std::uint32_t Rgb = 0;
                display::WindowPixel(frmControl->Handle(), Origin.x - Window.left + X, Origin.y - Window.top + Y, Rgb);
                const std::uint32_t R = (Rgb >> 16) & 0xFF, G = (Rgb >> 8) & 0xFF, B = Rgb & 0xFF;
                if (R > 0x90 && B > 0x90 && G + 0x60 < std::min(R, B))
                    ++Keyed;
            }
        EXPECT_EQ(Keyed, 0);
    }
}

// The default layout gives every window its own place (the snapshots window's too, though it opens
// later) and every button lies inside its window's client area, the favourites window's row of
// action buttons included.
TEST_F(WindowLayoutTest, DefaultLayoutOverlapsNothingAndKeepsEveryButtonInside)
{
    CreateModule();
    CreateWindows();
    Module->Actions->ShowForm(frmSnapshots, true, false);
    Application->ProcessMessages();
    TCustomForm* const Forms[] = {frmScreen, frmControl, frmFavorites, frmSnapshots};
    for (TCustomForm* A : Forms)
        for (TCustomForm* B : Forms)
            if (A != B)
            {
                RECT Common{};
                const RECT RA = Place(A), RB = Place(B);
                EXPECT_FALSE(IntersectRect(&Common, &RA, &RB)) << A->Name() << " covers " << B->Name();
            }
    ASSERT_TRUE(frmFavorites->ppiShowButtons->Checked());
    for (TCustomForm* Form : Forms)
    {
        const TRect Client = Form->ClientRect();
        for (int I = 0; I < Form->ControlCount(); ++I)
        {
            TControl* Control = Form->Controls(I);
            if (!Control->Visible() || !dynamic_cast<TspSkinButton*>(Control))
                continue;
            const TRect R = Control->BoundsRect();
            EXPECT_TRUE(R.left >= Client.left && R.top >= Client.top && R.right <= Client.right &&
                        R.bottom <= Client.bottom)
                << Form->Name() << "." << Control->Name();
        }
    }
    const TRect Picture = frmScreen->CapturePanel->BoundsRect();
    const TRect Client = frmScreen->ClientRect();
    EXPECT_TRUE(Picture.left > Client.left && Picture.top > Client.top && Picture.right < Client.right &&
                Picture.bottom < Client.bottom);
}
} // namespace
