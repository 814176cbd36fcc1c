// Demultiplexing streams held in memory: our demultiplexer (every table plus routing of the first
// service's video and audio to an output) side by side with FFmpeg's mpegts demuxer reading the
// same bytes through an AVIOContext, stream by stream. The streams: about 20 s of a DVB-T multiplex
// from the simulated air; a guide-heavy multiplex (six packets in seven are EIT schedule and
// present/following sections of its services, the rest its pictures, sound and other tables); and,
// when ../shared/fixtures/ts/ is there, each real capture (looped to at least 16 MB, as a receiver
// that stays on the stream sees it). Prints each throughput and the ratio ours/FFmpeg per stream.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include "broadcast/Air.h"
#include "broadcast/BroadcastDescription.h"
#include "broadcast/DvbTableBuilder.h"
#include "broadcast/MultiplexSource.h"
#include "com/Apartment.h"
#include "com/ClassObjects.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "media/ts/ITSDemuxerOutput.h"
#include "media/ts/TSDemuxer.h"
#include "mpeg/FfmpegHandles.h"
#include "mpeg/MpegNumbers.h"
#include "mpeg/TsPacketizer.h"

namespace
{
// One stream under test. The bytes stay in memory for the whole run, and both benchmarks of a
// stream hold a pointer to its Recording. Name is also the key under which main later finds the
// two throughputs.
struct Recording
{
    std::string Name;
    std::string Note;
    std::vector<uint8_t> Stream;
    std::vector<int> ServicePids; // routed to an output of ours
};

// A sample pointing into the recording (no copy).
class ViewSample : public ComObjectRoot, public ITSDemuxerSample
{
public:
    using Interfaces = InterfaceList<ITSDemuxerSample>;
    // Set by BM_Ours before each SendData to a place inside Recording::Stream. The sample never
    // owns or frees these bytes.
    const BYTE* Data = nullptr;
    LONG Size = 0;
    // Hands out the pointer itself, so the bytes stay valid only as long as the recording's vector
    // is neither changed nor destroyed.
    HRESULT STDMETHODCALLTYPE GetSampleBytes(const BYTE** data, LONG* size) override
    {
        *data = Data;
        *size = Size;
        return S_OK;
    }
};

// A whole number of packets (65424 bytes), so cutting a stream into samples never splits a packet
// when the stream starts on one. FFmpeg's read buffer gets the same size.
constexpr std::size_t SampleBytes = 188 * 348; // about 64 KB, as a capture sample
// A lower bound: Captures appends whole copies until it is reached, so a looped stream usually
// ends up longer.
constexpr std::size_t LoopedCaptureBytes = 16u << 20;
constexpr int GuidePacketsPerOther = 6;

// The PID is 13 bits: the low five of the second byte, then the third byte. The mask drops the
// three flag bits above them, so bytes 0x40 0x12 give 0x12.
int PidOf(const uint8_t* packet)
{
    return ((packet[1] & 0x1F) << 8) | packet[2];
}

// Loaded on the first call and held by the static until the program ends, so every stream builder
// shares one air and the description is read once.
std::shared_ptr<const broadcast::Air> TheAir()
{
    static const auto air = std::make_shared<const broadcast::Air>(
        broadcast::BroadcastDescription::LoadFile(broadcast::BroadcastDescription::DefaultPath()).Air());
    return air;
}

const broadcast::MultiplexInfo& DvbtMultiplex()
{
    for (const auto& m : TheAir()->Info().Multiplexes)
        if (m.Std == broadcast::Standard::DVBT && m.Locks)
            return m;
    // Nothing in main catches this, so without such a multiplex the program ends before any
    // benchmark is registered.
    throw std::runtime_error("the air has no DVB-T multiplex that locks");
}

// Needs a multiplex with at least one service. The video PID comes first, then all the sound PIDs
// of that service.
std::vector<int> FirstServicePids(const broadcast::MultiplexInfo& m)
{
    const auto& s = m.Services[0];
    std::vector<int> pids = {s.VideoPid};
    pids.insert(pids.end(), s.AudioPids.begin(), s.AudioPids.end());
    return pids;
}

Recording Multiplex()
{
    const auto& m = DvbtMultiplex();
    // Starts at the present time, so the bytes of this stream can differ from run to run, unlike
    // the guide-heavy one with its fixed start.
    broadcast::MultiplexSource source(TheAir(), m, std::chrono::system_clock::now());
    return {"dvb-t", "20 s of a DVB-T multiplex", source.Generate(20.0), FirstServicePids(m)};
}

// The multiplex's own packets with its EIT taken out, and after each of them six packets of its
// services' guide: present/following and the whole schedule, round after round.
Recording GuideHeavy()
{
    const auto& m = DvbtMultiplex();
    const auto start = std::chrono::system_clock::time_point(std::chrono::seconds(1718454600));
    // The same instant as start, in the form the table builder takes. The two must agree, or the
    // guide would describe another time than the packets around it.
    const int64_t startUnix = 1718454600;
    broadcast::MultiplexSource source(TheAir(), m, start);
    const std::vector<uint8_t> base = source.Generate(3.0);
    // These point into base, which therefore must stay unchanged until the interleaving below has
    // copied the packets out.
    std::vector<const uint8_t*> others;
    for (std::size_t at = 0; at + mpeg::TsPacketSize <= base.size(); at += mpeg::TsPacketSize)
        if (PidOf(&base[at]) != mpeg::PidEit)
            others.push_back(&base[at]);

    // The schedules are built once here and repeated in each round, while present/following is
    // asked for anew each time.
    broadcast::DvbTableBuilder tables(*TheAir(), m, startUnix);
    std::vector<uint8_t> guide;
    mpeg::TsPacketizer ts(guide);
    std::vector<std::vector<broadcast::Section>> schedules;
    std::size_t scheduled = 0;
    for (std::size_t i = 0; i < m.Services.size(); ++i)
    {
        schedules.push_back(tables.EitSchedule(i));
        // Services without a schedule are left out of this count, which only feeds the note in the
        // closing table.
        scheduled += schedules.back().empty() ? 0 : 1;
    }
    // Six guide packets are wanted for each other packet. The size is checked only between rounds,
    // so the last round may overshoot; the interleaving leaves the surplus unused. Each round has
    // to add something for the loop to end.
    while (guide.size() / mpeg::TsPacketSize < others.size() * GuidePacketsPerOther)
        for (std::size_t i = 0; i < m.Services.size(); ++i)
        {
            for (const auto& s : tables.EitPresentFollowing(i, startUnix))
                ts.AddSection(mpeg::PidEit, s);
            for (const auto& s : schedules[i])
                ts.AddSection(mpeg::PidEit, s);
        }

    Recording r{"guide-heavy", "", {}, FirstServicePids(m)};
    r.Stream.reserve(others.size() * mpeg::TsPacketSize * (GuidePacketsPerOther + 1));
    std::size_t next = 0;
    for (const uint8_t* packet : others)
    {
        r.Stream.insert(r.Stream.end(), packet, packet + mpeg::TsPacketSize);
        // Steps 6 * 188 = 1128 bytes through the guide for each other packet: 0 to 1128, then 1128
        // to 2256. The minimum keeps the range inside the guide.
        const std::size_t end = std::min(guide.size(), next + GuidePacketsPerOther * mpeg::TsPacketSize);
        r.Stream.insert(r.Stream.end(), guide.begin() + static_cast<long>(next),
                        guide.begin() + static_cast<long>(end));
        next = end;
    }
    char note[96];
    // next has stopped after the last guide packet copied, so this counts the packets used rather
    // than all those made.
    std::snprintf(note, sizeof note, "%zu guide packets in %zu, schedules of %zu services", next / mpeg::TsPacketSize,
                  r.Stream.size() / mpeg::TsPacketSize, scheduled);
    r.Note = note;
    return r;
}

// The video and sound PIDs of a stream's first program, as our demultiplexer reads them.
std::vector<int> FirstProgramPids(const std::vector<uint8_t>& stream)
{
    ComObject<CTSDemuxer>* object = nullptr;
    ComObject<CTSDemuxer>::CreateInstance(&object);
    // This function holds one reference from here to the Release at its end, and calls the object
    // through its class rather than an interface.
    object->AddRef();
    CTSDemuxer* probe = object;
    probe->SendBytes(stream.data(), stream.size());
    std::vector<int> pids;
    LONG id = 0, count = 0;
    // If no program was found the list stays empty. The capture is still measured then, but with
    // nothing routed to the output.
    if (SUCCEEDED(probe->GetProgramNumber(0, &id)) && SUCCEEDED(probe->GetStreamCount(id, &count)))
        for (LONG i = 0; i < count; ++i)
        {
            LONG kind = 0, pid = 0;
            probe->GetStreamType(id, i, &kind);
            probe->GetStreamPid(id, i, &pid);
            // Streams of other kinds are left out, so the output gets the same sort of PIDs as for
            // the simulated multiplexes.
            if (kind == TS_STREAM_VIDEO || kind == TS_STREAM_AUDIO)
                pids.push_back(pid);
        }
    object->Release();
    return pids;
}

std::vector<Recording> Captures()
{
    std::vector<Recording> captures;
    const std::filesystem::path folder = QEL_TS_FIXTURES;
    // Without the folder the result is empty and main goes on with the simulated streams alone.
    if (folder.empty() || !std::filesystem::is_directory(folder))
        return captures;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".ts")
            files.push_back(entry.path());
    // A directory is listed in no particular order; sorting keeps the benchmarks and the table in
    // the same order on each run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        // Cuts off a partial packet at the end, so that each copy in the loop below starts on a
        // packet boundary. A file of 1000 bytes keeps 940.
        bytes.resize(bytes.size() / mpeg::TsPacketSize * mpeg::TsPacketSize);
        // A file shorter than one packet, or one that could not be read, would otherwise keep the
        // loop below going forever.
        if (bytes.empty())
            continue;
        Recording r{file.filename().string(), "", {}, FirstProgramPids(bytes)};
        std::size_t loops = 0;
        // A capture of 6,000,000 bytes goes in three times, since two copies make only 12,000,000
        // of the 16,777,216 wanted.
        while (r.Stream.size() < LoopedCaptureBytes)
        {
            r.Stream.insert(r.Stream.end(), bytes.begin(), bytes.end());
            ++loops;
        }
        r.Note = std::to_string(bytes.size()) + " bytes looped " + std::to_string(loops) + " times";
        captures.push_back(std::move(r));
    }
    return captures;
}

