/*
 * Scales samples in place, rounding towards zero (-5 at volume 50 of 100 becomes -2), silences on
 * mute and never amplifies.
 */
#include "media/player/AudioGain.h"

#include <algorithm>

namespace media
{
void ApplyGain(std::span<std::int16_t> samples, int volume, bool mute, int fullVolume)
{
    if (mute || volume <= 0)
    {
        std::fill(samples.begin(), samples.end(), std::int16_t{0});
        return;
    }
    if (volume >= fullVolume)
        return;
    for (std::int16_t& sample : samples)
        sample = static_cast<std::int16_t>(sample * volume / fullVolume);
}
} // namespace media
