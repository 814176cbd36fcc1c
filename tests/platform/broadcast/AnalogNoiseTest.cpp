// The analog stream cards off-station and at their start: what their encoder and muxer make of
// noise, as a decoder and a recording take it.
#include <gtest/gtest.h>

#include "ToolRunner.h"
#include "broadcast/AnalogSource.h"
#include "broadcast/BroadcastDescription.h"
#include "broadcast/ChannelPlan.h"
#include "broadcast/TestCard.h"
#include "broadcast/VideoEncoder.h"
#include "mpeg/MpegNumbers.h"
#include "support/MediaProbe.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace broadcast;
using testing_support::TempFile;

// A card tuned to no station sends noise: its encoder holds its rate near the one set, and the
// program stream carries every picture as it comes, so that a recording of noise is as long as
// it ran. (The muxer held pictures back for want of multiplex rate: three seconds of noise came
// out as half a second, later and later.)
TEST(AnalogNoise, TheProgramStreamKeepsPaceWithThePictures)
{
    const BroadcastDescription description = BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath());
    const auto air = std::make_shared<const Air>(description.Air());
    const auto devices = description.Devices();
    const auto card = std::find_if(devices.begin(), devices.end(),
                                   [](const DeviceInfo& d) { return d.AnalogType == AnalogDeviceType::MPEG2_PS; });
    ASSERT_NE(card, devices.end());
    AnalogSource source(air, *card, std::chrono::system_clock::now());
    source.SetFrequency(card->CountryCode, 100000000); // no station there
    ASSERT_FALSE(source.Signal().Present);
    std::vector<unsigned char> stream;
    AnalogOutput out;
    while (source.StreamTimeMicroseconds() < 3000000)
    {
        source.GenerateStep(out);
        stream.insert(stream.end(), out.Stream.begin(), out.Stream.end());
    }
    TempFile file(".mpg");
    file.Write(stream);
    int64_t first = -1, last = -1;
    const int pictures = testing_support::ForEachPicture(file.Path(), [&](const AVFrame&, int64_t pts) {
        first = first < 0 ? pts : first;
        last = pts;
        return true;
    });
    // All but the last tenth of a second, which the muxer may still hold.
    EXPECT_GE(pictures, 75 - 4);
    EXPECT_EQ(first, StreamClock::FirstPts);
    EXPECT_GE(last, source.Clock().PicturePts(source.Frames() - 1) - 9000);
    // The encoder's rate (4 Mbit/s, at most 6 Mbit/s in bursts) and not several times more.
    EXPECT_LT(stream.size() * 8.0 / 3.0, 2.0 * source.VideoBitRate());
}

namespace
{
// Pictures of noise through the card's video encoder at one rate, as a decoder's buffer takes
// them: filled at the stream's peak rate, full when decoding starts (a variable-rate stream), one
// picture taken out per picture period. The lowest the buffer came to, in bits.
int64_t LowestBufferOnNoise(int bitRate, int pictures)
{
    VideoEncoder encoder(720, 576, 25, 1, bitRate);
    const int64_t peak = std::min<int64_t>(bitRate * 3LL / 2, std::max(bitRate, mpeg::MainLevelMaxBitRate));
    int64_t buffer = mpeg::MainLevelVbvBufferBits;
    int64_t lowest = buffer;
    uint32_t seed = 1;
    for (int i = 0; i < pictures; ++i)
    {
        YuvPlanes planes = encoder.Picture();
        TestCard::PaintNoise(planes, seed);
        buffer -= static_cast<int64_t>(encoder.Encode().Data.size()) * 8;
        lowest = std::min(lowest, buffer);
        buffer = std::min<int64_t>(buffer + peak / 25, mpeg::MainLevelVbvBufferBits);
    }
    return lowest;
}
} // namespace

// Noise is the hardest picture there is: at every rate the card takes, its encoder keeps the
// stream within what a decoder's buffer holds. (At the coarsest quantiser the encoder took, noise
// came out at 6.5 Mbit/s whatever rate was set, and FFmpeg said "rc buffer underflow" 25 times a
// second on standard error.)
TEST(AnalogNoise, TheEncoderHoldsTheDecoderBufferAtEveryRate)
{
    for (const int rate : {1000000, 4000000, 15000000})
    {
        SCOPED_TRACE(rate);
        EXPECT_GE(LowestBufferOnNoise(rate, 150), 0);
    }
}

