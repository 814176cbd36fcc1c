#include "core/AppEvents.h"
#include "core/AppStates.h"
#include "core/CEventsBase.h"
#include "core/CEventsManager.h"
#include "core/CXmlDeviceSettings.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "display/Display.h"
#include "support/ScopedTestRoot.h"
#include "win/SystemPaths.h"

#include "FakeAppWindows.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The data module with fake windows and a fake tuner list.
class DeviceSettingsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { display::UseHeadless(SIZE{1024, 768}); }

    void SetUp() override
    {
        CanStart = true;
        StartCompact = false;
        QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
        Machine.WriteString("AppPath", std::string(QEL_INSTALLED_APP_DIR) + "/");
        Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
        Windows.FakeTuner.Tuners = {
            {"Analog Card", 0x0401}, {"Digital TV Tuner", 0x0402}, {"Digital TV Tuner", 0x0302}};
        CreateModule();
    }
    void TearDown() override
    {
        Module.reset();
        AppDataModule = nullptr;
    }
    void CreateModule()
    {
        Module.reset();
        Module = std::make_unique<TAppDataModule>(nullptr, &Windows);
        AppDataModule = Module.get();
    }
    void WriteSettings(const std::string& Text) const
    {
        std::ofstream(Module->Paths.SettingsPath, std::ios::binary) << Text;
    }

    testing_support::ScopedTestRoot Root;
    TFakeAppWindows Windows;
    std::unique_ptr<TAppDataModule> Module;
};

TEST_F(DeviceSettingsTest, TypeWordAndChannelDelayFollowTheStartedTuner)
{
    struct
    {
        int Num;
        const char* File;
        int TypeWord;
        int Delay;
    } const Cases[] = {
        {2, "", 0x0302, 5000},
        {2,
         R"(<settings><device name="Digital TV Tuner" type="770"><tunechanneldelay>2500</tunechanneldelay></device></settings>)",
         0x0302, 2500},
        // Delays that would overflow the waits built on them, or are none, give the default.
        {2,
         R"(<settings><device name="Digital TV Tuner" type="770"><tunechanneldelay>2147483647</tunechanneldelay></device></settings>)",
         0x0302, 5000},
        {2,
         R"(<settings><device name="Digital TV Tuner" type="770"><tunechanneldelay>-1</tunechanneldelay></device></settings>)",
         0x0302, 5000},
        {0, "", 0x0401, 1000},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.TypeWord);
        std::remove(Module->Paths.SettingsPath.c_str());
        if (*Case.File)
            WriteSettings(Case.File);
        Windows.FakeTuner.Num = Case.Num;
        Module->LoadDeviceSettings();
        EXPECT_EQ(Module->DeviceInfo.TypeWord, Case.TypeWord);
        EXPECT_EQ(Module->DeviceInfo.Number, Case.Num);
        EXPECT_EQ(Module->TuneChannelDelay, Case.Delay);
    }
    // A tuner that is not started gives no subtype.
    Windows.FakeTuner.Started = false;
    Module->LoadDeviceSettings();
    EXPECT_EQ(Module->DeviceInfo.TypeWord, 0x0001);
}

TEST_F(DeviceSettingsTest, SoundSurfModeAndAudioDeviceSurviveSaveAndLoad)
{
    Windows.FakeTuner.Num = 0; // the analog card with a separate audio device
    Module->LoadDeviceSettings();
    Module->SurfMode = 2;
    Module->DeviceInfo.AudioDevice = 1;
    Module->DeviceInfo.AudioInput = 2;
    Windows.FakeTuner.Muted = true;
    Windows.FakeTuner.Volume = 40000;
    // A fresh profile: the program key does not exist yet and is created for "SoundData".
    Module->SaveDeviceSettings();

    CreateModule();
    Windows.Calls.clear();
    Module->LoadDeviceSettings();
    EXPECT_EQ(Module->SurfMode, 2);
    EXPECT_EQ(Module->DeviceInfo.AudioDevice, 1);
    EXPECT_EQ(Module->DeviceInfo.AudioInput, 2);
    EXPECT_EQ(Windows.BarValue, 40000);
    ASSERT_FALSE(Windows.Calls.empty());
    EXPECT_EQ(Windows.Calls.front(), std::make_pair(String("mute"), 1.0));
}

