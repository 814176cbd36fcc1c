// Streams from the simulated air go through a buffer into the file saver; the files must be MPEG
// files that ffprobe reads with the right streams and length and that ffmpeg decodes cleanly.
#include <gtest/gtest.h>

#include "MediaTools.h"
#include "broadcast/AnalogSource.h"
#include "broadcast/BroadcastDescription.h"
#include "broadcast/MultiplexSource.h"
#include "com/Bstr.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "media/buffer/CPelliq.h"
#include "media/buffer/CQELFileSaver2.h"
#include "media/core/MediaObjects.h"
#include "media/core/QELDurnak3.h"
#include "media/ts/ITSDemuxerOutput.h"
#include "media/ts/TSDemuxer.h"
#include "media/videofile/AvOutputFile.h"
#include "media/videofile/CMPEGFile3.h"
#include "media/videofile/CTamrin3.h"
#include "mpeg/FfmpegLog.h"
#include "support/ScopedTestRoot.h"
#include "support/TestRecording.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

using namespace broadcast;
using media_test::ProbeCodecs;
using media_test::ProbeDuration;
using media_test::ProbeFormatName;
using media_test::ProbeVideoBytes;
using media_test::RunTool;

namespace
{
std::shared_ptr<const Air> DefaultAir()
{
    static std::shared_ptr<const Air> air = std::make_shared<const Air>(
        BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath()).Air());
    return air;
}

// One television service of a generated multiplex, routed by the demultiplexer to a buffer.
struct ServiceFeed
{
    std::vector<uint8_t> Stream;
    std::vector<int> Pids;
};

// Sends the multiplex through a demultiplexer whose output carries the service to the buffer,
// in pieces of 100 packets as the sample path delivers them.
void FeedThroughDemuxer(const ServiceFeed& feed, IQELVideoReceiver* buffer)
{
    ComObject<CTSDemuxer>* demuxer = nullptr;
    ASSERT_EQ(ComObject<CTSDemuxer>::CreateInstance(&demuxer), S_OK);
    ComPtr<IUnknown> keep(demuxer->GetUnknown());
    ComPtr<IUnknown> output;
    ASSERT_EQ(demuxer->CreateOutput(&output), S_OK);
    ComPtr<ITSDemuxerOutput> routed;
    ASSERT_EQ(output->QueryInterface(IID_PPV_ARGS(&routed)), S_OK);
    for (int pid : feed.Pids)
        routed->AddPid(pid);
    ASSERT_EQ(buffer->AttachDemuxOutput(output, VARIANT_FALSE), S_OK);
    for (std::size_t i = 0; i < feed.Stream.size(); i += 18800)
        demuxer->SendBytes(feed.Stream.data() + i, std::min<std::size_t>(18800, feed.Stream.size() - i));
}

// The recorded-files window's listener: keeps the progress it is told, cancels when asked to.
class ProgressSink : public ComObjectRoot, public ITamrin3Events
{
public:
    using Interfaces = InterfaceList<ITamrin3Events>;
    HRESULT STDMETHODCALLTYPE OnProcessTamrin(LONG, LONG percent, VARIANT_BOOL* cancel) override
    {
        Percents.push_back(percent);
        *cancel = Cancel ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    std::vector<LONG> Percents;
    bool Cancel = false;
};

// OpenFile on a new video file object with a progress sink; the length in ms, or -1.
double OpenedLength(const std::string& path, ComObject<ProgressSink>* sink)
{
    ComObject<CTamrin3>* file = nullptr;
    ComObject<CTamrin3>::CreateInstance(&file);
    ComPtr<IUnknown> keep(file->GetUnknown());
    ComPtr<IConnectionPoint> point;
    file->FindConnectionPoint(IID_ITamrin3Events, &point);
    DWORD cookie = 0;
    EXPECT_EQ(point->Advise(sink->GetUnknown(), &cookie), S_OK);
    BSTR name = com::StringToBstr(path);
    VARIANT_BOOL ok = VARIANT_FALSE;
    file->OpenFile(name, &ok);
    SysFreeString(name);
    double ms = -1;
    if (ok)
        file->get_videoDuration(&ms);
    file->CloseFile();
    point->Unadvise(cookie);
    return ok ? ms : -1;
}

struct Recorder
{
    ComObject<CPelliq>* Buffer = nullptr;
    ComObject<CTamrin3>* File = nullptr;
    ComObject<CQELFileSaver2>* Saver = nullptr;
    ComPtr<IUnknown> Keep[3];

