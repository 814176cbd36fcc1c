#include "support/WithheldTime.h"
#include "support/ChildProcess.h"
#include "support/WithheldDeadline.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace std::chrono_literals;
using testing_support::WithheldTime;

namespace
{
void PinTo(int Cpu)
{
    cpu_set_t Set;
    CPU_ZERO(&Set);
    CPU_SET(Cpu, &Set);
    pthread_setaffinity_np(pthread_self(), sizeof(Set), &Set);
}

void Spin(std::chrono::steady_clock::duration For)
{
    const auto End = std::chrono::steady_clock::now() + For;
    while (std::chrono::steady_clock::now() < End)
    {}
}
} // namespace

// A thread that sleeps is not kept from running: its time is not withheld, so a bound over a
// sleep stays as strict as it was.
TEST(WithheldTime, ASleepIsNotWithheld)
{
    WithheldTime Measure;
    std::this_thread::sleep_for(300ms);
    EXPECT_LT(Measure.Withheld(), 300ms);
}

// Two threads of the process made to share one core each stand ready while the other runs: about
// half of the time is withheld from the user-interface thread and half from the other one, and a
// thread that has ended by the time of the reading still counts when it was sampled before.
TEST(WithheldTime, ThreadsSharingACoreAreWithheldTheirShare)
{
    cpu_set_t Before;
    pthread_getaffinity_np(pthread_self(), sizeof(Before), &Before);
    const int Cpu = sched_getcpu();
    WithheldTime Measure;
    std::atomic<bool> Started{false};
    std::thread Other([&] {
        PinTo(Cpu);
        Started = true;
        Spin(600ms);
    });
    PinTo(Cpu);
    while (!Started)
        std::this_thread::yield();
    Spin(600ms);
    Measure.Sample();
    Other.join();
    pthread_setaffinity_np(pthread_self(), sizeof(Before), &Before);
    // Each of the two waited about 300 ms: the sum of the user-interface thread's wait and the
    // other's, not the whole 600 ms of either alone.
    EXPECT_GT(Measure.Withheld(), 250ms);

    Measure.Restart();
    EXPECT_LT(Measure.Withheld(), 250ms);
}

// A task the process clones into its own memory (as a sanitizer's leak check does at the end) is
// one of its threads: kept from the core beside the test thread, its wait counts. A program the
// process starts is not the process: beside the test thread, its wait does not count.
TEST(WithheldTime, TasksInTheProcesssMemoryCountProgramsItStartsDoNot)
{
    cpu_set_t Before;
    pthread_getaffinity_np(pthread_self(), sizeof(Before), &Before);
    PinTo(sched_getcpu());
    // The time withheld from the process beyond the test thread's own wait (the largest wait of
    // another of its threads: about none here, or the child's if it counts), and that own wait.
    const auto SpinBeside = [](pid_t Child) {
        const auto OwnWait = [] {
            std::ifstream File("/proc/thread-self/schedstat");
            std::uint64_t OnCpu = 0, Waited = 0;
            File >> OnCpu >> Waited;
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(Waited));
        };
        WithheldTime Measure;
        const auto Own = OwnWait();
        Spin(600ms);
        Measure.Sample();
        const auto Waited = OwnWait() - Own;
        kill(Child, SIGKILL);
        waitpid(Child, nullptr, 0);
        return std::make_pair(Measure.Withheld() - Waited, Waited);
    };

    // Started with the test thread's core as its only one.
    pid_t Program = -1;
    char Shell[] = "/bin/sh", Flag[] = "-c", Loop[] = "while :; do :; done";
    char* Argv[] = {Shell, Flag, Loop, nullptr};
    ASSERT_EQ(posix_spawn(&Program, Shell, nullptr, nullptr, Argv, environ), 0);
    const auto [ProgramsShare, OwnBesideProgram] = SpinBeside(Program);

    std::vector<char> Stack(1 << 20);
    const pid_t Clone = clone(
        [](void*) -> int {
            for (;;)
            {}
        },
        Stack.data() + Stack.size(), CLONE_VM | SIGCHLD, nullptr);
    ASSERT_GT(Clone, 0);
    const auto [ClonesShare, OwnBesideClone] = SpinBeside(Clone);
    pthread_setaffinity_np(pthread_self(), sizeof(Before), &Before);
    // Beside a spinning child the test thread waited (about half of the time on an idle machine),
    // and so did the child, about as long.
    ASSERT_GT(OwnBesideProgram, 100ms);
    ASSERT_GT(OwnBesideClone, 100ms);
    EXPECT_LT(ProgramsShare, OwnBesideProgram / 3);
    EXPECT_GT(ClonesShare, OwnBesideClone / 3);
}

