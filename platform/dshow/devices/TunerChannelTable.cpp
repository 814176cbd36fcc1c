/*
 * Turns a country, an input type and a channel number into a video carrier, and an analog standard
 * into the distance of its sound carrier. The channel is first held against the range of the input
 * type; cable channels of NTSC-plan countries then use the table here, and all other lookups go to
 * the broadcast plan. Zero stands for no carrier throughout. The functions keep no state, so they
 * can be called in any order.
 */
#include "dshow/devices/TunerChannelTable.h"

#include "broadcast/ChannelPlan.h"
#include "dshow/analog/AnalogVideoDecoder.h"

namespace dshow::devices
{
namespace
{
bool UsesNtscPlan(LONG countryCode)
{
    // The broadcast plan tells: its channel 2 is 55.25 MHz only in the NTSC plan.
    return broadcast::ChannelPlan::VideoFrequencyHz(countryCode, 2) == 55250000u;
}

// The standard cable plan of the NTSC countries (channels 1 to 125).
uint32_t NtscCableHz(LONG ch)
{
    // Carriers inside a block are 6 MHz apart. Channel 16 in the block from 14 gives 121.25 + 2 *
    // 6 = 133.25 MHz.
    auto at = [ch](LONG first, uint32_t baseHz) { return baseHz + 6000000u * static_cast<uint32_t>(ch - first); };
    if (ch == 1)
        return 73250000u;
    if (ch >= 2 && ch <= 4)
        return at(2, 55250000u);
    // A block of its own, because channel 5 does not follow channel 4 in 6 MHz steps: 4 is at
    // 67.25 MHz and 5 at 77.25.
    if (ch >= 5 && ch <= 6)
        return at(5, 77250000u);
    if (ch >= 7 && ch <= 13)
        return at(7, 175250000u);
    if (ch >= 14 && ch <= 22)
        return at(14, 121250000u);
    if (ch >= 23 && ch <= 36)
        return at(23, 217250000u);
    if (ch >= 37 && ch <= 65)
        return at(37, 301250000u);
    if (ch >= 66 && ch <= 94)
        return at(66, 469250000u);
    // Numbers and frequencies do not rise together: 95 to 99 lie at 91.25 to 115.25 MHz, below
    // channel 14.
    if (ch >= 95 && ch <= 99)
        return at(95, 91250000u);
    if (ch >= 100 && ch <= 125)
        return at(100, 649250000u);
    return 0;
}
} // namespace

ChannelRange ChannelRangeFor(TunerInputType input)
{
    return input == TunerInputCable ? ChannelRange{1, 125} : ChannelRange{2, 69};
}

// The range test comes first, so a number outside the input's range gives 0 even if the broadcast
// plan knows it.
uint32_t ChannelVideoFrequencyHz(LONG countryCode, TunerInputType input, LONG channel)
{
    const ChannelRange range = ChannelRangeFor(input);
    if (channel < range.Min || channel > range.Max)
        return 0;
    if (input == TunerInputCable && UsesNtscPlan(countryCode))
        return NtscCableHz(channel);
    return broadcast::ChannelPlan::VideoFrequencyHz(countryCode, channel);
}

// The masks are tested in turn, so a value with several bits set gets the offset of the first
// match: PAL_B together with PAL_I gives 5.5 MHz. A value matching no mask, 0 included, falls
// through to 6.5 MHz.
uint32_t SoundCarrierOffsetHz(LONG standard)
{
    constexpr LONG FourAndHalf = AnalogVideo_NTSC_M | AnalogVideo_NTSC_M_J | AnalogVideo_NTSC_433 | AnalogVideo_PAL_M |
                                 AnalogVideo_PAL_N | AnalogVideo_PAL_N_COMBO | AnalogVideo_PAL_60;
    constexpr LONG FiveAndHalf = AnalogVideo_PAL_B | AnalogVideo_PAL_G | AnalogVideo_PAL_H | AnalogVideo_SECAM_B |
                                 AnalogVideo_SECAM_G | AnalogVideo_SECAM_H;
    if (standard & FourAndHalf)
        return 4500000u;
    if (standard & FiveAndHalf)
        return 5500000u;
    if (standard & AnalogVideo_PAL_I)
        return 6000000u;
    return 6500000u; // D, K, K1, L, L1
}
} // namespace dshow::devices
