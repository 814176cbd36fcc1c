#pragma once
// The time the machine withheld from a process: how long the kernel kept its threads ready to run
// without running them (the second field of /proc/<pid>/task/<tid>/schedstat). A wall-clock bound
// of a test allows this on top of what it allows, so that a busy machine does not fail a step that
// was merely kept waiting for a core, while a step that sleeps or blocks is still counted in full
// (a thread asleep is not ready to run).

#include <chrono>
#include <cstdint>
#include <map>
#include <sys/types.h>

namespace testing_support
{
class WithheldTime
{
public:
    // Measures the threads of process Pid (0: this process) from now on. UiTid is the thread whose
    // wait counts whole (the user-interface thread; 0: the calling thread for this process, the
    // main thread for another one).
    explicit WithheldTime(pid_t Pid = 0, pid_t UiTid = 0);

    // Reads every thread's wait again. Threads that end take their last reading with them, so a
    // caller that waits for a process to end samples it while it waits.
    void Sample();

    // Withheld since the start, as of a fresh sample: the user-interface thread's wait plus the
    // largest wait of any other thread (not the sum, which grows with the number of threads).
    std::chrono::milliseconds Withheld();

    // Bound plus the time withheld since the start.
    std::chrono::milliseconds Allow(std::chrono::milliseconds Bound) { return Bound + Withheld(); }

    // Starts the measure again from now.
    void Restart();

private:
    struct Reading
    {
        std::uint64_t StartNs = 0;
        std::uint64_t LastNs = 0;
    };

    pid_t FPid;
    pid_t FUiTid;
    std::map<pid_t, Reading> FThreads;
};
} // namespace testing_support
