/*
 * Expands a format string with "%" specifiers against a list of typed arguments, in one pass from
 * left to right. Each specifier is parsed into index, width and precision, then takes its
 * argument, whose kind must suit the type letter. The text is made by the number conversions and
 * padded to the width at the end. Position in the format and next argument are shared by the two
 * reading lambdas, so the order of their calls decides which argument goes where. Mismatches raise
 * EConvertError.
 */
#include "vcl/SysUtilsFormat.h"

#include "vcl/EConvertError.h"
#include "vcl/SysUtilsConvert.h"

#include <cstdint>

namespace
{
// Covers a wrong argument kind, an unknown type letter and a format that ends inside a specifier.
[[noreturn]] void FormatError(const String& Fmt)
{
    throw EConvertError("Format '" + Fmt + "' invalid or incompatible with argument");
}

[[noreturn]] void ArgumentError(const String& Fmt)
{
    throw EConvertError("No argument for format '" + Fmt + "'");
}
} // namespace

String FormatArgs(const String& Fmt, const std::vector<TVarRec>& Args, const TFormatSettings& Settings)
{
    String Out;
    std::size_t ArgIndex = 0;
    std::size_t I = 0;
    // Returns a reference into Args and moves on by one, so each argument is used once unless an
    // index moves ArgIndex back.
    auto NextArg = [&]() -> const TVarRec& {
        if (ArgIndex >= Args.size())
            ArgumentError(Fmt);
        return Args[ArgIndex++];
    };
    // A number written in the format, or "*" taken from the arguments; -1 when absent.
    auto ReadNumber = [&]() -> int {
        if (I < Fmt.size() && Fmt[I] == '*')
        {
            ++I;
            // The "*" uses up an argument ahead of the value itself: "%*d" with 5 and 42 prints 42
            // in a width of 5.
            const TVarRec& A = NextArg();
            if (A.Kind() != TVarRec::vtInteger)
                FormatError(Fmt);
            return static_cast<int>(A.AsInteger());
        }
        if (I >= Fmt.size() || Fmt[I] < '0' || Fmt[I] > '9')
            return -1;
        int N = 0;
        while (I < Fmt.size() && Fmt[I] >= '0' && Fmt[I] <= '9')
            N = N * 10 + (Fmt[I++] - '0');
        return N;
    };

    while (I < Fmt.size())
    {
        const char C = Fmt[I++];
        if (C != '%')
        {
            Out += C;
            continue;
        }
        if (I < Fmt.size() && Fmt[I] == '%')
        {
            Out += '%';
            ++I;
            continue;
        }
        // [index ":"] ["-"] [width] ["." prec] type
        bool LeftAlign = false;
        bool ZeroPad = false;
        int Width = -1;
        int Prec = -1;
        // The first number may be an index or a width, and only a following ":" tells which. Start
        // keeps its position so that a leading zero can still be recognised.
        const std::size_t Start = I;
        int Number = ReadNumber();
        if (I < Fmt.size() && Fmt[I] == ':')
        {
            ++I;
            // Later specifiers carry on from here: "%1:s %s" prints arguments 1 and 2, counted
            // from 0. An index beyond the list is caught by NextArg.
            ArgIndex = static_cast<std::size_t>(Number < 0 ? 0 : Number);
            Number = -1;
        }
        else if (Number >= 0 || (I > Start && Fmt[Start] == '*'))
        {
            Width = Number;
            ZeroPad = Fmt[Start] == '0';
        }
        if (Width < 0 && I < Fmt.size() && Fmt[I] == '-')
        {
            LeftAlign = true;
            ++I;
        }
        if (Width < 0)
        {
            // Must be looked at before ReadNumber moves past the zero.
            ZeroPad = I < Fmt.size() && Fmt[I] == '0';
            Width = ReadNumber();
        }
        if (I < Fmt.size() && Fmt[I] == '.')
        {
            ++I;
            // A dot without digits means precision 0, while -1 keeps meaning that none was given
            // and the defaults apply.
            Prec = ReadNumber();
            if (Prec < 0)
                Prec = 0;
        }
        if (I >= Fmt.size())
            FormatError(Fmt);
        // Setting this bit makes ASCII letters lower case, so "%D" and "%d" are the same.
        const char Type = static_cast<char>(Fmt[I++] | 0x20);
        const TVarRec& Arg = NextArg();
        String Text;
        switch (Type)
        {
        case 'd':
        case 'u':
        case 'x':
        {
            if (Arg.Kind() != TVarRec::vtInteger)
                FormatError(Fmt);
            std::int64_t V = Arg.AsInteger();
            bool Negative = false;
            if (Type == 'd')
            {
                // The magnitude is taken in unsigned arithmetic, because negating the smallest
                // 64-bit value would overflow. The sign is added after the zeros.
                Negative = V < 0 && !Arg.IsUnsigned();
                Text = Negative ? std::to_string(0 - static_cast<std::uint64_t>(V))
                                : std::to_string(static_cast<std::uint64_t>(V));
            }
            else if (Type == 'u')
                Text = std::to_string(Arg.IsUnsigned() ? static_cast<std::uint64_t>(V)
                                                       : static_cast<std::uint64_t>(static_cast<std::uint32_t>(V)));
            else if (!Arg.IsUnsigned() && V < 0 && V >= INT32_MIN)
                Text = IntToHex(static_cast<std::uint32_t>(V), 0); // a negative int shows its 32 bits
            else
                Text = IntToHex(static_cast<std::uint64_t>(V), 0);
            // Precision is a minimum number of digits: "%.5d" with -42 gives "-00042". "%05d"
            // reserves one place for the sign and gives "-0042".
            if (Prec > static_cast<int>(Text.size()))
                Text.insert(0, static_cast<std::size_t>(Prec) - Text.size(), '0');
            // A width written with a leading zero ("%02d") pads integers with zeros, as printf does.
            if (ZeroPad && !LeftAlign && Width > static_cast<int>(Text.size()) + (Negative ? 1 : 0))
                Text.insert(0, static_cast<std::size_t>(Width) - Text.size() - (Negative ? 1 : 0), '0');
            if (Negative)
                Text.insert(0, 1, '-');
            break;
        }
        case 'f':
        case 'e':
        case 'g':
        case 'n':
        case 'm':
        {
            double V = 0;
            // Integers are not converted, so "%f" with an integer argument is an error.
            if (Arg.Kind() == TVarRec::vtExtended)
                V = Arg.AsFloat();
            else
                FormatError(Fmt);
            // For f, n and m the precision counts decimals, and for e and g significant digits,
            // with 15 as the default.
            if (Type == 'f')
                Text = FloatToStrF(V, ffFixed, 18, Prec < 0 ? 2 : Prec, Settings);
            else if (Type == 'e')
                Text = FloatToStrF(V, ffExponent, Prec < 0 ? 15 : Prec, 3, Settings);
            else if (Type == 'g')
                Text = FloatToStrF(V, ffGeneral, Prec < 0 ? 15 : Prec, 0, Settings);
            else if (Type == 'n')
                Text = FloatToStrF(V, ffNumber, 18, Prec < 0 ? 2 : Prec, Settings);
            else
                Text = FloatToStrF(V, ffCurrency, 18, Prec < 0 ? Settings.CurrencyDecimals : Prec, Settings);
            break;
        }
        case 's':
            if (Arg.Kind() != TVarRec::vtString && Arg.Kind() != TVarRec::vtChar)
                FormatError(Fmt);
            Text = Arg.AsString();
            // For text the precision is a maximum length: "%.3s" turns "abcdef" into "abc".
            if (Prec >= 0 && Prec < static_cast<int>(Text.size()))
                Text.resize(static_cast<std::size_t>(Prec));
            break;
        case 'p':
            if (Arg.Kind() != TVarRec::vtPointer)
                FormatError(Fmt);
            // Two digits per byte give every pointer the same length. A precision has no effect
            // here.
            Text = IntToHex(static_cast<std::uint64_t>(Arg.AsInteger()), 2 * static_cast<int>(sizeof(void*)));
            break;
        default:
            FormatError(Fmt);
        }
        // The width only pads and never shortens. Integers already filled with zeros have reached
        // it and pass unchanged.
        if (Width > static_cast<int>(Text.size()))
        {
            const String Pad(static_cast<std::size_t>(Width) - Text.size(), ' ');
            Text = LeftAlign ? Text + Pad : Pad + Text;
        }
        Out += Text;
    }
    return Out;
}
