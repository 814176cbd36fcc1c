#include "mpeg/Crc32.h"

extern "C" {
#include <libavutil/bswap.h>
#include <libavutil/crc.h>
}

namespace mpeg
{
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size)
{
    // FFmpeg's table for this polynomial works on the byte-swapped register.
    static const AVCRC* const table = av_crc_get_table(AV_CRC_32_IEEE);
    if (size == 0)
        return 0xFFFFFFFFu; // av_crc would read through a null pointer here
    return av_bswap32(av_crc(table, 0xFFFFFFFFu, data, size));
}

void AppendCrc32(std::vector<std::uint8_t>& section)
{
    const std::uint32_t crc = Crc32(section.data(), section.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        section.push_back(static_cast<std::uint8_t>(crc >> shift));
}
} // namespace mpeg
