#pragma once
// A demultiplexer output carries only the packets of the PIDs routed to it: the elementary
// streams of one service, without PAT and PMT. This turns such packets back into a transport
// stream any reader can open: it recognises each PID's stream by its PES stream id and inserts a
// PAT and a PMT for them before the first packets, then at regular intervals and before every
// picture group (so that a reader can start at any of them). The first
// tables wait until both video and sound were seen, since readers take the first PMT as final.
// Scrambled packets of a PID whose stream is unknown go on untouched and unlisted; what it hands
// on tells whether it carries anything a reader can play (a service with no key: nothing).

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "mpeg/MpegNumbers.h"
#include "mpeg/TsPacketizer.h"

namespace media
{
class TsProgramSynthesizer
{
public:
    explicit TsProgramSynthesizer(bool audioOnly = false);

    // Appends the packets with the tables inserted to out. Bytes that do not make whole packets
    // are kept for the next call. Returns whether what it appended carries stream data that is
    // not scrambled.
    bool Process(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out);

    // The stream type of each PID: MPEG-2 video or MPEG audio.
    const std::map<int, int>& Streams() const { return FStreams; }

private:
    void HandlePacket(const std::uint8_t* packet, std::vector<std::uint8_t>& out);
    void WriteTables(std::vector<std::uint8_t>& out);

    bool FAudioOnly;
    std::vector<std::uint8_t> FPending;
    std::map<int, int> FStreams;
    int FPcrPid = mpeg::PidNull;
    int FPacketsSinceTables = 0;
    bool FChanged = false;
    bool FReleased = false;          // the first tables are out
    std::vector<std::uint8_t> FHeld; // packets before the first tables
    bool FHeldPlayable = false;      // FHeld has stream data that is not scrambled
    bool FPlayable = false;          // of the packets appended by this Process
    int FUnitStarts = 0;
    mpeg::TsPacketizer FTables; // writes the PAT and PMT, counting their packets
    std::uint8_t FVersion = 0;
};
} // namespace media
