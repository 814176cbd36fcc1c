// One core generating a whole multiplex while one of its services is watched (its pictures and
// sound decoded). Prints how many times faster than real time that runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "broadcast/BroadcastDescription.h"
#include "broadcast/MultiplexSource.h"
#include "mpeg/FfmpegHandles.h"

using namespace broadcast;

namespace
{
// Decodes the video and audio of one program from a transport stream held in memory.
struct Watcher
{
    // Held by reference, so the vector must outlive the Watcher. At only moves forward, which
    // makes a Watcher good for one pass over the data.
    const std::vector<uint8_t>& Data;
    std::size_t At = 0;

    static int Read(void* opaque, uint8_t* buffer, int size)
    {
        auto* self = static_cast<Watcher*>(opaque);
        // The last read may be short: with 100 bytes left and 65536 asked for, 100 are copied, and
        // the call after that finds 0 and reports the end with AVERROR_EOF.
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), self->Data.size() - self->At);
        if (n == 0)
            return AVERROR_EOF;
        std::memcpy(buffer, self->Data.data() + self->At, n);
        self->At += n;
        return static_cast<int>(n);
    }

    // Returns the number of decoded pictures and audio frames together, or -1 when the stream
    // cannot be opened.
    int Watch(int program)
    {
        // libavformat may free or replace this buffer while probing, so it has to come from
        // av_malloc.
        auto* buffer = static_cast<unsigned char*>(av_malloc(65536));
        const mpeg::IoContextPtr io(avio_alloc_context(buffer, 65536, 0, this, &Read, nullptr, nullptr));
        AVFormatContext* opened = avformat_alloc_context();
        // With pb set beforehand, avformat_open_input reads through Read and needs no URL.
        opened->pb = io.get();
        if (avformat_open_input(&opened, nullptr, nullptr, nullptr) < 0)
            return -1;
        // Wrapped only after success, because a failed open frees the context itself. Being
        // declared after io, it is also closed before io goes away.
        const mpeg::InputFormatPtr format(opened);
        avformat_find_stream_info(format.get(), nullptr);
        // One slot per stream, by stream index. A slot left empty marks a stream whose packets are
        // read but not decoded, such as those of the other programs.
        std::vector<mpeg::CodecContextPtr> decoders(format->nb_streams);
        for (unsigned p = 0; p < format->nb_programs; ++p)
            if (format->programs[p]->id == program)
                for (unsigned i = 0; i < format->programs[p]->nb_stream_indexes; ++i)
                {
                    AVStream* st = format->streams[format->programs[p]->stream_index[i]];
                    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
                    if (!codec || st->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE)
                        continue;
                    mpeg::CodecContextPtr c(avcodec_alloc_context3(codec));
                    avcodec_parameters_to_context(c.get(), st->codecpar);
                    // Decoding stays on the calling thread, as the result is meant for one core.
                    c->thread_count = 1;
                    avcodec_open2(c.get(), codec, nullptr);
                    decoders[static_cast<std::size_t>(st->index)] = std::move(c);
                }
        const mpeg::PacketPtr packet = mpeg::NewPacket();
        const mpeg::FramePtr frame = mpeg::NewFrame();
        int frames = 0;
        while (av_read_frame(format.get(), packet.get()) >= 0)
        {
            if (AVCodecContext* c = decoders[static_cast<std::size_t>(packet->stream_index)].get())
                if (avcodec_send_packet(c, packet.get()) >= 0)
                    while (avcodec_receive_frame(c, frame.get()) >= 0)
                        ++frames;
            av_packet_unref(packet.get());
        }
        return frames;
    }
};

void MultiplexWhileWatching(benchmark::State& state)
{
    // Loaded once, outside the timed part, and shared by the sources of all iterations.
    auto air = std::make_shared<const Air>(BroadcastDescription::LoadDefault().Air());
    const MultiplexInfo* multiplex = nullptr;
    for (const MultiplexInfo& m : air->Info().Multiplexes)
        if (m.Std == Standard::DVBT && m.FrequencyKHz == 506000)
            multiplex = &m;
    constexpr double StreamSeconds = 10.0;
    double wall = 0;
    for (auto _ : state)
    {
        // The time covers building the source, generating the stream and watching it.
        const auto start = std::chrono::steady_clock::now();
        MultiplexSource source(air, *multiplex, std::chrono::system_clock::now());
        const std::vector<uint8_t> ts = source.Generate(StreamSeconds);
        Watcher watcher{ts};
        benchmark::DoNotOptimize(watcher.Watch(multiplex->Services.front().ServiceId));
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["mbit_per_s"] = static_cast<double>(ts.size()) * 8 / StreamSeconds / 1e6;
    }
    // Seconds of stream per second of work: 2 iterations of 10 s that take 4 s together give 5.0.
    const double factor = StreamSeconds * static_cast<double>(state.iterations()) / wall;
    state.counters["realtime_factor"] = factor;
    std::printf("real-time factor (multiplex of %zu services, one watched, one core): %.2f\n",
                multiplex->Services.size(), factor);
}
} // namespace

BENCHMARK(MultiplexWhileWatching)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
