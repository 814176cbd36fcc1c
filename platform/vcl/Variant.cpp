/*
 * Converts the value held in FValue to the type asked for. Each As function switches on the index
 * of the held alternative, and what it cannot convert ends in CastError. Text is tried in several
 * readings in a fixed order, with TextToDouble and IsoToDateTime as shared helpers. The case
 * numbers and the two lookup tables follow the order of the alternatives in FValue, so a change to
 * that order must be carried through all of them.
 */
#include "vcl/Variant.h"

#include "vcl/DateUtils.h"
#include "vcl/EVariantTypeCastError.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/SysUtilsDateTime.h"
#include "vcl/SysUtilsStrings.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
// The second try lets "1.5" be read when the format settings use a decimal comma.
bool TextToDouble(const String& S, double& V)
{
    if (TryStrToFloat(S, V))
        return true;
    return TryStrToFloat(S, V, TFormatSettings::Invariant());
}

// "yyyy-mm-ddThh:nn:ss[.zzz]" or "yyyy-mm-dd".
bool IsoToDateTime(const String& S, TDateTime& V)
{
    unsigned Y = 0, M = 0, D = 0, H = 0, N = 0, Sec = 0, Ms = 0;
    char Tail = 0;
    // The count tells the forms apart: a date alone gives 3, a time to the second 6, and
    // milliseconds 7. Tail catches text after the milliseconds: ".1257" fills Ms with 125 and Tail
    // with '7', which makes 8 and is rejected below.
    int Count = std::sscanf(S.c_str(), "%4u-%2u-%2uT%2u:%2u:%2u.%3u%c", &Y, &M, &D, &H, &N, &Sec, &Ms, &Tail);
    if (Count == 3 && S.size() == 10)
        return TryEncodeDate(static_cast<WORD>(Y), static_cast<WORD>(M), static_cast<WORD>(D), V);
    if (Count != 6 && Count != 7)
        return false;
    TDateTime DatePart, TimePart;
    if (!TryEncodeDate(static_cast<WORD>(Y), static_cast<WORD>(M), static_cast<WORD>(D), DatePart) ||
        !TryEncodeTime(static_cast<WORD>(H), static_cast<WORD>(N), static_cast<WORD>(Sec), static_cast<WORD>(Ms),
                       TimePart))
        return false;
    // Days are whole numbers and the time is a fraction of a day: 1900-01-01T06:00:00 is 2 + 0.25
    // = 2.25.
    V = DatePart.Val + TimePart.Val;
    return true;
}
} // namespace

std::int64_t Variant::CheckedUnsigned(unsigned long long Value)
{
    // 9223372036854775807 still passes; one more would turn negative in the cast.
    if (Value > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max()))
        throw EVariantTypeCastError("Could not convert " + std::to_string(Value) + " into type (Int64)");
    return static_cast<std::int64_t>(Value);
}

Variant Variant::Null()
{
    Variant V;
    V.FValue = NullBox{};
    return V;
}

TVarType Variant::VarType() const
{
    static const TVarType Types[] = {varEmpty,  varNull,    varInteger, varInt64,
                                     varDouble, varBoolean, varUString, varDate};
    return Types[FValue.index()];
}

String Variant::TypeName() const
{
    static const char* Names[] = {"Empty", "Null", "Integer", "Int64", "Double", "Boolean", "UnicodeString", "Date"};
    return Names[FValue.index()];
}

// Does not return, which is why the conversion functions can end with a call to it and no return
// value.
void Variant::CastError(const char* Target) const
{
    throw EVariantTypeCastError("Could not convert variant of type (" + TypeName() + ") into type (" + Target + ")");
}