    Recorder(LONG streamType, LONG tamrinType, const std::string& path)
    {
        ComObject<CPelliq>::CreateInstance(&Buffer);
        ComObject<CTamrin3>::CreateInstance(&File);
        ComObject<CQELFileSaver2>::CreateInstance(&Saver);
        Keep[0] = Buffer->GetUnknown();
        Keep[1] = File->GetUnknown();
        Keep[2] = Saver->GetUnknown();
        Buffer->put_streamType(streamType);
        File->put_TamrinType(tamrinType);
        File->put_audioTracksCount(1);
        VARIANT_BOOL ok = VARIANT_FALSE;
        Buffer->Start(&ok);
        BSTR name = com::StringToBstr(path);
        EXPECT_EQ(File->CreateFile(name), S_OK);
        SysFreeString(name);
        Saver->set_TamrinTemplate(File->GetUnknown());
        Saver->set_VideoSource(static_cast<IQELVideoSource*>(Buffer));
        Saver->StartWriting(&ok);
        EXPECT_EQ(ok, VARIANT_TRUE);
    }

    // Waits until the saver has taken everything (unless it stopped), then ends the recording.
    void Finish(bool drain = true)
    {
        for (int i = 0; drain && i < 500 && Buffer->QueuedBytesForTest() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Saver->StopWriting();
        File->CloseFile();
        Buffer->Stop();
    }
};

// The analog card that hands over uncompressed pictures (YUY2) and PCM sound for the file to encode.
const DeviceInfo* RawCard()
{
    static const std::vector<DeviceInfo> devices =
        BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath()).Devices();
    for (const DeviceInfo& d : devices)
        if (d.Kind == DeviceKind::AnalogTuner && d.AnalogType == AnalogDeviceType::NOSTREAM_AUDIO_NORMAL)
            return &d;
    return nullptr;
}

// Seconds of the raw card's pictures and sound into the recorder's buffer, as its capture server
// sends them.
void FeedRawCard(AnalogSource& source, Recorder& recorder, double seconds)
{
    AnalogOutput out;
    const int64_t end = source.StreamTimeMicroseconds() + static_cast<int64_t>(seconds * 1e6);
    while (source.StreamTimeMicroseconds() < end)
    {
        source.GenerateStep(out);
        const double stamp = out.Timestamp100ns / 10000.0;
        auto frame = media::NewVideoFrame(source.Width(), source.Height(), QEL_CS_YUY2, 4, 3);
        ASSERT_TRUE(frame);
        BYTE* buffer = nullptr;
        frame->get_Buffer(&buffer);
        ASSERT_EQ(out.Frame.size(), static_cast<std::size_t>(source.Width() * source.Height() * 2));
        std::memcpy(buffer, out.Frame.data(), out.Frame.size());
        frame->set_TimeStamp(stamp);
        recorder.Buffer->SendData(frame);
        auto audio = media::NewAudioData(reinterpret_cast<const BYTE*>(out.Pcm.data()), out.Pcm.size() * 2, 48000, 2,
                                         16, stamp);
        recorder.Buffer->SendData(audio);
    }
}

void ExpectPlayable(const std::string& path, double seconds, bool strict = true)
{
    const auto codecs = ProbeCodecs(path);
    EXPECT_NE(std::find(codecs.begin(), codecs.end(), "mpeg2video"), codecs.end()) << path;
    EXPECT_NE(std::find(codecs.begin(), codecs.end(), "mp2"), codecs.end()) << path;
    if (seconds > 0)
    {
        EXPECT_NEAR(ProbeDuration(path), seconds, 0.5);
    }
    const auto decode = RunTool({"ffmpeg", "-v", "error", "-nostdin", "-i", path, "-f", "null", "-"});
    EXPECT_EQ(decode.ExitCode, 0) << decode.Err;
    if (strict)
    {
        EXPECT_EQ(decode.Err, "");
    }
}

// FFmpeg's messages while a test runs (from any thread), instead of standard error.
class FfmpegWarnings
{
public:
    FfmpegWarnings()
    {
        mpeg::SetFfmpegLogWatcher([this](int Level, const std::string& Text) {
            std::lock_guard lock(FLock);
            FLines.emplace_back(Level, Text);
        });
    }
    ~FfmpegWarnings() { mpeg::SetFfmpegLogWatcher(nullptr); }
    // Whether a warning or worse says Text.
    bool Contain(const std::string& Text)
    {
        std::lock_guard lock(FLock);
        for (const auto& [Level, Line] : FLines)
            if (Level <= AV_LOG_WARNING && Line.find(Text) != std::string::npos)
                return true;
        return false;
    }
    // Every message, as standard error would have shown it.
    std::string All()
    {
        std::lock_guard lock(FLock);
        std::string text;
        for (const auto& [Level, Line] : FLines)
            text += Line;
        return text;
    }

private:
    std::mutex FLock;
    std::vector<std::pair<int, std::string>> FLines; // guarded by FLock
};

class RecordingTest : public ::testing::Test
{
protected:
    // No recording leaves the muxer without the decoder buffer size (it would warn once a file).
    void TearDown() override { EXPECT_FALSE(FWarnings.Contain("VBV buffer size not set")); }
    FfmpegWarnings FWarnings;

