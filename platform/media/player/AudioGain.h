#pragma once
// Mute and volume applied to 16-bit samples before they are played.

#include <cstdint>
#include <span>

namespace media
{
// volume 0..fullVolume scales linearly; mute makes silence.
void ApplyGain(std::span<std::int16_t> samples, int volume, bool mute, int fullVolume = 100);
} // namespace media
