#pragma once
// Reads the time fields of DVB service information: a UTC time (16-bit modified Julian date and
// hh:mm:ss in BCD) and a duration (hh:mm:ss in BCD). SectionWriter writes them.
#include <cstdint>
#include <optional>

namespace mpeg
{
// Seconds since 1970 of the 40-bit UTC time at p[0..5). The date wraps past 2038-04-22 as the
// current DVB service-information standard reads it (MjdCycle), so every time from 1948-08-05 to
// 2128-01-09 reads back. Nothing when the time is undefined (every bit set) or a digit of the
// clock is not a decimal digit.
std::optional<int64_t> ReadUtcTime(const std::uint8_t* p);

// Seconds of the 24-bit duration at p[0..3) (hh mm ss in BCD).
int ReadBcdDuration(const std::uint8_t* p);
} // namespace mpeg
