#pragma once
// Mute and volume as the registry value "SoundData" keeps them: 4 bytes, bytes 0-1 mute (written
// 0 or 1; a non-zero low byte reads as muted), bytes 2-3 the volume as unsigned 16 bits.

#include <cstdint>
#include <vector>

struct TSoundData
{
    // Takes a saved value; a value that is not 4 bytes long gives the defaults.
    static TSoundData Read(const std::vector<std::uint8_t>& Bytes);
    std::vector<std::uint8_t> Write() const;

    bool Muted = false;
    int Volume = 32767;
};
