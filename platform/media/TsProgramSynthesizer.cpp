/*
 * Gives an MPEG transport stream fresh program tables. Process collects input into whole packets,
 * and HandlePacket recognises video and audio PIDs by their PES headers, passes their packets on
 * and drops the rest. WriteTables puts a new PAT and PMT in front of them, again whenever the
 * streams change and at regular intervals. State carries over between calls, so the data must
 * arrive in stream order.
 */
#include "media/TsProgramSynthesizer.h"

#include <cstring>

namespace media
{
namespace
{
constexpr int PacketSize = 188;
// Incoming packets on this PID are dropped, so they cannot mix with the PMT written here.
constexpr int PmtPid = 0x1FF0;
constexpr int ProgramNumber = 1;
// Tables again after this many packets (a few times a second at service bit rates).
constexpr int TableInterval = 400;
// Units (pictures, audio frames) held back at most while a stream kind of the service is still
// unseen: about a second of a service's sound.
constexpr int HoldUnitStarts = 40;
} // namespace

// The CRC that ends a PAT or PMT section: highest bit first, starting from all ones, with no final
// inversion. Run over a section including its stored CRC, it gives 0.
std::uint32_t MpegCrc32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
    {
        crc ^= static_cast<std::uint32_t>(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

TsProgramSynthesizer::TsProgramSynthesizer(bool audioOnly) : FAudioOnly(audioOnly) {}

void TsProgramSynthesizer::Process(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out)
{
    // Input may be cut anywhere, so a partial packet waits for the next call: of 200 bytes that
    // begin with a packet, 188 are handled and 12 stay.
    FPending.insert(FPending.end(), data, data + size);
    std::size_t pos = 0;
    while (FPending.size() - pos >= PacketSize)
    {
        if (FPending[pos] != 0x47)
        {
            ++pos; // lost sync: look for the next sync byte
            continue;
        }
        HandlePacket(FPending.data() + pos, out);
        pos += PacketSize;
    }
    // Erased once after the loop, because HandlePacket is given pointers into FPending.
    FPending.erase(FPending.begin(), FPending.begin() + static_cast<std::ptrdiff_t>(pos));
}

void TsProgramSynthesizer::HandlePacket(const std::uint8_t* p, std::vector<std::uint8_t>& out)
{
    // The PID is 13 bits, five from byte 1 and eight from byte 2: 0x41 0x00 gives 0x100, the 0x40
    // being the unit start flag.
    const int pid = ((p[1] & 0x1F) << 8) | p[2];
    if (pid == 0 || pid == PmtPid || pid == 0x1FFF)
        return; // tables are ours; padding carries nothing
    const bool unitStart = (p[1] & 0x40) != 0;
    // Bit 1 says an adaptation field is present, bit 0 a payload; 3 means both.
    const int adaptation = (p[3] >> 4) & 3;
    int payload = 4;
    if (adaptation & 2)
    {
        const int length = p[4];
        // The flags byte exists only when the length is above 0. The first PID seen carrying a
        // clock reference is kept.
        if (length > 0 && (p[5] & 0x10) && FPcrPid == 0x1FFF)
        {
            FPcrPid = pid;
            FChanged = true;
        }
        // The length does not count its own byte: a length of 7 puts the payload at offset 12.
        payload = 5 + length;
    }
    // The length comes from the stream and may point past the packet, so the bound is tested
    // before the four bytes of start code and stream id are read. A PID already known is not
    // classified again.
    if (unitStart && (adaptation & 1) && payload + 4 <= PacketSize && p[payload] == 0 && p[payload + 1] == 0 &&
        p[payload + 2] == 1 && !FStreams.count(pid))
    {
        const int streamId = p[payload + 3];
        int type = 0;
        // The stream id range alone decides: video is listed as type 0x02 (MPEG-2 video), audio as
        // 0x03 (MPEG-1 audio). Other ids, such as 0xBD for private data, leave type 0 and the PID
        // stays unknown.
        if (streamId >= 0xE0 && streamId <= 0xEF && !FAudioOnly)
            type = 0x02;
        else if (streamId >= 0xC0 && streamId <= 0xDF)
            type = 0x03;
        if (type)
        {
            FStreams[pid] = type;
            FChanged = true;
        }
    }
    // Drops the service's other PIDs, and also packets of a wanted stream that come before its
    // first unit start.
    if (!FStreams.count(pid))
        return;
    if (!FReleased)
    {
        // A reader takes the first PMT as the whole service and looks no further: hold the
        // packets back until the service's streams are all known (or long enough to be sure
        // one kind is missing), so that the first PMT lists them all.
        FHeld.insert(FHeld.end(), p, p + PacketSize);
        if (unitStart)
            ++FUnitStarts;
        bool video = false, audio = false;
        for (const auto& [streamPid, type] : FStreams)
            (type == 0x02 ? video : audio) = true;
        // With FAudioOnly one audio stream is enough. Otherwise a service with sound but no
        // picture is released at its 40th unit start.
        if (!(audio && (video || FAudioOnly)) && FUnitStarts < HoldUnitStarts)
            return;
        FReleased = true;
        WriteTables(out);
        out.insert(out.end(), FHeld.begin(), FHeld.end());
        // WriteTables has just reset the counter, so the packets written after it are counted
        // here. The current packet is among them, hence the return.
        FPacketsSinceTables = static_cast<int>(FHeld.size() / PacketSize);
        FHeld.clear();
        FHeld.shrink_to_fit();
        return;
    }
    // A stream found after the release is announced before its first packet goes out.
    if (FChanged || FPacketsSinceTables >= TableInterval)
        WriteTables(out);
    out.insert(out.end(), p, p + PacketSize);
    ++FPacketsSinceTables;
}

void TsProgramSynthesizer::WriteTables(std::vector<std::uint8_t>& out)
{
    // Readers parse a table again when its version changes, so plain repeats keep the number. It
    // has five bits: 31 is followed by 0.
    if (FChanged)
        FVersion = static_cast<std::uint8_t>((FVersion + 1) & 0x1F);
    FChanged = false;
    FPacketsSinceTables = 0;

    // The two zero bytes after 0xB0 are filled in by WriteSection. The low bit of 0xC1 marks the
    // table as current; version 3 gives 0xC7.
    std::vector<std::uint8_t> pat = {0x00, 0xB0, 0x00, 0x00, 0x01, static_cast<std::uint8_t>(0xC1 | (FVersion << 1)),
                                     0x00, 0x00, 0x00, ProgramNumber, static_cast<std::uint8_t>(0xE0 | (PmtPid >> 8)),
                                     static_cast<std::uint8_t>(PmtPid & 0xFF)};
    WriteSection(0, pat, FPatCounter, out);

    int pcr = FPcrPid;
    // Packets of an unlisted PID are not passed on, so naming it as the clock source would lead
    // readers to nothing; 0x1FFF says there is none.
    if (pcr != 0x1FFF && !FStreams.count(pcr))
        pcr = 0x1FFF;
    std::vector<std::uint8_t> pmt = {0x02, 0xB0, 0x00, 0x00, ProgramNumber,
                                     static_cast<std::uint8_t>(0xC1 | (FVersion << 1)), 0x00, 0x00,
                                     static_cast<std::uint8_t>(0xE0 | (pcr >> 8)), static_cast<std::uint8_t>(pcr & 0xFF),
                                     0xF0, 0x00};
    for (const auto& [pid, type] : FStreams)
    {
        pmt.push_back(static_cast<std::uint8_t>(type));
        pmt.push_back(static_cast<std::uint8_t>(0xE0 | (pid >> 8)));
        pmt.push_back(static_cast<std::uint8_t>(pid & 0xFF));
        pmt.push_back(0xF0);
        pmt.push_back(0x00);
    }
    WriteSection(PmtPid, pmt, FPmtCounter, out);
}

void TsProgramSynthesizer::WriteSection(int pid, const std::vector<std::uint8_t>& body, std::uint8_t& counter,
                                        std::vector<std::uint8_t>& out)
{
    std::vector<std::uint8_t> section = body;
    // The 12-byte PAT body gives 12 - 3 + 4 = 13; a PMT with two streams has 22 bytes and gives
    // 23.
    const std::size_t length = section.size() - 3 + 4; // after the length field, with the CRC
    section[1] = static_cast<std::uint8_t>((section[1] & 0xF0) | ((length >> 8) & 0x0F));
    section[2] = static_cast<std::uint8_t>(length & 0xFF);
    // The CRC covers the length bytes, so they must be set first.
    const std::uint32_t crc = MpegCrc32(section.data(), section.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        section.push_back(static_cast<std::uint8_t>(crc >> shift));

    std::uint8_t packet[PacketSize];
    // The 0xFF bytes left behind the section are stuffing that readers skip.
    std::memset(packet, 0xFF, sizeof packet);
    packet[0] = 0x47;
    // 0x40 marks the start of a section, which is why a pointer field follows the header.
    packet[1] = static_cast<std::uint8_t>(0x40 | (pid >> 8));
    packet[2] = static_cast<std::uint8_t>(pid & 0xFF);
    // Readers detect lost packets by this 4-bit counter, which runs per PID; the PAT and PMT
    // therefore each have their own.
    packet[3] = static_cast<std::uint8_t>(0x10 | (counter & 0x0F));
    counter = static_cast<std::uint8_t>((counter + 1) & 0x0F);
    packet[4] = 0; // pointer field
    std::memcpy(packet + 5, section.data(), section.size());
    out.insert(out.end(), packet, packet + PacketSize);
}
} // namespace media
