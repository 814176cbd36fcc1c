/*
 * Converts integers and floating point numbers to text and back. The Try functions do the parsing
 * and report failure by their result; the StrTo functions throw EConvertError on it and the Def
 * variants return a default. Floating point output first breaks the value into decimal digits and
 * an exponent (TFloatRec), rounds those digits and then lays them out, by a fixed format in
 * FloatToStrF or by a picture in FormatFloat. Overloads without settings use the global
 * FormatSettings.
 */
#include "vcl/SysUtilsConvert.h"

#include "vcl/EConvertError.h"
#include "vcl/FloatDecimal.h"
#include "vcl/SysUtilsStrings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

using vcl_detail::FloatToDecimal;
using vcl_detail::TFloatRec;

String IntToStr(std::int64_t Value)
{
    return std::to_string(Value);
}

// Digits is a minimum, not a limit: 255 with 4 gives "00FF", and a longer number is not cut.
String IntToHex(std::uint64_t Value, int Digits)
{
    char Buffer[32];
    const auto End = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value, 16).ptr;
    String Hex = UpperCase(String(Buffer, End));
    // Compared as int, so that a zero or negative Digits adds nothing.
    if (static_cast<int>(Hex.size()) < Digits)
        Hex.insert(0, static_cast<std::size_t>(Digits) - Hex.size(), '0');
    return Hex;
}

// Reads an optional sign, an optional hexadecimal prefix ("$", "0x" or "x") and digits up to the
// end of the trimmed text. Value is written just on success.
bool TryStrToInt64(const String& S, std::int64_t& Value)
{
    const String T = Trim(S);
    std::size_t I = 0;
    bool Negative = false;
    if (I < T.size() && (T[I] == '+' || T[I] == '-'))
        Negative = T[I++] == '-';
    int Base = 10;
    if (I < T.size() && T[I] == '$')
        Base = 16, ++I;
    else if (I + 1 < T.size() && T[I] == '0' && (T[I + 1] == 'x' || T[I + 1] == 'X'))
        Base = 16, I += 2;
    else if (I < T.size() && (T[I] == 'x' || T[I] == 'X'))
        Base = 16, ++I;
    // A sign or prefix without digits, such as "-" or "$", is no number.
    if (I >= T.size())
        return false;
    std::uint64_t Magnitude = 0;
    // The magnitude is read as unsigned, for which from_chars takes no minus, so a second sign as
    // in "--5" fails. The end pointer check refuses trailing characters.
    const auto Result = std::from_chars(T.data() + I, T.data() + T.size(), Magnitude, Base);
    if (Result.ec != std::errc() || Result.ptr != T.data() + T.size())
        return false;
    if (Base == 16 && !Negative)
    {
        // Hexadecimal may spell the bit pattern of a negative number ("$FFFFFFFFFFFFFFFF").
        Value = static_cast<std::int64_t>(Magnitude);
        return true;
    }
    // The negative range reaches one further than the positive one: a magnitude of 2^63 is valid
    // just with a minus.
    const std::uint64_t Limit = Negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
    if (Magnitude > Limit)
        return false;
    // Negated while still unsigned, where wrapping is defined; 2^63 could not be negated as a
    // signed number.
    Value = Negative ? static_cast<std::int64_t>(0 - Magnitude) : static_cast<std::int64_t>(Magnitude);
    return true;
}

bool TryStrToInt(const String& S, int& Value)
{
    std::int64_t V = 0;
    if (!TryStrToInt64(S, V))
        return false;
    const String T = Trim(S);
    // The text has already parsed, so one of these characters can only come from the prefix.
    const bool Hex = T.find_first_of("$xX") != String::npos;
    // Hexadecimal may spell a 32-bit pattern: "$FFFFFFFF" is read as 4294967295 and becomes -1.
    // Decimal 4294967295 skips this and fails the range check below.
    if (Hex && V >= 0 && V <= 0xFFFFFFFFLL)
        V = static_cast<std::int32_t>(static_cast<std::uint32_t>(V));
    if (V < std::numeric_limits<int>::min() || V > std::numeric_limits<int>::max())
        return false;
    Value = static_cast<int>(V);
    return true;
}

