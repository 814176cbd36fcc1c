// The CRC, the section writer and the packetizer: known vectors, the fields a reader relies on,
// and sections reassembled from the packets they were cut into.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "mpeg/Crc32.h"
#include "mpeg/DvbTime.h"
#include "mpeg/MpegNumbers.h"
#include "mpeg/SectionWriter.h"
#include "mpeg/TsPacketizer.h"

namespace
{
std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

struct Packet
{
    const uint8_t* P;
    int Pid() const { return ((P[1] & 0x1F) << 8) | P[2]; }
    bool UnitStart() const { return (P[1] & 0x40) != 0; }
    int Continuity() const { return P[3] & 0x0F; }
    bool HasAdaptation() const { return (P[3] & 0x20) != 0; }
    bool HasPayload() const { return (P[3] & 0x10) != 0; }
    std::size_t PayloadStart() const { return HasAdaptation() ? 5u + P[4] : 4u; }
};

std::vector<Packet> Split(const std::vector<uint8_t>& stream)
{
    std::vector<Packet> packets;
    for (std::size_t at = 0; at + mpeg::TsPacketSize <= stream.size(); at += mpeg::TsPacketSize)
        packets.push_back(Packet{stream.data() + at});
    return packets;
}
} // namespace

TEST(Crc32, KnownVectorsAndTheResidueOfAWholeSection)
{
    const std::vector<uint8_t> check = Bytes("123456789");
    EXPECT_EQ(mpeg::Crc32(check.data(), check.size()), 0x0376E6E7u); // the catalogued check value
    EXPECT_EQ(mpeg::Crc32(nullptr, 0), 0xFFFFFFFFu);
    const uint8_t zeros[4] = {};
    EXPECT_EQ(mpeg::Crc32(zeros, sizeof zeros), 0xC704DD7Bu);

    std::vector<uint8_t> section = check;
    mpeg::AppendCrc32(section);
    ASSERT_EQ(section.size(), check.size() + 4);
    EXPECT_EQ(section[9], 0x03); // most significant byte first
    EXPECT_EQ(section[12], 0xE7);
    EXPECT_EQ(mpeg::Crc32(section.data(), section.size()), 0u);
}

TEST(SectionWriter, LongAndShortHeadersCarryTheirFieldsAndACorrectCrc)
{
    const std::vector<uint8_t> body = {0x00, 0x01, 0xE1, 0x00};
    const auto pat = mpeg::SectionWriter::Long(mpeg::TablePat, 0x1234, 5, 1, 2, body, false);
    const std::vector<uint8_t> head = {0x00, 0xB0, 0x0D, 0x12, 0x34, 0xC0 | (5 << 1) | 1, 0x01, 0x02};
    ASSERT_EQ(pat.size(), 3u + 0x0D);
    EXPECT_EQ(std::vector<uint8_t>(pat.begin(), pat.begin() + 8), head);
    EXPECT_EQ(std::vector<uint8_t>(pat.begin() + 8, pat.end() - 4), body);
    EXPECT_EQ(mpeg::Crc32(pat.data(), pat.size()), 0u);

    const auto sdt = mpeg::SectionWriter::Long(mpeg::TableSdtActual, 1, 0, 0, 0, {}, true);
    EXPECT_EQ(sdt[1] & 0xF0, 0xF0); // private indicator set

    const auto tdt = mpeg::SectionWriter::Short(mpeg::TableTdt, {1, 2, 3, 4, 5}, false);
    EXPECT_EQ(tdt, (std::vector<uint8_t>{0x70, 0x70, 0x05, 1, 2, 3, 4, 5}));
    const auto tot = mpeg::SectionWriter::Short(mpeg::TableTot, {1, 2}, true);
    EXPECT_EQ(tot.size(), 3u + 2 + 4);
    EXPECT_EQ(tot[2], 6);
    EXPECT_EQ(mpeg::Crc32(tot.data(), tot.size()), 0u);

    // The section_length field has 12 bits and a private section holds at most 4093 bytes after it.
    EXPECT_NO_THROW(mpeg::SectionWriter::Long(0x42, 1, 0, 0, 0, std::vector<uint8_t>(4093 - 9), true));
    EXPECT_THROW(mpeg::SectionWriter::Long(0x42, 1, 0, 0, 0, std::vector<uint8_t>(4093 - 8), true), std::length_error);
    EXPECT_THROW(mpeg::SectionWriter::Short(0x70, std::vector<uint8_t>(4094), false), std::length_error);
}

