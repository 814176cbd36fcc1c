/*
 * Computes channel frequencies from the first channel of each contiguous band plus a fixed
 * spacing. Analog lookups first choose a plan by country code; ATSC centres use a single table.
 * The functions keep no state and return 0 for channels in no band.
 */
#include "broadcast/ChannelPlan.h"

namespace broadcast
{
namespace
{
// Every code not listed here gets the CCIR plan; an unknown country is not an error.
bool UsesNtscPlan(int countryCode)
{
    // USA/Canada (1), Mexico (52), Japan is not NTSC-M but is left out, Korea (82), Taiwan (886).
    return countryCode == 1 || countryCode == 52 || countryCode == 82 || countryCode == 886;
}
} // namespace

uint32_t ChannelPlan::VideoFrequencyHz(int countryCode, int channel)
{
    if (UsesNtscPlan(countryCode))
    {
        if (channel >= 2 && channel <= 4)
            return 55250000u + 6000000u * static_cast<uint32_t>(channel - 2);
        if (channel >= 5 && channel <= 6)
            return 77250000u + 6000000u * static_cast<uint32_t>(channel - 5);
        if (channel >= 7 && channel <= 13)
            return 175250000u + 6000000u * static_cast<uint32_t>(channel - 7);
        if (channel >= 14 && channel <= 69)
            return 471250000u + 6000000u * static_cast<uint32_t>(channel - 14);
        // Ends the NTSC case here, so that a channel missing from it never falls through to the
        // CCIR bands.
        return 0;
    }
    // CCIR: band I E2-E4, band III E5-E12, bands IV/V 21-69.
    if (channel >= 2 && channel <= 4)
        return 48250000u + 7000000u * static_cast<uint32_t>(channel - 2);
    // Channel 12 gives 175.25 + 7 * 7 = 224.25 MHz.
    if (channel >= 5 && channel <= 12)
        return 175250000u + 7000000u * static_cast<uint32_t>(channel - 5);
    if (channel >= 21 && channel <= 69)
        return 471250000u + 8000000u * static_cast<uint32_t>(channel - 21);
    return 0;
}

// Each centre lies 1750 kHz above the NTSC video carrier of the same channel: channel 14 has
// 473000 against 471250 kHz.
uint32_t ChannelPlan::AtscCentreKHz(int ch)
{
    if (ch >= 2 && ch <= 4)
        return 57000u + 6000u * static_cast<uint32_t>(ch - 2);
    if (ch >= 5 && ch <= 6)
        return 79000u + 6000u * static_cast<uint32_t>(ch - 5);
    if (ch >= 7 && ch <= 13)
        return 177000u + 6000u * static_cast<uint32_t>(ch - 7);
    if (ch >= 14 && ch <= 69)
        return 473000u + 6000u * static_cast<uint32_t>(ch - 14);
    return 0;
}
} // namespace broadcast