// Each iteration builds a new demultiplexer and feeds it the whole stream, so finding the tables
// from nothing is part of the time measured. One sample object serves all iterations and is merely
// pointed further along.
void BM_Ours(benchmark::State& state, const Recording* r)
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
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
            // Leaves the loop instead of returning, so the sample is still released and
            // CoUninitialize still matches CoInitializeEx.
            break;
        }
        ComPtr<IUnknown> unknown;
        demuxer->CreateOutput(&unknown);
        ComPtr<ITSDemuxerOutput> output;
        unknown.As(output);
        for (int pid : r->ServicePids)
            output->AddPid(pid);
        // The sink only adds up lengths, so the time holds the routing but no work on the packets
        // delivered.
        output->SetPacketSink([&routed](const BYTE*, std::size_t n) { routed += n; });
        for (std::size_t at = 0; at < r->Stream.size(); at += SampleBytes)
        {
            sample->Data = r->Stream.data() + at;
            // The last sample is shorter when the stream is not a multiple of SampleBytes.
            sample->Size = static_cast<LONG>(std::min(SampleBytes, r->Stream.size() - at));
            demuxer->SendData(static_cast<ITSDemuxerSample*>(sample));
        }
        LONG programs = 0;
        ComPtr<IPEGInfo> peg;
        demuxer.As(peg);
        peg->GetProgramCount(&programs);
        // Overwritten by each iteration; a count of zero would show that the tables were not read.
        state.counters["programs"] = programs;
    }
    sample->Release();
    // routed runs on over all iterations, so it is divided back to the megabytes of one pass.
    state.counters["routed_MB"] = static_cast<double>(routed) / 1e6 / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * r->Stream.size()));
    CoUninitialize();
}

