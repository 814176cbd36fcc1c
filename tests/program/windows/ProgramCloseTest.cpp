// The program's close as the main window runs it, in a process of its own (the close ends the
// application's message loop for good): favourites, tasks and the user's settings that cannot be
// saved are told, the files stay as they were, and the close saves what it can and ends.

#include "controls/SkinDataKinds.h"
#include "core/AppStates.h"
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
#include "win/SystemPaths.h"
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

// The data module made as the program makes it.
void MakeModule(TAppWindowTargets& Targets)
{
    display::UseHeadless(SIZE{1024, 768});
    RegisterQELSkinDataKinds();
    QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
    Machine.WriteString("AppPath", std::string(QEL_APP_DIR) + "/");
    Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
    AppDataModule = new TAppDataModule(nullptr, &Targets);
}

// The windows made as the program makes them, to be bound to a DVB-T tuner (whose start is done
// by hand: there is no tuner search). Every box is answered with OK, its text kept in BoxesPath().
void MakeWindows(std::ofstream& Boxes)
{
    Boxes.open(BoxesPath(), std::ios::binary);
    Application->OnIdle = [&Boxes](TObject*, bool& Done) {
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
    frmScreen->StartTimer->SetEnabled(false);
    testing_support::PumpApplication();
}

void StartTuner()
{
    AppDataModule->DeviceInfo.Type = 2;
    AppDataModule->DeviceInfo.TypeWord = DvbtTypeWord;
    AppDataModule->DeviceInfo.Name = TunerName;
    frmFavorites->DeviceChanged();
    frmFavorites->LoadChannels();
    frmFavorites->FillList(true, false);
}

// Closes the main window and frees the modules as the program does; 0 when the close ended the
// message loop.
int CloseAndFree()
{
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

// The boxes that came, in order.
std::vector<std::string> Boxes()
{
    std::vector<std::string> Found;
    const std::string Text = ReadFile(BoxesPath());
    for (size_t Start = 0, End; (End = Text.find("\n--\n", Start)) != std::string::npos; Start = End + 4)
        Found.push_back(Text.substr(Start, End - Start));
    return Found;
}

// The favourites file is damaged and a folder stands in the place of the settings file (which
// stops the superuser too).
QEL_CHILD_MAIN(CloseWithUnsavableFiles)
{
    TAppWindowTargets Targets;
    MakeModule(Targets);
    std::ofstream(AppDataModule->Paths.FavoritesPath, std::ios::binary) << DamagedFavourites;
    std::filesystem::create_directory(AppDataModule->Paths.SettingsPath);
    std::ofstream BoxesFile;
    MakeWindows(BoxesFile);
    StartTuner();
    return CloseAndFree();
}

// The user's hive can be read but not written (a folder stands in the place of its lock file),
// while the tuner is ready.
QEL_CHILD_MAIN(CloseWithUnwritableHive)
{
    TAppWindowTargets Targets;
    MakeModule(Targets);
    std::ofstream BoxesFile;
    MakeWindows(BoxesFile);
    StartTuner();
    AppDataModule->Actions->IncludeState(stTunerReady);
    // The program's key is there from an earlier run: the close's writes open it and are refused.
    AppDataModule->UserSettings->WriteString("RecordPath", AppDataModule->Paths.RecordFolder);
    std::filesystem::remove(SystemPaths::UserHiveFile() + ".lock");
    std::filesystem::create_directory(SystemPaths::UserHiveFile() + ".lock");
    return CloseAndFree();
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
    const std::vector<std::string> Found = Boxes();
    ASSERT_EQ(Found.size(), Expected.size()) << ReadFile(BoxesPath());
    for (size_t I = 0; I < Found.size(); ++I)
        EXPECT_EQ(Found[I].substr(0, Expected[I].size()), Expected[I]);
    EXPECT_EQ(ReadFile(Paths.FavoritesPath), DamagedFavourites);
    EXPECT_TRUE(std::filesystem::is_directory(Paths.SettingsPath));
}

// A user's hive that cannot be written at the close (on a full disk, say) is told like a settings
// file, and the close saves the rest and ends.
TEST(ProgramClose, AHiveThatCannotBeWrittenIsToldAndTheCloseEnds)
{
    testing_support::ScopedTestRoot Root;
    const pid_t Child = testing_support::SpawnChild("CloseWithUnwritableHive");
    // A bound for a close that never ends only: the child takes seconds on an idle machine and
    // about a minute on a busy one.
    ASSERT_EQ(testing_support::WaitChildFor(Child, 300), 0);
    const std::vector<std::string> Expected = {
        "The sound, window and folder settings could not be saved:\nCannot open file \"" + SystemPaths::UserHiveFile() +
        ".lock\". Is a directory"};
    EXPECT_EQ(Boxes(), Expected);
    const _tagPaths Paths;
    EXPECT_NE(ReadFile(Paths.SettingsPath).find("<serfmode>"), std::string::npos);
    EXPECT_NE(ReadFile(Paths.FavoritesPath).find(TunerName), std::string::npos);
}
} // namespace program_close_test
