#pragma once
// Format: printf-like formatting with the class library's specifiers
//     "%" [index ":"] ["-"] [width] ["." prec] type
// type d (integer; prec = minimum digits), u (unsigned), x (upper-case hexadecimal), s (text;
// prec = maximum characters), f (fixed; prec decimals, default 2), e (scientific; prec digits,
// default 15), g (general, shortest; prec significant digits, default 15), n (fixed with thousand
// separators), m (money, with the currency settings), p (pointer). width and prec may be "*" to
// take them from the arguments; "%%" is a percent sign; "%1:s" takes argument 1 and the following
// specifiers continue from there. Width pads with blanks; for d, u and x a width written with a
// leading zero ("%02d") pads with zeros as in printf. A specifier that does not match its argument, or a missing
// argument, raises EConvertError.
//
//     Format("%02d:%02d", Hours, Minutes)      Format("%s (%.1f%%)", Name, Percent)

#include "vcl/TFormatSettings.h"
#include "vcl/TVarRec.h"

#include <initializer_list>
#include <vector>

String FormatArgs(const String& Fmt, const std::vector<TVarRec>& Args, const TFormatSettings& Settings);

template <class... A>
String Format(const String& Fmt, const A&... Args)
{
    return FormatArgs(Fmt, std::vector<TVarRec>{TVarRec(Args)...}, FormatSettings);
}

template <class... A>
String Format(const TFormatSettings& Settings, const String& Fmt, const A&... Args)
{
    return FormatArgs(Fmt, std::vector<TVarRec>{TVarRec(Args)...}, Settings);
}

// An exception of class E with a formatted message: throw CreateFmt<EConvertError>("...", x).
template <class E, class... A>
E CreateFmt(const String& Fmt, const A&... Args)
{
    return E(Format(Fmt, Args...));
}
