#pragma once
// The tuner's channel tables: the channel range and the video carrier of a channel, by country
// and input type, and the sound carrier of each analog standard.
//
// Antenna: channels 2 to 69 of the country's broadcast plan. Cable: channels 1 to 125; the
// NTSC-plan countries use the standard cable plan of those countries, the others the broadcast
// plan's carriers for the numbers it knows. A channel in the range without a carrier (a gap of
// the plan) tunes to nothing: no station, noise.

#include "dshow/analog/TVTuner.h"

#include <cstdint>

namespace dshow::devices
{
struct ChannelRange
{
    LONG Min = 0;
    LONG Max = 0;
};

ChannelRange ChannelRangeFor(TunerInputType input);
// 0 when the channel has no carrier (inside the range or not).
uint32_t ChannelVideoFrequencyHz(LONG countryCode, TunerInputType input, LONG channel);
// The distance of the sound carrier above the video carrier for an AnalogVideoStandard bit.
uint32_t SoundCarrierOffsetHz(LONG standard);
} // namespace dshow::devices
