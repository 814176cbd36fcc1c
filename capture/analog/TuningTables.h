#pragma once
// The fixed tuning tables of the analog server: the 20 named analog video standards, the tuner
// modes, and the 241 countries with their dialling codes (the tuner's country code and tuning
// space) and analog standards. The engine copies them into its own lists when a device is
// initialised.

#include "dshow/analog/AnalogVideoDecoder.h"
#include "dshow/analog/TVTuner.h"

#include <span>
#include <string>
#include <vector>

namespace analog
{
struct VideoStandardRow
{
    const char* Name;
    LONG Standard; // one AnalogVideoStandard bit
};

struct TunerModeRow
{
    const char* Name;
    AMTunerModeType Mode;
};

struct CountryRow
{
    const char* Name;
    LONG Code;     // the international dialling code
    LONG Standard; // the country's AnalogVideoStandard bit
};

// "NTSC_M" 0x1 to "PAL_N_COMBO" 0x100000, lowest bit first.
std::span<const VideoStandardRow> NamedVideoStandards();
// The standards of the bit set that the fixed list names, lowest bit first.
std::vector<VideoStandardRow> VideoStandardsOf(LONG available);
// The rows a tuner's GetAvailableModes answer gives: "Default" for 0, "TV" when the TV bit is set,
// nothing otherwise. Both rows put AMTUNER_MODE_DEFAULT.
std::vector<TunerModeRow> TunerModesOf(LONG available);
// The 241 countries; index 230 is "United States".
std::span<const CountryRow> Countries();
constexpr unsigned InitialCountry = 230;
} // namespace analog
