// The installation step run as the build runs it, in a test root: what it records in the machine
// settings, and a machine hive that refuses its writes ending it with 1 and the reason.

#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "support/ScopedTestRoot.h"
#include "win/SystemPaths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace install_settings_test
{
struct TStepRun
{
    int ExitCode = -1;
    std::string Errors;
};

// Runs the step for the folder in the test root (the environment's QEL_ROOT) and waits for it.
TStepRun RunInstallStep(const std::string& Root, const std::string& Folder)
{
    const std::string ErrFile = Root + "/install-stderr.txt";
    std::string Program = QEL_INSTALL_SETTINGS;
    std::string Argument = Folder;
    char* Argv[] = {Program.data(), Argument.data(), nullptr};
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, 2, ErrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t Pid = -1;
    TStepRun Run;
    if (posix_spawn(&Pid, Program.c_str(), &Actions, nullptr, Argv, environ) == 0)
    {
        int Status = 0;
        if (waitpid(Pid, &Status, 0) == Pid)
            Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
    }
    posix_spawn_file_actions_destroy(&Actions);
    std::stringstream Text;
    Text << std::ifstream(ErrFile).rdbuf();
    Run.Errors = Text.str();
    return Run;
}

TEST(InstallSettings, RecordsTheInstallationInTheMachineSettings)
{
    testing_support::ScopedTestRoot Root;
    const TStepRun Run = RunInstallStep(Root.Path(), Root.Path() + "/app");
    EXPECT_EQ(Run.ExitCode, 0);
    EXPECT_EQ(Run.Errors, "");
    QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
    const std::string AppPath = Root.Path() + "/app/";
    EXPECT_EQ(Machine.ReadString("AppPath", ""), AppPath);
    EXPECT_EQ(Machine.ReadString("HelpPath", ""), AppPath + "Help/QELMorvik.htm");
    EXPECT_EQ(Machine.ReadInteger("HelpType", 0), 1);
    EXPECT_EQ(Machine.ReadString("DefaultSkin", ""), "skin_screen.ini, skin_main.ini");
    EXPECT_EQ(QELRegistry(HKEY_LOCAL_MACHINE, TAppDataModule::MakerKey).ReadString("PathToLicence", ""),
              AppPath + "License Agreement.rtf");
}

// A machine hive that cannot be written ends the step with 1, naming the value refused, the hive's
// file and the system's reason; the program would otherwise find no installation at its start.
TEST(InstallSettings, AHiveThatRefusesTheWritesEndsTheStepWithTheReason)
{
    const struct
    {
        const char* Case;
        std::function<void(const std::string& Hive)> Block;
        std::function<std::string(const std::string& Hive)> Reason;
    } Cases[] = {
        {"a folder in the place of the hive's lock file",
         [](const std::string& Hive) { std::filesystem::create_directories(Hive + ".lock"); },
         [](const std::string& Hive) { return "Cannot open file \"" + Hive + ".lock\". Is a directory"; }},
        {"a file in the place of the hive's folder",
         [](const std::string& Hive) {
             const std::filesystem::path Folder = std::filesystem::path(Hive).parent_path();
             std::filesystem::create_directories(Folder.parent_path());
             std::ofstream(Folder) << "not a folder";
         },
         [](const std::string& Hive) { return "Cannot create file \"" + Hive + "\". "; }},
    };
    for (const auto& C : Cases)
    {
        SCOPED_TRACE(C.Case);
        testing_support::ScopedTestRoot Root;
        const std::string Hive = SystemPaths::MachineHiveFile();
        C.Block(Hive);
        const TStepRun Run = RunInstallStep(Root.Path(), Root.Path() + "/app");
        EXPECT_EQ(Run.ExitCode, 1);
        EXPECT_EQ(Run.Errors.rfind("\"AppPath\" was not recorded in the machine settings. " + C.Reason(Hive), 0), 0u)
            << Run.Errors;
        EXPECT_FALSE(std::filesystem::is_regular_file(Hive));
    }
}
} // namespace install_settings_test
