#pragma once
// Decimal digits of a floating-point value, for the number formatting functions. Internal to
// the class library.

#include "vcl/System.h"

namespace vcl_detail
{
// Value = 0.Digits * 10^Exponent. Digits has no trailing zeros; zero has no digits.
struct TFloatRec
{
    String Digits;
    int Exponent = 0;
    bool Negative = false;
    bool NaN = false;
    bool Infinite = false;
};

// The shortest digits that read back as Value.
TFloatRec FloatToDecimal(double Value);

// Rounds to Count significant digits (half away from zero); Count <= 0 leaves zero or, when the
// dropped part rounds up, a single digit one place higher.
void RoundDigits(TFloatRec& Rec, int Count);

// Rounds to Decimals digits after the point.
void RoundDecimals(TFloatRec& Rec, int Decimals);

// Inserts Separator between groups of three digits of an integer digit string.
String GroupThousands(const String& IntDigits, char Separator);
} // namespace vcl_detail
