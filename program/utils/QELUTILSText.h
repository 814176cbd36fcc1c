#pragma once
// Number and string helpers shared by the windows: message templates, quoting, URL-safe text.

#include "vcl/System.h"

namespace QELUTILS
{
// Digits before the first ',' or '.' make the whole part, those after it the decimal places.
// Characters are not checked: each adds its code less that of '0'. No sign.
double StringToDouble(const String& text);

// The template with every "%1" replaced by first, then every "%2" of that result by second, then
// every "%3" by third ("%2 of %1" with "3", "10" gives "10 of 3").
String FormatString(const String& templ, const String& first, const String& second, const String& third);

// The text in double quotes: one level of existing double quotes is removed first, inner double
// quotes are doubled.
String MakeQuotedString(const String& text);

// Every blank becomes "%20", then every line feed "%0d%0a" (a carriage return before it stays).
String ConvertToInternetSafe(const String& text);

// What follows the last line feed found before the text's final character; the whole text when
// there is none.
String LastString(const String& text);
} // namespace QELUTILS
