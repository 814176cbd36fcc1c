// The media objects at work on generated broadcast data:
// - recording a digital service: a DVB-T multiplex through the demultiplexer into a buffer, the
//   file saver and an MPEG file; CPU time of the whole process per second of stream;
// - encoding uncompressed SD pictures and sound to an MPEG-2 program stream: speed against real
//   time;
// - a seek inside the time-shift buffer until the player shows a picture of the new place.
#include <benchmark/benchmark.h>

#include "broadcast/AnalogSource.h"
#include "broadcast/BroadcastDescription.h"
#include "broadcast/MultiplexSource.h"
#include "com/Bstr.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "media/buffer/CPelliq.h"
#include "media/buffer/CQELFileSaver2.h"
#include "media/core/MediaObjects.h"
#include "media/player/CKessarCore.h"
#include "media/ts/ITSDemuxerOutput.h"
#include "media/ts/TSDemuxer.h"
#include "media/videofile/CTamrin3.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>

using namespace broadcast;
namespace fs = std::filesystem;

namespace
{
// Loaded once and kept for the whole run; the references handed out stay valid until exit.
const BroadcastDescription& Description()
{
    static const BroadcastDescription description = BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath());
    return description;
}

std::shared_ptr<const Air> TheAir()
{
    static const auto air = std::make_shared<const Air>(Description().Air());
    return air;
}

// Counts the processor time of all threads in the process, so work done on the media objects' own
// threads is included and time spent sleeping is not.
double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// Creates the folder but not the named entry. The same name always gives the same path, so
// repeated iterations write to the same file.
std::string ScratchPath(const std::string& name)
{
    const fs::path folder = fs::temp_directory_path() / "qel_bench_media_core";
    fs::create_directories(folder);
    return (folder / name).string();
}

std::unique_ptr<AnalogSource> TunedAnalogSource(AnalogDeviceType type)
{
    const DeviceInfo* device = nullptr;
    // Static, so the device picked from the list stays valid after this function returns. The
    // description must contain an analog tuner of the requested type; if several match, the last
    // is used.
    static const auto devices = Description().Devices();
    for (const DeviceInfo& d : devices)
        if (d.Kind == DeviceKind::AnalogTuner && d.AnalogType == type)
            device = &d;
    auto source = std::make_unique<AnalogSource>(TheAir(), *device, std::chrono::system_clock::now());
    // Tunes to the first channel of the device's country. If there is none, the source is returned
    // untuned.
    for (const AnalogChannelInfo& ch : TheAir()->Info().AnalogChannels)
        if (ch.CountryCode == device->CountryCode)
        {
            source->SetFrequency(ch.CountryCode, ch.VideoFrequencyHz);
            break;
        }
    return source;
}

// Length of the generated stream and also the divisor of the CPU figure, so both change together.
constexpr double ServiceSeconds = 10.0;

struct Multiplex
{
    std::vector<uint8_t> Stream;
    std::vector<int> Pids;
};

const Multiplex& TheMultiplex()
{
    // Generated on the first call, which the benchmark makes before its loop. The PIDs are those
    // of the first unscrambled service with both picture and sound: its video, its first audio
    // track and its clock reference, which may share the video PID.
    static const Multiplex multiplex = [] {
        Multiplex m;
        for (const MultiplexInfo& info : TheAir()->Info().Multiplexes)
            if (info.Std == Standard::DVBT && info.FrequencyKHz == 506000)
            {
                MultiplexSource source(TheAir(), info, std::chrono::system_clock::now());
                m.Stream = source.Generate(ServiceSeconds);
                for (const ServiceInfo& s : info.Services)
                    if (s.VideoPid && !s.Scrambled && !s.AudioPids.empty())
                    {
                        m.Pids = {s.VideoPid, s.AudioPids[0], s.PcrPid};
                        break;
                    }
            }
        return m;
    }();
    return multiplex;
}

// Returns a plain pointer for calling the class's own methods, while keep holds the reference. The
// pointer is valid only as long as keep is.
template <class T>
ComObject<T>* Make(ComPtr<IUnknown>& keep)
{
    ComObject<T>* object = nullptr;
    ComObject<T>::CreateInstance(&object);
    keep = object->GetUnknown();
    return object;
}

