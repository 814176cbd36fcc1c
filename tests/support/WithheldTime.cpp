// Reads the kernel's per-thread run-queue wait for WithheldTime.
#include "support/WithheldTime.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <linux/kcmp.h>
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

// The tasks thread Tid of process Pid made that run in the process's own memory: the helpers a
// sanitizer's runtime clones (the leak check's, as the process ends). A program it starts runs in
// memory of its own and is not the process.
std::vector<pid_t> MemorySharingChildren(pid_t Pid, pid_t Tid)
{
    std::vector<pid_t> Children;
    std::ifstream File("/proc/" + std::to_string(Pid) + "/task/" + std::to_string(Tid) + "/children");
    for (pid_t Child = 0; File >> Child;)
        if (syscall(SYS_kcmp, Pid, Child, KCMP_VM, 0, 0) == 0)
            Children.push_back(Child);
    return Children;
}
} // namespace

WithheldTime::WithheldTime(pid_t Pid, pid_t UiTid)
    : FPid(Pid != 0 ? Pid : getpid()),
      FUiTid(UiTid != 0 ? UiTid : (Pid == 0 ? static_cast<pid_t>(syscall(SYS_gettid)) : Pid))
{
    Restart();
}

void WithheldTime::CountWhole(pid_t Tid)
{
    FWhole.insert(Tid);
    std::uint64_t Ns = 0;
    if (ReadWait(FPid, Tid, Ns))
        FThreads[Tid] = Reading{Ns, Ns};
}

void WithheldTime::Restart()
{
    FThreads.clear();
    FEnded.clear();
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
        if (ReadWait(FPid, Tid, Ns))
            Take(Tid, Ns);
        for (const pid_t Child : MemorySharingChildren(FPid, Tid))
            if (ReadWait(Child, Child, Ns))
                Take(Child, Ns);
    }
}

void WithheldTime::Take(pid_t Tid, std::uint64_t Ns)
{
    // A thread first seen now started after the measure began: all of its wait counts.
    auto [It, Inserted] = FThreads.try_emplace(Tid);
    Reading& Thread = It->second;
    if (Ns < Thread.LastNs)
    {
        // A wait never shrinks: this is another thread under the number of one that ended. The
        // ended one's wait is kept; the new one's counts whole.
        FEnded.push_back(Thread.LastNs - Thread.StartNs);
        Thread.StartNs = 0;
    }
    Thread.LastNs = Ns;
}

std::chrono::milliseconds WithheldTime::Longest()
{
    Sample();
    std::uint64_t Longest = FEnded.empty() ? 0 : *std::max_element(FEnded.begin(), FEnded.end());
    for (const auto& [Tid, Thread] : FThreads)
        Longest = std::max(Longest, Thread.LastNs - Thread.StartNs);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(Longest));
}

std::chrono::milliseconds WithheldTime::Withheld()
{
    Sample();
    std::uint64_t Whole = 0;
    std::uint64_t Largest = FEnded.empty() ? 0 : *std::max_element(FEnded.begin(), FEnded.end());
    for (const auto& [Tid, Thread] : FThreads)
    {
        const std::uint64_t Waited = Thread.LastNs - Thread.StartNs;
        if (Tid == FUiTid || FWhole.count(Tid) != 0)
            Whole += Waited;
        else
            Largest = std::max(Largest, Waited);
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(Whole + Largest));
}
} // namespace testing_support
