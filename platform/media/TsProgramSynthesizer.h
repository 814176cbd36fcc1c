#pragma once
// A demultiplexer output carries only the packets of the PIDs routed to it: the elementary
// streams of one service, without PAT and PMT. This turns such packets back into a transport
// stream any reader can open: it recognises each PID's stream by its PES stream id and inserts a
// PAT and a PMT for them before the first packets and then at regular intervals. The first
// tables wait until both video and sound were seen, since readers take the first PMT as final.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace media
{
class TsProgramSynthesizer
{
public:
    explicit TsProgramSynthesizer(bool audioOnly = false);

    // Appends the packets with the tables inserted to out. Bytes that do not make whole packets
    // are kept for the next call.
    void Process(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out);

    // 0x02 MPEG-2 video, 0x03 MPEG audio, by PID.
    const std::map<int, int>& Streams() const { return FStreams; }

private:
    void HandlePacket(const std::uint8_t* packet, std::vector<std::uint8_t>& out);
    void WriteTables(std::vector<std::uint8_t>& out);
    void WriteSection(int pid, const std::vector<std::uint8_t>& section, std::uint8_t& counter,
                      std::vector<std::uint8_t>& out);

    bool FAudioOnly;
    std::vector<std::uint8_t> FPending;
    std::map<int, int> FStreams;
    int FPcrPid = 0x1FFF;
    int FPacketsSinceTables = 0;
    bool FChanged = false;
    bool FReleased = false;       // the first tables are out
    std::vector<std::uint8_t> FHeld; // packets before the first tables
    int FUnitStarts = 0;
    std::uint8_t FPatCounter = 0;
    std::uint8_t FPmtCounter = 0;
    std::uint8_t FVersion = 0;
};

// The CRC-32 of MPEG-2 sections.
std::uint32_t MpegCrc32(const std::uint8_t* data, std::size_t size);
} // namespace media
