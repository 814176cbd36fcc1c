#pragma once
// A stopwatch on the high-resolution counter. It measures its own overhead when made and
// subtracts it from every reading.

#include <cstdint>

class QELStopWatch
{
public:
    QELStopWatch();

    // Remembers the current counter value.
    void Start();
    // Seconds since the last Start less the measuring overhead; may be read several times.
    double Stop();
    // The current counter value, 1 when the counter cannot be read.
    std::int64_t GetPerfomanceCounter();

private:
    std::int64_t FStart = 0;
    std::int64_t FFrequency = 1;
    double FOverhead = 0;
};
