/*
 * Turns differences of the performance counter into seconds, less an overhead the constructor
 * measures by timing an empty Start and Stop pair.
 */
#include "utils/QELStopWatch.h"

#include "win/Clock.h"

QELStopWatch::QELStopWatch()
{
    LARGE_INTEGER frequency;
    FFrequency = QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0 ? frequency.QuadPart : 1;
    // Stop subtracts this value, so it stays zero while the calibration runs.
    FOverhead = 0;
    Start();
    FOverhead = Stop();
}

void QELStopWatch::Start()
{
    FStart = GetPerfomanceCounter();
}

double QELStopWatch::Stop()
{
    return static_cast<double>(GetPerfomanceCounter() - FStart) / static_cast<double>(FFrequency) - FOverhead;
}

std::int64_t QELStopWatch::GetPerfomanceCounter()
{
    LARGE_INTEGER counter;
    return QueryPerformanceCounter(&counter) ? counter.QuadPart : 1;
}