std::int64_t Variant::AsInt64() const
{
    switch (FValue.index())
    {
    case 0:
        return 0;
    case 2:
        return std::get<int>(FValue);
    case 3:
        return std::get<std::int64_t>(FValue);
    case 5:
        return std::get<bool>(FValue) ? -1 : 0;
    case 4:
    case 7:
    {
        const double D = FValue.index() == 4 ? std::get<double>(FValue) : std::get<DateBox>(FValue).Val;
        // The bounds lie just inside the 64-bit range, where the cast is defined. Written as a
        // negation, the test also catches NaN, for which both comparisons are false.
        if (!(D > -9.2e18 && D < 9.2e18))
            CastError("Int64");
        // In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
        return static_cast<std::int64_t>(std::nearbyint(D));
    }
    case 6:
    {
        const String& S = std::get<String>(FValue);
        std::int64_t I = 0;
        // Integers are tried first to keep all their digits; by way of a double,
        // "9007199254740993" would come out as 9007199254740992.
        if (TryStrToInt64(S, I))
            return I;
        double D = 0;
        if (TextToDouble(S, D) && D > -9.2e18 && D < 9.2e18)
            return static_cast<std::int64_t>(std::nearbyint(D));
        if (SameText(Trim(S), "true"))
            return -1;
        if (SameText(Trim(S), "false"))
            return 0;
        break;
    }
    default:
        break;
    }
    CastError("Int64");
}

int Variant::AsInteger() const
{
    std::int64_t V = 0;
    try
    {
        V = AsInt64();
    }
    catch (const EVariantTypeCastError&)
    {
        // Raised again so that the message names Integer, the type the caller asked for, and not
        // Int64.
        CastError("Integer");
    }
    if (V < std::numeric_limits<int>::min() || V > std::numeric_limits<int>::max())
        CastError("Integer");
    return static_cast<int>(V);
}

double Variant::AsDouble() const
{
    switch (FValue.index())
    {
    case 0:
        return 0;
    case 2:
        return std::get<int>(FValue);
    case 3:
        // Above 2^53 in magnitude the result may be rounded to the nearest double.
        return static_cast<double>(std::get<std::int64_t>(FValue));
    case 4:
        return std::get<double>(FValue);
    case 5:
        return std::get<bool>(FValue) ? -1 : 0;
    case 7:
        return std::get<DateBox>(FValue).Val;
    case 6:
    {
        double D = 0;
        if (TextToDouble(std::get<String>(FValue), D))
            return D;
        break;
    }
    default:
        break;
    }
    CastError("Double");
}

bool Variant::AsBoolean() const
{
    switch (FValue.index())
    {
    case 0:
        return false;
    case 5:
        return std::get<bool>(FValue);
    case 6:
    {
        const String S = Trim(std::get<String>(FValue));
        if (SameText(S, "true"))
            return true;
        if (SameText(S, "false"))
            return false;
        double D = 0;
        if (TextToDouble(S, D))
            return D != 0;
        break;
    }
    // Null has its own case because the default branch would raise from AsDouble, with Double
    // named as the target.
    case 1:
        break;
    default:
        return AsDouble() != 0;
    }
    CastError("Boolean");
}

String Variant::AsString() const
{
    switch (FValue.index())
    {
    case 0:
        return String();
    case 2:
        return IntToStr(std::get<int>(FValue));
    case 3:
        return IntToStr(std::get<std::int64_t>(FValue));
    case 4:
        return FloatToStr(std::get<double>(FValue));
    case 5:
        return std::get<bool>(FValue) ? "True" : "False";
    case 6:
        return std::get<String>(FValue);
    case 7:
        return DateTimeToStr(std::get<DateBox>(FValue).Val);
    default:
        break;
    }
    CastError("UnicodeString");
}

TDateTime Variant::AsDateTime() const
{
    switch (FValue.index())
    {
    case 7:
        return std::get<DateBox>(FValue).Val;
    case 6:
    {
        const String S = Trim(std::get<String>(FValue));
        TDateTime V;
        // The ISO form comes first, so its meaning does not depend on the format settings. Text
        // that is no date may still be a number of days, as tried below.
        if (IsoToDateTime(S, V) || TryStrToDateTime(S, V, FormatSettings))
            return V;
        double D = 0;
        if (TextToDouble(S, D))
            return D;
        break;
    }
    case 1:
        break;
    default:
        return AsDouble();
    }
    CastError("Date");
}

String VarToStr(const Variant& V)
{
    // Null is tested here because AsString raises on it; Empty needs no test, as AsString gives ""
    // for it.
    return V.IsNull() ? String() : V.AsString();
}
