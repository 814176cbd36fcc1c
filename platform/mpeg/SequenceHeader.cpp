#include "mpeg/SequenceHeader.h"

#include "mpeg/MpegNumbers.h"

#include <algorithm>
#include <iterator>

namespace mpeg
{
namespace
{
// Bytes of a sequence header read here: the start code and the size, aspect and rate fields; the
// bit rate and the VBV buffer size follow in the next four.
constexpr std::size_t HeaderBytes = 8;
constexpr std::size_t HeaderBytesWithVbv = 12;
constexpr int BitRateUnit = 400;
constexpr int BitRateVariable = 0x3FFFF;
} // namespace

const std::uint8_t* FindSequenceHeader(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::uint8_t StartCode[] = {0x00, 0x00, 0x01, StartCodeSequenceHeader};
    if (!data)
        return nullptr;
    const std::uint8_t* end = data + size;
    const std::uint8_t* found = std::search(data, end, std::begin(StartCode), std::end(StartCode));
    return found == end ? nullptr : found;
}

std::optional<SequenceHeader> ReadSequenceHeader(const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t* start = FindSequenceHeader(data, size);
    if (!start || static_cast<std::size_t>(data + size - start) < HeaderBytes)
        return std::nullopt;
    const std::uint8_t* h = start + 4;
    SequenceHeader header;
    header.Width = (h[0] << 4) | (h[1] >> 4);
    header.Height = ((h[1] & 0x0F) << 8) | h[2];
    if (header.Width == 0 || header.Height == 0)
        return std::nullopt;
    static constexpr int Aspects[][2] = {{0, 0}, {1, 1}, {4, 3}, {16, 9}, {221, 100}};
    const int aspect = h[3] >> 4;
    if (aspect == 1)
    {
        header.AspectX = header.Width;
        header.AspectY = header.Height;
    }
    else if (aspect >= 2 && aspect <= 4)
    {
        header.AspectX = Aspects[aspect][0];
        header.AspectY = Aspects[aspect][1];
    }
    static constexpr double Rates[] = {0, 24000.0 / 1001, 24, 25, 30000.0 / 1001, 30, 50, 60000.0 / 1001, 60};
    const int rate = h[3] & 0x0F;
    header.FrameRate = rate >= 1 && rate <= 8 ? Rates[rate] : 0.0;
    // 18 bits of bit rate in units of 400 bit/s (all ones: variable, in MPEG-1) and a marker bit,
    // then the buffer size in units of 16 kbit (10 bits).
    if (static_cast<std::size_t>(data + size - start) >= HeaderBytesWithVbv)
    {
        const int rate = (h[4] << 10) | (h[5] << 2) | (h[6] >> 6);
        header.BitRate = rate == BitRateVariable ? 0 : rate * BitRateUnit;
        header.VbvBufferBits = (((h[6] & 0x1F) << 5) | (h[7] >> 3)) * VbvBufferUnitBits;
    }
    return header;
}
} // namespace mpeg