// A "settings.xml" that cannot be used is told once at the start (file and reason: every reader of
// the file meets the same reason); the close, which cannot save into it for that reason, has
// nothing new to tell; it stays as it was.
TEST_F(DeviceSettingsTest, AnUnusableSettingsFileIsToldOnceAtTheStart)
{
    const std::string Unusable = R"(<Settings><device name="Digital TV Tuner" type="770"/></Settings>)";
    WriteSettings(Unusable);
    const String Reason = "Cannot use \"" + Module->Paths.SettingsPath +
                          "\": its document element is <Settings>, not <settings>";
    Windows.FakeTuner.Num = 2;
    Module->LoadDeviceSettings();
    ASSERT_EQ(Windows.Errors.size(), 1u);
    EXPECT_EQ(Windows.Errors[0],
              "This file cannot be read. It was left as it is, and nothing will be saved into it:\n" + Reason);
    Module->ReportFileProblem(TAppDataModule::TFileProblem::Unreadable, Reason);
    Module->LoadDeviceSettings();
    EXPECT_EQ(Windows.Errors.size(), 1u) << "told once";

    Module->SurfMode = 2;
    Module->SaveDeviceSettings();
    EXPECT_EQ(Windows.Errors.size(), 1u) << "not told again at the close";
    std::ifstream In(Module->Paths.SettingsPath, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), {}), Unusable);
}

// The user's hive is told as the settings file is: one that cannot be read once at the tuner start
// (and not again when the close cannot save into it), one that cannot be written once at the
// close; the close saves the rest all the same, and the module goes without a word more.
TEST_F(DeviceSettingsTest, AUserHiveThatCannotBeUsedIsToldOnceAndTheCloseGoesOn)
{
    namespace fs = std::filesystem;
    using Change = void (*)(const std::string& Hive);
    struct Case
    {
        const char* Name;
        bool AsRoot; // root is kept out too
        Change Spoil;
        Change Mend;
        const char* AtStart; // why it cannot be read, "%s" the hive's file
        const char* AtClose; // why it cannot be written
    };
    const Case Cases[] = {
        {"a folder in place of the hive", true,
         [](const std::string& Hive) {
             fs::remove(Hive);
             fs::create_directory(Hive);
         },
         [](const std::string&) {}, "Cannot read file \"%s\". Not a regular file", ""},
        {"a folder in place of its lock file", true,
         [](const std::string& Hive) { fs::create_directory(Hive + ".lock"); }, [](const std::string&) {}, "",
         "Cannot open file \"%s.lock\". Is a directory"},
        {"a hive nobody may read", false, [](const std::string& Hive) { chmod(Hive.c_str(), 0); },
         [](const std::string& Hive) { chmod(Hive.c_str(), 0644); }, "Cannot read file \"%s\". Permission denied", ""},
        {"a folder nobody may write to", false,
         [](const std::string& Hive) { chmod(fs::path(Hive).parent_path().c_str(), 0555); },
         [](const std::string& Hive) { chmod(fs::path(Hive).parent_path().c_str(), 0755); }, "",
         "Cannot create file \"%s\". Permission denied"},
    };
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        if (!C.AsRoot && geteuid() == 0)
            continue; // file modes do not bind root
        // A start on a hive of its own, spoiled before anything of this process has read it.
        Module.reset();
        testing_support::ScopedTestRoot CaseRoot;
        const std::string Hive = SystemPaths::UserHiveFile();
        fs::create_directories(fs::path(Hive).parent_path());
        std::ofstream(Hive) << "QEL-REGISTRY-HIVE 1\n[Software\\NORVANE\\Hestan\\2.00]\n\"RecordPath\"=sz:\"/kept\"\n";
        C.Spoil(Hive);
        SetUp();
        Windows.Errors.clear();

        Windows.FakeTuner.Num = 2;
        Module->LoadDeviceSettings();
        Module->LoadDeviceSettings();
        Module->SurfMode = 2;
        Module->SaveDeviceSettings();
        Module->SaveDeviceSettings();
        std::vector<String> Expected;
        const auto Told = [&](const char* Box, std::string Reason) {
            if (!Reason.empty())
                Expected.push_back(Box + Reason.replace(Reason.find("%s"), 2, Hive));
        };
        Told("This file cannot be read. It was left as it is, and nothing will be saved into it:\n", C.AtStart);
        Told("The sound, window and folder settings could not be saved:\n", C.AtClose);
        EXPECT_EQ(Windows.Errors, Expected);
        // The settings file is saved all the same.
        std::ifstream In(Module->Paths.SettingsPath, std::ios::binary);
        EXPECT_NE(std::string(std::istreambuf_iterator<char>(In), {}).find("<serfmode>2</serfmode>"),
                  std::string::npos);
        // The folders are written as the module goes: no box, nothing raised.
        Module.reset();
        EXPECT_EQ(Windows.Errors, Expected);
        C.Mend(Hive);
    }
}

