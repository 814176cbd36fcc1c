#pragma once
// A point in time as the number of days since 1899-12-30 00:00; the fraction is the time of day.
// Converts to and from double, so arithmetic in days works directly (Now() + 1.0 / 24).

class TDateTime
{
public:
    TDateTime() = default;
    TDateTime(double Value) : Val(Value) {}
    operator double() const { return Val; }

    TDateTime& operator+=(double Days)
    {
        Val += Days;
        return *this;
    }
    TDateTime& operator-=(double Days)
    {
        Val -= Days;
        return *this;
    }

    double Val = 0;
};