TEST(SectionWriter, FieldEncodings)
{
    // The DVB example: 1993-10-13 12:45:00 is 0xC079124500.
    std::vector<uint8_t> time;
    mpeg::SectionWriter::PutUtcTime(time, 750516300);
    EXPECT_EQ(time, (std::vector<uint8_t>{0xC0, 0x79, 0x12, 0x45, 0x00}));
    time.clear();
    mpeg::SectionWriter::PutUtcTime(time, -1); // 1969-12-31 23:59:59
    EXPECT_EQ(time, (std::vector<uint8_t>{0x9E, 0x8A, 0x23, 0x59, 0x59}));
    EXPECT_EQ(mpeg::SectionWriter::Bcd(1234, 4), 0x1234u);

    EXPECT_EQ(mpeg::SectionWriter::DvbText("News"), "News");
    const std::string utf8Marker = "\x15";
    EXPECT_EQ(mpeg::SectionWriter::DvbText("Caf\xC3\xA9"), utf8Marker + "Caf\xC3\xA9");
    EXPECT_EQ(mpeg::SectionWriter::DvbText("Caf\xC3\xA9", 5), utf8Marker + "Caf"); // not cut inside a character
}

// Written and read back across the two ends of the 16-bit date: the 32-bit time_t limit, the last
// day before the MJD wraps, the first after, a date far past it and the earliest one the field keeps.
TEST(DvbTime, UtcTimesReadBackAcrossTheDateWrap)
{
    const struct
    {
        const char* Text;
        int64_t Unix;
        uint16_t Mjd;
    } cases[] = {
        {"1993-10-13 12:45:00", 750516300, 0xC079},  {"2038-01-19 03:14:08", 2147483648, 0xFFA2},
        {"2038-04-22 23:59:59", 2155593599, 0xFFFF}, {"2038-04-23 00:00:00", 2155593600, 0x0000},
        {"2090-09-30 18:30:00", 3810479400, 0x4AD1}, {"1948-08-05 00:00:00", -675561600, 0x8000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Text);
        std::vector<uint8_t> field;
        mpeg::SectionWriter::PutUtcTime(field, c.Unix);
        ASSERT_EQ(field.size(), 5u);
        EXPECT_EQ((field[0] << 8) | field[1], c.Mjd);
        EXPECT_EQ(mpeg::ReadUtcTime(field.data()), c.Unix);
    }
    // An undefined time (every bit set) and a clock digit that is no decimal digit read as none.
    const uint8_t undefined[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const uint8_t badDigit[] = {0xC0, 0x79, 0x1A, 0x45, 0x00};
    EXPECT_FALSE(mpeg::ReadUtcTime(undefined));
    EXPECT_FALSE(mpeg::ReadUtcTime(badDigit));
    const uint8_t duration[] = {0x01, 0x30, 0x15};
    EXPECT_EQ(mpeg::ReadBcdDuration(duration), 5415);
}

TEST(TsPacketizer, SectionsSpanPacketsBehindOnePointerFieldWithCountersPerPid)
{
    std::vector<uint8_t> big(400);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i);
    std::vector<uint8_t> stream;
    mpeg::TsPacketizer ts(stream);
    for (int round = 0; round < 9; ++round)
    {
        ts.AddSection(0x11, big); // three packets each
        ts.AddSection(0x12, {0x4E, 0x01});
    }
    ASSERT_EQ(stream.size() % mpeg::TsPacketSize, 0u);
    std::vector<uint8_t> first;
    int expected11 = 0, expected12 = 0;
    for (const Packet& p : Split(stream))
    {
        EXPECT_EQ(p.P[0], mpeg::TsSyncByte);
        EXPECT_TRUE(p.HasPayload());
        EXPECT_FALSE(p.HasAdaptation()); // sections are padded with 0xFF, not adaptation stuffing
        int& expected = p.Pid() == 0x11 ? expected11 : expected12;
        EXPECT_EQ(p.Continuity(), expected);
        expected = (expected + 1) & 0x0F;
        if (p.Pid() == 0x11 && first.size() < big.size() + 1)
            first.insert(first.end(), p.P + 4, p.P + mpeg::TsPacketSize);
        if (p.Pid() == 0x12)
        {
            EXPECT_TRUE(p.UnitStart());
            EXPECT_EQ(p.P[4], 0); // pointer field
            EXPECT_EQ(p.P[5], 0x4E);
            EXPECT_EQ(p.P[7], 0xFF);
            EXPECT_EQ(p.P[mpeg::TsPacketSize - 1], 0xFF);
        }
    }
    EXPECT_EQ(expected11, (9 * 3) & 0x0F); // counters wrapped past 15
    EXPECT_EQ(expected12, 9);
    const auto packets = Split(stream);
    EXPECT_TRUE(packets[0].UnitStart());
    EXPECT_FALSE(packets[1].UnitStart());
    EXPECT_FALSE(packets[2].UnitStart());
    ASSERT_GE(first.size(), big.size() + 1);
    EXPECT_EQ(first[0], 0); // pointer field
    EXPECT_EQ(std::vector<uint8_t>(first.begin() + 1, first.begin() + 1 + static_cast<long>(big.size())), big);
    EXPECT_EQ(first[big.size() + 1], 0xFF);
}