namespace
{
// 90 kHz time stamps of a program stream's pack headers and video PES headers.
int64_t PackClock(const uint8_t* h)
{
    return (int64_t{(h[0] >> 3) & 7} << 30) | (int64_t{h[0] & 3} << 28) | (int64_t{h[1]} << 20) |
           (int64_t{h[2] >> 3} << 15) | (int64_t{h[2] & 3} << 13) | (int64_t{h[3]} << 5) | (h[4] >> 3);
}

int64_t PesTime(const uint8_t* t)
{
    return (int64_t{(t[0] >> 1) & 7} << 30) | (int64_t{t[1]} << 22) | (int64_t{t[2] >> 1} << 15) |
           (int64_t{t[3]} << 7) | (t[4] >> 1);
}

// Checks that every pack carrying video reaches the decoder (its clock reference) before the
// picture whose bytes it carries is to be decoded (the card sends I and P pictures only, so a
// picture is decoded at its presentation time). Returns the time stamps read (one a PES packet:
// small pictures share one).
int CheckVideoPacksComeInTime(const std::vector<uint8_t>& ps)
{
    int stamps = 0;
    int64_t scr = -1;
    int64_t decodes = -1; // the picture in progress: its decoding time
    std::size_t at = 0;
    while (at + 6 <= ps.size())
    {
        if (ps[at] != 0 || ps[at + 1] != 0 || ps[at + 2] != 1)
        {
            ++at;
            continue;
        }
        const uint8_t code = ps[at + 3];
        if (code == 0xBA)
        {
            scr = PackClock(&ps[at + 4]);
            at += 14;
            continue;
        }
        const std::size_t length = std::size_t{ps[at + 4]} << 8 | ps[at + 5];
        if (code >= mpeg::StreamIdVideoFirst && code <= mpeg::StreamIdVideoLast && at + 9 <= ps.size())
        {
            const std::size_t payload = at + 9 + ps[at + 8];
            // A payload that begins with a start code begins the picture of its time stamp;
            // otherwise its first bytes finish the picture before.
            const bool starts = payload + 3 < ps.size() && ps[payload] == 0 && ps[payload + 1] == 0 &&
                                ps[payload + 2] == 1;
            const bool stamped = (ps[at + 7] & 0x80) != 0;
            if (stamped && starts)
                decodes = PesTime(&ps[at + 9]);
            EXPECT_LT(scr, decodes) << "pack at byte " << at;
            if (stamped && !starts)
                decodes = PesTime(&ps[at + 9]);
            stamps += stamped ? 1 : 0;
        }
        at += 6 + length;
    }
    return stamps;
}

// Steps the source through `seconds` of stream time, appending its stream.
void RunFor(AnalogSource& source, double seconds, std::vector<uint8_t>& stream)
{
    AnalogOutput out;
    const int64_t end = source.StreamTimeMicroseconds() + static_cast<int64_t>(seconds * 1e6);
    while (source.StreamTimeMicroseconds() < end)
    {
        source.GenerateStep(out);
        stream.insert(stream.end(), out.Stream.begin(), out.Stream.end());
    }
}
} // namespace

// A stream card started on an empty channel, then tuned to a station, and started again on a
// station: FFmpeg has nothing to say about the card's encoder and muxer, and every picture of
// the program stream reaches the decoder before its time. (The muxer started its clock 0.5 s
// before the first picture but would send nothing earlier than 0.1 s before it: to send at all it
// set its clock past the first picture's time, "buffer underflow" a dozen times at each start;
// and noise came out at more than the peak rate, "rc buffer underflow" 25 times a second.)
TEST(AnalogCard, StartsAndNoiseLeaveStandardErrorQuietAndPicturesOnTime)
{
    const BroadcastDescription description = BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath());
    const auto air = std::make_shared<const Air>(description.Air());
    const uint32_t station = ChannelPlan::VideoFrequencyHz(49, 5);
    for (const AnalogDeviceType type : {AnalogDeviceType::MPEG2_PS, AnalogDeviceType::MPEG2_TS})
    {
        SCOPED_TRACE(static_cast<int>(type));
        const auto devices = description.Devices();
        const auto card = std::find_if(devices.begin(), devices.end(),
                                       [type](const DeviceInfo& d) { return d.AnalogType == type; });
        ASSERT_NE(card, devices.end());
        std::vector<uint8_t> empty, station1;
        testing::internal::CaptureStderr();
        {
            AnalogSource source(air, *card, std::chrono::system_clock::now());
            source.SetFrequency(card->CountryCode, 100000000); // no station there
            RunFor(source, 2.5, empty);
            source.SetFrequency(49, station);
            RunFor(source, 1.0, empty);
        }
        {
            AnalogSource source(air, *card, std::chrono::system_clock::now());
            source.SetFrequency(49, station);
            ASSERT_TRUE(source.Signal().Present);
            RunFor(source, 1.0, station1);
        }
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(told, "");
        if (type == AnalogDeviceType::MPEG2_PS)
        {
            // 87 and 25 pictures.
            EXPECT_GE(CheckVideoPacksComeInTime(empty), 40);
            EXPECT_GE(CheckVideoPacksComeInTime(station1), 12);
        }
    }
}