    std::string PathOf(const std::string& name) const { return (std::filesystem::path(FRoot.Path()) / name).string(); }

    // One television service of 8 s of a DVB-T multiplex, made once.
    static const ServiceFeed& Service()
    {
        static const ServiceFeed feed = MakeService(8.0);
        return feed;
    }

    static ServiceFeed MakeService(double seconds)
    {
        const MultiplexInfo* multiplex = nullptr;
        for (const MultiplexInfo& m : DefaultAir()->Info().Multiplexes)
            if (m.Std == Standard::DVBT && m.FrequencyKHz == 506000)
                multiplex = &m;
        EXPECT_TRUE(multiplex);
        MultiplexSource source(DefaultAir(), *multiplex, std::chrono::system_clock::now());
        ServiceFeed feed;
        feed.Stream = source.Generate(seconds);
        for (const ServiceInfo& s : multiplex->Services)
            if (s.VideoPid && !s.Scrambled && !s.AudioPids.empty())
            {
                feed.Pids = {s.VideoPid, s.AudioPids[0], s.PcrPid};
                break;
            }
        EXPECT_FALSE(feed.Pids.empty());
        return feed;
    }

    testing_support::ScopedTestRoot FRoot;
};
} // namespace

// A service routed by the demultiplexer carries no PAT/PMT of its own; the buffer finds its
// formats and the recording is a whole program stream.
TEST_F(RecordingTest, DemultiplexedServiceBecomesProgramStreamFile)
{
    const std::string path = PathOf("Movie_00001.mpg");
    const ServiceFeed& feed = Service();
    Recorder recorder(QEL_STREAM_TRANSPORT, QEL_TAMRIN_MPEG, path);
    FeedThroughDemuxer(feed, recorder.Buffer);
    recorder.Finish();

    EXPECT_EQ(ProbeFormatName(path), "mpeg");
    ExpectPlayable(path, 8.0);
    LONG error = -1;
    recorder.Saver->get_LastError(&error);
    EXPECT_EQ(error, 0);
    VARIANT size;
    VariantInit(&size);
    BSTR key = com::StringToBstr("FileSize");
    recorder.File->GetAdditionalParam(key, &size);
    SysFreeString(key);
    EXPECT_EQ(size.vt, VT_UI8);
    EXPECT_EQ(size.ullVal, std::filesystem::file_size(path));

    VARIANT_BOOL ready = VARIANT_FALSE;
    recorder.Buffer->get_formatReady(&ready);
    EXPECT_EQ(ready, VARIANT_TRUE);
    ComPtr<IUnknown> format;
    recorder.Buffer->get_videoFormat(&format);
    ComPtr<IQELVideoFormat> video;
    ASSERT_TRUE(format && SUCCEEDED(format->QueryInterface(IID_PPV_ARGS(&video))));
    LONG width = 0, height = 0;
    video->get_Width(&width);
    video->get_Height(&height);
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 576);
    ComPtr<IUnknown> sound;
    recorder.Buffer->get_audioFormat(&sound);
    ComPtr<IQELAudioFormat> audio;
    ASSERT_TRUE(sound && SUCCEEDED(sound->QueryInterface(IID_PPV_ARGS(&audio))));
    LONG rate = 0;
    audio->get_SampleRate(&rate);
    EXPECT_EQ(rate, 48000);
}

