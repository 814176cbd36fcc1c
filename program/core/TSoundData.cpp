/*
 * Converts the mute flag and volume to and from a four-byte record with the volume's low byte
 * first.
 */
#include "core/TSoundData.h"

TSoundData TSoundData::Read(const std::vector<std::uint8_t>& Bytes)
{
    TSoundData Sound;
    if (Bytes.size() != 4)
        return Sound;
    Sound.Muted = Bytes[0] != 0;
    // Bytes FF 7F give 0x7FFF, which is 32767.
    Sound.Volume = Bytes[2] | Bytes[3] << 8;
    return Sound;
}

std::vector<std::uint8_t> TSoundData::Write() const
{
    // Without the clamp the byte casts would wrap, and 65536 would be saved as 0.
    const int Clamped = Volume < 0 ? 0 : (Volume > 0xFFFF ? 0xFFFF : Volume);
    return {static_cast<std::uint8_t>(Muted ? 1 : 0), 0, static_cast<std::uint8_t>(Clamped & 0xFF),
            static_cast<std::uint8_t>(Clamped >> 8)};
}
