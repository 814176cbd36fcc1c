/*
 * Starts and closes the data module on skin files with no windows, and checks what it takes from
 * the registry and the disk and what it leaves there. The constructor does the reading, so a test
 * writes its registry values and files first and creates the module after; destroying the module
 * writes the folders back. CanStart and StartCompact are globals through which a start reports its
 * outcome, so they are reset before each test. The last two tests need no module and call helpers
 * for help topics and addresses.
 */
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "display/Display.h"
#include "skin/TspCompressedStoredSkin.h"
#include "skin/TspSkinData.h"
#include "support/ScopedTestRoot.h"
#include "utils/QELUTILSShell.h"
#include "vcl/TImageList.h"
#include "vcl/TRegistry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

namespace
{
const char* const ProgramKey = TAppDataModule::ProgramKey;

// The data module on the installed skins, without windows.
class DataModuleTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { display::UseHeadless(SIZE{1024, 768}); }

    void SetUp() override
    {
        CanStart = true;
        StartCompact = false;
        QELRegistry Machine(HKEY_LOCAL_MACHINE, ProgramKey);
        Machine.WriteString("AppPath", std::string(QEL_INSTALLED_APP_DIR) + "/");
        Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
    }

    void TearDown() override
    {
        Module.reset();
        AppDataModule = nullptr;
    }

