#pragma once
// The time base a generated stream shares with the clock on its test card. Picture n of the
// stream (n from 0) is presented at FirstPts + n picture periods (90 kHz) and its card shows the
// time of day Start + n picture periods, so that the clock burned into a picture and the
// picture's time stamp always agree: the clock is the ruler a viewer (or a test) reads the
// stream's time by.
#include <cstdint>
#include <string>

namespace broadcast
{
class StreamClock
{
public:
    // PCR and time stamps start here rather than at zero.
    static constexpr int64_t TimestampBase = 90000;
    // Presentation times run this far ahead of the PCR: the decoder's buffering delay.
    static constexpr int64_t DecoderDelayTicks = 45000;
    // The time stamp of the first picture.
    static constexpr int64_t FirstPts = TimestampBase + DecoderDelayTicks;

    // startUnixMs: the time of day of the first picture, milliseconds since 1970 UTC.
    StreamClock(int64_t startUnixMs, int frameRateNum, int frameRateDen);

    int64_t StartUnixMs() const { return FStartUnixMs; }
    // 90 kHz ticks from the start of the stream to the start of picture `frame`.
    int64_t FrameTicks(int64_t frame) const;
    int64_t PicturePts(int64_t frame) const { return FirstPts + FrameTicks(frame); }
    // The time of day (ms since 1970) on the card of picture `frame`, and of the picture
    // presented at pts.
    int64_t PictureTimeOfDayMs(int64_t frame) const;
    int64_t TimeOfDayMs(int64_t pts) const;
    // "hh:mm:ss:ff" of the picture: the time of day it shows, ff the picture within that second
    // (00 at the picture the second begins with; counted at the rounded-up picture rate).
    std::string ClockText(int64_t frame) const;
    // The same from a time of day in ms.
    std::string ClockTextAt(int64_t unixMs) const;
    // Pictures per second, rounded up (25, 30).
    int RoundedRate() const { return (FRateNum + FRateDen - 1) / FRateDen; }

private:
    int64_t FStartUnixMs;
    int FRateNum;
    int FRateDen;
};
} // namespace broadcast