// A wait that only sleeps ends at its bound. One whose process is kept from the core meanwhile
// (the test thread and another one made to share a core) ends later by the turns of one of the
// two, and still ends while they go on sharing it: the two waits added up would grow as fast as
// the wall clock, and a limit moved on by them would never come.
TEST(WithheldDeadline, PassesAtItsBoundPlusTheTurnsOfOneOfTwoThreadsSharingACore)
{
    {
        testing_support::WithheldDeadline Limit(300ms);
        while (!Limit.Passed())
            std::this_thread::sleep_for(5ms);
        EXPECT_GE(Limit.Elapsed(), 300ms);
        EXPECT_LE(Limit.Elapsed(), Limit.Measure().Allow(400ms));
    }

    cpu_set_t Before;
    pthread_getaffinity_np(pthread_self(), sizeof(Before), &Before);
    const int Cpu = sched_getcpu();
    std::atomic<bool> Started{false};
    std::atomic<bool> Stop{false};
    std::thread Other([&] {
        PinTo(Cpu);
        Started = true;
        const auto End = std::chrono::steady_clock::now() + 10s;
        while (!Stop && std::chrono::steady_clock::now() < End)
        {}
    });
    PinTo(Cpu);
    while (!Started)
        std::this_thread::yield();
    testing_support::WithheldDeadline Limit(300ms);
    while (!Limit.Passed())
    {}
    const auto Waited = Limit.Elapsed();
    Stop = true;
    Other.join();
    pthread_setaffinity_np(pthread_self(), sizeof(Before), &Before);
    // Each kept waiting about half of the time: the limit comes at about twice the bound.
    EXPECT_GT(Waited, 300ms + 150ms);
    EXPECT_LT(Waited, 8s) << "the limit came only once the core was free again";
}

namespace
{
// The CPU time the calling thread has had.
std::chrono::nanoseconds ThreadCpuTime()
{
    timespec Now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
    return std::chrono::seconds(Now.tv_sec) + std::chrono::nanoseconds(Now.tv_nsec);
}
} // namespace

// On the core given, threads one after the other, each started as the one before ended, each
// computing for the milliseconds given while the main thread waits for it, as a program does that
// makes and drops a helper thread for every step. A byte on the pipe given says they begin.
QEL_CHILD_MAIN(ThreadsOneAfterTheOther)
{
    PinTo(std::stoi(args.at(0)));
    const int Begun = std::stoi(args.at(3));
    if (write(Begun, "b", 1) != 1)
        return 2;
    close(Begun);
    const std::chrono::milliseconds Each(std::stoi(args.at(1)));
    for (int I = std::stoi(args.at(2)); I > 0; --I)
        std::thread([Each] {
            const auto Start = ThreadCpuTime();
            while (ThreadCpuTime() - Start < Each)
            {}
        }).join();
    return 0;
}

// A child whose threads hand on to one another (the main thread sleeps while each short-lived
// thread waits its turns for a core shared with two other programs) is held back by all of their
// turns added up, not by the longest of one thread: waited for, once it has started, with a bound
// that covers what it computes, it ends within the limit, which moves on by those turns as they
// come.
TEST(WithheldDeadline, AChildWaitedForIsHeldBackByTheTurnsOfThreadsThatHandOn)
{
    cpu_set_t Own;
    sched_getaffinity(0, sizeof(Own), &Own);
    int Cpu = CPU_SETSIZE - 1;
    while (Cpu > 0 && !CPU_ISSET(Cpu, &Own))
        --Cpu;
    cpu_set_t Single;
    CPU_ZERO(&Single);
    CPU_SET(Cpu, &Single);
    // Two programs that compute for ever, on that core alone.
    std::vector<pid_t> Programs;
    for (int I = 0; I < 2; ++I)
    {
        pid_t Program = -1;
        char Shell[] = "/bin/sh", Flag[] = "-c", Loop[] = "while :; do :; done";
        char* Argv[] = {Shell, Flag, Loop, nullptr};
        ASSERT_EQ(posix_spawn(&Program, Shell, nullptr, nullptr, Argv, environ), 0);
        sched_setaffinity(Program, sizeof(Single), &Single);
        Programs.push_back(Program);
    }
    const auto EndPrograms = [&] {
        for (const pid_t Program : Programs)
        {
            kill(Program, SIGKILL);
            waitpid(Program, nullptr, 0);
        }
    };

    // Four threads of 300 ms each: 1.2 s of computing, about 3.6 s beside the programs, of which
    // the threads wait 2.4 s (the longest of one about 0.6 s); the bound leaves 1 s for what each
    // thread waits after the last reading. The child's start (which a busy disk may hold up) is
    // not part of the wait.
    int Begun[2];
    ASSERT_EQ(pipe(Begun), 0);
    const pid_t Child = testing_support::SpawnChild("ThreadsOneAfterTheOther",
                                                    {std::to_string(Cpu), "300", "4", std::to_string(Begun[1])});
    close(Begun[1]);
    pollfd Ready{Begun[0], POLLIN, 0};
    char Byte = 0;
    const bool Started = poll(&Ready, 1, 120000) == 1 && read(Begun[0], &Byte, 1) == 1;
    close(Begun[0]);
    if (!Started)
    {
        kill(Child, SIGKILL);
        waitpid(Child, nullptr, 0);
        EndPrograms();
        FAIL() << "the child did not start";
    }
    const auto Start = std::chrono::steady_clock::now();
    const int Ended = testing_support::WaitChildFor(Child, 2200ms);
    const auto Took = std::chrono::steady_clock::now() - Start;
    EndPrograms();
    EXPECT_EQ(Ended, 0) << "the child was given up after "
                        << std::chrono::duration_cast<std::chrono::milliseconds>(Took).count() << " ms";
}
