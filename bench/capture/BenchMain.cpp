// The capture benchmarks' entry point: the display backend started before any form is made.
#include "display/Display.h"

#include <benchmark/benchmark.h>

#include <cstdio>

int main(int argc, char** argv)
{
    display::UseHeadless();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
#ifndef QEL_DIGITAL_SERVER
    std::printf("digital service (channel change within a multiplex, recording CPU): not measured, the digital "
                "server is not in the tree\n");
#endif
    return 0;
}