int StrToInt(const String& S)
{
    int V = 0;
    if (!TryStrToInt(S, V))
        throw EConvertError("'" + S + "' is not a valid integer value");
    return V;
}

int StrToIntDef(const String& S, int Default)
{
    int V = 0;
    return TryStrToInt(S, V) ? V : Default;
}

std::int64_t StrToInt64(const String& S)
{
    std::int64_t V = 0;
    if (!TryStrToInt64(S, V))
        throw EConvertError("'" + S + "' is not a valid integer value");
    return V;
}

std::int64_t StrToInt64Def(const String& S, std::int64_t Default)
{
    std::int64_t V = 0;
    return TryStrToInt64(S, V) ? V : Default;
}

namespace
{
// Text for values without digits. The sign of a NaN is not shown.
String Special(const TFloatRec& Rec)
{
    if (Rec.NaN)
        return "NAN";
    return Rec.Negative ? "-INF" : "INF";
}

// MinDigits pads with zeros: 5 with 2 digits and AlwaysSign gives "E+05", -4 with 0 digits gives
// "E-4".
String ExponentText(int Exp, int MinDigits, bool AlwaysSign)
{
    String Digits = std::to_string(Exp < 0 ? -Exp : Exp);
    if (static_cast<int>(Digits.size()) < MinDigits)
        Digits.insert(0, static_cast<std::size_t>(MinDigits) - Digits.size(), '0');
    return String("E") + (Exp < 0 ? "-" : (AlwaysSign ? "+" : "")) + Digits;
}

// "d.ddd" with the decimal separator; Count digits when Count > 0, else all digits.
String Mantissa(const TFloatRec& Rec, int Count, char Sep)
{
    // A zero has no digits in the record, so one is supplied. Digits beyond Count are not cut
    // here; the caller rounds first.
    String D = Rec.Digits.empty() ? String("0") : Rec.Digits;
    if (Count > 0 && static_cast<int>(D.size()) < Count)
        D.append(static_cast<std::size_t>(Count) - D.size(), '0');
    String Out(1, D[0]);
    if (D.size() > 1)
        Out += Sep + D.substr(1);
    return Out;
}

// Integer and fraction digits of a rounded value, the fraction padded to Decimals digits.
void FixedParts(const TFloatRec& Rec, int Decimals, String& IntPart, String& FracPart)
{
    // Exponent is the number of digits before the decimal point: 12.5 is "125" with Exponent 2. It
    // may exceed the digits, and "12" with Exponent 4 gives "1200".
    IntPart.clear();
    FracPart.clear();
    for (int I = 0; I < Rec.Exponent; ++I)
        IntPart += I < static_cast<int>(Rec.Digits.size()) ? Rec.Digits[static_cast<std::size_t>(I)] : '0';
    if (IntPart.empty())
        IntPart = "0";
    for (int I = 0; I < Decimals; ++I)
    {
        // Negative for the zeros right after the point: 0.05 is "5" with Exponent -1, so three
        // decimals read positions -1, 0 and 1 and give "050".
        const int Index = Rec.Exponent + I;
        FracPart += Index >= 0 && Index < static_cast<int>(Rec.Digits.size())
                        ? Rec.Digits[static_cast<std::size_t>(Index)]
                        : '0';
    }
}

// Writes the shortest form with at most Precision significant digits. Rec is taken by value, so
// the rounding does not reach the caller's record.
String General(TFloatRec Rec, int Precision, int Digits, const TFormatSettings& Settings)
{
    vcl_detail::RoundDigits(Rec, Precision);
    const String Sign = Rec.Negative && !Rec.Digits.empty() ? "-" : "";
    if (Rec.Digits.empty())
        return "0";
    // Scientific form is used when the integer part has more digits than Precision or the number
    // is very small: 0.0001 has Exponent -3 and stays fixed, 0.00001 has -4 and becomes "1E-5".
    if (Rec.Exponent > Precision || Rec.Exponent < -3)
        return Sign + Mantissa(Rec, 0, Settings.DecimalSeparator) + ExponentText(Rec.Exponent - 1, Digits, false);
    String Int, Frac;
    // Just as many decimals as there are digits left: "125" with Exponent 2 needs one, "5" with
    // Exponent -1 needs two.
    const int Decimals = std::max(0, static_cast<int>(Rec.Digits.size()) - Rec.Exponent);
    FixedParts(Rec, Decimals, Int, Frac);
    return Sign + Int + (Frac.empty() ? String() : String(1, Settings.DecimalSeparator) + Frac);
}

String Currency(const String& Number, bool Negative, const TFormatSettings& S)
{
    String Positive;
    switch (S.CurrencyFormat)
    {
    case 1:
        Positive = Number + S.CurrencyString;
        break;
    case 2:
        Positive = S.CurrencyString + " " + Number;
        break;
    case 3:
        Positive = Number + " " + S.CurrencyString;
        break;
    default:
        Positive = S.CurrencyString + Number;
        break;
    }
    if (!Negative)
        return Positive;
    // NegCurrFormat 0 puts the amount in parentheses; other values put a minus before the whole
    // text, the currency string included.
    return S.NegCurrFormat == 0 ? "(" + Positive + ")" : "-" + Positive;
}
} // namespace

String FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits, const TFormatSettings& Settings)
{
    TFloatRec Rec = FloatToDecimal(Value);
    // Handled before the formats, since these values have no digits to lay out.
    if (Rec.NaN || Rec.Infinite)
        return Special(Rec);
    Precision = std::clamp(Precision, 1, 18);
    switch (Format)
    {
    case ffGeneral:
        return General(Rec, Precision, Digits, Settings);
    case ffExponent:
    {
        vcl_detail::RoundDigits(Rec, Precision);
        const String Sign = Rec.Negative && !Rec.Digits.empty() ? "-" : "";
        // A zero has no meaningful exponent and is written with 0. Otherwise one digit stands
        // before the point: 1234.5 with Precision 5 and Digits 2 gives "1.2345E+03".
        const int Exp = Rec.Digits.empty() ? 0 : Rec.Exponent - 1;
        return Sign + Mantissa(Rec, Precision, Settings.DecimalSeparator) + ExponentText(Exp, Digits, true);
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency:
    {
        // An integer part longer than Precision cannot be shown exactly in fixed form, so it goes
        // to the scientific form. Currency is exempt and ignores Precision.
        if (Format != ffCurrency && Rec.Exponent > Precision)
            return General(Rec, Precision, 0, Settings);
        Digits = std::clamp(Digits, 0, 18);
        if (Format != ffCurrency)
            vcl_detail::RoundDigits(Rec, Precision);
        // Comes after the rounding to Precision, so both limits hold for fixed and number formats.
        vcl_detail::RoundDecimals(Rec, Digits);
        String Int, Frac;
        FixedParts(Rec, Digits, Int, Frac);
        // A zero character as separator turns the grouping off.
        if (Format != ffFixed && Settings.ThousandSeparator)
            Int = vcl_detail::GroupThousands(Int, Settings.ThousandSeparator);
        const String Number = Int + (Digits > 0 ? String(1, Settings.DecimalSeparator) + Frac : String());
        // Tested after rounding, so a value with no digits left gets no minus.
        const bool Negative = Rec.Negative && !Rec.Digits.empty();
        if (Format == ffCurrency)
            return Currency(Number, Negative, Settings);
        return (Negative ? "-" : "") + Number;
    }
    }
    return String();
}

String FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits)
{
    return FloatToStrF(Value, Format, Precision, Digits, FormatSettings);
}

