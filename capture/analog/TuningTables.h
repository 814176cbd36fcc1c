#pragma once
// The fixed tuning tables of the analog server: the analog video standards a card offers (out of
// the 20 named ones of dshow/analog), the tuner modes, and the 241 countries with their dialling
// codes (the tuner's country code and tuning space) and analog standards. The engine copies them
// into its own lists when a device is initialised.

#include "dshow/analog/AnalogVideoDecoder.h"
#include "dshow/analog/TVTuner.h"

#include <span>
#include <string>
#include <vector>

namespace analog
{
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

// The standards of the bit set that the named list (AnalogVideoStandardNames) holds, lowest bit
// first.
std::vector<AnalogVideoStandardName> VideoStandardsOf(LONG available);
// The rows a tuner's GetAvailableModes answer gives: "Default" for 0, "TV" when the TV bit is set,
// nothing otherwise. Both rows put AMTUNER_MODE_DEFAULT.
std::vector<TunerModeRow> TunerModesOf(LONG available);
// The 241 countries; index 230 is "United States".
std::span<const CountryRow> Countries();
constexpr unsigned InitialCountry = 230;
} // namespace analog
