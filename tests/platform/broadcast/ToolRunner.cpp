/*
 * Runs an outside program to its end and returns its exit code together with what it wrote to
 * standard output and standard error. Both streams go to temporary files instead of pipes, so the
 * program cannot stall on a full pipe while RunTool waits for it. The files vanish with their
 * TempFile objects, after their contents have been read.
 */
#include "ToolRunner.h"

#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

extern char** environ;

namespace testing_support
{
namespace
{
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
} // namespace

TempFile::TempFile(const std::string& suffix)
{
    // The process id keeps parallel test processes apart, the counter the files within one
    // process.
    static std::atomic<int> counter{0};
    FPath = (std::filesystem::temp_directory_path() /
             ("qel-broadcast-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + suffix))
                .string();
}

TempFile::~TempFile()
{
    // With an error_code a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove(FPath, ec);
}

void TempFile::Write(const std::vector<unsigned char>& bytes) const
{
    std::ofstream out(FPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

ToolResult RunTool(const std::vector<std::string>& argv)
{
    TempFile out(".out");
    TempFile err(".err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.Path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.Path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // The argument array must end with a null pointer.
    args.push_back(nullptr);
    ToolResult result;
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0)
    {
        int status = 0;
        waitpid(pid, &status, 0);
        // A program ended by a signal has no exit status and is reported as -1.
        result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.Out = ReadAll(out.Path());
    result.Err = ReadAll(err.Path());
    return result;
}
} // namespace testing_support
