/*
 * Builds whole table sections as byte vectors, and the DVB-coded text and time fields that go into
 * their bodies. Long and Short check the length before writing anything, then lay down header and
 * body and add the CRC last, so that it covers every byte before it. No state is kept between
 * calls.
 */
#include "mpeg/SectionWriter.h"

#include "mpeg/Crc32.h"
#include "mpeg/MpegNumbers.h"

#include <stdexcept>

namespace mpeg
{
std::vector<uint8_t> SectionWriter::Long(uint8_t tableId, uint16_t extension, uint8_t version, uint8_t number,
                                         uint8_t lastNumber, const std::vector<uint8_t>& body, bool privateIndicator)
{
    // Counts what follows the length field: 5 more header bytes, the body and the CRC. A 10-byte
    // body gives 19, and 4084 bytes is the largest body that passes.
    const std::size_t length = 5 + body.size() + 4;
    if (length > MaxSectionLength)
        throw std::length_error("section too long");
    std::vector<uint8_t> s;
    s.reserve(3 + length);
    s.push_back(tableId);
    s.push_back(static_cast<uint8_t>(0x80 | (privateIndicator ? 0x40 : 0x00) | 0x30 | (length >> 8)));
    s.push_back(static_cast<uint8_t>(length & 0xFF));
    s.push_back(static_cast<uint8_t>(extension >> 8));
    s.push_back(static_cast<uint8_t>(extension & 0xFF));
    // Reserved bits, five bits of version and the "current" bit: version 3 gives 0xC7, and version
    // 32 wraps to 0.
    s.push_back(static_cast<uint8_t>(0xC0 | ((version & 0x1F) << 1) | 0x01));
    s.push_back(number);
    s.push_back(lastNumber);
    s.insert(s.end(), body.begin(), body.end());
    AppendCrc32(s);
    return s;
}

std::vector<uint8_t> SectionWriter::Short(uint8_t tableId, const std::vector<uint8_t>& body, bool withCrc)
{
    const std::size_t length = body.size() + (withCrc ? 4 : 0);
    if (length > MaxSectionLength)
        throw std::length_error("section too long");
    std::vector<uint8_t> s;
    s.push_back(tableId);
    s.push_back(static_cast<uint8_t>(0x70 | (length >> 8)));
    s.push_back(static_cast<uint8_t>(length & 0xFF));
    s.insert(s.end(), body.begin(), body.end());
    if (withCrc)
        AppendCrc32(s);
    return s;
}

std::string SectionWriter::DvbText(const std::string& utf8, std::size_t maxBytes)
{
    bool ascii = true;
    for (unsigned char c : utf8)
        ascii = ascii && c < 0x80;
    std::string text = ascii ? utf8 : "\x15" + utf8;
    if (text.size() > maxBytes)
    {
        // Cut at a character boundary.
        std::size_t cut = maxBytes;
        // text[cut] is the first byte dropped; while it is a UTF-8 continuation byte, the
        // character before the cut is incomplete and goes too.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    return text;
}

// Packs the lowest decimal digits into four bits each, so 59 with two digits gives 0x59; higher
// digits are dropped.
uint32_t SectionWriter::Bcd(uint32_t value, int digits)
{
    uint32_t result = 0;
    for (int i = 0; i < digits; ++i)
    {
        result |= (value % 10) << (4 * i);
        value /= 10;
    }
    return result;
}

void SectionWriter::PutUtcTime(std::vector<uint8_t>& out, int64_t unixSeconds)
{
    // Rounds down before 1970 too, so the seconds stay in 0..86399: -1 gives day -1 and 23:59:59.
    const int64_t days = unixSeconds >= 0 ? unixSeconds / 86400 : (unixSeconds - 86399) / 86400;
    const int64_t seconds = unixSeconds - days * 86400;
    // Past 2038-04-22 the 16 bits wrap, as readers of the current standard expect (MjdCycle).
    const auto mjd = static_cast<uint32_t>(days + MjdOfUnixEpoch) & 0xFFFF;
    out.push_back(static_cast<uint8_t>(mjd >> 8));
    out.push_back(static_cast<uint8_t>(mjd & 0xFF));
    out.push_back(static_cast<uint8_t>(Bcd(static_cast<uint32_t>(seconds / 3600), 2)));
    out.push_back(static_cast<uint8_t>(Bcd(static_cast<uint32_t>(seconds / 60 % 60), 2)));
    out.push_back(static_cast<uint8_t>(Bcd(static_cast<uint32_t>(seconds % 60), 2)));
}
} // namespace mpeg
