// Probing the simulated air's streams: a transport stream joined in the middle of a group of
// pictures, as a recording or a time shift starting on the live stream does (the format is found,
// and the pictures before the first sequence header leave nothing on standard error), and the
// rates the streams declare: the video rate of the analog card's and a DVB service's streams.
#include <gtest/gtest.h>

#include "broadcast/Air.h"
#include "broadcast/AnalogSource.h"
#include "broadcast/BroadcastDescription.h"
#include "broadcast/ChannelPlan.h"
#include "broadcast/MultiplexSource.h"
#include "media/core/StreamProbe.h"
#include "mpeg/MpegNumbers.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace broadcast;

TEST(StreamProbe, AStreamJoinedMidGroupOfPicturesProbesQuietly)
{
    const auto AirModel = std::make_shared<const Air>(
        BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath()).Air());
    const MultiplexInfo* Multiplex = nullptr;
    for (const MultiplexInfo& M : AirModel->Info().Multiplexes)
        if (M.Std == Standard::DVBT && M.FrequencyKHz == 506000)
            Multiplex = &M;
    ASSERT_NE(Multiplex, nullptr);
    MultiplexSource Source(AirModel, *Multiplex, std::chrono::system_clock::now());
    const std::vector<std::uint8_t> Whole = Source.Generate(3.0);
    // A third of a second in: past the first group's sequence header, before the next one.
    const std::size_t Cut = Whole.size() / 9 / mpeg::TsPacketSize * mpeg::TsPacketSize;
    const std::vector<std::uint8_t> Joined(Whole.begin() + static_cast<long>(Cut), Whole.end());

    testing::internal::CaptureStderr();
    media::ProbedFormat Format;
    const bool Found = media::ProbeStream(Joined, true, Format);
    const std::string Errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Found);
    EXPECT_TRUE(Format.HasVideo);
    EXPECT_EQ(Format.Width, 720);
    // The rate the video's sequence header declares: the air's encoder's ceiling, 1.5 times its
    // 2.5 Mbit/s.
    EXPECT_EQ(Format.VideoBitrate, 3750000);
    EXPECT_TRUE(Format.HasAudio);
    EXPECT_GT(Format.AudioBitrate, 0);
    EXPECT_EQ(Errors, "");
}

// The video rate a stream reports is the one its sequence header gives (FFmpeg knows none for
// MPEG-2 video): the analog card's program stream at the rate its encoder is set to (its peaks
// half as high again), a DVB-T service's transport stream at its own (2.5 Mbit/s, peaks to
// 3.75 Mbit/s). The settings window read "MPEG-2 Video - 0 kbps".
TEST(StreamProbe, TheVideoRateIsTheOneTheSequenceHeaderGives)
{
    const BroadcastDescription Description = BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath());
    const auto AirModel = std::make_shared<const Air>(Description.Air());
    const auto Devices = Description.Devices();
    const auto Card = std::find_if(Devices.begin(), Devices.end(),
                                   [](const DeviceInfo& D) { return D.AnalogType == AnalogDeviceType::MPEG2_PS; });
    ASSERT_NE(Card, Devices.end());
    for (const int Rate : {4000000, 2000000})
    {
        SCOPED_TRACE(Rate);
        AnalogSource Source(AirModel, *Card, std::chrono::system_clock::now(), Rate);
        Source.SetFrequency(49, ChannelPlan::VideoFrequencyHz(49, 5));
        std::vector<std::uint8_t> Stream;
        AnalogOutput Out;
        while (Source.StreamTimeMicroseconds() < 2000000)
        {
            Source.GenerateStep(Out);
            Stream.insert(Stream.end(), Out.Stream.begin(), Out.Stream.end());
        }
        media::ProbedFormat Format;
        ASSERT_TRUE(media::ProbeStream(Stream, false, Format));
        EXPECT_EQ(Format.VideoBitrate, Rate * 3 / 2);
        EXPECT_EQ(Format.AudioBitrate, 192000);
    }

    const MultiplexInfo* Multiplex = nullptr;
    for (const MultiplexInfo& M : AirModel->Info().Multiplexes)
        if (M.Std == Standard::DVBT && M.FrequencyKHz == 506000)
            Multiplex = &M;
    ASSERT_NE(Multiplex, nullptr);
    MultiplexSource Source(AirModel, *Multiplex, std::chrono::system_clock::now());
    media::ProbedFormat Format;
    ASSERT_TRUE(media::ProbeStream(Source.Generate(2.0), true, Format));
    EXPECT_EQ(Format.VideoBitrate, 3750000);
}
