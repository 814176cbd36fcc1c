#include "mpeg/PesTimestamp.h"

#include "mpeg/MpegNumbers.h"

namespace mpeg
{
std::optional<std::int64_t> FindPesPts(const std::uint8_t* data, std::size_t size)
{
    // 00 00 01 id, length (2), flags (2), header length, PTS (5).
    constexpr std::size_t HeaderBytes = 14;
    for (std::size_t i = 0; data && i + HeaderBytes <= size; ++i)
    {
        const std::uint8_t* p = data + i;
        if (p[0] != 0 || p[1] != 0 || p[2] != 1 || p[3] < StreamIdAudioFirst || p[3] > StreamIdVideoLast)
            continue;
        // An MPEG-2 header ('10' first) with a PTS ('0010' or '0011' before it) and its marker bits.
        const int prefix = p[9] >> 4;
        if ((p[6] & 0xC0) != 0x80 || !(p[7] & 0x80) || p[8] < 5 || (prefix != 2 && prefix != 3) || !(p[9] & 1) ||
            !(p[11] & 1) || !(p[13] & 1))
            continue;
        return (static_cast<std::int64_t>(p[9] & 0x0E) << 29) | (static_cast<std::int64_t>(p[10]) << 22) |
               (static_cast<std::int64_t>(p[11] & 0xFE) << 14) | (static_cast<std::int64_t>(p[12]) << 7) | (p[13] >> 1);
    }
    return std::nullopt;
}
} // namespace mpeg
