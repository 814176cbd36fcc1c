#pragma once
// Building, taking apart and stepping dates and times, and the current local date and time.

#include "vcl/TDateTime.h"
#include "win/WinTypes.h"

#include <cstdint>

constexpr double HoursPerDay = 24;
constexpr double MinsPerDay = 24 * 60;
constexpr double SecsPerDay = 24 * 60 * 60;
constexpr double MSecsPerDay = 24 * 60 * 60 * 1000.0;

// The current local date and time, date only, time only.
TDateTime Now();
TDateTime Date();
TDateTime Time();

// EConvertError for out-of-range parts.
TDateTime EncodeDate(WORD Year, WORD Month, WORD Day);
TDateTime EncodeTime(WORD Hour, WORD Min, WORD Sec, WORD MSec);
TDateTime EncodeDateTime(WORD Year, WORD Month, WORD Day, WORD Hour, WORD Min, WORD Sec, WORD MSec);
bool TryEncodeDate(WORD Year, WORD Month, WORD Day, TDateTime& Result);
bool TryEncodeTime(WORD Hour, WORD Min, WORD Sec, WORD MSec, TDateTime& Result);
void DecodeDate(TDateTime Value, WORD& Year, WORD& Month, WORD& Day);
void DecodeTime(TDateTime Value, WORD& Hour, WORD& Min, WORD& Sec, WORD& MSec);
void DecodeDateTime(TDateTime Value, WORD& Year, WORD& Month, WORD& Day, WORD& Hour, WORD& Min, WORD& Sec, WORD& MSec);

// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime Value);
bool IsLeapYear(WORD Year);
WORD DaysInAMonth(WORD Year, WORD Month);

TDateTime IncMilliSecond(TDateTime Value, std::int64_t Amount = 1);
TDateTime IncSecond(TDateTime Value, std::int64_t Amount = 1);
TDateTime IncMinute(TDateTime Value, std::int64_t Amount = 1);
TDateTime IncHour(TDateTime Value, std::int64_t Amount = 1);
TDateTime IncDay(TDateTime Value, int Amount = 1);
// Whole units between two points, rounded towards zero.
std::int64_t MilliSecondsBetween(TDateTime Now, TDateTime Then);
std::int64_t SecondsBetween(TDateTime Now, TDateTime Then);

TDateTime SystemTimeToDateTime(const SYSTEMTIME& SystemTime);
// The local date and time of a file time (UTC); false when it cannot be converted.
bool FileTimeToLocalDateTime(const FILETIME& FileTime, TDateTime& Result);
void DateTimeToSystemTime(TDateTime Value, SYSTEMTIME& SystemTime);
