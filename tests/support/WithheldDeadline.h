#pragma once
// The limit of a wait on the wall clock (a guard, so that a step that never comes fails instead of
// hanging) that allows the time the machine withheld from a process meanwhile: it has passed once
// its bound and the time the process was held back waiting for a core (WithheldTime::HeldBack)
// have gone by. A wait asks it at every turn: it reads the threads now and then, so that the wait
// of a thread that ends meanwhile still counts, and takes that time afresh each time the limit as
// last known has come, so the limit moves on while the machine keeps the process waiting for a
// core, and comes as long as no thread waits all of the time. A wait that merely sleeps or blocks
// ends at its bound.

#include "support/WithheldTime.h"

#include <chrono>
#include <sys/types.h>

namespace testing_support
{
class WithheldDeadline
{
public:
    // Bound from now for the threads of process Pid, with its user-interface thread UiTid (as
    // WithheldTime takes them: 0 for this process and the calling thread).
    explicit WithheldDeadline(std::chrono::milliseconds Bound, pid_t Pid = 0, pid_t UiTid = 0);

    bool Passed();
    // Wall time since the start.
    std::chrono::milliseconds Elapsed() const;
    // The bound and the time the process was held back so far, as of a fresh reading.
    std::chrono::milliseconds Allowed();
    WithheldTime& Measure() { return FMeasure; }

    // How often the threads are read while the limit has not come.
    static constexpr std::chrono::milliseconds SamplePeriod{100};

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point FStart;
    Clock::time_point FSampled;
    std::chrono::milliseconds FBound;
    std::chrono::milliseconds FAllowed;
    WithheldTime FMeasure;
};
} // namespace testing_support
