// Probing a transport stream joined in the middle of a group of pictures, as a recording or a
// time shift starting on the live stream does: the format is found with the rates the stream
// declares, and the pictures before the first sequence header leave nothing on standard error.
#include <gtest/gtest.h>

#include "broadcast/Air.h"
#include "broadcast/BroadcastDescription.h"
#include "broadcast/MultiplexSource.h"
#include "media/core/StreamProbe.h"
#include "mpeg/MpegNumbers.h"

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
