#pragma once
// Separators, date/time patterns and month/day names used by the conversion and formatting
// functions. The global FormatSettings starts from the user's locale (LC_ALL/LC_NUMERIC/
// LC_TIME/LANG); a program or a test may change its members at any time.

#include "vcl/System.h"

#include <array>

struct TFormatSettings
{
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
    char DateSeparator = '-';
    char TimeSeparator = ':';
    char ListSeparator = ',';
    String ShortDateFormat = "yyyy-mm-dd";
    String LongDateFormat = "dddd, d mmmm yyyy";
    String ShortTimeFormat = "hh:nn";
    String LongTimeFormat = "hh:nn:ss";
    String TimeAMString = "AM";
    String TimePMString = "PM";
    String CurrencyString = "$";
    unsigned char CurrencyFormat = 0; // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    unsigned char NegCurrFormat = 0;  // 0 "($1)", 1 "-$1" (the forms used here)
    unsigned char CurrencyDecimals = 2;
    std::array<String, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<String, 12> LongMonthNames{"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    std::array<String, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<String, 7> LongDayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

    // Settings of the named locale ("" = the user's, from the environment); the defaults above
    // for "C"/"POSIX" or a locale the system does not have.
    static TFormatSettings Create(const String& LocaleName = String());
    // The fixed settings above, whatever the user's locale.
    static TFormatSettings Invariant();
};

extern TFormatSettings FormatSettings;
