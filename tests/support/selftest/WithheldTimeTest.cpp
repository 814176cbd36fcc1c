#include "support/WithheldTime.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <thread>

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
