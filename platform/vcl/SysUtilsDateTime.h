#pragma once
// Dates and times as text.
//
// FormatDateTime patterns (letters in any case):
//   c       short date, then the long time unless the time is midnight
//   d dd    day, without/with leading zero      ddd dddd  short/long day name
//   ddddd   short date format                   dddddd    long date format
//   m mm    month (minute right after an hour)  mmm mmmm  short/long month name
//   yy yyyy year                                 h hh      hour (12-hour with am/pm present)
//   n nn    minute   s ss  second   z zzz  millisecond
//   t tt    short/long time format
//   am/pm a/p ampm   12-hour clock marker ("ampm" uses the settings' AM/PM strings)
//   /  :    the settings' date and time separators
//   'x' "x" literal text; every other character is copied.

#include "vcl/TDateTime.h"
#include "vcl/TFormatSettings.h"

String FormatDateTime(const String& Format, TDateTime DateTime);
String FormatDateTime(const String& Format, TDateTime DateTime, const TFormatSettings& Settings);

String DateTimeToStr(TDateTime DateTime);
String DateTimeToStr(TDateTime DateTime, const TFormatSettings& Settings);
String DateToStr(TDateTime DateTime);
String DateToStr(TDateTime DateTime, const TFormatSettings& Settings);
String TimeToStr(TDateTime DateTime);
String TimeToStr(TDateTime DateTime, const TFormatSettings& Settings);

// Reads a date in the order of the settings' short date format (day, month and year numbers
// separated by the date separator; the year may be left out or given with two digits), a time
// "h[:n[:s[.z]]]" with an optional AM/PM marker, or both separated by blanks.
// EConvertError when the text is not one.
TDateTime StrToDateTime(const String& S);
TDateTime StrToDateTime(const String& S, const TFormatSettings& Settings);
TDateTime StrToDate(const String& S);
TDateTime StrToTime(const String& S);
bool TryStrToDateTime(const String& S, TDateTime& Value, const TFormatSettings& Settings);
bool TryStrToDate(const String& S, TDateTime& Value, const TFormatSettings& Settings);
bool TryStrToTime(const String& S, TDateTime& Value, const TFormatSettings& Settings);
