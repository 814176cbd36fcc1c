// Reads the kernel's per-thread run-queue wait for WithheldTime.
#include "support/WithheldTime.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support
{
namespace
{
// The nanoseconds thread Tid of process Pid has waited on a run queue, or false once it is gone.
bool ReadWait(pid_t Pid, pid_t Tid, std::uint64_t& Ns)
{
    std::ifstream File("/proc/" + std::to_string(Pid) + "/task/" + std::to_string(Tid) + "/schedstat");
    std::uint64_t OnCpu = 0;
    return static_cast<bool>(File >> OnCpu >> Ns);
}
} // namespace

WithheldTime::WithheldTime(pid_t Pid, pid_t UiTid)
    : FPid(Pid != 0 ? Pid : getpid()),
      FUiTid(UiTid != 0 ? UiTid : (Pid == 0 ? static_cast<pid_t>(syscall(SYS_gettid)) : Pid))
{
    Restart();
}

void WithheldTime::Restart()
{
    FThreads.clear();
    Sample();
    for (auto& [Tid, Thread] : FThreads)
        Thread.StartNs = Thread.LastNs;
}

void WithheldTime::Sample()
{
    std::error_code Error;
    for (const auto& Entry : std::filesystem::directory_iterator("/proc/" + std::to_string(FPid) + "/task", Error))
    {
        pid_t Tid = 0;
        try
        {
            Tid = static_cast<pid_t>(std::stol(Entry.path().filename().string()));
        }
        catch (const std::exception&)
        {
            continue;
        }
        std::uint64_t Ns = 0;
        if (!ReadWait(FPid, Tid, Ns))
            continue;
        // A thread first seen now started after the measure began: all of its wait counts.
        auto [It, Inserted] = FThreads.try_emplace(Tid);
        It->second.LastNs = Ns;
    }
}

std::chrono::milliseconds WithheldTime::Withheld()
{
    Sample();
    std::uint64_t Ui = 0;
    std::uint64_t Largest = 0;
    for (const auto& [Tid, Thread] : FThreads)
    {
        const std::uint64_t Waited = Thread.LastNs - Thread.StartNs;
        if (Tid == FUiTid)
            Ui = Waited;
        else
            Largest = std::max(Largest, Waited);
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(Ui + Largest));
}
} // namespace testing_support
