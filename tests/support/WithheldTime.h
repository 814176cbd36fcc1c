#pragma once
// The time the machine withheld from a process: how long the kernel kept its threads ready to run
// without running them (the second field of /proc/<pid>/task/<tid>/schedstat; the tasks the process
// clones into its own memory, as a sanitizer's leak check does at the end, count as its threads).
// A wall-clock bound of a test allows this on top of what it allows, so that a busy machine does not
// fail a step that was merely kept waiting for a core, while a step that sleeps or blocks is still
// counted in full (a thread asleep is not ready to run).

#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <sys/types.h>
#include <vector>

namespace testing_support
{
class WithheldTime
{
public:
    // Measures the threads of process Pid (0: this process) from now on. UiTid is the thread whose
    // wait counts whole (the user-interface thread; 0: the calling thread for this process, the
    // main thread for another one).
    explicit WithheldTime(pid_t Pid = 0, pid_t UiTid = 0);

    // A thread of the process whose wait counts whole too, beside the user-interface thread's: a
    // test's own thread that reads the clock the bound judges (a sampler), whose late readings
    // the bound must allow as well. Its wait counts from now.
    void CountWhole(pid_t Tid);

    // Reads every thread's wait again. Threads that end take their last reading with them, so a
    // caller that waits for a process to end samples it while it waits.
    void Sample();

    // Withheld since the start, as of a fresh sample: the user-interface thread's wait (and that
    // of the threads counted whole) plus the largest wait of any other thread (not the sum, which
    // grows with the number of threads).
    std::chrono::milliseconds Withheld();

    // Bound plus the time withheld since the start.
    std::chrono::milliseconds Allow(std::chrono::milliseconds Bound) { return Bound + Withheld(); }

    // The longest wait of any one thread since the start, as of a fresh sample: never more than
    // the wall time that passed, so that a limit moved on by it comes, however busy the machine.
    // (The sum above grows faster than the wall clock when two busy threads each wait more than
    // half of the time: a wait moved on by it would never end.)
    std::chrono::milliseconds Longest();

    // Starts the measure again from now.
    void Restart();

private:
    // A thread's wait as read now.
    void Take(pid_t Tid, std::uint64_t Ns);

    struct Reading
    {
        std::uint64_t StartNs = 0;
        std::uint64_t LastNs = 0;
    };

    pid_t FPid;
    pid_t FUiTid;
    std::set<pid_t> FWhole;
    std::map<pid_t, Reading> FThreads;
    // The waits of threads that ended and whose number a new thread took since (thread numbers
    // are used again once the system has gone round them).
    std::vector<std::uint64_t> FEnded;
};
} // namespace testing_support
