#include "controls/SkinDataKinds.h"
#include "controls/TKVDMultyTrim.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "core/TLayoutData.h"
#include "display/Display.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinStdLabel.h"
#include "support/ScopedTestRoot.h"
#include "vcl/Exception.h"
#include "vcl/TApplication.h"
#include "vcl/TImage.h"
#include "vcl/TImageList.h"
#include "vcl/TPanel.h"
#include "vcl/TRegistry.h"
#include "win/WindowPlacement.h"
#include "windows/AppWindowTargets.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmScreen.h"
#include "windows/TfrmSnapshots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace
{
const char* const ProgramKey = TAppDataModule::ProgramKey;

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

    const TLayoutData Expected = TLayoutData::Defaults(TRect(0, 0, 1024, 768), frmControl->Width(), frmControl->Height());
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

    const TLayoutData Expected = TLayoutData::Defaults(TRect(0, 0, 1024, 768), frmControl->Width(), frmControl->Height());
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
    const TLayoutData Expected = TLayoutData::Defaults(TRect(0, 0, 1024, 768), frmControl->Width(), frmControl->Height());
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
} // namespace
