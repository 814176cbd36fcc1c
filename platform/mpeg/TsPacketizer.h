#pragma once
// Cuts sections and PES packets into 188-byte transport-stream packets, keeping a continuity
// counter per packet identifier.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "mpeg/MpegNumbers.h"

namespace mpeg
{
class TsPacketizer
{
public:
    TsPacketizer() = default;
    explicit TsPacketizer(std::vector<uint8_t>& out) : FOut(&out) {}
    // Where the packets go from now on; the continuity counters carry on.
    void SetOutput(std::vector<uint8_t>& out) { FOut = &out; }

    // One section after a pointer field of 0, in as many packets as it takes; the last packet is
    // filled with 0xFF.
    void AddSection(uint16_t pid, const std::vector<uint8_t>& section);
    // One PES packet; pts/dts in 90 kHz units; pcr in 27 MHz units goes into the first packet's
    // adaptation field; randomAccess marks an entry point (I-frame); headerStuffing pads the PES
    // header with that many bytes (teletext wants a header of 45 bytes).
    void AddPes(uint16_t pid, uint8_t streamId, const uint8_t* data, std::size_t size, int64_t pts,
                std::optional<int64_t> dts = std::nullopt, std::optional<int64_t> pcr = std::nullopt,
                bool randomAccess = false, std::size_t headerStuffing = 0);
    // Payload bytes sent as they are with the scrambling bits set (a service without its key).
    void AddScrambled(uint16_t pid, const uint8_t* data, std::size_t size, std::optional<int64_t> pcr);

private:
    // Writes packets carrying payload[0..size); the first gets the start indicator when start.
    void AddPayload(uint16_t pid, const uint8_t* payload, std::size_t size, bool start, std::optional<int64_t> pcr,
                    bool randomAccess, uint8_t scrambling, bool sectionStuffing);

    std::vector<uint8_t>* FOut = nullptr;
    std::array<uint8_t, MaxPid + 1> FContinuity{};
};
} // namespace mpeg
