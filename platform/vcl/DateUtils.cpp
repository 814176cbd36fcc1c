/*
 * Converts between calendar fields and a double that counts days from 1899-12-30, with the time of
 * day as its fraction. Encoding checks the fields, gets a day number from DaysFromCivil and joins
 * date and time in Compose; decoding goes back through Split and CivilFromDays. Compose and Split
 * must agree on how dates before day zero carry their time. The second, minute and hour steps all
 * go through IncMilliSecond, while Date and Time are cut from Now.
 */
#include "vcl/DateUtils.h"

#include "vcl/EConvertError.h"
#include "win/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t Y, unsigned M, unsigned D)
{
    // Years are counted from March, so January and February belong to the year before and the leap
    // day comes last, where it shifts no month.
    Y -= M <= 2;
    const std::int64_t Era = (Y >= 0 ? Y : Y - 399) / 400;
    const unsigned Yoe = static_cast<unsigned>(Y - Era * 400);
    // Day of the March-based year, from 0: 1 March gives 0, 1 April gives (153 + 2) / 5 = 31.
    const unsigned Doy = (153 * (M > 2 ? M - 3 : M + 9) + 2) / 5 + D - 1;
    const unsigned Doe = Yoe * 365 + Yoe / 4 - Yoe / 100 + Doy;
    // A 400-year era has 146097 days. 1970-01-01 is day 135080 of era 4, and 4 * 146097 + 135080 =
    // 719468, so that date becomes 0.
    return Era * 146097 + static_cast<std::int64_t>(Doe) - 719468;
}

void CivilFromDays(std::int64_t Z, int& Y, unsigned& M, unsigned& D)
{
    Z += 719468;
    const std::int64_t Era = (Z >= 0 ? Z : Z - 146096) / 146097;
    const unsigned Doe = static_cast<unsigned>(Z - Era * 146097);
    // Leap days are taken out before dividing, which keeps the year within 0..399: the last day of
    // an era, 146096, gives (146096 - 100 + 4 - 1) / 365 = 399.
    const unsigned Yoe = (Doe - Doe / 1460 + Doe / 36524 - Doe / 146096) / 365;
    const unsigned Doy = Doe - (365 * Yoe + Yoe / 4 - Yoe / 100);
    const unsigned Mp = (5 * Doy + 2) / 153;
    D = Doy - (153 * Mp + 2) / 5 + 1;
    M = Mp < 10 ? Mp + 3 : Mp - 9;
    Y = static_cast<int>(Yoe + Era * 400 + (M <= 2));
}

// Days between 1970-01-01 and 1899-12-30.
constexpr std::int64_t UnixDateDelta = 25569;
constexpr std::int64_t MSecs = 86400000;

// Splits into a day number and milliseconds of that day. For dates before 1899-12-30 the time
// is the absolute fraction, as the date-time format defines it.
void Split(TDateTime Value, std::int64_t& Day, std::int64_t& MSec)
{
    const double V = Value.Val;
    if (V >= 0)
    {
        // Rounding the whole value first lets a time just short of midnight carry into the next
        // day: 1.9999999999 becomes 172800000 ms, which is day 2 at 0 ms.
        const auto Total = static_cast<std::int64_t>(std::llround(V * MSecsPerDay));
        Day = Total / MSecs;
        MSec = Total % MSecs;
        return;
    }
    // For example, -1.25 is day -1 with 0.25 of a day, 21600000 ms: 06:00 on 1899-12-29.
    Day = static_cast<std::int64_t>(std::trunc(V));
    MSec = std::llround(std::fabs(V - std::trunc(V)) * MSecsPerDay);
    // Day is already fixed here, so a fraction that rounds up to a full day is held at the last
    // millisecond instead of carrying.
    if (MSec >= MSecs)
        MSec = MSecs - 1;
}

TDateTime Compose(TDateTime DatePart, TDateTime TimePart)
{
    // On negative dates the time is subtracted: day -1 at 06:00 is -1 - 0.25 = -1.25, the form
    // Split reads back.
    return DatePart.Val < 0 ? DatePart.Val - TimePart.Val : DatePart.Val + TimePart.Val;
}
} // namespace

bool IsLeapYear(WORD Year)
{
    return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

WORD DaysInAMonth(WORD Year, WORD Month)
{
    static const WORD Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Month < 1 || Month > 12)
        return 0;
    return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

bool TryEncodeDate(WORD Year, WORD Month, WORD Day, TDateTime& Result)
{
    // On failure Result keeps its old value.
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInAMonth(Year, Month))
        return false;
    Result = static_cast<double>(DaysFromCivil(Year, Month, Day) + UnixDateDelta);
    return true;
}

bool TryEncodeTime(WORD Hour, WORD Min, WORD Sec, WORD MSec, TDateTime& Result)
{
    if (Hour >= 24 || Min >= 60 || Sec >= 60 || MSec >= 1000)
        return false;
    Result = (Hour * 3600000.0 + Min * 60000.0 + Sec * 1000.0 + MSec) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(WORD Year, WORD Month, WORD Day)
{
    TDateTime R;
    if (!TryEncodeDate(Year, Month, Day, R))
        throw EConvertError("Invalid argument to date encode");
    return R;
}

TDateTime EncodeTime(WORD Hour, WORD Min, WORD Sec, WORD MSec)
{
    TDateTime R;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, R))
        throw EConvertError("Invalid argument to time encode");
    return R;
}

