/*
 * Checks the Win32-style process and shell calls against real children, files and exit codes on a
 * POSIX system. The process tests start programs, poll them through handles and compare access
 * rights and error codes. The Launching fixture puts a recording script in QEL_OPENER; a test then
 * calls the launcher and reads from a log which arguments arrived. The script runs in a process of
 * its own, so its log has to be waited for.
 */
#include "win/Processes.h"
#include "win/LastError.h"
#include "win/Shell.h"

#include "support/ScopedTestRoot.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
// Polls at most 1000 times with 5 ms pauses, so a child that hangs gives STILL_ACTIVE after some
// five seconds instead of blocking the run.
DWORD WaitForExit(HANDLE process)
{
    DWORD code = STILL_ACTIVE;
    for (int i = 0; i < 1000 && code == STILL_ACTIVE; ++i)
    {
        EXPECT_TRUE(GetExitCodeProcess(process, &code));
        if (code == STILL_ACTIVE)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return code;
}

TEST(Processes, StartQueryAndTerminateOwnChildren)
{
    PROCESS_INFORMATION info;
    ASSERT_TRUE(CreateProcess({"/bin/sh", "-c", "exit 7"}, nullptr, &info));
    EXPECT_GT(info.dwProcessId, 0u);
    EXPECT_EQ(WaitForExit(info.hProcess), 7u);
    CloseHandle(info.hProcess);

    ASSERT_TRUE(CreateProcess({"sleep", "30"}, nullptr, &info)); // found in PATH
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    // Rights belong to the handle, not to the process: this one may terminate but not query, while
    // the handle from CreateProcess can query the same child.
    HANDLE opened = OpenProcess(PROCESS_TERMINATE, FALSE, info.dwProcessId);
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(GetExitCodeProcess(opened, &code)); // not opened for queries
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(TerminateProcess(opened, 3));
    EXPECT_FALSE(TerminateProcess(opened, 4)); // already ended
    // No wait is needed here: the end must be visible as soon as TerminateProcess returns. The
    // code stays 3, as the refused second call does not overwrite it.
    ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 3u);
    CloseHandle(opened);
    CloseHandle(info.hProcess);

    // A program that cannot be started fails the call itself; it does not show up as a child with
    // an error code.
    EXPECT_FALSE(CreateProcess({"/no/such/program"}, nullptr, &info));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// The children's output goes to the end of the file named, both streams; a file that is not there
// is not made, and the children write where this process does.
TEST(Processes, ChildOutputGoesToTheEndOfTheFileNamed)
{
    testing_support::ScopedTestRoot root;
    const std::string file = root.Path() + "/children.log";
    std::ofstream(file) << "first line\n";
    SetChildOutputFile(file);
    PROCESS_INFORMATION info;
    ASSERT_TRUE(CreateProcess({"/bin/sh", "-c", "echo said; echo complained >&2"}, nullptr, &info));
    EXPECT_EQ(WaitForExit(info.hProcess), 0u);
    CloseHandle(info.hProcess);
    const auto text = [](const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(text(file), "first line\nsaid\ncomplained\n");

    SetChildOutputFile(root.Path() + "/missing.log");
    ASSERT_TRUE(CreateProcess({"/bin/sh", "-c", "exit 4"}, nullptr, &info));
    EXPECT_EQ(WaitForExit(info.hProcess), 4u);
    CloseHandle(info.hProcess);
    struct stat status
    {};
    EXPECT_NE(stat((root.Path() + "/missing.log").c_str(), &status), 0);

    // The setting outlasts single calls, so it is cleared here; later children would otherwise
    // still be pointed at a path under this test's root.
    SetChildOutputFile({});
    ASSERT_TRUE(CreateProcess({"/bin/sh", "-c", "echo elsewhere"}, nullptr, &info));
    EXPECT_EQ(WaitForExit(info.hProcess), 0u);
    CloseHandle(info.hProcess);
    EXPECT_EQ(text(file), "first line\nsaid\ncomplained\n");
}

TEST(Processes, OtherProcessesCannotBeOpened)
{
    // Both ids belong to running processes that this one did not start, so the answer is a refusal
    // and not a missing process.
    EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(getppid())), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, 1), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// A recorder stands in for the user's opener: it writes its arguments, one a line.
class Launching : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FLog = root.Path() + "/args.log";
        FRecorder = root.Path() + "/recorder.sh";
        // The script writes a .part file and renames it when done, so the log is either absent or
        // whole and Arguments() cannot read half of it.
        std::ofstream(FRecorder) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << FLog
                                 << ".part\"\nmv \"" << FLog << ".part\" \"" << FLog << "\"\n";
        chmod(FRecorder.c_str(), 0755);
        setenv("QEL_OPENER", FRecorder.c_str(), 1);
    }
    void TearDown() override { unsetenv("QEL_OPENER"); }

    // Waits for the log to appear. The fallback cannot be mistaken for a recording, since each
    // recorded argument ends with a newline.
    std::string Arguments() const
    {
        for (int i = 0; i < 1000; ++i)
        {
            std::ifstream in(FLog);
            if (in)
                return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return "<none>";
    }

    testing_support::ScopedTestRoot root;
    std::string FLog;
    std::string FRecorder;
};