void BM_RecordDigitalService(benchmark::State& state)
{
    const Multiplex& multiplex = TheMultiplex();
    double cpu = 0.0;
    for (auto _ : state)
    {
        ComPtr<IUnknown> keep[5];
        auto* demuxer = Make<CTSDemuxer>(keep[0]);
        auto* buffer = Make<CPelliq>(keep[1]);
        auto* file = Make<CTamrin3>(keep[2]);
        auto* saver = Make<CQELFileSaver2>(keep[3]);
        // Taken after the objects are created, so the figure covers connecting them, recording and
        // closing down, but not their construction.
        const double start = ProcessCpuSeconds();
        ComPtr<IUnknown> output;
        demuxer->CreateOutput(&output);
        ComPtr<ITSDemuxerOutput> routed;
        output->QueryInterface(IID_PPV_ARGS(&routed));
        for (int pid : multiplex.Pids)
            routed->AddPid(pid);
        buffer->put_streamType(QEL_STREAM_TRANSPORT);
        VARIANT_BOOL ok = VARIANT_FALSE;
        buffer->Start(&ok);
        buffer->AttachDemuxOutput(output, VARIANT_FALSE);
        file->put_TamrinType(QEL_TAMRIN_MPEG);
        BSTR name = com::StringToBstr(ScratchPath("service.mpg"));
        file->CreateFile(name);
        SysFreeString(name);
        saver->set_TamrinTemplate(file->GetUnknown());
        saver->set_VideoSource(static_cast<IQELVideoSource*>(buffer));
        saver->StartWriting(&ok);
        // 18,800 bytes are 100 transport packets of 188 bytes, so each full block ends on a packet
        // boundary; the last may be shorter. The blocks are sent without pacing, which is why CPU
        // time is measured and not elapsed time.
        for (std::size_t i = 0; i < multiplex.Stream.size(); i += 18800)
            demuxer->SendBytes(multiplex.Stream.data() + i, std::min<std::size_t>(18800, multiplex.Stream.size() - i));
        // Waits until the buffer's queue is empty. Stopping sooner could cut off the end of the
        // recording and leave its work out of the CPU time.
        while (buffer->QueuedBytesForTest() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        saver->StopWriting();
        file->CloseFile();
        buffer->Stop();
        // Summed over the iterations and divided by the stream time below: 0.6 s of CPU over three
        // runs of 10 s gives 100 * 0.6 / 30 = 2 percent.
        cpu += ProcessCpuSeconds() - start;
    }
    // Percent of one core per second of stream.
    state.counters["cpu_percent_of_core"] = 100.0 * cpu / (ServiceSeconds * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RecordDigitalService)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

constexpr double EncodeSeconds = 4.0;

struct Uncompressed
{
    std::vector<ComPtr<IUnknown>> Objects; // pictures and sound in delivery order
};

const Uncompressed& TheUncompressed()
{
    static const Uncompressed data = [] {
        Uncompressed u;
        const auto tuned = TunedAnalogSource(AnalogDeviceType::NOSTREAM_AUDIO_NORMAL);
        AnalogSource& source = *tuned;
        AnalogOutput out;
        while (source.StreamTimeMicroseconds() < EncodeSeconds * 1e6)
        {
            source.GenerateStep(out);
            // From units of 100 ns to milliseconds: 400,000 becomes 40. Picture and sound of one
            // step carry the same stamp.
            const double stamp = out.Timestamp100ns / 10000.0;
            auto frame = media::NewVideoFrame(source.Width(), source.Height(), QEL_CS_YUY2, 4, 3);
            BYTE* data = nullptr;
            frame->get_Buffer(&data);
            // Relies on the source delivering YUY2 without padding between lines, in the layout
            // and size of the new frame's buffer.
            std::memcpy(data, out.Frame.data(), out.Frame.size());
            frame->set_TimeStamp(stamp);
            u.Objects.emplace_back(frame.Get());
            // The sound is passed as a byte count, two bytes for each 16-bit value: 3,840 values,
            // which is 40 ms of stereo at 48 kHz, make 7,680 bytes.
            auto audio = media::NewAudioData(reinterpret_cast<const BYTE*>(out.Pcm.data()), out.Pcm.size() * 2, 48000,
                                             2, 16, stamp);
            u.Objects.emplace_back(audio.Get());
        }
        return u;
    }();
    return data;
}

void BM_EncodeUncompressedSD(benchmark::State& state)
{
    // Fetched before the loop, so generating the pictures is not timed. The same objects are
    // written again in every iteration.
    const Uncompressed& input = TheUncompressed();
    for (auto _ : state)
    {
        ComPtr<IUnknown> keep;
        auto* file = Make<CTamrin3>(keep);
        file->put_TamrinType(QEL_TAMRIN_ENCODED);
        file->put_audioTracksCount(1);
        BSTR name = com::StringToBstr(ScratchPath("encoded.mpg"));
        file->CreateFile(name);
        SysFreeString(name);
        for (const auto& object : input.Objects)
            file->WriteData(object);
        file->CloseFile();
    }
    // A rate counter is divided by the elapsed time: two iterations cover 8 s of material, so
    // finishing them in 2 s reports 4 times real time.
    state.counters["x_real_time"] = benchmark::Counter(EncodeSeconds * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EncodeUncompressedSD)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// A time-shift buffer holding a few seconds of an analog tuner's program stream, recorded at
// its real pace, and a player reading it.
struct TimeShiftRig
{
    // Declared first and so released last, after the interfaces below. Buffer and Player are plain
    // pointers that rely on these references.
    ComPtr<IUnknown> Keep[2];
    ComObject<CPelliq>* Buffer = nullptr;
    ComObject<CKessarCore>* Player = nullptr;
    ComPtr<IUVideoTimeShift> TimeShift;
    ComPtr<IQELVideoSource> Source;

    TimeShiftRig()
    {
        Buffer = Make<CPelliq>(Keep[0]);
        Player = Make<CKessarCore>(Keep[1]);
        Buffer->put_streamType(QEL_STREAM_PROGRAM);
        VARIANT_BOOL ok = VARIANT_FALSE;
        Buffer->Start(&ok);
        VARIANT value;
        VariantInit(&value);
        BSTR key = com::StringToBstr("GetUVideoTimeShift");
        Buffer->GetAdditionalParam(key, &value);
        SysFreeString(key);
        // Each query takes its own reference, so clearing the variant afterwards does not
        // invalidate TimeShift or Source.
        value.punkVal->QueryInterface(IID_PPV_ARGS(&TimeShift));
        value.punkVal->QueryInterface(IID_PPV_ARGS(&Source));
        VariantClear(&value);
        BSTR folder = com::StringToBstr(ScratchPath("timeshift"));
        TimeShift->set_DumpDirectory(folder);
        SysFreeString(folder);
        TimeShift->set_StreamType(QEL_STREAM_PROGRAM);
        TimeShift->Start(&ok);
        const auto tuned = TunedAnalogSource(AnalogDeviceType::MPEG2_PS);
        AnalogSource& source = *tuned;
        AnalogOutput out;
        const auto begin = std::chrono::steady_clock::now();
        // Feeds four seconds of stream in real time, so building the rig takes about that long.
        // Each wait is measured from begin and not from the previous step, which keeps small
        // delays from adding up.
        while (source.StreamTimeMicroseconds() < 4000000)
        {
            source.GenerateStep(out);
            std::this_thread::sleep_until(begin + std::chrono::microseconds(source.StreamTimeMicroseconds()));
            if (!out.Stream.empty())
                Buffer->SendData(media::NewMediaData(out.Stream.data(), out.Stream.size()));
        }
        // The pause is requested before the player receives its source and is lifted only after
        // Play.
        TimeShift->SetPauseForPlayer();
        Player->set_VideoSource(Source.Get());
        Player->Play(0);
        TimeShift->SetPlayForPlayer();
    }

    ~TimeShiftRig()
    {
        // Stops the reader first, then the time shift, then the buffer that feeds it.
        Player->Stop();
        TimeShift->Stop();
        Buffer->Stop();
    }
};

void BM_TimeShiftSeekToFirstPicture(benchmark::State& state)
{
    TimeShiftRig rig;
    int turn = 0;
    for (auto _ : state)
    {
        // Far apart, so that a picture of the new place (a seek lands on the group of pictures
        // the target is in, up to half a second before it) is told from the pictures before.
        const double target = (turn++ % 2) ? 600.0 : 3400.0;
        double shown = -1.0;
        rig.Player->get_PlayTime(&shown);
        const double before = shown;
        // As the program moves the player's source: under the player's lock.
        rig.Player->LockVideoSource();
        rig.Source->Seek(target);
        rig.Player->UnlockVideoSource();
        // Without such a jump the iteration ends after five seconds and is counted with that time;
        // no error is raised.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline)
        {
            rig.Player->get_PlayTime(&shown);
            if (std::abs(shown - before) > 1500.0)
                break;
            // A short pause keeps the polling from occupying a core, and it is small against the
            // milliseconds reported.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
}
BENCHMARK(BM_TimeShiftSeekToFirstPicture)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
