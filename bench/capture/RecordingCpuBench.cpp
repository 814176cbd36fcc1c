// CPU time of the capture path while the tuner control records, per second of stream: the sum of
// the per-thread clocks (/proc/self/task/<tid>/schedstat) of every thread of the process but the
// main thread and the simulated cards' own stream threads (named "qel-card-stream"): the server's
// threads, the buffers, the saver and the file, and the control's own polling. Printed as a share
// of one core, beside the same sum over as long a stretch with the tuner started and nothing
// recorded, and as a ratio to FFmpeg's "-c copy" remux of the recorded file (its user and system
// time per second of stream).
// The goal (1 % of a core) is set for a digital service; the analog cards are printed beside it.
#include "BenchNetworks.h"
#include "TunerBenchRig.h"
#include "com/Bstr.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace capture_bench
{
namespace
{
constexpr int RecordSeconds = 10;

// CPU nanoseconds of the threads that count (see above) so far.
double CountedThreadsCpuNs()
{
    double total = 0.0;
    const std::string self = std::to_string(getpid());
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error))
    {
        const std::string tid = task.path().filename().string();
        if (tid == self)
            continue;
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == "qel-card-stream")
            continue;
        std::ifstream stat(task.path() / "schedstat");
        double ns = 0.0;
        if (stat >> ns)
            total += ns;
    }
    return total;
}

// CPU seconds of the children that have ended so far.
double ChildrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs a command through the shell and returns what it printed.
std::string Output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        pclose(pipe);
    }
    return text;
}

// FFmpeg's CPU seconds per second of stream for a "-c copy" remux of the file into a transport
// stream; negative when FFmpeg cannot read it.
double FfmpegCopyCpuPerSecond(const std::string& path, double streamSeconds)
{
    const double before = ChildrenCpuSeconds();
    const std::string command = "ffmpeg -v error -nostdin -i '" + path + "' -map 0 -c copy -f mpegts -y /dev/null";
    if (std::system(command.c_str()) != 0 || streamSeconds <= 0)
        return -1.0;
    return (ChildrenCpuSeconds() - before) / streamSeconds;
}

constexpr double DigitalGoalShare = 0.01; // of a core, per digital service

using Starter = std::function<bool(TunerBenchRig&)>;

bool StartAnalog(TunerBenchRig& rig, const AnalogCard& card)
{
    return rig.StartCard(card);
}

// goalShare 0: no goal of its own (printed for comparison).
void RecordingCpu(benchmark::State& state, const Starter& start, const char* label, double goalShare)
{
    TunerBenchRig rig;
    if (!start(rig))
    {
        state.SkipWithError("the tuner is not listed or has no signal");
        return;
    }
    const std::string path =
        (std::filesystem::temp_directory_path() / (std::string("bench_capture_") + label + ".mpg")).string();
    for (auto _ : state)
    {
        // Idle: the tuner started, nothing recorded.
        TunerBenchRig::PumpFor(1000);
        double idleStart = CountedThreadsCpuNs();
        auto t0 = std::chrono::steady_clock::now();
        TunerBenchRig::PumpFor(RecordSeconds * 1000);
        const double idleNsPerSecond = (CountedThreadsCpuNs() - idleStart) /
                                       std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

        BSTR file = com::StringToBstr(path);
        rig.Control()->put_recordFileName(file);
        SysFreeString(file);
        rig.Request([](IHestan4* c) { return c->StartRecord(); });
        TunerBenchRig::PumpFor(1000);
        const double recordStart = CountedThreadsCpuNs();
        t0 = std::chrono::steady_clock::now();
        TunerBenchRig::PumpFor(RecordSeconds * 1000);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double recordNsPerSecond = (CountedThreadsCpuNs() - recordStart) / seconds;
        rig.Request([](IHestan4* c) { return c->StopRecord(); });

        const double share = recordNsPerSecond / 1e9; // of one core
        const double fileSeconds = std::atof(
            Output("ffprobe -v error -show_entries format=duration -of default=noprint_wrappers=1:nokey=1 '" + path +
                   "'")
                .c_str());
        const double ffmpeg = FfmpegCopyCpuPerSecond(path, fileSeconds);
        state.counters["core_percent"] = share * 100.0;
        state.counters["ffmpeg_copy_core_percent"] = ffmpeg * 100.0;
        std::printf("recording CPU, %s: %.2f %% of a core (%.2f %% with the tuner idle); ffmpeg -c copy %.2f %%; "
                    "ratio to ffmpeg %.2f",
                    label, share * 100.0, idleNsPerSecond / 1e7, ffmpeg * 100.0, ffmpeg > 0 ? share / ffmpeg : 0.0);
        if (goalShare > 0)
            std::printf("; goal %.0f %%, ratio to goal %.2f: %s", goalShare * 100.0, share / goalShare,
                        share <= goalShare ? "met" : "NOT met");
        std::printf("\n");
    }
    std::filesystem::remove(path);
}
BENCHMARK_CAPTURE(
    RecordingCpu, DigitalService, [](TunerBenchRig& rig) { return rig.StartDigital(DvbtTuner, FirstNetwork, HavelTv); },
    "digital service", DigitalGoalShare)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(
    RecordingCpu, ProgramStreamCard, [](TunerBenchRig& rig) { return StartAnalog(rig, ProgramStreamCard); },
    "program-stream card", 0.0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(
    RecordingCpu, RawCard, [](TunerBenchRig& rig) { return StartAnalog(rig, RawCard); }, "raw card", 0.0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
} // namespace
} // namespace capture_bench