String FloatToStr(double Value, const TFormatSettings& Settings)
{
    // 15 significant digits are what a double holds reliably; noise further down is rounded away,
    // so 0.1 + 0.2 reads as 0.3.
    return FloatToStrF(Value, ffGeneral, 15, 0, Settings);
}

String FloatToStr(double Value)
{
    return FloatToStr(Value, FormatSettings);
}

namespace
{
// One ";"-separated section of a picture format, taken apart.
struct TPicture
{
    String Prefix;               // literal text before the first placeholder
    std::vector<String> IntLits; // literal text in front of each integer placeholder but the first
    String IntPattern;           // the integer placeholders ('0' or '#')
    String PointLit;             // literal text between the integer part and the decimal point
    String FracPattern;          // placeholders after the decimal point
    String Suffix;               // literal text after the last placeholder
    bool HasPoint = false;
    bool Thousands = false;
    bool Scientific = false;
    bool ExpAlwaysSign = false;
    int ExpDigits = 0;
};

// Splits at semicolons outside quotes. The quotes stay in the sections because ParsePicture needs
// them to tell literal text from placeholders. The result has at least one section, empty for an
// empty format.
std::vector<String> SplitSections(const String& Format)
{
    std::vector<String> Sections(1);
    char Quote = 0;
    for (char C : Format)
    {
        if (Quote)
        {
            if (C == Quote)
                Quote = 0;
        }
        else if (C == '\'' || C == '"')
            Quote = C;
        else if (C == ';')
        {
            Sections.emplace_back();
            continue;
        }
        Sections.back() += C;
    }
    return Sections;
}

// Walks the section once and gathers literal text in Literal until the next placeholder or decimal
// point decides which field it belongs to; what is left at the end becomes the suffix, or the
// prefix when there was no placeholder.
TPicture ParsePicture(const String& F)
{
    TPicture P;
    String Literal;
    bool SeenPlaceholder = false;
    for (std::size_t I = 0; I < F.size(); ++I)
    {
        const char C = F[I];
        if (C == '\'' || C == '"')
        {
            const auto End = F.find(C, I + 1);
            Literal += F.substr(I + 1, End == String::npos ? String::npos : End - I - 1);
            // An unclosed quote takes the rest of the section as text and ends the loop.
            I = End == String::npos ? F.size() : End;
            continue;
        }
        // Once the exponent has begun, placeholders count its minimum digits and other characters
        // go to the suffix.
        if (P.Scientific)
        {
            if (C == '0' || C == '#')
                ++P.ExpDigits;
            else
                Literal += C;
            continue;
        }
        // An E is an exponent just after a placeholder and before a sign; elsewhere it is ordinary
        // text.
        if ((C == 'E' || C == 'e') && SeenPlaceholder && I + 1 < F.size() && (F[I + 1] == '+' || F[I + 1] == '-'))
        {
            P.Scientific = true;
            P.ExpAlwaysSign = F[I + 1] == '+';
            ++I;
            continue;
        }
        if (C == '0' || C == '#')
        {
            // Keeps IntLits one shorter than IntPattern, as RenderPicture relies on when it
            // indexes it: "00-0" gives "" and "-".
            if (!SeenPlaceholder)
                P.Prefix = Literal;
            else if (!P.HasPoint)
                P.IntLits.push_back(Literal);
            (P.HasPoint ? P.FracPattern : P.IntPattern) += C;
            Literal.clear();
            SeenPlaceholder = true;
            continue;
        }
        if (C == '.' && !P.HasPoint)
        {
            if (!SeenPlaceholder)
                P.Prefix = Literal;
            else
                P.PointLit = Literal;
            Literal.clear();
            P.HasPoint = true;
            // The point counts as a placeholder, so that text after it in a picture like ".00" is
            // not taken for the prefix.
            SeenPlaceholder = true;
            continue;
        }
        if (C == ',' && !P.HasPoint)
        {
            // A comma before the point turns grouping on wherever it stands and is not written
            // itself.
            P.Thousands = true;
            continue;
        }
        Literal += C;
    }
    if (!SeenPlaceholder)
        P.Prefix = Literal;
    else
        P.Suffix = Literal;
    return P;
}

String RenderPicture(const TPicture& P, double Value, bool WriteSign, const TFormatSettings& S)
{
    // The first '0' makes the places after it mandatory, whatever they are: "#,##0" requires 1
    // digit and "0##" requires 3.
    const int MinInt = [&] {
        const auto First = P.IntPattern.find('0');
        return First == String::npos ? 0 : static_cast<int>(P.IntPattern.size() - First);
    }();
    const int MaxFrac = static_cast<int>(P.FracPattern.size());
    // The fraction mirrors this with the last '0': ".0#" shows one decimal at least and two at
    // most.
    const int MinFrac = [&] {
        const auto Last = P.FracPattern.rfind('0');
        return Last == String::npos ? 0 : static_cast<int>(Last) + 1;
    }();

    TFloatRec Rec = FloatToDecimal(Value);
    if (Rec.NaN || Rec.Infinite)
        return Special(Rec);
    if (P.IntPattern.empty() && !P.HasPoint)
        return P.Prefix; // a section of text only
    int Exponent = 0;
    if (P.Scientific && !Rec.Digits.empty())
    {
        // The integer placeholders set how many digits stand before the point, and the exponent
        // makes up the difference. For 12345 in "0.00E+00" the digits round to "123" with Exponent
        // 5; one is kept before the point, which gives "1.23E+04".
        const int IntDigits = std::max(1, static_cast<int>(P.IntPattern.size()));
        vcl_detail::RoundDigits(Rec, IntDigits + MaxFrac);
        Exponent = Rec.Exponent - IntDigits;
        Rec.Exponent = IntDigits;
    }
    else
        vcl_detail::RoundDecimals(Rec, MaxFrac);

    String Int, Frac;
    FixedParts(Rec, MaxFrac, Int, Frac);
    // A lone zero is dropped and comes back just where a '0' asks for it: 0.5 gives ".50" with
    // "#.00" and "0.50" with "0.00".
    if (Int == "0")
        Int.clear();
    if (static_cast<int>(Int.size()) < MinInt)
        Int.insert(0, static_cast<std::size_t>(MinInt) - Int.size(), '0');
    while (static_cast<int>(Frac.size()) > MinFrac && Frac.back() == '0')
        Frac.pop_back();
    // Without this a zero in a picture of '#' alone would leave no digit at all.
    if (Int.empty() && Frac.empty())
        Int = "0";

    // The minus goes before the prefix, so -5 in "$0" reads "-$5".
    String Out = (WriteSign && Rec.Negative && !Rec.Digits.empty() ? "-" : "") + P.Prefix;
    if (P.Thousands && S.ThousandSeparator)
    {
        // Grouping takes the integer digits as one run, so literals from between the placeholders
        // are written after it.
        Out += vcl_detail::GroupThousands(Int, S.ThousandSeparator);
        for (const String& Lit : P.IntLits)
            Out += Lit;
    }
    else
    {
        // Integer digits are right-aligned to the placeholders, with literal text between them
        // kept in place; digits beyond the placeholders go with the first one.
        const int Places = static_cast<int>(P.IntPattern.size());
        const int Extra = static_cast<int>(Int.size()) - Places;
        int Next = 0;
        for (int K = 0; K < Places; ++K)
        {
            if (K > 0)
                Out += P.IntLits[static_cast<std::size_t>(K - 1)];
            // For 1234567 in "000-000" Extra is 1: the first place takes "12", the next two "3"
            // and "4", then come "-" and "567", giving "1234-567".
            while (Next <= K + Extra && Next < static_cast<int>(Int.size()))
                Out += Int[static_cast<std::size_t>(Next++)];
        }
        // A picture such as ".00" has no integer place, yet the integer digits must still appear.
        if (Places == 0)
            Out += Int;
    }
    Out += P.PointLit;
    // The separator goes away with the last decimal: 5 in "0.##" reads "5".
    if (P.HasPoint && !Frac.empty())
        Out += S.DecimalSeparator + Frac;
    if (P.Scientific)
        Out += ExponentText(Exponent, P.ExpDigits, P.ExpAlwaysSign);
    return Out + P.Suffix;
}
} // namespace

