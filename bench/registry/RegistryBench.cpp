// Cost of one settings read and one settings write through the store, each of which opens the
// key, does its one thing and closes the key again.

#include "core/QELRegistry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace
{
const String ProgramKey = "Software\\NORVANE\\Hestan\\2.00\\";

// Points the hives at a fresh folder for the run, with a few dozen values beside the measured one.
class BenchRoot
{
public:
    BenchRoot()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a folder for the benchmark");
        FPath = pattern;
        setenv("QEL_ROOT", FPath.c_str(), 1);
        QELRegistry store(HKEY_CURRENT_USER, ProgramKey);
        for (int i = 0; i < 30; ++i)
            store.WriteString("Setting" + std::to_string(i), "value number " + std::to_string(i));
    }
    ~BenchRoot()
    {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }

private:
    std::string FPath;
};

void ReadOneValue(benchmark::State& state)
{
    BenchRoot root;
    QELRegistry store(HKEY_CURRENT_USER, ProgramKey);
    store.WriteInteger("TimeshiftMaxTime", 1800000);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.ReadInteger("TimeshiftMaxTime", 0));
}
BENCHMARK(ReadOneValue);

void WriteOneValue(benchmark::State& state)
{
    BenchRoot root;
    QELRegistry store(HKEY_CURRENT_USER, ProgramKey);
    int value = 0;
    for (auto _ : state)
        store.WriteInteger("TimeshiftMaxTime", ++value);
}
BENCHMARK(WriteOneValue);
} // namespace

BENCHMARK_MAIN();
