// Demultiplexing a recorded multiplex held in memory (about 20 s of a DVB-T multiplex from the
// simulated air): our demultiplexer (every table plus routing of one service's video and audio
// to an output) side by side with FFmpeg's mpegts demuxer reading the same bytes through an
// AVIOContext. Prints both throughputs and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include "broadcast/Air.h"
#include "broadcast/BroadcastDescription.h"
#include "broadcast/MultiplexSource.h"
#include "com/Apartment.h"
#include "com/ClassObjects.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "media/ts/ITSDemuxerOutput.h"
#include "media/ts/TSDemuxer.h"
#include "mpeg/FfmpegHandles.h"

namespace
{
struct Recording
{
    std::vector<uint8_t> Stream;
    std::vector<int> ServicePids;
};

const Recording& TheRecording()
{
    static const Recording recording = [] {
        auto air = std::make_shared<const broadcast::Air>(
            broadcast::BroadcastDescription::LoadFile(broadcast::BroadcastDescription::DefaultPath()).Air());
        const broadcast::MultiplexInfo* multiplex = nullptr;
        for (const auto& m : air->Info().Multiplexes)
            if (m.Std == broadcast::Standard::DVBT && m.Locks && !multiplex)
                multiplex = &m;
        broadcast::MultiplexSource source(air, *multiplex, std::chrono::system_clock::now());
        Recording r;
        r.Stream = source.Generate(20.0);
        const auto& s = multiplex->Services[0];
        r.ServicePids = {s.VideoPid};
        r.ServicePids.insert(r.ServicePids.end(), s.AudioPids.begin(), s.AudioPids.end());
        return r;
    }();
    return recording;
}

// A sample pointing into the recording (no copy).
class ViewSample : public ComObjectRoot, public ITSDemuxerSample
{
public:
    using Interfaces = InterfaceList<ITSDemuxerSample>;
    const BYTE* Data = nullptr;
    LONG Size = 0;
    HRESULT STDMETHODCALLTYPE GetSampleBytes(const BYTE** data, LONG* size) override
    {
        *data = Data;
        *size = Size;
        return S_OK;
    }
};

constexpr std::size_t SampleBytes = 188 * 348; // about 64 KB, as a capture sample
double OursBytesPerSecond = 0, FFmpegBytesPerSecond = 0;

void BM_OurDemuxer(benchmark::State& state)
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const Recording& r = TheRecording();
    ComObject<ViewSample>* sample = nullptr;
    ComObject<ViewSample>::CreateInstance(&sample);
    sample->AddRef();
    std::size_t routed = 0;
    for (auto _ : state)
    {
        ComPtr<ITSDemuxer> demuxer;
        if (FAILED(ComObject<CTSDemuxer>::CreateInstance(IID_ITSDemuxer, reinterpret_cast<void**>(&demuxer))))
        {
            state.SkipWithError("cannot create the demultiplexer");
            break;
        }
        ComPtr<IUnknown> unknown;
        demuxer->CreateOutput(&unknown);
        ComPtr<ITSDemuxerOutput> output;
        unknown.As(output);
        for (int pid : r.ServicePids)
            output->AddPid(pid);
        output->SetPacketSink([&routed](const BYTE*, std::size_t n) { routed += n; });
        for (std::size_t at = 0; at < r.Stream.size(); at += SampleBytes)
        {
            sample->Data = r.Stream.data() + at;
            sample->Size = static_cast<LONG>(std::min(SampleBytes, r.Stream.size() - at));
            demuxer->SendData(static_cast<ITSDemuxerSample*>(sample));
        }
        LONG programs = 0;
        ComPtr<IPEGInfo> peg;
        demuxer.As(peg);
        peg->GetProgramCount(&programs);
        state.counters["programs"] = programs;
    }
    sample->Release();
    state.counters["routed_MB"] = static_cast<double>(routed) / 1e6 / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * r.Stream.size()));
    CoUninitialize();
}

struct MemoryReader
{
    const uint8_t* Data;
    std::size_t Size;
    std::size_t At = 0;
    static int Read(void* opaque, uint8_t* buffer, int size)
    {
        auto* m = static_cast<MemoryReader*>(opaque);
        const std::size_t n = std::min(static_cast<std::size_t>(size), m->Size - m->At);
        if (n == 0)
            return AVERROR_EOF;
        std::memcpy(buffer, m->Data + m->At, n);
        m->At += n;
        return static_cast<int>(n);
    }
};

void BM_FFmpegMpegts(benchmark::State& state)
{
    const Recording& r = TheRecording();
    const AVInputFormat* mpegts = av_find_input_format("mpegts");
    for (auto _ : state)
    {
        MemoryReader reader{r.Stream.data(), r.Stream.size()};
        auto* buffer = static_cast<uint8_t*>(av_malloc(SampleBytes));
        const mpeg::IoContextPtr io(
            avio_alloc_context(buffer, SampleBytes, 0, &reader, MemoryReader::Read, nullptr, nullptr));
        AVFormatContext* opened = avformat_alloc_context();
        opened->pb = io.get();
        if (avformat_open_input(&opened, nullptr, mpegts, nullptr) < 0)
        {
            state.SkipWithError("FFmpeg cannot open the stream");
            break;
        }
        const mpeg::InputFormatPtr format(opened);
        const mpeg::PacketPtr packet = mpeg::NewPacket();
        int64_t packets = 0;
        while (av_read_frame(format.get(), packet.get()) >= 0)
        {
            ++packets;
            av_packet_unref(packet.get());
        }
        benchmark::DoNotOptimize(packets);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * r.Stream.size()));
}

// Records each benchmark's throughput for the closing ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            auto it = run.counters.find("bytes_per_second");
            if (it == run.counters.end() || run.run_type != Run::RT_Iteration)
                continue;
            const std::string name = run.benchmark_name();
            if (name.rfind("BM_OurDemuxer", 0) == 0)
                OursBytesPerSecond = it->second.value;
            else if (name.rfind("BM_FFmpegMpegts", 0) == 0)
                FFmpegBytesPerSecond = it->second.value;
        }
    }
};
} // namespace

BENCHMARK(BM_OurDemuxer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FFmpegMpegts)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("Recording: %.1f MB of a DVB-T multiplex\n", TheRecording().Stream.size() / 1e6);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (OursBytesPerSecond > 0 && FFmpegBytesPerSecond > 0)
        std::printf("Demultiplexing throughput: ours %.1f MB/s, FFmpeg %.1f MB/s, ratio ours/FFmpeg %.2f\n",
                    OursBytesPerSecond / 1e6, FFmpegBytesPerSecond / 1e6, OursBytesPerSecond / FFmpegBytesPerSecond);
    return 0;
}
