// The program's close as the main window runs it, in a process of its own (the close ends the
// application's message loop for good): favourites and tasks that cannot be saved are told, and
// the files stay as they were.

#include "controls/SkinDataKinds.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "core/TFormMessageDlg.h"
#include "core/TMessageTextView.h"
#include "display/Display.h"
#include "support/ApplicationPump.h"
#include "support/ChildProcess.h"
#include "support/ScopedTestRoot.h"
#include "vcl/TApplication.h"
#include "vcl/TScreen.h"
#include "vcl/TTimer.h"
#include "windows/AppWindowTargets.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace program_close_test
{
const char* const TunerName = "Digital TV Tuner";
constexpr int DvbtTypeWord = 2 | (3 << 8);
// A favourites file cut short: it cannot be read, and nothing may be written over it.
const char* const DamagedFavourites = "<?xml version=\"1.0\"?>\n<settings><device name=\"Digital TV Tuner\"";

std::string ReadFile(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

// The texts of the message boxes, one after the other, in the order they came.
std::string BoxesPath()
{
    return std::string(std::getenv("QEL_ROOT")) + "/boxes.txt";
}

// The windows made as the program makes them, bound to a DVB-T tuner whose favourites file is
// damaged and whose settings file cannot be written (a folder stands in its place, which stops
// the superuser too); then the main window is closed. Every box is answered with OK.
QEL_CHILD_MAIN(CloseWithUnsavableFiles)
{
    display::UseHeadless(SIZE{1024, 768});
    RegisterQELSkinDataKinds();
    QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
    Machine.WriteString("AppPath", std::string(QEL_APP_DIR) + "/");
    Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
    TAppWindowTargets Targets;
    AppDataModule = new TAppDataModule(nullptr, &Targets);
    std::ofstream(AppDataModule->Paths.FavoritesPath, std::ios::binary) << DamagedFavourites;
    std::filesystem::create_directory(AppDataModule->Paths.SettingsPath);

    std::ofstream Boxes(BoxesPath(), std::ios::binary);
    Application->OnIdle = [&](TObject*, bool& Done) {
        Done = false;
        for (int I = Screen->FormCount() - 1; I >= 0; --I)
            if (auto* Box = dynamic_cast<TFormMessageDlg*>(Screen->Forms(I)); Box && Box->Visible())
            {
                Boxes << Box->edMsg()->Text() << "\n--\n" << std::flush;
                Box->SetModalResult(mrOk);
                return;
            }
    };
    Application->CreateForm(frmScreen);
    frmControl = new TfrmControl(nullptr);
    frmFavorites = new TfrmFavorites(nullptr);
    frmScreen->Show();
    // No tuner search: the tuner start's part is done by hand below.
    frmScreen->StartTimer->SetEnabled(false);
    testing_support::PumpApplication();
    AppDataModule->DeviceInfo.Type = 2;
    AppDataModule->DeviceInfo.TypeWord = DvbtTypeWord;
    AppDataModule->DeviceInfo.Name = TunerName;
    frmFavorites->DeviceChanged();
    frmFavorites->LoadChannels();
    frmFavorites->FillList(true, false);

    frmScreen->Close();
    const bool Terminated = Application->Terminated();
    // The windows go as the program frees them; their destructors save nothing more.
    delete frmFavorites;
    delete frmControl;
    delete frmScreen;
    delete AppDataModule;
    AppDataModule = nullptr;
    return Terminated ? 0 : 1;
}

TEST(ProgramClose, SavesThatFailAreToldAndTheFilesStayAsTheyWere)
{
    testing_support::ScopedTestRoot Root;
    ASSERT_EQ(testing_support::RunChild("CloseWithUnsavableFiles"), 0);
    const _tagPaths Paths;
    const std::string Unreadable = "Cannot load \"" + Paths.FavoritesPath + "\": ";
    const std::vector<std::string> Expected = {
        // At the start: the favourites cannot be read.
        "This file cannot be read. It was left as it is, and nothing will be saved into it:\n" + Unreadable,
        // At the close: neither they nor the tasks could be saved.
        "The favourite channels could not be saved:\n" + Unreadable,
        "The tuner settings and scheduler tasks could not be saved:\nCannot write file \"" + Paths.SettingsPath +
            "\". Is a directory",
    };
    std::vector<std::string> Boxes;
    const std::string Text = ReadFile(BoxesPath());
    for (size_t Start = 0, End; (End = Text.find("\n--\n", Start)) != std::string::npos; Start = End + 4)
        Boxes.push_back(Text.substr(Start, End - Start));
    ASSERT_EQ(Boxes.size(), Expected.size()) << Text;
    for (size_t I = 0; I < Boxes.size(); ++I)
        EXPECT_EQ(Boxes[I].substr(0, Expected[I].size()), Expected[I]);
    EXPECT_EQ(ReadFile(Paths.FavoritesPath), DamagedFavourites);
    EXPECT_TRUE(std::filesystem::is_directory(Paths.SettingsPath));
}
} // namespace program_close_test