// The sections are for positive, negative and zero values in that order; a missing or empty one
// falls back to the first. The choice uses the value before rounding.
String FormatFloat(const String& Format, double Value, const TFormatSettings& Settings)
{
    if (Format.empty())
        return FloatToStr(Value, Settings);
    const std::vector<String> Sections = SplitSections(Format);
    std::size_t Index = 0;
    bool WriteSign = true;
    // The negative section supplies its own mark, so it gets the value without sign: -5 in "0;(0)"
    // reads "(5)".
    if (Value < 0 && Sections.size() >= 2 && !Sections[1].empty())
        Index = 1, WriteSign = false;
    else if (Value == 0 && Sections.size() >= 3 && !Sections[2].empty())
        Index = 2;
    return RenderPicture(ParsePicture(Sections[Index]), Index == 1 ? -Value : Value, WriteSign, Settings);
}

String FormatFloat(const String& Format, double Value)
{
    return FormatFloat(Format, Value, FormatSettings);
}

// Accepts plain decimals with an optional exponent in the settings' notation. Thousand separators
// are refused, and Value is written just on success.
bool TryStrToFloat(const String& S, double& Value, const TFormatSettings& Settings)
{
    String T = Trim(S);
    if (T.empty())
        return false;
    // Only the settings' decimal separator is a decimal point.
    if (Settings.DecimalSeparator != '.')
    {
        // With ',' as separator "1,5" is read and "1.5" is refused, instead of a point being
        // silently taken as decimal.
        if (T.find('.') != String::npos)
            return false;
        for (char& C : T)
            if (C == Settings.DecimalSeparator)
                C = '.';
    }
    const char* Begin = T.data();
    // from_chars takes no leading plus, so it is skipped here; the next check refuses "+-5", which
    // would otherwise pass as -5.
    if (*Begin == '+')
        ++Begin;
    if (*Begin == '-' && Begin != T.data())
        return false;
    // from_chars reads "inf"/"nan" and hex floats too; the class library reads plain decimals only.
    for (const char* P = Begin; P < T.data() + T.size(); ++P)
        if (!((*P >= '0' && *P <= '9') || *P == '.' || *P == 'e' || *P == 'E' || *P == '-' || *P == '+'))
            return false;
    double V = 0;
    const auto Result = std::from_chars(Begin, T.data() + T.size(), V, std::chars_format::general);
    // Fails for a number out of range, such as "1E999", and for text left over after the number.
    if (Result.ec != std::errc() || Result.ptr != T.data() + T.size())
        return false;
    Value = V;
    return true;
}

bool TryStrToFloat(const String& S, double& Value)
{
    return TryStrToFloat(S, Value, FormatSettings);
}

double StrToFloat(const String& S, const TFormatSettings& Settings)
{
    double V = 0;
    if (!TryStrToFloat(S, V, Settings))
        throw EConvertError("'" + S + "' is not a valid floating point value");
    return V;
}

double StrToFloat(const String& S)
{
    return StrToFloat(S, FormatSettings);
}

double StrToFloatDef(const String& S, double Default)
{
    double V = 0;
    return TryStrToFloat(S, V) ? V : Default;
}
