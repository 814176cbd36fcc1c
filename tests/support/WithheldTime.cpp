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
// What the kernel tells of thread Tid of process Pid (false once it is gone).
bool ReadThread(pid_t Pid, pid_t Tid, WithheldTime::ThreadState& State)
{
    const std::string Task = "/proc/" + std::to_string(Pid) + "/task/" + std::to_string(Tid);
    std::ifstream Counts(Task + "/schedstat");
    if (!(Counts >> State.RanNs >> State.WaitedNs))
        return false;
    // The state follows the name, which is in parentheses and may hold any of them. (A read of a
    // thread that ends meanwhile fails: the stream's own input keeps that from throwing.)
    std::ifstream Stat(Task + "/stat");
    std::string Line;
    std::getline(Stat, Line);
    const std::size_t End = Line.rfind(')');
    State.Ready = End != std::string::npos && End + 2 < Line.size() && Line[End + 2] == 'R';
    return true;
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

std::int64_t SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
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
    ThreadState State;
    if (ReadThread(FPid, Tid, State))
        FThreads[Tid] = Reading{State.WaitedNs, State.WaitedNs, State.RanNs, State.Ready};
}

void WithheldTime::Restart()
{
    FThreads.clear();
    FEnded.clear();
    Sample();
    for (auto& [Tid, Thread] : FThreads)
        Thread.StartNs = Thread.LastNs;
    FHeldNs = 0;
}

void WithheldTime::Sample()
{
    // The largest wait a thread gained since the last reading.
    std::uint64_t Gained = 0;
    const std::int64_t Start = SteadyNs();
    const auto Since = static_cast<std::uint64_t>(std::max<std::int64_t>(Start - FSampledNs, 0));
    FSampledNs = Start;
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
        ThreadState State;
        if (ReadThread(FPid, Tid, State))
            Gained = std::max(Gained, Take(Tid, State, Since));
        for (const pid_t Child : MemorySharingChildren(FPid, Tid))
            if (ReadThread(Child, Child, State))
                Gained = std::max(Gained, Take(Child, State, Since));
    }
    // No more than the wall time since the last reading: a thread's wait added up since then
    // (when it gets its core again) was seen, while it lasted, at those readings already.
    FHeldNs += std::min(Gained, Since);
}

std::uint64_t WithheldTime::Take(pid_t Tid, const ThreadState& State, std::uint64_t Since)
{
    // A thread first seen now started after the measure began: all of its wait counts.
    auto [It, Inserted] = FThreads.try_emplace(Tid);
    Reading& Thread = It->second;
    if (State.WaitedNs < Thread.LastNs)
    {
        // A wait never shrinks: this is another thread under the number of one that ended. The
        // ended one's wait is kept; the new one's counts whole.
        FEnded.push_back(Thread.LastNs - Thread.StartNs);
        Thread = Reading{};
        Inserted = true;
    }
    std::uint64_t Gained = State.WaitedNs - Thread.LastNs;
    // The kernel adds a wait when the thread gets its core again. One that was ready at the last
    // reading and is now, and ran not at all in between (to sleep it must run), has waited for a
    // core all of the time since: so much is seen before it runs again.
    if (!Inserted && Thread.Ready && State.Ready && State.RanNs == Thread.RanNs)
        Gained = std::max(Gained, Since);
    Thread.LastNs = State.WaitedNs;
    Thread.RanNs = State.RanNs;
    Thread.Ready = State.Ready;
    return Gained;
}

std::chrono::milliseconds WithheldTime::HeldBack()
{
    Sample();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(FHeldNs));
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
