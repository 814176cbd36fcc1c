/*
 * Runs registered functions in new processes of the running executable. ChildRegistration stores a
 * function under a name; SpawnChild starts the same program again with a marker and that name, and
 * there RunChildIfRequested looks the function up and runs it. The waits turn the child's end into
 * one int and reap it, so wait for a pid only once.
 */
#include "support/ChildProcess.h"

#include "support/WithheldDeadline.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testing_support
{
namespace
{
std::map<std::string, ChildMain>& Registry()
{
    // Built on first use, so registrations from static objects in other source files work whatever
    // their initialization order.
    static std::map<std::string, ChildMain> registry;
    return registry;
}
} // namespace

ChildRegistration::ChildRegistration(const char* name, ChildMain main)
{
    Registry()[name] = main;
}

bool RunChildIfRequested(int argc, char** argv, int& exitCode)
{
    if (argc < 3 || std::strcmp(argv[1], "--qel-child") != 0)
        return false;
    auto it = Registry().find(argv[2]);
    if (it == Registry().end())
    {
        // An unknown name still counts as handled: the caller gets true and 127.
        exitCode = 127;
        return true;
    }
    exitCode = it->second(std::vector<std::string>(argv + 3, argv + argc));
    return true;
}

pid_t SpawnChild(const std::string& name, const std::vector<std::string>& args)
{
    std::vector<std::string> words{"/proc/self/exe", "--qel-child", name};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers point into words, which must not change until the spawn returns.
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

int WaitChild(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
    {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // Death by SIGKILL (9) gives 137.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

int WaitChildFor(pid_t pid, int seconds)
{
    return WaitChildFor(pid, std::chrono::seconds(seconds));
}

int WaitChildFor(pid_t pid, std::chrono::milliseconds bound)
{
    WithheldDeadline limit(bound, pid);
    while (!limit.Passed())
    {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : (WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1);
        if (done < 0 && errno != EINTR)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Out of time: kill, then reap so no zombie stays; the result is -1, not 137.
    kill(pid, SIGKILL);
    WaitChild(pid);
    return -1;
}

int RunChild(const std::string& name, const std::vector<std::string>& args)
{
    const pid_t pid = SpawnChild(name, args);
    return pid < 0 ? -1 : WaitChild(pid);
}
} // namespace testing_support
