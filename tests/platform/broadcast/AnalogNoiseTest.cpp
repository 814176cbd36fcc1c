// The analog program-stream card off-station, as a recording of noise would take it.
#include <gtest/gtest.h>

#include "ToolRunner.h"
#include "broadcast/AnalogSource.h"
#include "broadcast/BroadcastDescription.h"
#include "support/MediaProbe.h"

#include <algorithm>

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
    source.SetFrequency(100000000); // no station there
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
