#include "vcl/FloatDecimal.h"

#include <charconv>
#include <cmath>

namespace vcl_detail
{
TFloatRec FloatToDecimal(double Value)
{
    TFloatRec Rec;
    Rec.Negative = std::signbit(Value) && Value != 0;
    if (std::isnan(Value))
    {
        Rec.NaN = true;
        Rec.Negative = false;
        return Rec;
    }
    if (std::isinf(Value))
    {
        Rec.Infinite = true;
        return Rec;
    }
    if (Value == 0)
        return Rec;
    char Buffer[64];
    const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), std::fabs(Value), std::chars_format::scientific);
    const String Text(Buffer, Result.ptr);
    const auto E = Text.find('e');
    String Mantissa = Text.substr(0, E);
    const int Exp = std::stoi(Text.substr(E + 1));
    for (char C : Mantissa)
        if (C != '.')
            Rec.Digits += C;
    while (!Rec.Digits.empty() && Rec.Digits.back() == '0')
        Rec.Digits.pop_back();
    Rec.Exponent = Exp + 1;
    return Rec;
}

void RoundDigits(TFloatRec& Rec, int Count)
{
    if (static_cast<int>(Rec.Digits.size()) <= Count)
        return;
    if (Count < 0)
    {
        Rec.Digits.clear();
        Rec.Exponent = 0;
        return;
    }
    // The digits kept: the first Count, or when the dropped part rounds up, those before the run
    // of nines that the carry turns into (dropped) trailing zeros. The string is cut once, at a
    // length known to lie inside it.
    std::size_t Keep = static_cast<std::size_t>(Count);
    const bool Up = Rec.Digits[Keep] >= '5';
    if (Up)
        while (Keep > 0 && Rec.Digits[Keep - 1] == '9')
            --Keep;
    Rec.Digits.resize(Keep);
    if (Up)
    {
        if (Keep == 0)
        {
            // Every kept digit was a nine: the carry makes one digit a place higher.
            Rec.Digits.push_back('1');
            ++Rec.Exponent;
        }
        else
            ++Rec.Digits.back();
    }
    while (!Rec.Digits.empty() && Rec.Digits.back() == '0')
        Rec.Digits.pop_back();
    if (Rec.Digits.empty())
        Rec.Exponent = 0;
}

void RoundDecimals(TFloatRec& Rec, int Decimals)
{
    RoundDigits(Rec, Rec.Exponent + Decimals);
}

String GroupThousands(const String& IntDigits, char Separator)
{
    String Out;
    const int N = static_cast<int>(IntDigits.size());
    for (int I = 0; I < N; ++I)
    {
        if (I > 0 && (N - I) % 3 == 0)
            Out += Separator;
        Out += IntDigits[static_cast<std::size_t>(I)];
    }
    return Out;
}
} // namespace vcl_detail