struct MemoryReader
{
    const uint8_t* Data;
    std::size_t Size;
    std::size_t At = 0;
    // Read callback for FFmpeg. With 100000 bytes and requests of 65424 it returns 65424, then
    // 34576, then AVERROR_EOF; the end has to be told by that code and not by a zero.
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

void BM_FFmpeg(benchmark::State& state, const Recording* r)
{
    // Naming the format spares FFmpeg from guessing the container, so that work is not in its
    // time.
    const AVInputFormat* mpegts = av_find_input_format("mpegts");
    for (auto _ : state)
    {
        MemoryReader reader{r->Stream.data(), r->Stream.size()};
        // Must come from av_malloc, because FFmpeg may free this buffer and put another in its
        // place.
        auto* buffer = static_cast<uint8_t*>(av_malloc(SampleBytes));
        // Declared before format, so it is destroyed after it: the format context reads through
        // this one to its end.
        const mpeg::IoContextPtr io(
            avio_alloc_context(buffer, SampleBytes, 0, &reader, MemoryReader::Read, nullptr, nullptr));
        AVFormatContext* opened = avformat_alloc_context();
        opened->pb = io.get();
        // On failure avformat_open_input frees the context itself, so only the I/O context is
        // left, and its holder releases that.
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
            // The packet is reused, so its payload has to be let go before the next read.
            av_packet_unref(packet.get());
        }
        benchmark::DoNotOptimize(packets);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * r->Stream.size()));
}

