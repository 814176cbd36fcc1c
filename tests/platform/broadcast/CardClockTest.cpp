// The clock burned into the test card is the ruler of the stream's time: on every picture it
// shows the time of day of the picture's own time stamp, through the stream's time base, to the
// picture. The streams start at a time of day in the middle of a second, where a clock counting
// pictures from the start would step back once a second.
#include <gtest/gtest.h>

#include "ToolRunner.h"
#include "broadcast/AnalogSource.h"
#include "broadcast/BroadcastDescription.h"
#include "broadcast/MultiplexSource.h"
#include "support/MediaProbe.h"
#include "support/TestCardClock.h"

using namespace broadcast;
using testing_support::CardClockMs;
using testing_support::ReadCardClock;
using testing_support::TempFile;

namespace
{
std::shared_ptr<const Air> ClockAir()
{
    static std::shared_ptr<const Air> air = std::make_shared<const Air>(
        BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath()).Air());
    return air;
}

// 12:34:56.560 UTC on 1 January 2024.
std::chrono::system_clock::time_point MidSecondStart()
{
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(1704112496560LL));
}

// Checks the clock of each picture (its text read from the picture) against the time of day of
// its time stamp (ms since 1970): the card shows the second and the picture period the time
// falls in, and the clock never steps back.
class ClockCheck
{
public:
    explicit ClockCheck(int rate) : FRate(rate) {}

    void Picture(const std::string& text, int64_t timeOfDayMs)
    {
        SCOPED_TRACE(text);
        const long long shown = CardClockMs(text, FRate);
        ASSERT_GE(shown, 0);
        const int64_t ofDay = timeOfDayMs % 86400000;
        EXPECT_LE(shown, ofDay);
        EXPECT_GT(shown + 1000 / FRate + 1, ofDay);
        if (FCount > 0 && shown > FLast - 60000) // not across midnight
        {
            EXPECT_GT(shown, FLast);
        }
        FLast = shown;
        ++FCount;
    }
    int Count() const { return FCount; }

private:
    int FRate;
    long long FLast = -1;
    int FCount = 0;
};

struct MultiplexCase
{
    Standard Std;
    uint32_t FrequencyKHz;
    int Rate;
};

class CardClockOfMultiplex : public ::testing::TestWithParam<MultiplexCase>
{};
} // namespace

TEST_P(CardClockOfMultiplex, AgreesWithTheTimeStampOnEveryPicture)
{
    const MultiplexCase c = GetParam();
    const MultiplexInfo* multiplex = nullptr;
    for (const MultiplexInfo& m : ClockAir()->Info().Multiplexes)
        if (m.Std == c.Std && m.FrequencyKHz == c.FrequencyKHz)
            multiplex = &m;
    ASSERT_NE(multiplex, nullptr);
    MultiplexSource source(ClockAir(), *multiplex, MidSecondStart());
    TempFile file(".ts");
    file.Write(source.Generate(2.5));
    ClockCheck check(c.Rate);
    testing_support::ForEachPicture(file.Path(), [&](const AVFrame& picture, int64_t pts) {
        check.Picture(ReadCardClock(picture.data[0], picture.linesize[0], picture.width, picture.height),
                      source.Clock().TimeOfDayMs(pts));
        return true;
    });
    EXPECT_GE(check.Count(), 2 * c.Rate);
}

INSTANTIATE_TEST_SUITE_P(Digital, CardClockOfMultiplex,
                         ::testing::Values(MultiplexCase{Standard::DVBT, 570000, 25},
                                           MultiplexCase{Standard::ATSC, 587000, 30}),
                         [](const auto& info) { return info.param.Std == Standard::ATSC ? "ATSC" : "DVBT"; });

// The analog cards: the program stream's pictures by their time stamps, and the raw pictures of
// an NTSC card (29.97 per second) by the stream time of their step.
TEST(CardClockOfAnalogCard, AgreesWithTheTimeStampOnEveryPicture)
{
    const auto devices = BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath()).Devices();
    for (const DeviceInfo& d : devices)
    {
        if (d.Kind != DeviceKind::AnalogTuner ||
            (d.AnalogType != AnalogDeviceType::MPEG2_PS && d.AnalogType != AnalogDeviceType::NOSTREAM_AUDIO_NONE))
            continue;
        SCOPED_TRACE(d.FriendlyName);
        AnalogSource source(ClockAir(), d, MidSecondStart());
        for (const AnalogChannelInfo& ch : ClockAir()->Info().AnalogChannels)
            if (ch.CountryCode == d.CountryCode)
            {
                source.SetFrequency(ch.CountryCode, ch.VideoFrequencyHz);
                break;
            }
        ASSERT_TRUE(source.Signal().Present);
        ClockCheck check(source.Clock().RoundedRate());
        std::vector<unsigned char> stream;
        AnalogOutput out;
        while (source.StreamTimeMicroseconds() < 2500000)
        {
            source.GenerateStep(out);
            stream.insert(stream.end(), out.Stream.begin(), out.Stream.end());
            if (out.Frame.empty())
                continue;
            // YUY2: the luma is every other byte.
            std::vector<uint8_t> luma(out.Frame.size() / 2);
            for (std::size_t i = 0; i < luma.size(); ++i)
                luma[i] = out.Frame[2 * i];
            const int64_t pts = StreamClock::FirstPts + (out.Timestamp100ns * 9 + 500) / 1000;
            check.Picture(ReadCardClock(luma.data(), source.Width(), source.Width(), source.Height()),
                          source.Clock().TimeOfDayMs(pts));
        }
        if (!stream.empty())
        {
            TempFile file(".mpg");
            file.Write(stream);
            // The muxer still holds the last tenth of a second (the end of the last picture it
            // gave out may be missing): only the pictures before.
            const int64_t whole = source.Clock().PicturePts(source.Frames()) - 9000 - source.Clock().FrameTicks(1);
            testing_support::ForEachPicture(file.Path(), [&](const AVFrame& picture, int64_t pts) {
                if (pts < whole)
                    check.Picture(ReadCardClock(picture.data[0], picture.linesize[0], picture.width, picture.height),
                                  source.Clock().TimeOfDayMs(pts));
                return true;
            });
        }
        EXPECT_GE(check.Count(), 2 * source.Clock().RoundedRate());
    }
}