// A user's hive found damaged is moved aside and starts empty, so that every setting in it is back
// at its default: that is told in the box of the tuner start, once, with the damage and the file
// it was moved to; the close saves into the fresh hive without a word.
TEST_F(DeviceSettingsTest, ADamagedUserHiveSetAsideIsToldOnceAtTheStart)
{
    namespace fs = std::filesystem;
    const std::string Head = "QEL-REGISTRY-HIVE 1\n[Software\\NORVANE\\Hestan\\2.00]\n\"RecordPath\"=sz:\"/kept\"\n";
    std::string Random(4096, '\0');
    std::mt19937 Bytes(7);
    for (char& B : Random)
        B = static_cast<char>(Bytes());
    std::string Deep = "QEL-REGISTRY-HIVE 1\n[k";
    for (int I = 0; I < 512; ++I)
        Deep += "\\k";
    const struct
    {
        const char* Name;
        std::string Text;
        const char* Damage; // in the reason
    } Cases[] = {
        {"truncated", Head + "\"SnapshotsPath\"=sz:\"/sna", "line 4"},
        {"random bytes", Random, "line 1"},
        {"10 MB of one line", Head + std::string(10 << 20, 'x') + "\n", "line 4"},
        {"deeper than the registry allows", Deep + "]\n", "line 2"},
        {"another version", "QEL-REGISTRY-HIVE 9\n[Software]\n", "line 1"},
        {"a value over 1 MiB", Head + "\"ShowData\"=binary:" + std::string(2 * (1 << 20) + 2, 'a') + "\n", "line 4"},
    };
    for (const auto& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        // A start on a hive of its own, damaged before anything of this process has read it.
        Module.reset();
        testing_support::ScopedTestRoot CaseRoot;
        const std::string Hive = SystemPaths::UserHiveFile();
        fs::create_directories(fs::path(Hive).parent_path());
        std::ofstream(Hive, std::ios::binary) << C.Text;
        SetUp();
        Windows.Errors.clear();
        EXPECT_EQ(Module->Paths.RecordFolder.find("/kept"), String::npos) << "the default record folder";

        Windows.FakeTuner.Num = 2;
        Module->LoadDeviceSettings();
        Module->LoadDeviceSettings();
        std::vector<fs::path> Kept;
        for (const auto& Entry : fs::directory_iterator(fs::path(Hive).parent_path()))
            if (Entry.path().filename().string().rfind(fs::path(Hive).filename().string() + ".damaged-", 0) == 0)
                Kept.push_back(Entry.path());
        ASSERT_EQ(Kept.size(), 1u);
        ASSERT_EQ(Windows.Errors.size(), 1u) << "told once";
        const String& Box = Windows.Errors[0];
        EXPECT_EQ(Box.find("The file of the sound, window, folder and tuner settings was damaged and has been set "
                           "aside. These settings are back at their defaults:\nFile \"" +
                           Hive + "\" was damaged (" + C.Damage),
                  0u)
            << Box;
        EXPECT_NE(Box.find("It was moved to \"" + Kept[0].string() + "\""), String::npos) << Box;

        Module->SaveDeviceSettings();
        Module.reset();
        EXPECT_EQ(Windows.Errors.size(), 1u);
        std::ifstream In(Hive, std::ios::binary);
        EXPECT_NE(std::string(std::istreambuf_iterator<char>(In), {}).find("\"SoundData\"=binary:"), std::string::npos);
    }
}

TEST_F(DeviceSettingsTest, DeviceListChangedFindsTheTunerByNameAndTypeAndFiresOnce)
{
    int Fired = 0;
    CEventsBase* Subscriber = Module->EventsManager->Subscribe();
    Subscriber->OnDeviceListChanged = TEventsNotify([&] { ++Fired; });
    Windows.FakeTuner.Num = 2;
    Module->LoadDeviceSettings();
    ASSERT_EQ(Module->DeviceInfo.TypeWord, 0x0302);

    // The analog card is unplugged: the DVB-T tuner moves to 1, its namesake (DVB-C) to 0 and
    // becomes current.
    Windows.FakeTuner.Tuners.erase(Windows.FakeTuner.Tuners.begin());
    Windows.FakeTuner.Num = 0;
    Module->DeviceListChanged();
    EXPECT_EQ(Module->DeviceInfo.Number, 1);
    EXPECT_EQ(Windows.FakeTuner.Num, 1);
    EXPECT_EQ(Fired, 1);

    // The tuner is gone: nothing found, the control back where it was; an empty name matches
    // nothing.
    Windows.FakeTuner.Tuners.pop_back();
    Windows.FakeTuner.Num = 0;
    Module->DeviceListChanged();
    EXPECT_EQ(Module->DeviceInfo.Number, -1);
    EXPECT_EQ(Windows.FakeTuner.Num, 0);
    Module->DeviceInfo.Name.clear();
    Module->DeviceListChanged();
    EXPECT_EQ(Module->DeviceInfo.Number, -1);
    EXPECT_EQ(Fired, 3);
    Module->EventsManager->Unsubscribe(Subscriber);
    delete Subscriber;
}

