/*
 * Converts between the text values of a skin's sections and rectangles, points, booleans, font
 * style sets and stretch types. Each reader fetches one value with a default that stands in for an
 * absent key and then decodes it; rectangles and points share one digit parser. The writers build
 * the text form and store it under the given section and key. Nothing is kept between calls.
 */
#include "skin/SkinIniValues.h"

#include "vcl/SysUtilsConvert.h"
#include "vcl/TCustomIniFile.h"

#include <array>

namespace
{
// Up to N numbers of a comma-separated text; digits only, everything else skipped. A number
// with more digits than fit saturates instead of overflowing.
template <size_t N>
std::array<LONG, N> ParseNumbers(const String& Text)
{
    // Starts at all zeros, so "5,6" read as a rectangle gives 5,6,0,0.
    std::array<LONG, N> Numbers{};
    size_t Index = 0;
    for (char C : Text)
    {
        if (C == ',')
        {
            // The comma after the Nth number ends the reading; going on would index past the
            // array.
            if (++Index >= N)
                break;
        }
        else if (C >= '0' && C <= '9')
        {
            // Computed in 64 bits because a saturated value times ten no longer fits a LONG. A
            // skipped character does not end a number: "12x3" gives 123.
            const long long Next = static_cast<long long>(Numbers[Index]) * 10 + (C - '0');
            Numbers[Index] = Next > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<LONG>(Next);
        }
    }
    return Numbers;
}

// StyleNames and Styles run in parallel: the same index must mean the same style in both.
const char* const StyleNames[] = {"fsbold", "fsitalic", "fsunderline", "fsstrikeout"};
const TspFontStyle Styles[] = {TspFontStyle::Bold, TspFontStyle::Italic, TspFontStyle::Underline,
                               TspFontStyle::StrikeOut};
} // namespace

RECT StrToSkinRect(const String& Text)
{
    const auto N = ParseNumbers<4>(Text);
    return RECT{N[0], N[1], N[2], N[3]};
}

POINT StrToSkinPoint(const String& Text)
{
    const auto N = ParseNumbers<2>(Text);
    return POINT{N[0], N[1]};
}

String SkinRectToStr(const RECT& R)
{
    return IntToStr(R.left) + "," + IntToStr(R.top) + "," + IntToStr(R.right) + "," + IntToStr(R.bottom);
}

RECT ReadRect(const TCustomIniFile* IniFile, const String& Section, const String& Ident)
{
    return StrToSkinRect(IniFile->ReadString(Section, Ident, "0,0,0,0"));
}

POINT ReadPoint(const TCustomIniFile* IniFile, const String& Section, const String& Ident)
{
    return StrToSkinPoint(IniFile->ReadString(Section, Ident, "0,0"));
}

bool ReadBoolean(const TCustomIniFile* IniFile, const String& Section, const String& Ident)
{
    return IniFile->ReadInteger(Section, Ident, 0) == 1;
}

TspFontStyles ReadFontStyles(const TCustomIniFile* IniFile, const String& Section, const String& Ident)
{
    const String Text = IniFile->ReadString(Section, Ident, String());
    TspFontStyles Result;
    // A substring search, so separators and order do not matter: "fsitalic fsbold" gives both
    // styles.
    for (size_t I = 0; I < 4; ++I)
        if (Text.find(StyleNames[I]) != String::npos)
            Result << Styles[I];
    return Result;
}

TspStretchType ReadStretchType(const TCustomIniFile* IniFile, const String& Section, const String& Ident)
{
    // An absent key reads as full, while any word other than the two compared falls through to
    // horizontal.
    const String Text = IniFile->ReadString(Section, Ident, "stfull");
    if (Text == "stfull")
        return spstFull;
    if (Text == "stvert")
        return spstVert;
    return spstHorz;
}

void WriteRect(TCustomIniFile* IniFile, const String& Section, const String& Ident, const RECT& R)
{
    IniFile->WriteString(Section, Ident, SkinRectToStr(R));
}

void WritePoint(TCustomIniFile* IniFile, const String& Section, const String& Ident, const POINT& P)
{
    IniFile->WriteString(Section, Ident, IntToStr(P.x) + "," + IntToStr(P.y));
}

void WriteBoolean(TCustomIniFile* IniFile, const String& Section, const String& Ident, bool Value)
{
    IniFile->WriteInteger(Section, Ident, Value ? 1 : 0);
}

void WriteFontStyles(TCustomIniFile* IniFile, const String& Section, const String& Ident, TspFontStyles Value)
{
    String Text;
    for (size_t I = 0; I < 4; ++I)
        if (Value.Contains(Styles[I]))
        {
            // Bold with Underline gives "fsbold,fsunderline"; an empty set writes an empty text.
            if (!Text.empty())
                Text += ",";
            Text += StyleNames[I];
        }
    IniFile->WriteString(Section, Ident, Text);
}

void WriteStretchType(TCustomIniFile* IniFile, const String& Section, const String& Ident, TspStretchType Value)
{
    // Indexed by the enum value, so the order must follow TspStretchType.
    static const char* const Names[] = {"stfull", "sthorz", "stvert"};
    IniFile->WriteString(Section, Ident, Names[Value]);
}
