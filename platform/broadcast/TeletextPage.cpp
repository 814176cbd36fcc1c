#include "broadcast/TeletextPage.h"

#include <algorithm>
#include <bit>

namespace broadcast
{
namespace
{
constexpr uint8_t DataIdentifierEbu = 0x10;
constexpr uint8_t DataUnitEbuTeletext = 0x02; // non-subtitle teletext
constexpr uint8_t DataUnitStuffing = 0xFF;
constexpr uint8_t FramingCode = 0xE4; // 0x27 as sent, most significant bit first
constexpr int TextColumnsInHeader = 32;

// Hamming 8/4 code words of the nibbles 0-15, in teletext bit order (first bit sent in bit 0).
constexpr uint8_t Hamming84[16] = {0x15, 0x02, 0x49, 0x5E, 0x64, 0x73, 0x38, 0x2F,
                                   0xD0, 0xC7, 0x8C, 0x9B, 0xA1, 0xB6, 0xFD, 0xEA};

// A 7-bit character with odd parity in bit 7.
uint8_t OddParity(char c)
{
    const auto v = static_cast<uint8_t>(c & 0x7F);
    return (std::popcount(static_cast<unsigned>(v)) % 2 == 0) ? static_cast<uint8_t>(v | 0x80) : v;
}

// The text as teletext characters: ASCII kept, every other character one '?', cut or padded with
// spaces to the width.
std::string Columns(const std::string& utf8, std::size_t width)
{
    std::string out;
    for (const char ch : utf8)
    {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out.push_back(c >= 0x20 ? ch : ' ');
        else if ((c & 0xC0) != 0x80)
            out.push_back('?');
    }
    out.resize(width, ' ');
    return out;
}

// Teletext sends each byte least significant bit first; the DVB data unit holds them reversed.
uint8_t Reversed(uint8_t b)
{
    b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}
} // namespace

TeletextPage::TeletextPage(std::string serviceName, int magazine, int page)
    : FServiceName(std::move(serviceName)), FMagazine(magazine), FPage(page)
{
    FRows.push_back(" " + FServiceName);
    FRows.push_back(" Text service");
}

void TeletextPage::PutPacket(std::vector<uint8_t>& out, int packetNumber, int lineOffset,
                             const uint8_t (&block)[40]) const
{
    out.push_back(DataUnitEbuTeletext);
    out.push_back(static_cast<uint8_t>(DataUnitSize - 2));
    out.push_back(static_cast<uint8_t>(0xC0 | 0x20 | (lineOffset & 0x1F))); // first field
    out.push_back(FramingCode);
    // Magazine and row address: magazine (8 sent as 0) and the five bits of the packet number.
    const int magazine = FMagazine & 7;
    out.push_back(Reversed(Hamming84[magazine | ((packetNumber & 1) << 3)]));
    out.push_back(Reversed(Hamming84[(packetNumber >> 1) & 0x0F]));
    for (const uint8_t b : block)
        out.push_back(Reversed(b));
}

void TeletextPage::PutHeader(std::vector<uint8_t>& out, int page, const std::string& time) const
{
    // Page units and tens, subcode 0 with "erase page" (C4), no other control bits, then the 32
    // columns after the page number that a receiver shows: the service's name and the time.
    uint8_t header[40];
    header[0] = Hamming84[page & 0x0F];
    header[1] = Hamming84[(page >> 4) & 0x0F];
    header[2] = Hamming84[0];
    header[3] = Hamming84[0x8]; // S2 with C4
    header[4] = Hamming84[0];
    header[5] = Hamming84[0];
    header[6] = Hamming84[0];
    header[7] = Hamming84[0];
    const std::string title = Columns(FServiceName, TextColumnsInHeader - 9) + " " + Columns(time, 8);
    for (int i = 0; i < TextColumnsInHeader; ++i)
        header[8 + i] = OddParity(title[static_cast<std::size_t>(i)]);
    PutPacket(out, 0, 7, header);
}

std::vector<uint8_t> TeletextPage::DataField(const std::string& time)
{
    const std::size_t units = 1 + FRows.size();
    std::vector<uint8_t> out;
    out.reserve(1 + units * DataUnitSize);
    out.push_back(DataIdentifierEbu);
    if (FFillerNext)
    {
        PutHeader(out, 0xFF, time);
        for (std::size_t u = 1; u < units; ++u)
        {
            out.push_back(DataUnitStuffing);
            out.push_back(static_cast<uint8_t>(DataUnitSize - 2));
            out.insert(out.end(), DataUnitSize - 2, 0xFF);
        }
    }
    else
    {
        PutHeader(out, FPage, time);
        for (std::size_t r = 0; r < FRows.size(); ++r)
        {
            uint8_t row[40];
            const std::string text = Columns(FRows[r], 40);
            for (std::size_t i = 0; i < 40; ++i)
                row[i] = OddParity(text[i]);
            PutPacket(out, static_cast<int>(r + 1), static_cast<int>(8 + r), row);
        }
    }
    FFillerNext = !FFillerNext;
    return out;
}
} // namespace broadcast
