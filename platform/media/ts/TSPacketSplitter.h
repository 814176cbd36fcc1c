#pragma once
// Cuts the bytes of received samples into 188-byte transport packets. A sample may end inside a
// packet (the rest waits for the next sample) and the stream may start anywhere: bytes are
// skipped until a sync byte (0x47) is found that another one follows a packet later.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "mpeg/MpegNumbers.h"

namespace media
{
class TSPacketSplitter
{
public:
    static constexpr std::size_t PacketSize = mpeg::TsPacketSize;
    static constexpr uint8_t SyncByte = mpeg::TsSyncByte;

    struct Counts
    {
        uint64_t SyncLosses = 0;
        uint64_t SkippedBytes = 0;
    };

    // Calls onPacket(const uint8_t* packet) for each whole packet, in stream order.
    template <class OnPacket>
    void Split(const uint8_t* data, std::size_t size, Counts& counts, OnPacket&& onPacket)
    {
        std::size_t i = 0;
        if (FCarried > 0)
        {
            const std::size_t need = PacketSize - FCarried;
            if (size < need)
            {
                std::memcpy(FCarry.data() + FCarried, data, size);
                FCarried += size;
                return;
            }
            std::memcpy(FCarry.data() + FCarried, data, need);
            FCarried = 0;
            i = need;
            onPacket(static_cast<const uint8_t*>(FCarry.data()));
        }
        while (i < size)
        {
            if (data[i] != SyncByte)
            {
                ++counts.SyncLosses;
                std::size_t j = i + 1;
                while (j < size &&
                       !(data[j] == SyncByte && (size - j <= PacketSize || data[j + PacketSize] == SyncByte)))
                    ++j;
                counts.SkippedBytes += j - i;
                i = j;
                continue;
            }
            if (size - i < PacketSize)
            {
                std::memcpy(FCarry.data(), data + i, size - i);
                FCarried = size - i;
                return;
            }
            onPacket(data + i);
            i += PacketSize;
        }
    }

    // Drops a partial packet.
    void Reset() { FCarried = 0; }

private:
    std::array<uint8_t, PacketSize> FCarry{};
    std::size_t FCarried = 0;
};
} // namespace media