// Records each benchmark's throughput by name for the closing table.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> BytesPerSecond;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            // A run that was skipped with an error has no such counter and so leaves no entry.
            auto it = run.counters.find("bytes_per_second");
            // Takes measured runs and passes over aggregates such as a mean. function_name lacks
            // suffixes like the minimum time, so the key is exactly the registered name, for
            // instance "ours/dvb-t".
            if (it != run.counters.end() && run.run_type == Run::RT_Iteration)
                BytesPerSecond[run.run_name.function_name] = it->second.value;
        }
    }
};
} // namespace

int main(int argc, char** argv)
{
    av_log_set_level(AV_LOG_QUIET); // looped captures make FFmpeg report every seam
    benchmark::Initialize(&argc, argv);
    std::vector<Recording> recordings;
    recordings.push_back(Multiplex());
    recordings.push_back(GuideHeavy());
    for (Recording& r : Captures())
        recordings.push_back(std::move(r));
    if (recordings.size() == 2)
        std::printf("No real captures: ../shared/fixtures/ts/ beside the project is absent.\n");
    // The benchmarks keep the address of each element, so recordings must not grow or shrink from
    // here until they have run.
    for (const Recording& r : recordings)
    {
        benchmark::RegisterBenchmark(("ours/" + r.Name).c_str(), BM_Ours, &r)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        benchmark::RegisterBenchmark(("ffmpeg/" + r.Name).c_str(), BM_FFmpeg, &r)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n%-20s %8s %12s %12s %8s  %s\n", "stream", "MB", "ours MB/s", "FFmpeg MB/s", "ratio", "");
    for (const Recording& r : recordings)
    {
        // A benchmark that was filtered out or failed has no entry; the lookup then yields 0 and
        // the stream gets no row.
        const double ours = reporter.BytesPerSecond["ours/" + r.Name];
        const double ffmpeg = reporter.BytesPerSecond["ffmpeg/" + r.Name];
        if (ours <= 0 || ffmpeg <= 0)
            continue;
        // The ratio is above 1 where ours is faster: 300 MB/s against 200 prints 1.50.
        std::printf("%-20s %8.1f %12.1f %12.1f %8.2f  %s\n", r.Name.c_str(), r.Stream.size() / 1e6, ours / 1e6,
                    ffmpeg / 1e6, ours / ffmpeg, r.Note.c_str());
    }
    return 0;
}
