// A wait's limit that moves on by the time the machine withheld.
#include "support/WithheldDeadline.h"

namespace testing_support
{
// FSampled is initialised from FStart, which must therefore stay declared before it.
WithheldDeadline::WithheldDeadline(std::chrono::milliseconds Bound, pid_t Pid, pid_t UiTid)
    : FStart(Clock::now()), FSampled(FStart), FBound(Bound), FAllowed(Bound), FMeasure(Pid, UiTid)
{}

bool WithheldDeadline::Passed()
{
    const Clock::time_point Now = Clock::now();
    if (Now - FStart <= FAllowed)
    {
        if (Now - FSampled >= SamplePeriod)
        {
            FMeasure.Sample();
            FSampled = Now;
        }
        return false;
    }
    FSampled = Now;
    // With a bound of 1000 ms and 300 ms held back, a call at 1001 ms moves the limit to 1300 ms
    // and returns false.
    FAllowed = FBound + FMeasure.HeldBack();
    return Now - FStart > FAllowed;
}

std::chrono::milliseconds WithheldDeadline::Elapsed() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - FStart);
}

std::chrono::milliseconds WithheldDeadline::Allowed()
{
    // HeldBack samples the threads itself, so Passed can put off its next periodic sample.
    FSampled = Clock::now();
    FAllowed = FBound + FMeasure.HeldBack();
    return FAllowed;
}
} // namespace testing_support
