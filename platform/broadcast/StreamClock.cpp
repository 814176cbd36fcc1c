// content: the time base of a stream and the clock text its test card shows.
#include "broadcast/StreamClock.h"

#include <cstdio>

namespace broadcast
{
namespace
{
int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
} // namespace

StreamClock::StreamClock(int64_t startUnixMs, int frameRateNum, int frameRateDen)
    : FStartUnixMs(startUnixMs), FRateNum(frameRateNum > 0 ? frameRateNum : 25),
      FRateDen(frameRateDen > 0 ? frameRateDen : 1)
{}

int64_t StreamClock::FrameTicks(int64_t frame) const
{
    return frame * 90000 * FRateDen / FRateNum;
}

int64_t StreamClock::PictureTimeOfDayMs(int64_t frame) const
{
    return FStartUnixMs + FloorDiv(FrameTicks(frame), 90);
}

int64_t StreamClock::TimeOfDayMs(int64_t pts) const
{
    return FStartUnixMs + FloorDiv(pts - FirstPts, 90);
}

std::string StreamClock::ClockText(int64_t frame) const
{
    return ClockTextAt(PictureTimeOfDayMs(frame));
}

std::string StreamClock::ClockTextAt(int64_t unixMs) const
{
    const int64_t seconds = FloorDiv(unixMs, 1000);
    const int64_t withinSecond = unixMs - seconds * 1000;
    const int64_t day = ((seconds % 86400) + 86400) % 86400;
    // The picture within the second: which picture period of the second the time falls in.
    const int64_t picture = withinSecond * RoundedRate() / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%02d", static_cast<int>(day / 3600),
                  static_cast<int>(day / 60 % 60), static_cast<int>(day % 60), static_cast<int>(picture));
    return text;
}
} // namespace broadcast