// A scrambled service (no key) brings nothing that can be written as video or sound: the saver
// fails with an error instead of closing an empty file as a success.
TEST_F(RecordingTest, AScrambledServiceFailsTheRecording)
{
    ServiceFeed scrambled{Service().Stream, {}};
    for (const MultiplexInfo& m : DefaultAir()->Info().Multiplexes)
        if (m.Std == Standard::DVBT && m.FrequencyKHz == 506000)
            for (const ServiceInfo& s : m.Services)
                if (s.Scrambled && scrambled.Pids.empty())
                    scrambled.Pids = {s.VideoPid, s.AudioPids.at(0), s.PcrPid};
    ASSERT_FALSE(scrambled.Pids.empty());
    const std::string path = PathOf("Scrambled.mpg");
    Recorder recorder(QEL_STREAM_TRANSPORT, QEL_TAMRIN_MPEG, path);
    FeedThroughDemuxer(scrambled, recorder.Buffer);
    LONG error = 0;
    for (int i = 0; i < 500 && error == 0; ++i)
    {
        recorder.Saver->get_LastError(&error);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_NE(error, 0);
    recorder.Finish(false);
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing was written: no empty file stays";
}

// A recording stopped before its first data leaves no file behind, and FFmpeg says nothing.
TEST_F(RecordingTest, ARecordingStoppedBeforeItsFirstDataLeavesNoFile)
{
    for (const LONG streamType : {QEL_STREAM_TRANSPORT, QEL_STREAM_PROGRAM})
    {
        const std::string path = PathOf("Movie_0000" + std::to_string(streamType) + ".mpg");
        Recorder recorder(streamType, QEL_TAMRIN_MPEG, path);
        EXPECT_TRUE(std::filesystem::exists(path)) << "the file is made with the recording";
        recorder.Finish(false);
        EXPECT_FALSE(std::filesystem::exists(path)) << streamType;
        LONG error = -1;
        recorder.Saver->get_LastError(&error);
        EXPECT_EQ(error, 0);
    }
    EXPECT_EQ(FWarnings.All(), "");
}

TEST_F(RecordingTest, AnalogProgramAndTransportStreamsAreRemuxed)
{
    const auto devices = BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath()).Devices();
    for (AnalogDeviceType type : {AnalogDeviceType::MPEG2_PS, AnalogDeviceType::MPEG2_TS})
    {
        const DeviceInfo* device = nullptr;
        for (const DeviceInfo& d : devices)
            if (d.Kind == DeviceKind::AnalogTuner && d.AnalogType == type)
                device = &d;
        ASSERT_TRUE(device);
        const bool ps = type == AnalogDeviceType::MPEG2_PS;
        SCOPED_TRACE(ps ? "program stream" : "transport stream");
        // A transport stream recorded to a ".ts" name stays a transport stream.
        const std::string path = PathOf(ps ? "analog.mpg" : "analog.ts");
        AnalogSource source(DefaultAir(), *device, std::chrono::system_clock::now());
        for (const AnalogChannelInfo& ch : DefaultAir()->Info().AnalogChannels)
            if (ch.CountryCode == device->CountryCode)
            {
                source.SetFrequency(ch.CountryCode, ch.VideoFrequencyHz);
                break;
            }
        Recorder recorder(ps ? QEL_STREAM_PROGRAM : QEL_STREAM_TRANSPORT, QEL_TAMRIN_MPEG, path);
        AnalogOutput out;
        while (source.StreamTimeMicroseconds() < 3000000)
        {
            source.GenerateStep(out);
            if (auto data = media::NewMediaData(out.Stream.data(), out.Stream.size(), out.Timestamp100ns / 10000.0))
                recorder.Buffer->SendData(data);
        }
        recorder.Finish();
        EXPECT_EQ(ProbeFormatName(path), ps ? "mpeg" : "mpegts");
        // The program stream case still shows decoder warnings at the start of the file.
        ExpectPlayable(path, 3.0);
    }
}