    void CreateModule()
    {
        // The second null stands for no windows. On assignment the new module is built before an
        // old one is destroyed, so a test that starts twice resets Module first; otherwise the new
        // one would read before the old one has written its folders.
        Module = std::make_unique<TAppDataModule>(nullptr, nullptr);
        AppDataModule = Module.get();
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

    testing_support::ScopedTestRoot Root;
    std::unique_ptr<TAppDataModule> Module;
};

TEST_F(DataModuleTest, StartsWithTheInstalledSkinsAndReadsItsValues)
{
    QELRegistry User(HKEY_CURRENT_USER, ProgramKey);
    // Kept in seconds but used in milliseconds: 60 becomes 60000.
    User.WriteInteger("TimeshiftMaxTime", 60);
    User.WriteString("RecordPath", Root.Path() + "/rec");
    CreateModule();
    EXPECT_TRUE(CanStart);
    EXPECT_FALSE(Module->ScreenSkinData->Empty());
    EXPECT_FALSE(Module->FormSkinData->Empty());
    EXPECT_EQ(Module->TimeshiftMaxTime, 60000);
    EXPECT_EQ(Module->Format.Text, "(not ready)");
    EXPECT_EQ(Module->Paths.RecordFolder, Root.Path() + "/rec");

    // The folders go back to the user's settings at the end.
    Module->Paths.SetFolders(Root.Path() + "/rec2", "", "");
    Module.reset();
    AppDataModule = nullptr;
    EXPECT_EQ(User.ReadString("RecordPath", ""), Root.Path() + "/rec2");
    EXPECT_FALSE(User.ReadString("SnapshotsPath", "").empty());
}

TEST_F(DataModuleTest, TimeshiftLengthsWhoseMillisecondsDoNotFitAreTheDefault)
{
    QELRegistry User(HKEY_CURRENT_USER, ProgramKey);
    // The limit is that of a 32-bit int, 2147483647: 2147483 s give 2147483000 ms, which fits,
    // while 2147484 s would give 2147484000 and so fall back to 1800000 ms, half an hour. The
    // negative value passes the lower limit in the same way, and 0 fits but gets the default too.
    for (const auto& [Seconds, Ms] : {std::pair{2147483, 2147483000}, std::pair{2147484, 1800000},
                                      std::pair{-2147484, 1800000}, std::pair{0, 1800000}})
    {
        User.WriteInteger("TimeshiftMaxTime", Seconds);
        CreateModule();
        EXPECT_EQ(Module->TimeshiftMaxTime, Ms) << Seconds;
        Module.reset();
        AppDataModule = nullptr;
    }
}

TEST_F(DataModuleTest, TemporaryFilesOfSavesCutShortGoAtTheNextStart)
{
    // A kill between the temporary file and its rename left these; one of another name stays.
    const std::string Folder = Root.Path() + "/data/NORVANE/QELMorvik";
    std::filesystem::create_directories(Folder);
    const timespec Past[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    for (const char* Name : {".settings.xml.tmp-A1b2C3", ".favorites.xml.tmp-x9Y8z7", ".notes.xml.tmp-A1b2C3"})
    {
        std::ofstream(Folder + "/" + Name) << "<settings";
        // Set after the stream of the statement above is closed, as a later write would bring the
        // time forward again.
        utimensat(AT_FDCWD, (Folder + "/" + Name).c_str(), Past, 0);
    }
    CreateModule();
    EXPECT_FALSE(std::filesystem::exists(Folder + "/.settings.xml.tmp-A1b2C3"));
    EXPECT_FALSE(std::filesystem::exists(Folder + "/.favorites.xml.tmp-x9Y8z7"));
    EXPECT_TRUE(std::filesystem::exists(Folder + "/.notes.xml.tmp-A1b2C3"));
}

// A "LastSkin" pair that cannot be loaded gives way to the installation's "DefaultSkin"; the start
// is refused only when neither loads. Why a pair was not loaded goes to standard error (and the
// log), naming the file, since the refusal's message names nothing.
TEST_F(DataModuleTest, SkinPairsThatCannotBeLoadedGiveWayToTheDefaultPair)
{
    const std::string Skins = Root.Path() + "/install/app/Skins";
    // Creating this folder also creates Skins, which the copies below need. It has a skin's name
    // to stand for a path that exists but is no file.
    std::filesystem::create_directories(Skins + "/folder.ini");
    for (const char* Name : {"skin_screen.ini", "skin_main.ini"})
        std::filesystem::copy_file(std::string(QEL_INSTALLED_APP_DIR) + "/Skins/" + Name, Skins + "/" + Name);
    // The same skin under another name, so that the file name alone tells whether the chosen pair
    // or the default one was loaded.
    std::filesystem::copy_file(Skins + "/skin_screen.ini", Skins + "/chosen_screen.ini");
    // Starts with the signature of a ZIP archive but holds none, so it counts as an existing file
    // and fails on its content.
    std::ofstream(Skins + "/broken.ini", std::ios::binary) << "PK\x03\x04 not a whole archive";
    QELRegistry(HKEY_LOCAL_MACHINE, ProgramKey).WriteString("AppPath", Root.Path() + "/install/app/");
    const char* const Default = "skin_screen.ini, skin_main.ini";
    struct Case
    {
        const char* LastSkin;
        const char* DefaultSkin;
        const char* Loaded; // the screen skin's file, or null: the start is refused
        const char* Cause;  // on standard error, or null: nothing
    };
    // The names are joined by a comma and a space, and neither may be empty or carry a folder. An
    // empty LastSkin passes to the default without a word, but an empty DefaultSkin is reported.
    // Half a pair is not enough: "skin_main.ini, broken.ini" refuses the start although its first
    // file is a good skin.
    const Case Cases[] = {
        {"chosen_screen.ini, skin_main.ini", Default, "chosen_screen.ini", nullptr},
        {"", Default, "skin_screen.ini", nullptr},
        {"chosen_screen.ini,skin_main.ini", Default, "skin_screen.ini", "not two file names joined by"},
        {", skin_main.ini", Default, "skin_screen.ini", "not two file names joined by"},
        {"chosen_screen.ini, ", Default, "skin_screen.ini", "not two file names joined by"},
        {"../Skins/chosen_screen.ini, skin_main.ini", Default, "skin_screen.ini", "not two file names joined by"},
        {"chosen_screen.ini, missing.ini", Default, "skin_screen.ini", "Skins/missing.ini\" does not exist"},
        {"folder.ini, skin_main.ini", Default, "skin_screen.ini", "Skins/folder.ini\" does not exist"},
        {"broken.ini, skin_main.ini", Default, "skin_screen.ini", "Skins/broken.ini\" cannot be used"},
        {"broken.ini, skin_main.ini", "", nullptr, "Skins/broken.ini\" cannot be used"},
        {"", "skin_main.ini, broken.ini", nullptr, "Skins/broken.ini\" cannot be used"},
        {"", "", nullptr, "\"\" is not two file names"},
    };
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(std::string(C.LastSkin) + " | " + C.DefaultSkin);
        QELRegistry(HKEY_CURRENT_USER, ProgramKey).WriteString("LastSkin", C.LastSkin);
        QELRegistry(HKEY_LOCAL_MACHINE, ProgramKey).WriteString("DefaultSkin", C.DefaultSkin);
        // Back to true for each case, since a refused start leaves it false.
        CanStart = true;
        testing::internal::CaptureStderr();
        CreateModule();
        const std::string Told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(CanStart, C.Loaded != nullptr);
        EXPECT_EQ(Module->ScreenStoredSkin->FileName(), C.Loaded ? Skins + "/" + C.Loaded : "skin_screen.ini");
        if (C.Cause)
            EXPECT_NE(Told.find(C.Cause), std::string::npos) << Told;
        else
            EXPECT_EQ(Told, "");
        Module.reset();
    }
    // The last case left both pairs empty, so this start is refused too, yet the module can still
    // be called; a single path is no pair.
    CreateModule();
    EXPECT_FALSE(Module->LoadSkins(Skins + "/x"));
}

TEST_F(DataModuleTest, WithoutAnInstallationFolderTheStartIsRefused)
{
    QELRegistry(HKEY_LOCAL_MACHINE, ProgramKey).WriteString("AppPath", "");
    CreateModule();
    EXPECT_FALSE(CanStart);
    EXPECT_TRUE(Module->ScreenSkinData->Empty());
}

// Without windows the layout calls leave the windows alone: the saved layout is neither used up
// nor overwritten, and context help does not look for a window.
TEST_F(DataModuleTest, WithoutWindowsTheLayoutIsLeftAlone)
{
    CreateModule();
    QELRegistry User(HKEY_CURRENT_USER, ProgramKey);
    // A marker in place of a real layout: the final check fails if restoring removes it or saving
    // writes over it.
    User.WriteString("ShowData", "kept");
    Module->ApplySkinLayout();
    Module->RestoreLayout();
    Module->SaveLayout();
    Module->ShowContextHelp();
    EXPECT_EQ(User.ReadString("ShowData", ""), "kept");
}

TEST_F(DataModuleTest, DefaultTunerIsSavedAndReadAtTheNextStart)
{
    CreateModule();
    Module->DeviceInfo.Type = 2;
    Module->DeviceInfo.TypeWord = 0x0302;
    Module->DeviceInfo.Name = "DVB-T Stick";
    Module->SaveDefaultTuner();
    EXPECT_EQ(Module->DefaultDeviceInfo.Name, "DVB-T Stick");
    // The name has 11 characters: 11 / 4 is 2 in whole numbers, plus 3 makes 5 words of four
    // bytes, 20 bytes in all.
    EXPECT_EQ(UserBinary("DefaultTunerInfo").size(), 4u * (11 / 4 + 3));
    Module.reset();

    // Read only when the start uses the default tuner; bit 1 then starts compact.
    QELRegistry User(HKEY_CURRENT_USER, ProgramKey);
    CreateModule();
    EXPECT_TRUE(Module->DefaultDeviceInfo.Name.empty());
    EXPECT_FALSE(StartCompact);
    Module.reset();
    // 3 is binary 11, so bit 1 is set as well. In the start above the value was missing, and the
    // saved tuner was not read.
    User.WriteInteger("StartDefaultTuner", 3);
    CreateModule();
    EXPECT_EQ(Module->DefaultDeviceInfo.Name, "DVB-T Stick");
    EXPECT_EQ(Module->DefaultDeviceInfo.TypeWord, 0x0302);
    EXPECT_TRUE(StartCompact);
}

// Only a web or mail address reaches the user's opener, as one argument.
TEST_F(DataModuleTest, OpenURLHandsOnlyWebAndMailAddressesToTheOpener)
{
    const std::string Opened = Root.Path() + "/opened.txt";
    const std::string Recorder = Root.Path() + "/opener.sh";
    // Writes each argument in brackets on a line of its own, so an address split in two or an
    // extra option would show as a further line.
    std::ofstream(Recorder) << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\" >> \"" << Opened << "\"; done\n";
    std::filesystem::permissions(Recorder, std::filesystem::perms::owner_all);
    setenv("QEL_OPENER", Recorder.c_str(), 1);
    CreateModule();
    Module->OpenURL("/usr/bin/xterm");
    Module->OpenURL("file:///etc/passwd");
    Module->OpenURL("https://example.com/page?a=1");
    std::string Text;
    // The opener may still be running when OpenURL returns, so the file is polled: 500 rounds of
    // 10 ms, about five seconds, ending at the first text found.
    for (int i = 0; i < 500 && Text.empty(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream In(Opened);
        // The expected text has no null character, so this reads the file whole, line breaks
        // included.
        std::getline(In, Text, '\0');
    }
    unsetenv("QEL_OPENER");
    EXPECT_EQ(Text, "[https://example.com/page?a=1]\n");
}

TEST(DataModuleHelpTest, HelpTopicByHelpType)
{
    const char* const Index = "::/QEL-Morvik/ProgramInterface/index.htm";
    const char* const Topic = "::/QEL-Morvik/Working/scheduler.htm";
    // Type 0 gives no topic. Type 1 falls back to the index when the topic is empty and gives a
    // set topic even when the flag is false; type 2 gives the topic when the flag is true and the
    // no-connection page when it is not.
    EXPECT_EQ(TAppDataModule::HelpTopicFor(0, true, Topic), "");
    EXPECT_EQ(TAppDataModule::HelpTopicFor(1, true, ""), Index);
    EXPECT_EQ(TAppDataModule::HelpTopicFor(1, false, Topic), Topic);
    EXPECT_EQ(TAppDataModule::HelpTopicFor(2, false, Topic), "::/NoConnection.htm");
    EXPECT_EQ(TAppDataModule::HelpTopicFor(2, true, Topic), Topic);
}

TEST(DataModuleUrlTest, OnlyWebAndMailAddressesAreOpened)
{
    struct Case
    {
        const char* Url;
        bool Accepted;
    };
    // The scheme may be in capitals, and an address starting with www needs none. A scheme with no
    // host is refused, and so is an address with a space, here followed by what looks like a
    // browser option.
    const Case Cases[] = {
        {"http://www.example.com/", true},
        {"HTTPS://example.com/a?b=c", true},
        {"mailto:support@example.com", true},
        {"/usr/bin/xterm", false},
        {"file:///etc/passwd", false},
        {"http://", false},
        {"http://example.com/ --new-window", false},
        {"javascript:alert(1)", false},
        {"www.example.com", true},
        {"", false},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(!QELUTILS::OpenableWebAddress(C.Url).empty(), C.Accepted) << C.Url;

    // Quotes keep a program path with a space together, and what stands between the program and %1
    // is dropped. A command without %1 has no place for an address and gives an empty string.
    EXPECT_EQ(TAppDataModule::BrowserFromCommand("\"/opt/web browser/browser\" -- \"%1\""), "/opt/web browser/browser");
    EXPECT_EQ(TAppDataModule::BrowserFromCommand("/usr/bin/browser %1"), "/usr/bin/browser");
    EXPECT_EQ(TAppDataModule::BrowserFromCommand("/usr/bin/browser"), "");
}
} // namespace