TEST_F(DeviceSettingsTest, SetVolumeRunsTheBarsHandlerOnce)
{
    int Runs = 0;
    Windows.BarHandler = TNotifyEvent([&](TObject* Sender) {
        EXPECT_EQ(Sender, &Windows.Bar);
        ++Runs;
    });
    Module->SetVolume(1000); // a change
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(Windows.BarValue, 1000);
    Module->SetVolume(1000); // the same value: the player still follows
    EXPECT_EQ(Runs, 2);
    EXPECT_TRUE(Windows.BarHandler); // put back
}

TEST_F(DeviceSettingsTest, SignalIsReadOnlyWhileTheTunerIsReady)
{
    int Quality = -1, Strength = -1;
    Module->GetSignalInfo(Quality, Strength);
    EXPECT_EQ(Quality, 0);
    EXPECT_EQ(Strength, 0);
    Module->Actions->IncludeState(stTunerReady);
    Module->GetSignalInfo(Quality, Strength);
    EXPECT_EQ(Quality, 61);
    EXPECT_EQ(Strength, 72);
    Windows.HasSignal = false; // an analog tuner: no digital wrapper
    Module->GetSignalInfo(Quality, Strength);
    EXPECT_EQ(Quality, 0);
    EXPECT_EQ(Strength, 0);
}

TEST(PlayInfo, StateBitsPositionAndCommands)
{
    TFakeAppWindows Windows;
    __tagPlayInfo Info;
    Info.Windows = &Windows;
    EXPECT_TRUE(Info.HasState(0));
    EXPECT_FALSE(Info.HasState(8));
    EXPECT_FALSE(Info.HasState(-1));

    // With no file open: position 0 and no command goes out.
    Windows.PlayPosition = 500;
    EXPECT_EQ(Info.GetPosition(), 0);
    Info.Command(2, 0);
    EXPECT_TRUE(Windows.Calls.empty());

    struct
    {
        int Set;
        std::uint8_t Before;
        std::uint8_t After;
    } const States[] = {
        {1, 0b10001110, 0b00000010}, // a paused, finished file opened again: only "open"
        {3, 0b00000110, 0b00001110}, // pause keeps open and running
        {2, 0b00001110, 0b00000110}, // running clears paused
        {7, 0b01001110, 0b10000000}, // ended clears everything
        {9, 0b00000110, 0b00000110}, // outside 0..7: nothing
    };
    for (const auto& S : States)
    {
        Info.State = S.Before;
        Info.SetState(S.Set);
        EXPECT_EQ(Info.State, S.After) << S.Set;
    }

    Info.SetIndex(4);
    Info.SetIndex(4);
    EXPECT_TRUE(Info.IndexChanged());
    EXPECT_FALSE(Info.IndexChanged());

    Info.SetDuration(1000);
    Info.SetState(1);
    EXPECT_EQ(Info.GetPosition(), 500);
    Windows.PlayPosition = 1500;
    EXPECT_EQ(Info.GetPosition(), 1000);
    EXPECT_EQ(Info.Position, 1500);

    Info.Command(3, 0); // not running: no pause
    Info.SetState(2);
    Info.Command(3, 0);
    Info.Command(4, 1200); // beyond the duration
    Info.Command(4, 800);
    Info.Command(2, 0);
    Info.Command(9, 0);
    const std::vector<std::pair<String, double>> Expected = {{"pause", 0}, {"seek", 800}, {"resume", -1}};
    EXPECT_EQ(Windows.Calls, Expected);

    Info.Reset();
    EXPECT_EQ(Info.State, 1);
    EXPECT_EQ(Info.Index, -1);
    EXPECT_EQ(Info.Duration(), 0);
}
} // namespace