TEST_F(RecordingTest, UncompressedPicturesAndSoundAreEncodedToMpeg2)
{
    const DeviceInfo* device = RawCard();
    ASSERT_TRUE(device);
    AnalogSource source(DefaultAir(), *device, std::chrono::system_clock::now());
    for (const AnalogChannelInfo& ch : DefaultAir()->Info().AnalogChannels)
        if (ch.CountryCode == device->CountryCode)
        {
            source.SetFrequency(ch.CountryCode, ch.VideoFrequencyHz);
            break;
        }
    const std::string path = PathOf("Movie_00002.mpg");
    Recorder recorder(QEL_STREAM_ELEMENTARY, QEL_TAMRIN_ENCODED, path);
    FeedRawCard(source, recorder, 3.0);
    recorder.Finish();
    EXPECT_EQ(ProbeFormatName(path), "mpeg");
    ExpectPlayable(path, 3.0);

    // Its length as the recorded-files window reads it, with progress to 100 %.
    ComObject<ProgressSink>* sink = nullptr;
    ComObject<ProgressSink>::CreateInstance(&sink);
    ComPtr<IUnknown> keepSink(sink->GetUnknown());
    EXPECT_NEAR(OpenedLength(path, sink), 3000.0, 500.0);
    ASSERT_FALSE(sink->Percents.empty());
    EXPECT_EQ(sink->Percents.front(), 0);
    EXPECT_EQ(sink->Percents.back(), 100);
    sink->Cancel = true;
    EXPECT_EQ(OpenedLength(path, sink), -1.0);
    sink->Cancel = false;
    const std::string notMedia = PathOf("notes.txt");
    std::FILE* text = std::fopen(notMedia.c_str(), "w");
    std::fputs("no pictures here", text);
    std::fclose(text);
    EXPECT_EQ(OpenedLength(notMedia, sink), -1.0);
}

// A recording of a still picture: its pictures are so small that many share one packet of the
// file, and only the first of them carries a time stamp. Its length is read to the last picture
// all the same (it came short by as much as a packet's worth of pictures, 0.24 s of 2 s).
TEST_F(RecordingTest, AStillPictureRecordingReadsItsWholeLength)
{
    ComObject<ProgressSink>* sink = nullptr;
    ComObject<ProgressSink>::CreateInstance(&sink);
    ComPtr<IUnknown> keepSink(sink->GetUnknown());
    for (const auto& [width, height, seconds] : {std::tuple{176, 144, 2.0}, std::tuple{720, 576, 5.0}})
    {
        SCOPED_TRACE(width);
        const std::string path = PathOf("Still_" + std::to_string(width) + ".mpg");
        ASSERT_TRUE(testing_support::WriteColourRecording(path, width, height, seconds, 16, 128, 128));
        // Within a picture: the last one's time stamp is its decoding time, a picture before its
        // showing time.
        EXPECT_NEAR(OpenedLength(path, sink), seconds * 1000.0, 40.0);
    }
}

