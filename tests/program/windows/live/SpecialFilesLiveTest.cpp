// The program's start with one of its own files replaced by a pipe, by a symbolic link to
// /dev/zero or by a well-formed file beyond the size that kind of file may have: "settings.xml",
// "favorites.xml", the user's and the machine's settings hives, the language file and a network
// description file. Each start runs in a process of its own, watched: it must end (the tuner
// started, or the start told why not) within the time, without its memory running away; the file
// is reported as unreadable, naming it, and is left exactly as it was.

#include "ScreenProgramRig.h"

#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "core/QELRegistry.h"
#include "core/TFormMessageDlg.h"
#include "core/TMessageTextView.h"
#include "support/ChildProcess.h"
#include "support/ScopedTestRoot.h"
#include "vcl/TApplication.h"
#include "vcl/TScreen.h"
#include "win/SystemPaths.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace special_files_live
{
namespace fs = std::filesystem;
using screen_test::ScreenProgramRig;

std::string ReadText(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

// Writes Head, then Line(i) for i = 0, 1, ... until the file is larger than Bytes, then Tail. The
// lines are gathered and written a mebibyte at a time: tens of mebibytes line by line took the
// sanitized build over a minute on a busy machine.
template <typename TLine>
void WriteLongFile(const std::string& Path, const std::string& Head, TLine Line, const std::string& Tail,
                   std::uint64_t Bytes)
{
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    std::string Chunk = Head;
    std::uint64_t Written = 0;
    for (long I = 0; Written + Chunk.size() <= Bytes; ++I)
    {
        Chunk += Line(I);
        if (Chunk.size() >= (1u << 20))
        {
            Out.write(Chunk.data(), static_cast<std::streamsize>(Chunk.size()));
            Written += Chunk.size();
            Chunk.clear();
        }
    }
    Out << Chunk << Tail;
}

// A well-formed file of the kind, one MiB larger than that kind may be.
void WriteOversized(const std::string& Kind, const std::string& Path)
{
    if (Kind == "settings.xml" || Kind == "favorites.xml")
        WriteLongFile(
            Path,
            R"(<?xml version="1.0"?><settings><device name="Tervane Wavelet T" type="770"><channels last="0">)"
            R"(<group uid="1">)"
            "\n",
            [](long I) {
                return "<channel name=\"Service " + std::to_string(I) + "\" num=\"" + std::to_string(I) +
                       "\" index=\"" + std::to_string(I) +
                       "\" provider=\"0\" network=\"0\" audioindex=\"0\" dtype=\"1\" protect=\"False\"/>\n";
            },
            "</group></channels></device></settings>\n", (64ULL + 1) << 20);
    else if (Kind == "user hive" || Kind == "machine hive")
        WriteLongFile(
            Path, "QEL-REGISTRY-HIVE 1\n[Software\\Many]\n",
            [](long I) { return "\"v" + std::to_string(I) + "\"=dword:" + std::to_string(I) + "\n"; }, "",
            (16ULL + 1) << 20);
    else if (Kind == "language file")
        WriteLongFile(
            Path, "[Languages]\nNames=English\n[frmMany]\n",
            [](long I) { return "IDS_" + std::to_string(I) + "=Text " + std::to_string(I) + "\n"; }, "",
            (16ULL + 1) << 20);
    else
        WriteLongFile(
            Path, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Parameters><DVB-T>\n",
            [](long I) {
                return "<network region=\"Region " + std::to_string(I) +
                       "\" provider=\"P\"><item name=\"Channel 25\" frequency=\"506000\" inversion=\"0\" "
                       "bandwidth=\"8\"/></network>\n";
            },
            "</DVB-T></Parameters>\n", (16ULL + 1) << 20);
}

// What a file is, to tell that it stayed as it was.
struct FileState
{
    mode_t Type = 0;
    off_t Size = 0;
    timespec Modified{};
    std::string Target;

    static FileState Of(const std::string& Path)
    {
        FileState State;
        struct stat Info
        {};
        if (::lstat(Path.c_str(), &Info) != 0)
            return State;
        State.Type = Info.st_mode & S_IFMT;
        State.Size = Info.st_size;
        State.Modified = Info.st_mtim;
        std::error_code Ignored;
        if (S_ISLNK(Info.st_mode))
            State.Target = fs::read_symlink(Path, Ignored).string();
        return State;
    }
    bool operator==(const FileState& Other) const
    {
        return Type == Other.Type && Size == Other.Size && Modified.tv_sec == Other.Modified.tv_sec &&
               Modified.tv_nsec == Other.Modified.tv_nsec && Target == Other.Target;
    }
};

bool HasState(int State)
{
    return AppDataModule && AppDataModule->Actions->HasState(State);
}

// In a process of its own: the program's start with the file of kind args[0] made special as
// args[1] says ("pipe", "zero", "oversized"). 0 when the start ended, the file was reported as
// unreadable by its name and stayed as it was; what went wrong otherwise on standard output.
QEL_CHILD_MAIN(StartWithSpecialFile)
{
    const std::string Kind = args.at(0);
    const std::string Special = args.at(1);
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Wavelet T"});
    Rig.UseAppCopy();
    // The language file beside the program the machine settings name.
    QELRegistry(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey).WriteString("PathToExe", Rig.AppDir() + "/QELMorvik");
    fs::copy_file(fs::path(QEL_INSTALLED_APP_DIR) / "QELMorvik.sil", fs::path(Rig.AppDir()) / "QELMorvik.sil");
    const _tagPaths Paths;
    const std::string Path = Kind == "settings.xml"    ? Paths.SettingsPath
                             : Kind == "favorites.xml" ? Paths.FavoritesPath
                             : Kind == "user hive"     ? SystemPaths::UserHiveFile()
                             : Kind == "machine hive"  ? SystemPaths::MachineHiveFile()
                             : Kind == "language file" ? Rig.AppDir() + "/QELMorvik.sil"
                                                       : Rig.AppDir() + "/DVBT_networks.xml";
    fs::create_directories(fs::path(Path).parent_path());
    std::error_code Ignored;
    fs::remove(Path, Ignored);
    if (Special == "pipe")
        ::mkfifo(Path.c_str(), 0644);
    else if (Special == "zero")
        fs::create_symlink("/dev/zero", Path);
    else
        WriteOversized(Kind, Path);
    const FileState Before = FileState::Of(Path);

    // Standard error into a file; every message box answered with OK and kept.
    const std::string ErrorFile = Rig.Root() + "/stderr.txt";
    std::fflush(stderr);
    const int SavedError = ::dup(2);
    std::FILE* Errors = std::fopen(ErrorFile.c_str(), "w");
    ::dup2(::fileno(Errors), 2);
    std::string Boxes;
    Application->OnIdle = [&](TObject*, bool& Done) {
        Done = false;
        for (int I = Screen->FormCount() - 1; I >= 0; --I)
            if (auto* Box = dynamic_cast<TFormMessageDlg*>(Screen->Forms(I)); Box && Box->Visible())
            {
                Boxes += Box->edMsg()->Text() + "\n";
                Box->SetModalResult(mrOk);
                return;
            }
    };

    LanguageData = new TLanguageData(nullptr);
    Rig.Create();
    Rig.Show();
    // The start ends within 90 s of the program's own clock (the test clock, which a busy machine
    // slows with the program); real time bounds only a clock that stopped.
    const auto StartEnded = [&] {
        return HasState(stTunerReady) || Rig.Logged("tuners not found") ||
               Rig.Logged("not started or start with error") || Rig.Logged("not fount networks xml");
    };
    const unsigned long long Begun = ScreenProgramRig::Now();
    ScreenProgramRig::PumpUntil([&] { return StartEnded() || ScreenProgramRig::Now() - Begun > 90000; }, 300000);
    const bool Ended = StartEnded();
    std::string Log;
    for (const std::string& Line : Rig.LogLines())
        Log += Line + "\n";
    Rig.Close();
    Application->OnIdle = nullptr;
    delete LanguageData;
    LanguageData = nullptr;
    std::fflush(stderr);
    ::dup2(SavedError, 2);
    ::close(SavedError);
    std::fclose(Errors);

    const std::string Told = Boxes + ReadText(ErrorFile) + Log;
    const std::string Reason = Special == "oversized" ? "larger than" : "not a regular file";
    const bool Reported = Told.find(Path) != std::string::npos && Told.find(Reason) != std::string::npos;
    const bool Kept = FileState::Of(Path) == Before;
    bool Aside = false;
    for (const auto& Entry : fs::directory_iterator(fs::path(Path).parent_path()))
        Aside = Aside ||
                Entry.path().filename().string().rfind(fs::path(Path).filename().string() + ".damaged", 0) == 0;
    if (!Ended)
        std::cout << "the start did not end\n";
    if (!Reported)
        std::cout << "not reported as unreadable (\"" << Path << "\", " << Reason << ")\n";
    if (!Kept || Aside)
        std::cout << "the file did not stay as it was\n";
    if (!Ended || !Reported || !Kept || Aside)
        std::cout << "told:\n" << Told << std::endl;
    return Ended && Reported && Kept && !Aside ? 0 : 1;
}

class SpecialFiles : public testing::TestWithParam<const char*>
{};

TEST_P(SpecialFiles, StartEndsReportsTheFileAndLeavesItAsItWas)
{
    // The starts' roots lie in this one, which goes with them even when a start had to be ended.
    testing_support::ScopedTestRoot Outer;
    const char* const PreviousTemp = std::getenv("TMPDIR");
    const std::string SavedTemp = PreviousTemp ? PreviousTemp : "";
    setenv("TMPDIR", Outer.Path().c_str(), 1);
    // A start whose memory runs away is stopped well before it troubles the machine.
    const char* const Sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string SavedSanitizer = Sanitizer ? Sanitizer : "";
    setenv("ASAN_OPTIONS", (SavedSanitizer + (SavedSanitizer.empty() ? "" : ":") + "hard_rss_limit_mb=3000").c_str(),
           1);
    for (const char* Special : {"pipe", "zero", "oversized"})
    {
        const pid_t Child = testing_support::SpawnChild("StartWithSpecialFile", {GetParam(), Special});
        EXPECT_GT(Child, 0);
        if (Child > 0)
        {
            // A bound for a start that never ends only: on a busy machine a sound one takes minutes.
            EXPECT_EQ(testing_support::WaitChildFor(Child, 600), 0) << GetParam() << " as " << Special;
        }
    }
    if (Sanitizer)
        setenv("ASAN_OPTIONS", SavedSanitizer.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
    if (PreviousTemp)
        setenv("TMPDIR", SavedTemp.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFiles,
                         testing::Values("settings.xml", "favorites.xml", "user hive", "machine hive", "language file",
                                         "network file"),
                         [](const testing::TestParamInfo<const char*>& Info) {
                             std::string Name;
                             for (const char C : std::string(Info.param))
                                 if (std::isalnum(static_cast<unsigned char>(C)))
                                     Name += C;
                             return Name;
                         });
} // namespace special_files_live
