#pragma once
// Locale information. The system's and the user's locale are the POSIX locale of the process's
// environment (LC_ALL, else LC_CTYPE, else LANG, as "language_TERRITORY.codeset"); what is asked
// of it is read from its territory (an ISO 3166 two-letter code).

#include "win/WinTypes.h"

#include <string>

using LCID = DWORD;
using LCTYPE = DWORD;

constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
// The English name of the locale's country ("United Kingdom", "Germany").
constexpr LCTYPE LOCALE_SENGCOUNTRY = 0x1002;
// The locale's ISO 3166 country code ("GB").
constexpr LCTYPE LOCALE_SISO3166CTRYNAME = 0x005A;

// Writes the asked text with its terminating zero into lpLCData and returns the characters
// written (with the zero); with cchData 0 returns the size needed and writes nothing. 0 with the
// last error set when the locale or the kind is not known here (ERROR_INVALID_PARAMETER, also for
// a locale without a territory such as "C") or the buffer is too small (ERROR_INSUFFICIENT_BUFFER).
int GetLocaleInfo(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData);

namespace WinKernel
{
// The territory of a POSIX locale name ("en_GB.UTF-8@euro" gives "GB"); empty when it has none.
std::string LocaleTerritory(const std::string& localeName);
// The English country name of an ISO 3166 two-letter code (letter case ignored); empty when
// unknown.
std::string EnglishCountryName(const std::string& territory);
} // namespace WinKernel