TDateTime EncodeDateTime(WORD Year, WORD Month, WORD Day, WORD Hour, WORD Min, WORD Sec, WORD MSec)
{
    return Compose(EncodeDate(Year, Month, Day), EncodeTime(Hour, Min, Sec, MSec));
}

void DecodeDateTime(TDateTime Value, WORD& Year, WORD& Month, WORD& Day, WORD& Hour, WORD& Min, WORD& Sec, WORD& MSec)
{
    std::int64_t Days = 0, Ms = 0;
    Split(Value, Days, Ms);
    int Y = 0;
    unsigned M = 0, D = 0;
    CivilFromDays(Days - UnixDateDelta, Y, M, D);
    Year = static_cast<WORD>(Y);
    Month = static_cast<WORD>(M);
    Day = static_cast<WORD>(D);
    Hour = static_cast<WORD>(Ms / 3600000);
    Min = static_cast<WORD>(Ms / 60000 % 60);
    Sec = static_cast<WORD>(Ms / 1000 % 60);
    MSec = static_cast<WORD>(Ms % 1000);
}

void DecodeDate(TDateTime Value, WORD& Year, WORD& Month, WORD& Day)
{
    WORD H, N, S, Z;
    DecodeDateTime(Value, Year, Month, Day, H, N, S, Z);
}

void DecodeTime(TDateTime Value, WORD& Hour, WORD& Min, WORD& Sec, WORD& MSec)
{
    WORD Y, M, D;
    DecodeDateTime(Value, Y, M, D, Hour, Min, Sec, MSec);
}

int DayOfWeek(TDateTime Value)
{
    std::int64_t Days = 0, Ms = 0;
    Split(Value, Days, Ms);
    // 1899-12-30 was a Saturday (7).
    const std::int64_t R = (Days + 6) % 7;
    // The remainder is negative for some early days, so it is shifted into 0..6 first: day -1
    // gives 5 and so 6, Friday; day -8 gives -2, then 5, and the same weekday.
    return static_cast<int>(R < 0 ? R + 7 : R) + 1;
}

TDateTime IncMilliSecond(TDateTime Value, std::int64_t Amount)
{
    // Work in whole milliseconds so that repeated steps do not drift.
    if (Value.Val >= 0)
        return static_cast<double>(std::llround(Value.Val * MSecsPerDay) + Amount) / MSecsPerDay;
    return Value.Val + static_cast<double>(Amount) / MSecsPerDay;
}

TDateTime IncSecond(TDateTime Value, std::int64_t Amount)
{
    return IncMilliSecond(Value, Amount * 1000);
}

TDateTime IncMinute(TDateTime Value, std::int64_t Amount)
{
    return IncMilliSecond(Value, Amount * 60000);
}

TDateTime IncHour(TDateTime Value, std::int64_t Amount)
{
    return IncMilliSecond(Value, Amount * 3600000);
}

TDateTime IncDay(TDateTime Value, int Amount)
{
    return Value.Val + Amount;
}

std::int64_t MilliSecondsBetween(TDateTime ANow, TDateTime AThen)
{
    // Both sides are rounded to whole milliseconds before subtracting, so tiny errors in the
    // fractions do not cost a unit. The order of the arguments does not matter.
    return std::llabs(std::llround(ANow.Val * MSecsPerDay) - std::llround(AThen.Val * MSecsPerDay));
}

std::int64_t SecondsBetween(TDateTime ANow, TDateTime AThen)
{
    return MilliSecondsBetween(ANow, AThen) / 1000;
}

TDateTime SystemTimeToDateTime(const SYSTEMTIME& St)
{
    return EncodeDateTime(St.wYear, St.wMonth, St.wDay, St.wHour, St.wMinute, St.wSecond, St.wMilliseconds);
}

bool FileTimeToLocalDateTime(const FILETIME& FileTime, TDateTime& Result)
{
    FILETIME Local;
    SYSTEMTIME St;
    if (!FileTimeToLocalFileTime(&FileTime, &Local) || !FileTimeToSystemTime(&Local, &St))
        return false;
    Result = SystemTimeToDateTime(St);
    return true;
}

void DateTimeToSystemTime(TDateTime Value, SYSTEMTIME& St)
{
    DecodeDateTime(Value, St.wYear, St.wMonth, St.wDay, St.wHour, St.wMinute, St.wSecond, St.wMilliseconds);
    // DayOfWeek gives 1 for Sunday, while SYSTEMTIME counts weekdays from 0.
    St.wDayOfWeek = static_cast<WORD>(DayOfWeek(Value) - 1);
}

TDateTime Now()
{
    // Local wall time from the system clock, which tests can replace.
    SYSTEMTIME Local;
    GetLocalTime(&Local);
    return SystemTimeToDateTime(Local);
}

TDateTime Date()
{
    return std::trunc(Now().Val);
}

TDateTime Time()
{
    const double V = Now().Val;
    return V - std::trunc(V);
}
