#pragma once
// One EBU teletext page carried the DVB way: the data field of a PES packet (data identifier 0x10)
// holding the page's header packet (page number, the service's name and the time) and a few text
// rows as data units of 46 bytes. Calls alternate between the whole page and a time-filling header
// (page FF of the magazine), which ends the page for the receivers: it is shown each second call.
#include <cstdint>
#include <string>
#include <vector>

namespace broadcast
{
class TeletextPage
{
public:
    // magazine 1-8, page 0x00-0xFF (tens and units as hex digits: 0x00 is page 100 of magazine 1).
    TeletextPage(std::string serviceName, int magazine, int page);

    // The PES data field for one picture period: data identifier, then the header packet with the
    // time "hh:mm:ss" and the rows, or the time-filling header and stuffing. Always the same size.
    std::vector<uint8_t> DataField(const std::string& time);

    // Bytes of PES header stuffing that make the PES header 45 bytes long with a PTS, as the
    // receivers of teletext expect.
    static constexpr std::size_t PesHeaderStuffing = 31;
    static constexpr std::size_t DataUnitSize = 46;

private:
    void PutPacket(std::vector<uint8_t>& out, int packetNumber, int lineOffset, const uint8_t (&block)[40]) const;
    void PutHeader(std::vector<uint8_t>& out, int page, const std::string& time) const;

    std::string FServiceName;
    int FMagazine;
    int FPage;
    std::vector<std::string> FRows;
    bool FFillerNext = false;
};
} // namespace broadcast
