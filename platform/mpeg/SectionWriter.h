#pragma once
// Frames table bodies as MPEG-2 private sections: header, section length and CRC-32.
#include <cstdint>
#include <string>
#include <vector>

namespace mpeg
{
class SectionWriter
{
public:
    // A section with the long header (table id extension, version, section numbers) and CRC.
    // privateIndicator is 0 for PAT/PMT and 1 for DVB SI and ATSC PSIP.
    static std::vector<uint8_t> Long(uint8_t tableId, uint16_t extension, uint8_t version, uint8_t number,
                                     uint8_t lastNumber, const std::vector<uint8_t>& body, bool privateIndicator);
    // A section with the short header; withCrc appends a CRC-32 (TOT) or not (TDT).
    static std::vector<uint8_t> Short(uint8_t tableId, const std::vector<uint8_t>& body, bool withCrc);
    // Text for a DVB string field: plain when ASCII, else marked as UTF-8 (character table 0x15).
    static std::string DvbText(const std::string& utf8, std::size_t maxBytes = 255);
    // 16-bit MJD followed by hh:mm:ss in BCD: the DVB time stamp of a UTC time in seconds since 1970
    // (1948-08-05 to 2128-01-09; see MjdCycle).
    static void PutUtcTime(std::vector<uint8_t>& out, int64_t unixSeconds);
    static uint32_t Bcd(uint32_t value, int digits);
};
} // namespace mpeg
