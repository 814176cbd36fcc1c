/*
 * Turns a caption with font tags into plain text and a list of coloured or underlined runs.
 * ParseColorRuns works on one shrinking copy of the caption: it finds the first opening tag, reads
 * its attributes, cuts out the tag and its closing tag, and records the run before looking again.
 * Tag searches use a lower-case copy, while cuts and values use the text itself, so byte positions
 * must agree in both.
 */
#include "controls/TStringColor.h"

#include "vcl/SysUtilsConvert.h"
#include "vcl/SysUtilsStrings.h"

#include <algorithm>

namespace
{
const String OpenTag = "<font ";
const String CloseTag = "</font>";
const String UnderlineAttribute = "style=\"text-decoration:underline\"";
const String ColorAttribute = "color=\"#";

// Changes ASCII letters only, so the length and the byte positions stay those of the original, and
// multi-byte UTF-8 characters pass untouched.
String AsciiLower(String S)
{
    for (char& C : S)
        if (C >= 'A' && C <= 'Z')
            C = static_cast<char>(C - 'A' + 'a');
    return S;
}

// Characters (UTF-8 code points) in a byte range of a text.
int Characters(const String& Text, size_t From, size_t To)
{
    int N = 0;
    for (size_t I = From; I < To && I < Text.size(); ++I)
        if ((static_cast<unsigned char>(Text[I]) & 0xC0) != 0x80)
            ++N;
    return N;
}

// The first opening tag from a byte position: where it starts and where its '>' is.
bool FindFontTag(const String& Lower, size_t& Start, size_t& End)
{
    Start = Lower.find(OpenTag);
    if (Start == String::npos)
        return false;
    End = Lower.find('>', Start + OpenTag.size());
    return End != String::npos;
}

size_t FindFontCloseTag(const String& Lower, size_t From)
{
    return Lower.find(CloseTag, From);
}
} // namespace

void ParseColorRuns(const String& Caption, String& PlainText, std::vector<TStringColor>& Runs)
{
    Runs.clear();
    String Text = Caption;
    for (;;)
    {
        size_t Start = 0, End = 0;
        if (!FindFontTag(AsciiLower(Text), Start, End))
            break;
        String Tag = Text.substr(Start, End - Start + 1);
        // Without its spaces, color = "#FF0000" also matches ColorAttribute.
        Tag.erase(std::remove(Tag.begin(), Tag.end(), ' '), Tag.end());
        const String LowerTag = AsciiLower(Tag);
        TStringColor Run;
        Run.Underline = LowerTag.find(UnderlineAttribute) != String::npos;
        long long Color = -1;
        if (LowerTag.find(ColorAttribute) != String::npos)
        {
            const size_t Hash = Tag.find('#');
            const size_t Quote = Tag.find('"', Hash + 1);
            // A colour attribute that is never closed is not markup.
            if (Quote == String::npos)
                break;
            Color = StrToInt64Def("0x" + Trim(Tag.substr(Hash + 1, Quote - Hash - 1)), -1);
            if (Color < 0 || Color > 0xFFFFFF)
                Color = -1;
        }
        Text.erase(Start, End - Start + 1);
        // The closing tag that ends this run lies after its opening tag.
        const size_t Close = FindFontCloseTag(AsciiLower(Text), Start);
        if (Close == String::npos)
            break;
        Text.erase(Close, CloseTag.size());
        // Earlier markup is already gone, so Start counts in plain text: <font
        // color="#FF0000">Rec</font> gives CharStart 1, CharCount 3 and RunColor 0xFFFF0000.
        Run.CharStart = Characters(Text, 0, Start) + 1;
        Run.CharCount = Characters(Text, Start, Close);
        Run.HasColor = Color >= 0;
        Run.RunColor = Run.HasColor ? 0xFF000000u | static_cast<std::uint32_t>(Color) : 0xFFFFFFFFu;
        Runs.push_back(Run);
    }
    PlainText = Text;
}
