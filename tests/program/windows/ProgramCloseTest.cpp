// The program's close as the main window runs it, in a process of its own (the close ends the
// application's message loop for good): favourites, tasks and the user's settings that cannot be
// saved are told once, in boxes that take Return, the files stay as they were, and the close saves
// what it can and ends.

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
#include "win/Input.h"
#include "win/SystemPaths.h"
#include "win/TerminationSignals.h"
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
// by hand: there is no tuner search). Every box is answered with Return, as at the keyboard, its
// text kept in BoxesPath(); one that Return does not close is closed with OK after 200 idle
// passes and marked so.
void MakeWindows(std::ofstream& Boxes)
{
    Boxes.open(BoxesPath(), std::ios::binary);
    Application->OnIdle = [&Boxes](TObject*, bool& Done) {
        static int Passes = 0;
        Done = false;
        for (int I = Screen->FormCount() - 1; I >= 0; --I)
            if (auto* Box = dynamic_cast<TFormMessageDlg*>(Screen->Forms(I)); Box && Box->Visible())
            {
                if (Box->Tag == 0)
                {
                    Box->Tag = 1;
                    Passes = 0;
                    Boxes << Box->edMsg()->Text() << "\n--\n" << std::flush;
                    WinInput::InjectKey(VK_RETURN, true);
                    WinInput::InjectKey(VK_RETURN, false);
                }
                else if (++Passes == 200)
                {
                    Boxes << "(Return did not answer the box)\n--\n" << std::flush;
                    Box->SetModalResult(mrOk);
                }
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

// By the argument: the favourites file is damaged and a folder stands in the place of the
// settings file, which stops the superuser too ("favourites"); or the settings file is damaged,
// its tasks are read at the tuner start and the tuner is ready at the close ("settings").
QEL_CHILD_MAIN(CloseWithUnsavableFiles)
{
    const bool Settings = !args.empty() && args[0] == "settings";
    TAppWindowTargets Targets;
    MakeModule(Targets);
    if (Settings)
        std::ofstream(AppDataModule->Paths.SettingsPath, std::ios::binary) << DamagedFavourites;
    else
    {
        std::ofstream(AppDataModule->Paths.FavoritesPath, std::ios::binary) << DamagedFavourites;
        std::filesystem::create_directory(AppDataModule->Paths.SettingsPath);
    }
    std::ofstream BoxesFile;
    MakeWindows(BoxesFile);
    StartTuner();
    if (Settings)
    {
        frmControl->OnTunerStarted();
        AppDataModule->Actions->IncludeState(stTunerReady);
    }
    return CloseAndFree();
}

// The user's hive can be read but not written (a folder stands in the place of its lock file).
// The close comes, by the argument, while the tuner is ready ("ready"), in compact view before a
// tuner is ready ("compact": neither the sound nor the window places are saved), or with the tuner
// ready after the X server went ("lost").
QEL_CHILD_MAIN(CloseWithUnwritableHive)
{
    const std::string Road = args.empty() ? std::string() : args[0];
    TAppWindowTargets Targets;
    MakeModule(Targets);
    std::ofstream BoxesFile;
    MakeWindows(BoxesFile);
    StartTuner();
    AppDataModule->Actions->IncludeState(Road == "compact" ? stCompactView : stTunerReady);
    // The program's key is there from an earlier run: the close's writes open it and are refused.
    AppDataModule->UserSettings->WriteString("RecordPath", AppDataModule->Paths.RecordFolder);
    std::filesystem::remove(SystemPaths::UserHiveFile() + ".lock");
    std::filesystem::create_directory(SystemPaths::UserHiveFile() + ".lock");
    if (Road == "lost")
        WinUser::ReportDisplayLost();
    return CloseAndFree();
}

// A file that cannot be read is told once, at the start: it is never written over, so the close
// has nothing new to say of it. One that cannot be written is told at the close.
TEST(ProgramClose, SavesThatFailAreToldAndTheFilesStayAsTheyWere)
{
    const std::string Unreadable =
        "This file cannot be read. It was left as it is, and nothing will be saved into it:\nCannot load \"";
    for (const char* Damaged : {"favourites", "settings"})
    {
        SCOPED_TRACE(Damaged);
        testing_support::ScopedTestRoot Root;
        ASSERT_EQ(testing_support::RunChild("CloseWithUnsavableFiles", {Damaged}), 0);
        const _tagPaths Paths;
        const bool Favourites = std::string(Damaged) == "favourites";
        // The beginnings of the boxes' texts, in order.
        std::vector<std::string> Expected = {Unreadable + (Favourites ? Paths.FavoritesPath : Paths.SettingsPath) +
                                             "\": "};
        if (Favourites)
            Expected.push_back("The tuner settings and scheduler tasks could not be saved:\nCannot write file \"" +
                               Paths.SettingsPath + "\". Is a directory");
        std::vector<std::string> Found = Boxes();
        EXPECT_EQ(Found.size(), Expected.size()) << ReadFile(BoxesPath());
        Found.resize(Expected.size());
        for (size_t I = 0; I < Expected.size(); ++I)
            EXPECT_EQ(Found[I].substr(0, Expected[I].size()), Expected[I]);
        EXPECT_EQ(ReadFile(Favourites ? Paths.FavoritesPath : Paths.SettingsPath), DamagedFavourites);
        if (Favourites)
        {
            EXPECT_TRUE(std::filesystem::is_directory(Paths.SettingsPath));
        }
    }
}

// A user's hive that cannot be written at the close (on a full disk, say) is told like a settings
// file, also when only the folders are written then, and the close saves the rest and ends. Once
// the X server is gone no box can be seen: none is shown, and the close still ends.
TEST(ProgramClose, AHiveThatCannotBeWrittenIsToldAndTheCloseEnds)
{
    struct Case
    {
        const char* Road;
        bool Told;
        bool TunerReady;
    };
    for (const Case C : {Case{"ready", true, true}, Case{"compact", true, false}, Case{"lost", false, true}})
    {
        SCOPED_TRACE(C.Road);
        testing_support::ScopedTestRoot Root;
        const pid_t Child = testing_support::SpawnChild("CloseWithUnwritableHive", {C.Road});
        // A bound for a close that never ends only: the child takes seconds on an idle machine and
        // about a minute on a busy one.
        ASSERT_EQ(testing_support::WaitChildFor(Child, 300), 0);
        std::vector<std::string> Expected;
        if (C.Told)
            Expected.push_back("The sound, window and folder settings could not be saved:\nCannot open file \"" +
                               SystemPaths::UserHiveFile() + ".lock\". Is a directory");
        EXPECT_EQ(Boxes(), Expected);
        const _tagPaths Paths;
        EXPECT_EQ(ReadFile(Paths.SettingsPath).find("<serfmode>") != std::string::npos, C.TunerReady);
        EXPECT_NE(ReadFile(Paths.FavoritesPath).find(TunerName), std::string::npos);
    }
}
} // namespace program_close_test
