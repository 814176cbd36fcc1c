// The capture benchmarks' entry point: the display backend started before any form is made.
#include "display/Display.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    display::UseHeadless();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
