/*
 * Converts the date and BCD clock fields at p into plain seconds; no length is passed, so the
 * caller must have five bytes readable for a time and three for a duration.
 */
#include "mpeg/DvbTime.h"

#include "mpeg/MpegNumbers.h"

namespace mpeg
{
namespace
{
int Bcd(std::uint8_t v)
{
    return (v >> 4) * 10 + (v & 0x0F);
}

bool IsBcd(std::uint8_t v)
{
    return (v >> 4) <= 9 && (v & 0x0F) <= 9;
}
} // namespace

std::optional<int64_t> ReadUtcTime(const std::uint8_t* p)
{
    if (p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF && p[3] == 0xFF && p[4] == 0xFF)
        return std::nullopt;
    if (!IsBcd(p[2]) || !IsBcd(p[3]) || !IsBcd(p[4]))
        return std::nullopt;
    int64_t mjd = (p[0] << 8) | p[1];
    // A field of 0x0000 becomes 65536, which is 24949 days after 1970-01-01.
    if (mjd < MjdWrapBelow)
        mjd += MjdCycle;
    return (mjd - MjdOfUnixEpoch) * 86400 + Bcd(p[2]) * 3600 + Bcd(p[3]) * 60 + Bcd(p[4]);
}

int ReadBcdDuration(const std::uint8_t* p)
{
    return Bcd(p[0]) * 3600 + Bcd(p[1]) * 60 + Bcd(p[2]);
}
} // namespace mpeg
