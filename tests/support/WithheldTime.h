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

    // How long the process was held back since the start, as of a fresh sample: at each reading,
    // the largest wait any one of its threads gained since the reading before, at most the time
    // between the two, added up. The kernel adds a wait to a thread's count when the thread gets
    // its core again; one that was ready to run at two readings and ran not at all in between
    // waited all of that time, which counts at once. Threads that hand work on to one another
    // (one that sleeps while another it made, or waits for, waits for a core) add their turns up;
    // two threads that take turns on one core count the turns of one of them; and it never
    // outgrows the wall time that passed, so that a limit moved on by it comes, however busy the
    // machine, as long as no thread waits all of the time. (The sum of all waits grows faster
    // than the wall clock when two busy threads each wait more than half of the time: a wait
    // moved on by it would never end. The longest wait of one thread alone leaves out a chain of
    // short-lived threads.) What a thread waits between the last reading and its end is not seen.
    std::chrono::milliseconds HeldBack();

    // Starts the measure again from now.
    void Restart();

    // A thread as the kernel tells of it: the nanoseconds it ran and those it waited on a run
    // queue, and whether it is ready to run (running or waiting for a core).
    struct ThreadState
    {
        std::uint64_t RanNs = 0;
        std::uint64_t WaitedNs = 0;
        bool Ready = false;
    };

private:
    // A thread as read now; the wait it gained since the reading before, Since ago.
    std::uint64_t Take(pid_t Tid, const ThreadState& State, std::uint64_t Since);

    struct Reading
    {
        std::uint64_t StartNs = 0; // its wait at the start
        std::uint64_t LastNs = 0;  // and at the last reading
        std::uint64_t RanNs = 0;   // how long it had run then
        bool Ready = false;        // and whether it was ready to run
    };

    pid_t FPid;
    pid_t FUiTid;
    std::set<pid_t> FWhole;
    std::map<pid_t, Reading> FThreads;
    // The waits of threads that ended and whose number a new thread took since (thread numbers
    // are used again once the system has gone round them).
    std::vector<std::uint64_t> FEnded;
    // HeldBack so far, and when the threads were read last (steady-clock nanoseconds).
    std::uint64_t FHeldNs = 0;
    std::int64_t FSampledNs = 0;
};
} // namespace testing_support
