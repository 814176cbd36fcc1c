/*
 * Cuts payloads into 188-byte transport packets and appends them to FOut, with a continuity
 * counter for each PID that carries over between calls. AddSection, AddPes and AddScrambled all
 * end in AddPayload, where the packets are built. The first packet of a call carries the start
 * flag, PCR and random-access mark; a short last one is filled by adaptation-field stuffing or,
 * for sections, by 0xFF after the payload. Packets go out at once, so calls have to come in stream
 * order.
 */
#include "mpeg/TsPacketizer.h"

#include "win/Invariant.h"

#include <algorithm>
#include <cstring>

namespace mpeg
{
namespace
{
// Spreads 33 bits over five bytes as 3, 15 and 15 bits, each group closed by a marker bit. With
// prefix 2, 90000 becomes 21 00 05 BF 21.
void PutTimestamp(std::vector<uint8_t>& out, unsigned prefix, int64_t ts)
{
    const auto t = static_cast<uint64_t>(ts) & 0x1FFFFFFFFull;
    out.push_back(static_cast<uint8_t>((prefix << 4) | ((t >> 29) & 0x0E) | 0x01));
    out.push_back(static_cast<uint8_t>(t >> 22));
    out.push_back(static_cast<uint8_t>(((t >> 14) & 0xFE) | 0x01));
    out.push_back(static_cast<uint8_t>(t >> 7));
    out.push_back(static_cast<uint8_t>(((t << 1) & 0xFE) | 0x01));
}
} // namespace

void TsPacketizer::AddPayload(uint16_t pid, const uint8_t* payload, std::size_t size, bool start,
                              std::optional<int64_t> pcr, bool randomAccess, uint8_t scrambling, bool sectionStuffing)
{
    QEL_INVARIANT(pid <= MaxPid && FOut);
    std::size_t done = 0;
    bool first = true;
    // The test of first lets an empty payload still produce one packet, which is how a PCR can be
    // sent alone.
    while (done < size || first)
    {
        uint8_t packet[TsPacketSize];
        std::size_t at = 4;
        const bool withPcr = first && pcr.has_value();
        const bool flags = withPcr || (first && randomAccess);
        std::size_t adaptation = flags ? 2 + (withPcr ? 6 : 0) : 0; // length byte + flags + PCR
        std::size_t room = TsPacketSize - 4 - adaptation;
        const std::size_t left = size - done;
        // With 100 bytes left and no flags, the adaptation field takes 84 bytes and room becomes
        // 100, so the payload ends exactly at the packet's end.
        if (left < room && !sectionStuffing)
        {
            // Fill the packet with adaptation-field stuffing instead of payload padding.
            adaptation += room - left;
            room = left;
        }
        const bool hasAdaptation = adaptation > 0;
        packet[0] = TsSyncByte;
        packet[1] = static_cast<uint8_t>(((first && start) ? 0x40 : 0x00) | ((pid >> 8) & 0x1F));
        packet[2] = static_cast<uint8_t>(pid & 0xFF);
        const bool hasPayload = room > 0;
        packet[3] = static_cast<uint8_t>((scrambling << 6) | (hasAdaptation ? 0x20 : 0x00) |
                                         (hasPayload ? 0x10 : 0x00) | (FContinuity[pid] & 0x0F));
        if (hasPayload)
            FContinuity[pid] = static_cast<uint8_t>((FContinuity[pid] + 1) & 0x0F);
        if (hasAdaptation)
        {
            // The length byte does not count itself. When a single byte has to be filled (183
            // left), it is 0 and stands alone, without a flags byte.
            packet[at++] = static_cast<uint8_t>(adaptation - 1);
            if (adaptation > 1)
            {
                packet[at++] = static_cast<uint8_t>((first && randomAccess ? 0x40 : 0x00) | (withPcr ? 0x10 : 0x00));
                if (withPcr)
                {
                    // The PCR counts at 27 MHz and is sent as a 33-bit 90 kHz base and a remainder
                    // below 300: 27000150 gives 90000 and 150.
                    const auto base = static_cast<uint64_t>(*pcr / 300) & 0x1FFFFFFFFull;
                    const auto ext = static_cast<uint64_t>(*pcr % 300);
                    packet[at++] = static_cast<uint8_t>(base >> 25);
                    packet[at++] = static_cast<uint8_t>(base >> 17);
                    packet[at++] = static_cast<uint8_t>(base >> 9);
                    packet[at++] = static_cast<uint8_t>(base >> 1);
                    packet[at++] = static_cast<uint8_t>(((base & 1) << 7) | 0x7E | (ext >> 8));
                    packet[at++] = static_cast<uint8_t>(ext & 0xFF);
                }
                const std::size_t end = 4 + adaptation;
                std::memset(packet + at, 0xFF, end - at);
                at = end;
            }
        }
        const std::size_t take = std::min(room, left);
        if (take)
            std::memcpy(packet + at, payload + done, take);
        at += take;
        done += take;
        if (at < TsPacketSize)
            std::memset(packet + at, 0xFF, TsPacketSize - at); // section stuffing
        FOut->insert(FOut->end(), packet, packet + TsPacketSize);
        first = false;
        if (!hasPayload && done >= size)
            break;
    }
}

void TsPacketizer::AddSection(uint16_t pid, const std::vector<uint8_t>& section)
{
    std::vector<uint8_t> payload;
    payload.reserve(section.size() + 1);
    // Zero says the section starts right after this byte. The pointer takes one of the 184 payload
    // bytes, so a section of up to 183 bytes fits in one packet.
    payload.push_back(0); // pointer field
    payload.insert(payload.end(), section.begin(), section.end());
    AddPayload(pid, payload.data(), payload.size(), true, std::nullopt, false, 0, true);
}

void TsPacketizer::AddPes(uint16_t pid, uint8_t streamId, const uint8_t* data, std::size_t size, int64_t pts,
                          std::optional<int64_t> dts, std::optional<int64_t> pcr, bool randomAccess,
                          std::size_t headerStuffing)
{
    std::vector<uint8_t> pes;
    pes.reserve(size + 19 + headerStuffing);
    const std::size_t timestamps = dts ? 10 : 5;
    const std::size_t headerData = timestamps + headerStuffing;
    // Counts the bytes after the length field: two flag bytes, the header length byte, timestamps,
    // stuffing and data. With a PTS alone, no stuffing and 100 data bytes it is 108.
    const std::size_t length = 3 + headerData + size;
    pes.insert(pes.end(), {0x00, 0x00, 0x01, streamId});
    // Video may exceed what the length field holds: 0 means unbounded there.
    const std::size_t field = length > 0xFFFF ? 0 : length;
    pes.push_back(static_cast<uint8_t>(field >> 8));
    pes.push_back(static_cast<uint8_t>(field & 0xFF));
    pes.push_back(0x84); // data aligned
    pes.push_back(dts ? 0xC0 : 0x80);
    // One byte holds this, so headerStuffing may be at most 250 with a PTS alone and 245 with a
    // DTS.
    pes.push_back(static_cast<uint8_t>(headerData));
    // The prefix tells a reader what follows: 2 for a lone PTS, 3 for a PTS with a DTS after it, 1
    // for that DTS.
    PutTimestamp(pes, dts ? 0x3 : 0x2, pts);
    if (dts)
        PutTimestamp(pes, 0x1, *dts);
    pes.insert(pes.end(), headerStuffing, 0xFF);
    pes.insert(pes.end(), data, data + size);
    AddPayload(pid, pes.data(), pes.size(), true, pcr, randomAccess, 0, false);
}

void TsPacketizer::AddScrambled(uint16_t pid, const uint8_t* data, std::size_t size, std::optional<int64_t> pcr)
{
    // The data goes out as given; 0x2 only marks the packets as scrambled, in the top two bits of
    // their fourth byte.
    AddPayload(pid, data, size, true, pcr, false, 0x2, false);
}
} // namespace mpeg
