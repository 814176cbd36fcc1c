#pragma once
// Time texts. Times are signed 32-bit numbers of milliseconds; their parts are hours = ms /
// 3600000, minutes = (ms mod 3600000) / 60000, seconds = (ms mod 60000) / 1000 and milliseconds
// = ms mod 1000.

#include "vcl/System.h"

#include <cstdint>

namespace QELUTILS
{
// The local date and time as "YYYY-MM-DD_hh.mm.ss".
String GetDateTime();

// A time in one of nine layouts (0 and any number outside 1-8 give layout 0):
//   0 "1:02:03.004"   1 "1:02:03.004" / "01:05.000" (hours left out when 0)
//   2 "1:2:03.004"    3 and 7 "1:2:3.4"   4 "1:2:3.4" / "0:1:5.0"   5, 6 "1:2:3.4"
//   8 "01:02:03" (no milliseconds)
String FormatTime(std::int32_t ms, int layout);

// "hh:mm:ss" with hours of at least two digits and a fraction of `precision` digits (0 none,
// 1 tenths, 2 hundredths, any other three digits); digits are cut, not rounded. A negative time
// counts as 0.
String TimeToStr(std::int32_t ms, int precision);

// The clock of the play, recording and time-shift displays: "hh:mm:ss" of a time in ms, a negative
// time as 0 and one beyond 32 bits as the largest 32-bit time.
String ClockText(double ms);

// Reads "h:m:s.f" (parts left out at the end count as 0); the fraction digits are taken as a
// number of milliseconds as written, so "00:00:01.5" gives 1005 and "00:00:01.500" 1500. An
// empty or unreadable text gives 0; a sum beyond 32 bits gives the nearest 32-bit value.
std::int32_t StrToTime(const String& text);

// The number padded by the rules of FormatTime: width -1 leaves out a 0 altogether (suffix
// included), 2 puts "0" before a number below 10, 3 puts "00" before one below 10 and "0" before
// one below 100; other widths give the plain number. The suffix follows in all but the first case.
String LongToString(long number, int width, const String& suffix);

// The decimal text with "0" put in front until it has at least `width` characters.
String LongToStr(long number, int width);
} // namespace QELUTILS