TEST(TsPacketizer, PesCarriesTimestampsPcrAndStuffsWithTheAdaptationField)
{
    std::vector<uint8_t> stream;
    mpeg::TsPacketizer ts(stream);
    const std::vector<uint8_t> data(10, 0xAB);
    const int64_t pts = 0x1'2345'6789; // 33 bits
    const int64_t pcr = 27'000'000LL * 3 + 123;
    ts.AddPes(0x100, mpeg::StreamIdVideoFirst, data.data(), data.size(), pts, pts - 3600, pcr, true);
    const auto packets = Split(stream);
    ASSERT_EQ(packets.size(), 1u);
    const Packet& p = packets[0];
    EXPECT_TRUE(p.UnitStart());
    ASSERT_TRUE(p.HasAdaptation());
    EXPECT_EQ(p.P[5] & 0x50, 0x50); // random access and PCR flags
    const uint64_t base = (uint64_t{p.P[6]} << 25) | (uint64_t{p.P[7]} << 17) | (uint64_t{p.P[8]} << 9) |
                          (uint64_t{p.P[9]} << 1) | (p.P[10] >> 7);
    const unsigned extension = ((p.P[10] & 1u) << 8) | p.P[11];
    EXPECT_EQ(base * 300 + extension, static_cast<uint64_t>(pcr));
    // The payload ends the packet: what it does not fill is adaptation stuffing before it.
    const std::size_t pes = p.PayloadStart();
    ASSERT_EQ(pes, mpeg::TsPacketSize - (9 + 10 + data.size()));
    EXPECT_EQ(std::vector<uint8_t>(p.P + pes, p.P + pes + 4), (std::vector<uint8_t>{0, 0, 1, 0xE0}));
    EXPECT_EQ(p.P[pes + 7], 0xC0); // PTS and DTS
    const uint8_t* t = p.P + pes + 9;
    const uint64_t decoded = (uint64_t{t[0] & 0x0Eu} << 29) | (uint64_t{t[1]} << 22) | (uint64_t{t[2] & 0xFEu} << 14) |
                             (uint64_t{t[3]} << 7) | (t[4] >> 1);
    EXPECT_EQ(decoded, static_cast<uint64_t>(pts));
    EXPECT_EQ(p.P[mpeg::TsPacketSize - 1], 0xAB);

    // A long unit: later packets carry no start indicator and count on.
    const std::vector<uint8_t> picture(1000, 0x11);
    ts.AddPes(0x100, mpeg::StreamIdVideoFirst, picture.data(), picture.size(), pts);
    const auto more = Split(stream);
    ASSERT_GT(more.size(), 2u);
    for (std::size_t i = 1; i < more.size(); ++i)
    {
        EXPECT_EQ(more[i].UnitStart(), i == 1);
        EXPECT_EQ(more[i].Continuity(), static_cast<int>(i));
    }
}
