/*
 * Runs outside tools and turns what they print into values for the tests. RunTool starts a
 * program, waits for it and returns its exit code with both output streams; the Probe functions
 * each call it with ffprobe arguments that print bare values, one a line, and parse that text.
 */
#include "MediaTools.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace media_test
{
namespace
{
// Reads from the descriptor's current position, so RunTool rewinds each file first; the child's
// writes moved the offset they share.
std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}
} // namespace

ToolResult RunTool(const std::vector<std::string>& argv)
{
    ToolResult result;
    char outName[] = "/tmp/qel-media-outXXXXXX";
    char errName[] = "/tmp/qel-media-errXXXXXX";
    // Output goes to files rather than pipes, so a tool that prints a lot cannot block on a full
    // pipe while the parent is still waiting for it.
    const int out = ::mkstemp(outName);
    const int err = ::mkstemp(errName);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    // Standard input is empty, so a tool that reads it gets end of file instead of waiting.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // The argument array must end with a null pointer.
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0)
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A tool ended by a signal has no exit code and reports -1, the value ExitCode also keeps
        // when the spawn fails.
        result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::lseek(out, 0, SEEK_SET);
    ::lseek(err, 0, SEEK_SET);
    result.Out = ReadAll(out);
    result.Err = ReadAll(err);
    ::close(out);
    ::close(err);
    ::unlink(outName);
    ::unlink(errName);
    return result;
}

double ProbeDuration(const std::string& path)
{
    const ToolResult r = RunTool({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                                  "default=noprint_wrappers=1:nokey=1", path});
    if (r.ExitCode != 0 || r.Out.empty())
        return -1.0;
    return std::atof(r.Out.c_str());
}

std::vector<std::string> ProbeCodecs(const std::string& path)
{
    const ToolResult r = RunTool({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name", "-of",
                                  "default=noprint_wrappers=1:nokey=1", path});
    std::vector<std::string> codecs;
    std::istringstream lines(r.Out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            codecs.push_back(line);
    return codecs;
}

std::string ProbeFormatName(const std::string& path)
{
    const ToolResult r = RunTool({"ffprobe", "-v", "error", "-show_entries", "format=format_name", "-of",
                                  "default=noprint_wrappers=1:nokey=1", path});
    std::string name = r.Out;
    // Strips the line end ffprobe prints, so callers can compare the bare name.
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
        name.pop_back();
    return name;
}

double ProbeVideoBytes(const std::string& path)
{
    const ToolResult r = RunTool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "packet=size",
                                  "-of", "default=noprint_wrappers=1:nokey=1", path});
    if (r.ExitCode != 0)
        return -1.0;
    double bytes = 0.0;
    std::istringstream lines(r.Out);
    // One packet size a line: "1200" and "800" add up to 2000. No packets give 0, not -1.
    for (std::string line; std::getline(lines, line);)
        bytes += std::atof(line.c_str());
    return bytes;
}
} // namespace media_test