// The raw card on an empty channel, recorded at the lowest, the usual and the highest rate the file
// takes: noise is the hardest picture there is, yet the file keeps its rate and FFmpeg has nothing
// to say. (With the default weights and FFmpeg's scene cut the encoder made 18.7 Mbit/s of noise
// at any rate set, and "rc buffer underflow" nearly every picture.)
TEST_F(RecordingTest, NoiseFromTheRawCardKeepsTheRateAndStandardErrorQuiet)
{
    const DeviceInfo* device = RawCard();
    ASSERT_TRUE(device);
    constexpr double Seconds = 3.0;
    for (const LONG rate : {1000000, 6000000, 9800000})
    {
        SCOPED_TRACE(rate);
        AnalogSource source(DefaultAir(), *device, std::chrono::system_clock::now());
        source.SetFrequency(device->CountryCode, 100000000); // no station there
        ASSERT_FALSE(source.Signal().Present);
        // The format the capture server gives the file, at the rate set.
        ComObject<CMPEGFile3>* formats = nullptr;
        ASSERT_EQ(ComObject<CMPEGFile3>::CreateInstance(&formats), S_OK);
        ComPtr<IUnknown> keep(formats->GetUnknown());
        ComPtr<IUnknown> format;
        ASSERT_EQ(formats->GetAvailableVideoFormat(1, &format), S_OK);
        ComPtr<IQELVideoFormat> video;
        ASSERT_EQ(format.As(video), S_OK);
        video->set_Bitrate(rate);
        const std::string path = PathOf("Noise_" + std::to_string(rate) + ".mpg");
        testing::internal::CaptureStderr();
        {
            Recorder recorder(QEL_STREAM_ELEMENTARY, QEL_TAMRIN_ENCODED, path);
            recorder.File->put_videoFormat(format.Get());
            FeedRawCard(source, recorder, Seconds);
            recorder.Finish();
        }
        // What was said, if anything: its beginning (noise made thousands of lines).
        const std::string told = testing::internal::GetCapturedStderr() + FWarnings.All();
        EXPECT_TRUE(told.empty()) << told.substr(0, 500);
        ExpectPlayable(path, Seconds);
        // The pictures' rate over the file: at most the peak the encoder is given (half as much
        // again as the rate), and not far below the rate (noise takes all there is).
        const double videoRate = ProbeVideoBytes(path) * 8.0 / Seconds;
        EXPECT_LE(videoRate, rate * 1.5);
        EXPECT_GE(videoRate, rate * 0.5);
    }
}

// A disk with room for 512 KiB per file and an 8 s recording (about 800 KiB): the writing stops
// in time to end the file properly.
TEST_F(RecordingTest, FullDiskEndsWritingAndKeepsThePlayableFile)
{
    const std::string path = PathOf("Movie_00003.mpg");
    const ServiceFeed& feed = Service();
    media::AvOutputFile::InjectFailureAfter(512 * 1024);
    Recorder recorder(QEL_STREAM_TRANSPORT, QEL_TAMRIN_MPEG, path);
    FeedThroughDemuxer(feed, recorder.Buffer);
    LONG error = 0;
    for (int i = 0; i < 500 && error == 0; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        recorder.Saver->get_LastError(&error);
    }
    media::AvOutputFile::InjectFailureAfter(0);
    EXPECT_EQ(error, HRESULT_FROM_WIN32(ERROR_DISK_FULL));
    recorder.Finish(false);
    EXPECT_LE(std::filesystem::file_size(path), 512u * 1024);
    EXPECT_GT(std::filesystem::file_size(path), 200u * 1024);
    // Every picture in it decodes.
    ExpectPlayable(path, 0.0);
}
