#pragma once
// A point of an envelope: x in ruler units from the clip's start, y in value units.

struct TQELPoint
{
    double x = 0;
    double y = 0;

    TQELPoint() = default;
    TQELPoint(double AX, double AY) : x(AX), y(AY) {}
};
