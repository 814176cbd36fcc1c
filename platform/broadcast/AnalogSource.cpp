/*
 * Produces the output of an analog capture card one picture period at a time. SetFrequency looks
 * up the station and prepares its test card and tone; GenerateStep then paints a picture, makes
 * the sound due by the end of that period, and either packs both raw or encodes and multiplexes
 * them. FFrame and FSamplesDone drive all time stamps and run on across retuning and bit rate
 * changes. The constructor fixes the device's path by which encoders and muxers it creates.
 */
#include "broadcast/AnalogSource.h"

#include "broadcast/AudioEncoder.h"
#include "broadcast/DvbTableBuilder.h"
#include "broadcast/ProgramStreamMuxer.h"
#include "broadcast/TestCard.h"
#include "broadcast/ToneGenerator.h"
#include "broadcast/VideoEncoder.h"
#include "broadcast/YuvPlanes.h"
#include "mpeg/MpegNumbers.h"
#include "mpeg/TsPacketizer.h"

namespace broadcast
{
namespace
{
constexpr int64_t TimestampBase = StreamClock::TimestampBase;
constexpr int64_t DecoderDelayTicks = StreamClock::DecoderDelayTicks;
constexpr uint16_t TsServiceId = 1;

bool IsNtsc(const DeviceInfo& d)
{
    return !d.VideoFormats.empty() && d.VideoFormats.front().rfind("NTSC", 0) == 0;
}
} // namespace

AnalogSource::AnalogSource(std::shared_ptr<const Air> air, const DeviceInfo& device,
                           std::chrono::system_clock::time_point start, int videoBitRate, int lines)
    : FAir(std::move(air)), FDevice(device),
      FStartMilliseconds(std::chrono::duration_cast<std::chrono::milliseconds>(start.time_since_epoch()).count()),
      FVideoBitRate(videoBitRate)
{
    // Any other line count keeps the member defaults of 576 lines at 25 per second; so 625
    // overrides a device whose first standard is NTSC. Size and rate must be settled here, before
    // the clock, encoder and buffers below are made from them.
    if (lines == 525 || (lines == 0 && IsNtsc(device)))
    {
        FHeight = 480;
        FRateNum = 30000;
        FRateDen = 1001;
    }
    FClock = std::make_unique<StreamClock>(FStartMilliseconds, FRateNum, FRateDen);
    const AnalogDeviceType type = device.AnalogType;
    // GenerateStep tells the two kinds of device apart by whether FVideo is set.
    if (type == AnalogDeviceType::MPEG2_PS || type == AnalogDeviceType::MPEG2_TS)
    {
        FVideo = std::make_unique<VideoEncoder>(FWidth, FHeight, FRateNum, FRateDen, FVideoBitRate);
        FAudio = std::make_unique<AudioEncoder>();
    }
    else
    {
        // Planar 4:2:0: each chroma plane has half the width and half the height, a quarter of the
        // luma samples.
        FRawY.resize(static_cast<std::size_t>(FWidth * FHeight));
        FRawU.resize(static_cast<std::size_t>(FWidth * FHeight / 4));
        FRawV.resize(static_cast<std::size_t>(FWidth * FHeight / 4));
    }
    if (type == AnalogDeviceType::MPEG2_PS)
        FProgramStream = std::make_unique<ProgramStreamMuxer>(FWidth, FHeight, FRateNum, FRateDen);
    if (type == AnalogDeviceType::MPEG2_TS)
    {
        // The card's own transport stream: one program with a video and an audio stream.
        FTsLayout = std::make_unique<MultiplexInfo>();
        FTsLayout->TransportStreamId = 1;
        ServiceInfo s;
        s.ServiceId = TsServiceId;
        s.Name = device.FriendlyName;
        s.Languages = {"und"};
        s.PmtPid = 0x100;
        s.VideoPid = 0x101;
        s.AudioPids = {0x102};
        // The clock goes out on the video PID because GenerateStep passes it along with the video
        // packets.
        s.PcrPid = 0x101;
        FTsLayout->Services.push_back(s);
        FTsTables = std::make_unique<DvbTableBuilder>(*FAir, *FTsLayout, FStartMilliseconds / 1000);
    }
}

// Defined here, where the types that the header only declares are complete, as unique_ptr needs to
// delete them.
AnalogSource::~AnalogSource() = default;

void AnalogSource::SetFrequency(int countryCode, uint32_t videoFrequencyHz)
{
    FSignal = FAir->TuneAnalog(countryCode, videoFrequencyHz);
    // Makes the next step report a discontinuity.
    FTuned = false;
    FCard.reset();
    FTone.reset();
    if (FSignal.Present && FSignal.Channel)
    {
        FCard = std::make_unique<TestCard>(FWidth, FHeight, FSignal.Channel->Name,
                                           static_cast<unsigned>(FSignal.Channel->Number));
        // The pitch tells stations apart: channel 5 sounds at 400 Hz.
        FTone = std::make_unique<ToneGenerator>(300.0 + 20.0 * FSignal.Channel->Number, AudioEncoder::SampleRate);
    }
}

void AnalogSource::SetVideoBitRate(int bitRate)
{
    if (bitRate == FVideoBitRate)
        return;
    // Made first, so a rate the codec refuses leaves the running encoder as it was.
    if (FVideo)
        FVideo = std::make_unique<VideoEncoder>(FWidth, FHeight, FRateNum, FRateDen, bitRate);
    FVideoBitRate = bitRate;
}

int64_t AnalogSource::StreamTimeMicroseconds() const
{
    return FFrame * 1000000 * FRateDen / FRateNum;
}

void AnalogSource::PaintPicture(YuvPlanes& planes)
{
    if (FCard)
        FCard->Paint(planes, FFrame, FClock->ClockText(FFrame)); // the time of day of the picture's time stamp
    else
        TestCard::PaintNoise(planes, FNoiseSeed);
}

void AnalogSource::GenerateStep(AnalogOutput& out)
{
    out.Stream.clear();
    out.Frame.clear();
    out.Pcm.clear();
    out.Discontinuity = !FTuned;
    out.KeyFrame = !FVideo;
    FTuned = true;
    // Computed from the picture count rather than added up, so rounding never accumulates. A
    // picture lasts 3600 ticks at 25 per second and 3003 at 30000/1001.
    const int64_t nowTicks = FFrame * 90000 * FRateDen / FRateNum;
    const int64_t endTicks = (FFrame + 1) * 90000 * FRateDen / FRateNum;
    // From 90 kHz ticks to 100 ns units: 3600 ticks give 400000, which is 40 ms.
    out.Timestamp100ns = nowTicks * 1000 / 9;

    // Sound of the step: the station's tone, or silence.
    const int64_t samplesDue = endTicks * AudioEncoder::SampleRate / 90000;
    auto fillPcm = [this](int16_t* pcm, int frames) {
        if (FTone)
            FTone->Fill(pcm, frames, AudioEncoder::Channels);
        else
            std::fill(pcm, pcm + frames * AudioEncoder::Channels, int16_t{0});
    };

    if (!FVideo)
    {
        YuvPlanes planes{FRawY.data(), FRawU.data(), FRawV.data(), FWidth, FWidth / 2, FWidth / 2, FWidth, FHeight};
        PaintPicture(planes);
        out.Frame.resize(static_cast<std::size_t>(FWidth * FHeight * 2));
        uint8_t* d = out.Frame.data();
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; x += 2)
            {
                *d++ = FRawY[static_cast<std::size_t>(y * FWidth + x)];
                *d++ = FRawU[static_cast<std::size_t>(y / 2 * (FWidth / 2) + x / 2)];
                *d++ = FRawY[static_cast<std::size_t>(y * FWidth + x + 1)];
                *d++ = FRawV[static_cast<std::size_t>(y / 2 * (FWidth / 2) + x / 2)];
            }
        // A device without audio of its own delivers no sound here: its audio device does.
        if (FDevice.AnalogType == AnalogDeviceType::NOSTREAM_AUDIO_NORMAL)
        {
            const auto frames = static_cast<int>(samplesDue - FSamplesDone);
            out.Pcm.resize(static_cast<std::size_t>(frames * AudioEncoder::Channels));
            fillPcm(out.Pcm.data(), frames);
        }
        // Advanced for silent devices too, keeping the count in step with the pictures.
        FSamplesDone = samplesDue;
        ++FFrame;
        return;
    }

