/*
 * Five text helpers that work only on their arguments and keep no state: a reader for decimal
 * numbers, and functions that fill a template, quote, escape and cut out the last line.
 */
#include "utils/QELUTILSText.h"

#include "vcl/SysUtilsStrings.h"

namespace QELUTILS
{
double StringToDouble(const String& text)
{
    double value = 0;
    std::size_t pos = 0;
    for (; pos < text.size(); ++pos)
    {
        const char c = text[pos];
        if (c == ',' || c == '.')
            break;
        value = value * 10 + (c - '0');
    }
    if (pos < text.size())
    {
        double fraction = 0;
        // Runs from the last digit back to the first one after the separator, dividing by ten at
        // each step: "2.25" goes through 0.5 and then (0.5 + 2) / 10 = 0.25. The bound pos + 1
        // keeps the separator itself out.
        for (std::size_t i = text.size(); i > pos + 1; --i)
            fraction = (fraction + (text[i - 1] - '0')) / 10;
        value += fraction;
    }
    return value;
}

String FormatString(const String& templ, const String& first, const String& second, const String& third)
{
    String result = StringReplace(templ, "%1", first, TReplaceFlags() << rfReplaceAll);
    result = StringReplace(result, "%2", second, TReplaceFlags() << rfReplaceAll);
    return StringReplace(result, "%3", third, TReplaceFlags() << rfReplaceAll);
}

String MakeQuotedString(const String& text)
{
    return AnsiQuotedStr(AnsiDequotedStr(text, '"'), '"');
}

String ConvertToInternetSafe(const String& text)
{
    String result = StringReplace(text, " ", "%20", TReplaceFlags() << rfReplaceAll);
    return StringReplace(result, "\n", "%0d%0a", TReplaceFlags() << rfReplaceAll);
}

String LastString(const String& text)
{
    if (text.size() < 2)
        return text;
    // The search starts at the second last character, so a line feed that ends the text is not
    // found: "a\nb\n" gives "b\n". The size check above keeps size() - 2 from wrapping around.
    const std::size_t lineFeed = text.rfind('\n', text.size() - 2);
    if (lineFeed == String::npos)
        return text;
    return text.substr(lineFeed + 1);
}
} // namespace QELUTILS
