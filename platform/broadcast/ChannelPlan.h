#pragma once
// Channel plans: analog video carriers per country and ATSC digital channel centres.
#include <cstdint>

namespace broadcast
{
class ChannelPlan
{
public:
    // Video carrier of an analog broadcast channel in the plan of a country code (1 USA and the
    // other NTSC-M countries; the European countries on CCIR channels); 0 when there is none.
    static uint32_t VideoFrequencyHz(int countryCode, int channel);
    // Centre frequency of an ATSC physical channel (2-69) in kHz; 0 outside the plan.
    static uint32_t AtscCentreKHz(int physicalChannel);
};
} // namespace broadcast
