#include "mpeg/PesTimestamp.h"

#include "mpeg/MpegNumbers.h"

namespace mpeg
{
namespace
{
// 00 00 01 id, length (2), flags (2), header length, PTS (5).
constexpr std::size_t PesHeaderBytes = 14;

// The PTS of a PES header of a stream from First to Last at p (PesHeaderBytes readable), if it is one.
std::optional<std::int64_t> PtsAt(const std::uint8_t* p, std::uint8_t First, std::uint8_t Last)
{
    if (p[0] != 0 || p[1] != 0 || p[2] != 1 || p[3] < First || p[3] > Last)
        return std::nullopt;
    // An MPEG-2 header ('10' first) with a PTS ('0010' or '0011' before it) and its marker bits.
    const int prefix = p[9] >> 4;
    if ((p[6] & 0xC0) != 0x80 || !(p[7] & 0x80) || p[8] < 5 || (prefix != 2 && prefix != 3) || !(p[9] & 1) ||
        !(p[11] & 1) || !(p[13] & 1))
        return std::nullopt;
    return (static_cast<std::int64_t>(p[9] & 0x0E) << 29) | (static_cast<std::int64_t>(p[10]) << 22) |
           (static_cast<std::int64_t>(p[11] & 0xFE) << 14) | (static_cast<std::int64_t>(p[12]) << 7) | (p[13] >> 1);
}
} // namespace

std::optional<std::int64_t> FindPesPts(const std::uint8_t* data, std::size_t size)
{
    for (std::size_t i = 0; data && i + PesHeaderBytes <= size; ++i)
        if (const std::optional<std::int64_t> pts = PtsAt(data + i, StreamIdAudioFirst, StreamIdVideoLast))
            return pts;
    return std::nullopt;
}

std::optional<std::int64_t> FindLastVideoPesPts(const std::uint8_t* data, std::size_t size)
{
    std::optional<std::int64_t> last;
    for (std::size_t i = 0; data && i + PesHeaderBytes <= size; ++i)
        if (const std::optional<std::int64_t> pts = PtsAt(data + i, StreamIdVideoFirst, StreamIdVideoLast))
            last = pts;
    return last;
}
} // namespace mpeg