    // These planes belong to the encoder, so painting them must come before Encode.
    YuvPlanes planes = FVideo->Picture();
    PaintPicture(planes);
    const CodedPicture picture = FVideo->Encode();
    out.KeyFrame = picture.Key;
    // Lies DecoderDelayTicks after the clock value sent with the picture, which leaves a decoder
    // that long to receive it.
    const int64_t videoPts = TimestampBase + DecoderDelayTicks + nowTicks;
    std::vector<std::pair<std::vector<uint8_t>, int64_t>> audio;
    std::vector<int16_t> pcm(static_cast<std::size_t>(AudioEncoder::FrameSamples * AudioEncoder::Channels));
    // Only whole audio frames are coded; the rest waits for a later step. With Layer II's 1152
    // samples and 1920 due per picture, the first step codes one frame and the second two, leaving
    // 384 of 3840.
    while (FSamplesDone + AudioEncoder::FrameSamples <= samplesDue)
    {
        fillPcm(pcm.data(), AudioEncoder::FrameSamples);
        // Stamped with the frame's first sample, so FSamplesDone may move on only afterwards.
        audio.emplace_back(FAudio->Encode(pcm.data()),
                           TimestampBase + DecoderDelayTicks + FSamplesDone * 90000 / AudioEncoder::SampleRate);
        FSamplesDone += AudioEncoder::FrameSamples;
    }

    if (FProgramStream)
    {
        FProgramStream->WriteVideo(picture.Data, videoPts, picture.Key);
        for (const auto& [frame, pts] : audio)
            FProgramStream->WriteAudio(frame, pts);
        out.Stream = FProgramStream->TakeOutput();
    }
    else
    {
        // Set anew in each step, as the buffer belongs to the caller and may be a different one.
        FTs.SetOutput(out.Stream);
        mpeg::TsPacketizer& ts = FTs;
        const ServiceInfo& s = FTsLayout->Services.front();
        // Repeats the tables every third picture, 120 ms apart at 25 per second, so a reader
        // joining late can find the streams.
        if (FFrame % 3 == 0)
        {
            ts.AddSection(mpeg::PidPat, FTsTables->Pat());
            ts.AddSection(s.PmtPid, FTsTables->Pmt(0));
        }
        // Without coded data no video packet is written, but the step's sound still goes out. The
        // factor 300 turns 90 kHz ticks into the 27 MHz clock.
        if (!picture.Data.empty())
            ts.AddPes(s.VideoPid, 0xE0, picture.Data.data(), picture.Data.size(), videoPts, std::nullopt,
                      (TimestampBase + nowTicks) * 300, picture.Key);
        for (const auto& [frame, pts] : audio)
            ts.AddPes(s.AudioPids[0], 0xC0, frame.data(), frame.size(), pts);
    }
    ++FFrame;
}
} // namespace broadcast