TEST_F(Launching, TargetIsOneArgumentNeverACommandLine)
{
    // If a shell ever parsed this target, the part after the semicolon would create the file
    // looked for below.
    const std::string target = "https://example.org/a b;touch " + root.Path() + "/pwned";
    ASSERT_TRUE(Launcher::Open(target));
    EXPECT_EQ(Arguments(), target + "\n");
    struct stat status
    {};
    EXPECT_NE(stat((root.Path() + "/pwned").c_str(), &status), 0);
}

TEST_F(Launching, OptionLikeTargetsAreMadePaths)
{
    ASSERT_TRUE(Launcher::Open("--version"));
    EXPECT_EQ(Arguments(), "./--version\n");
}

TEST_F(Launching, ShellExecuteOpensDocumentsAndStartsPrograms)
{
    // The name is relative to the directory passed, and the opener must get the joined path; the
    // parameters are dropped for a document.
    std::ofstream(root.Path() + "/my file.txt") << "x";
    EXPECT_GT(
        reinterpret_cast<INT_PTR>(ShellExecute(nullptr, "open", "my file.txt", "-ignored", root.Path().c_str(), 1)),
        32);
    EXPECT_EQ(Arguments(), root.Path() + "/my file.txt\n");
    // Without this, the next Arguments() would return the old log at once.
    std::remove(FLog.c_str());

    // A program gets its parameters as separate arguments.
    EXPECT_GT(reinterpret_cast<INT_PTR>(
                  ShellExecute(nullptr, nullptr, FRecorder.c_str(), "one \"two three\" ;x", nullptr, 1)),
              32);
    EXPECT_EQ(Arguments(), "one\ntwo three\n;x\n");

    EXPECT_GT(reinterpret_cast<INT_PTR>(ShellExecute(nullptr, "open", "true", nullptr, nullptr, 1)), 32);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecute(nullptr, "open", "/no/such/file", nullptr, nullptr, 1)),
              SE_ERR_FNF);
    // The program that "open" starts just above is refused for another verb.
    EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecute(nullptr, "print", "true", nullptr, nullptr, 1)), SE_ERR_NOASSOC);
}

TEST(LauncherParameters, SplitTable)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> arguments;
    };
    // Quotes group words and vanish, so an empty pair still gives one empty argument while empty
    // text gives none. A backslash before a quote makes it literal, and shell characters stay
    // plain text.
    const Case cases[] = {
        {"", {}},
        {"  a  b ", {"a", "b"}},
        {"\"a b\" c", {"a b", "c"}},
        {"\"\"", {""}},
        {"say \\\"hi\\\"", {"say", "\"hi\""}},
        {"$HOME `x` ;|&", {"$HOME", "`x`", ";|&"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Launcher::SplitParameters(c.text), c.arguments) << c.text;
}
} // namespace
