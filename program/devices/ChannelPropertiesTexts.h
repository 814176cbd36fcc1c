#pragma once
// The provider and network texts of the channel properties dialog's digital page, from the values
// the settings interface of the tuner's standard reports. Unit is the blank and the "MHz" text
// the dialog puts after frequencies.

#include "vcl/System.h"

#include <cstdint>

namespace devices
{
// A frequency in kHz as MHz with up to two decimals and the unit: "474 MHz", "11954.5 MHz".
String DTVFrequencyText(std::int32_t KHz, const String& Unit);
// DVB-T: a name of more than 2 characters beginning with "C" or "c" whose characters after the
// first, up to the first comma, are a channel number gives that number and the frequency:
// "21 (474 MHz)"; any other name is shown as it is.
String DVBTNetworkText(const String& Name, std::int32_t KHz, const String& Unit);
// DVB-C: "346 MHz, 6900 Ksps" and, when the name's last three characters are a whole number n,
// ", n QAM".
String DVBCNetworkText(const String& Name, std::int32_t KHz, std::int32_t SymbolRate, const String& Unit);
// ATSC: "33 (587 MHz), " and the network kind's text.
String ATSCNetworkText(std::int32_t PhysicalChannel, std::int32_t KHz, const String& Unit, const String& Kind);
} // namespace devices
