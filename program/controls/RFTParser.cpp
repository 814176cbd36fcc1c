/*
 * Reads RTF text, lays its words out on a canvas, measures the height used and notes a font
 * charset that differs from the canvas's. Parse loads the file and ParseStream resets the layout
 * before Run takes the bytes one by one. Braces save and restore the group state, backslashes go
 * through ParseKeyword and TranslateKeyword, and other characters pass ParseChar and PutChar into
 * Word, which PlaceWord draws. InputState decides how the next byte is read; Destination decides
 * whether text is shown or dropped.
 */
#include "controls/RFTParser.h"

#include "vcl/CharsetCodePage.h"
#include "vcl/TCanvas.h"
#include "win/RegularFile.h"

#include <climits>
#include <cstring>
#include <iterator>
#include <new>
#include <sstream>
#include <string_view>
#include <unordered_map>

namespace
{
// Selects the branch of TranslateKeyword, and with it the meaning of the entry's Index.
enum TKeywordKind
{
    kwdChar,
    kwdDest,
    kwdProp,
    kwdSpec
};

// Property indices.
enum TProperty
{
    // The order is fixed by PropTable, which is filled by position: a property inserted here needs
    // its row at the same place there.
    ipropBold,
    ipropItalic,
    ipropUnderline,
    ipropLeftInd,
    ipropRightInd,
    ipropFirstInd,
    ipropCols,
    ipropPgnX,
    ipropPgnY,
    ipropXaPage,
    ipropYaPage,
    ipropXaLeft,
    ipropXaRight,
    ipropYaTop,
    ipropYaBottom,
    ipropPgnStart,
    ipropSbk,
    ipropPgnFormat,
    ipropFacingp,
    ipropLandscape,
    ipropJust,
    ipropPard,
    ipropPlain,
    ipropSectd,
    // Not a property but their number: it sizes PropTable and bounds the index check in
    // ApplyProperty.
    ipropMax
};

enum TSpecial
{
    ipfnBin,
    ipfnHex,
    ipfnSkipDest
};

// A byte property keeps the low 8 bits of the value, so 256 is stored as 0; a word property keeps
// the whole int.
enum TAction
{
    actnSpec,
    actnByte,
    actnWord
};

enum TPropType
{
    propChp,
    propPap,
    propSep,
    propDop
};

struct TProp
{
    TAction Action;
    TPropType Type;
};

// By property index: how the value is stored and in which group of properties.
constexpr TProp PropTable[ipropMax] = {
    {actnByte, propChp}, {actnByte, propChp}, {actnByte, propChp}, {actnWord, propPap}, {actnWord, propPap},
    {actnWord, propPap}, {actnWord, propSep}, {actnWord, propSep}, {actnWord, propSep}, {actnWord, propDop},
    {actnWord, propDop}, {actnWord, propDop}, {actnWord, propDop}, {actnWord, propDop}, {actnWord, propDop},
    {actnWord, propDop}, {actnByte, propSep}, {actnByte, propSep}, {actnByte, propDop}, {actnByte, propDop},
    {actnByte, propPap}, {actnSpec, propPap}, {actnSpec, propChp}, {actnSpec, propSep},
};

struct TKeyword
{
    const char* Keyword;
    // Used when the keyword has no number, or regardless of it when UseDefault is set: \b gives 1
    // and \b0 gives 0, but \qc5 still gives 2.
    int Default;
    bool UseDefault;
    TKeywordKind Kind;
    // A TProperty for kwdProp, a TSpecial for kwdSpec, the character itself for kwdChar; kwdDest
    // does not use it.
    int Index;
};

// Searched in this order.
constexpr TKeyword Keywords[] = {
    {"b", 1, false, kwdProp, ipropBold},
    {"u", 1, false, kwdProp, ipropUnderline},
    {"i", 1, false, kwdProp, ipropItalic},
    {"li", 0, false, kwdProp, ipropLeftInd},
    {"ri", 0, false, kwdProp, ipropRightInd},
    {"fi", 0, false, kwdProp, ipropFirstInd},
    {"cols", 1, false, kwdProp, ipropCols},
    {"sbknone", 0, true, kwdProp, ipropSbk},
    {"sbkcol", 1, true, kwdProp, ipropSbk},
    {"sbkeven", 2, true, kwdProp, ipropSbk},
    {"sbkodd", 3, true, kwdProp, ipropSbk},
    {"sbkpage", 4, true, kwdProp, ipropSbk},
    {"pgnx", 0, false, kwdProp, ipropPgnX},
    {"pgny", 0, false, kwdProp, ipropPgnY},
    {"pgndec", 0, true, kwdProp, ipropPgnFormat},
    {"pgnucrm", 1, true, kwdProp, ipropPgnFormat},
    {"pgnlcrm", 2, true, kwdProp, ipropPgnFormat},
    {"pgnucltr", 3, true, kwdProp, ipropPgnFormat},
    {"pgnlcltr", 4, true, kwdProp, ipropPgnFormat},
    {"qc", 2, true, kwdProp, ipropJust},
    {"ql", 0, true, kwdProp, ipropJust},
    {"qr", 1, true, kwdProp, ipropJust},
    {"qj", 3, true, kwdProp, ipropJust},
    {"paperw", 12240, false, kwdProp, ipropXaPage},
    {"paperh", 15480, false, kwdProp, ipropYaPage},
    {"margl", 1800, false, kwdProp, ipropXaLeft},
    {"margr", 1800, false, kwdProp, ipropXaRight},
    {"margt", 1440, false, kwdProp, ipropYaTop},
    {"margb", 1440, false, kwdProp, ipropYaBottom},
    {"pgnstart", 1, true, kwdProp, ipropPgnStart},
    {"facingp", 1, true, kwdProp, ipropFacingp},
    {"landscape", 1, true, kwdProp, ipropLandscape},
    {"par", 0, false, kwdChar, 0x0a},
    {"\x0a", 0, false, kwdChar, 0x0a},
    {"\x0d", 0, false, kwdChar, 0x0a},
    {"tab", 0, false, kwdChar, 0x09},
    {"ldblquote", 0, false, kwdChar, '"'},
    {"rdblquote", 0, false, kwdChar, '"'},
    {"bin", 0, false, kwdSpec, ipfnBin},
    {"*", 0, false, kwdSpec, ipfnSkipDest},
    {"'", 0, false, kwdSpec, ipfnHex},
    {"author", 0, false, kwdDest, 0},
    {"buptim", 0, false, kwdDest, 0},
    {"colortbl", 0, false, kwdDest, 0},
    {"comment", 0, false, kwdDest, 0},
    {"creatim", 0, false, kwdDest, 0},
    {"doccomm", 0, false, kwdDest, 0},
    {"fonttbl", 0, false, kwdDest, 0},
    {"footer", 0, false, kwdDest, 0},
    {"footerf", 0, false, kwdDest, 0},
    {"footerl", 0, false, kwdDest, 0},
    {"footerr", 0, false, kwdDest, 0},
    {"footnote", 0, false, kwdDest, 0},
    {"ftncn", 0, false, kwdDest, 0},
    {"ftnsep", 0, false, kwdDest, 0},
    {"ftnsepc", 0, false, kwdDest, 0},
    {"header", 0, false, kwdDest, 0},
    {"headerf", 0, false, kwdDest, 0},
    {"headerl", 0, false, kwdDest, 0},
    {"headerr", 0, false, kwdDest, 0},
    {"info", 0, false, kwdDest, 0},
    {"keywords", 0, false, kwdDest, 0},
    {"operator", 0, false, kwdDest, 0},
    {"pict", 0, false, kwdDest, 0},
    {"printim", 0, false, kwdDest, 0},
    {"private1", 0, false, kwdDest, 0},
    {"revtim", 0, false, kwdDest, 0},
    {"rxe", 0, false, kwdDest, 0},
    {"stylesheet", 0, false, kwdDest, 0},
    {"subject", 0, false, kwdDest, 0},
    {"tc", 0, false, kwdDest, 0},
    {"title", 0, false, kwdDest, 0},
    {"txe", 0, false, kwdDest, 0},
    {"xe", 0, false, kwdDest, 0},
    {"{", 0, false, kwdChar, '{'},
    {"}", 0, false, kwdChar, '}'},
    {"\\", 0, false, kwdChar, '\\'},
};
// Breaks the build when an entry is added or lost without this count being changed too.
static_assert(std::size(Keywords) == 77);

// The table entry of a keyword (keywords are unique, so the first match is the only one).
const TKeyword* FindKeyword(const String& Keyword)
{
    // Built once, on the first lookup. The keys and pointers refer to the literals and entries of
    // the constant table, which live as long as the program, so nothing is copied. Matching is
    // case-sensitive.
    static const std::unordered_map<std::string_view, const TKeyword*> Index = [] {
        std::unordered_map<std::string_view, const TKeyword*> Map;
        for (const TKeyword& K : Keywords)
            Map.emplace(K.Keyword, &K);
        return Map;
    }();
    const auto It = Index.find(Keyword);
    return It == Index.end() ? nullptr : It->second;
}

// The next byte of the source (read straight from its buffer: no formatting is involved), or EOF.
int Next(std::istream& Source)
{
    std::streambuf* Buffer = Source.rdbuf();
    // sbumpc returns a byte as 0 to 255, so a byte of 0xFF stays distinct from EOF, which is
    // negative.
    return Buffer ? Buffer->sbumpc() : std::char_traits<char>::eof();
}

// Plain ASCII, independent of the locale. EOF fails this test and IsDigit, which is what ends the
// loops in ParseKeyword at the end of the source.
bool IsLetter(int C)
{
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}

bool IsDigit(int C)
{
    return C >= '0' && C <= '9';
}

// Adds in 64 bits and clamps, so a very long document leaves the pen at INT_MAX instead of
// overflowing.
int AddSaturated(int A, long long B)
{
    const long long R = static_cast<long long>(A) + B;
    return R > INT_MAX ? INT_MAX : R < INT_MIN ? INT_MIN : static_cast<int>(R);
}
} // namespace

RFTParser::RFTParser() = default;

RFTParser::~RFTParser() = default;

TRFTParseResult RFTParser::Parse(const String& FileName, TCanvas* ACanvas, BYTE& Charset)
{
    // Only a regular file within the cap is read: a pipe or a device in its place cannot hold the
    // reader up.
    Files::RegularFile File = Files::RegularFile::Read(FileName, MaxFileSize);
    if (!File.Ok())
        return TRFTParseResult{ecOpenFile, 0};
    // Read as text: a carriage return and line feed pair is one line feed.
    const std::string& Bytes = File.Bytes();
    std::string Text;
    Text.reserve(Bytes.size());
    // "a\r\nb" becomes "a\nb", while a carriage return on its own is kept. The length test covers
    // one that is the last byte.
    for (size_t I = 0; I < Bytes.size(); ++I)
        if (!(Bytes[I] == '\r' && I + 1 < Bytes.size() && Bytes[I + 1] == '\n'))
            Text += Bytes[I];
    std::istringstream Source(std::move(Text));
    const TRFTParseResult Result = ParseStream(Source, ACanvas);
    // On an error the caller's Charset is left as it was.
    if (Result.Status == ecOK)
        Charset = FFoundCharset;
    return Result;
}

TRFTParseResult RFTParser::ParseStream(std::istream& Source, TCanvas* ACanvas)
{
    Canvas = ACanvas;
    // 4 is the left margin, the pen's place at the start of a line; the height below relies on it
    // to tell whether the line holds text.
    PenX = 4;
    PenY = 0;
    Word.clear();
    FFoundCharset = 0;
    TRFTParseResult Result;
    Result.Status = Run(Source);
    // A last word with nothing after it is laid out too; the height includes a line that holds
    // text.
    if (!Word.empty())
        PlaceWord();
    // With PenY 32 and a line height of 16, a pen at 40 gives 48, while a pen back at 4 gives 32.
    Result.Height = PenX > 4 ? AddSaturated(PenY, LineHeight()) : PenY;
    return Result;
}

int RFTParser::Run(std::istream& Source)
{
    for (;;)
    {
        const int C = Next(Source);
        // The source may end only outside all groups; one still open is reported as an unmatched
        // brace.
        if (C == std::char_traits<char>::eof())
            return GroupDepth < 0 ? ecStackUnderflow : GroupDepth > 0 ? ecUnmatchedBrace : ecOK;
        if (GroupDepth < 0)
            return ecStackUnderflow;
        int Ec = ecOK;
        // Tested first because braces and backslashes inside binary data are plain bytes. Further
        // down, bare line breaks are skipped, as in RTF a new line comes from \par and not from
        // the layout of the source.
        if (InputState == risBin)
            Ec = ParseChar(C);
        else if (C == '{')
            Ec = PushState();
        else if (C == '}')
            Ec = PopState();
        else if (C == '\\')
            Ec = ParseKeyword(Source);
        else if (C == 0x0d || C == 0x0a)
            ;
        else if (InputState == risNorm)
            Ec = ParseChar(C);
        else if (InputState == risHex)
        {
            int Digit = 0;
            if (IsDigit(C))
                Digit = C - '0';
            else if (C >= 'a' && C <= 'f')
                Digit = C - 'a' + 10;
            else if (C >= 'A' && C <= 'F')
                Digit = C - 'A' + 10;
            else
                return ecInvalidHex;
            // For \'e9 the first digit gives 14 and the second 14 * 16 + 9 = 233. Until that
            // second digit InputState stays risHex.
            HexValue = HexValue * 16 + Digit;
            if (++HexDigits == 2)
            {
                InputState = risNorm;
                Ec = ParseChar(HexValue);
                HexValue = HexDigits = 0;
            }
        }
        else
            return ecAssertion;
        if (Ec != ecOK)
            return Ec;
    }
}

int RFTParser::PushState()
{
    // Caps the nesting, so a source made of opening braces cannot grow the stack without limit.
    if (static_cast<int>(SavedStates.size()) >= MaxGroupDepth)
        return ecStackOverflow;
    try
    {
        // Saved before InputState is reset, so the closing brace brings the outer mode back. The
        // rest is not reset: a new group inherits the properties and Destination, and a group
        // inside a skipped one is skipped as well.
        SavedStates.push_back(TSavedState{CharProps, ParaProps, SectionProps, DocProps, Destination, InputState});
    }
    catch (const std::bad_alloc&)
    {
        return ecStackOverflow;
    }
    InputState = risNorm;
    ++GroupDepth;
    return ecOK;
}

int RFTParser::PopState()
{
    // A closing brace too many ends up here; back() on an empty vector would be undefined.
    if (SavedStates.empty())
        return ecStackUnderflow;
    // A reference into the vector, so the entry may be removed only after the last field has been
    // copied.
    const TSavedState& Saved = SavedStates.back();
    CharProps = Saved.Chp;
    ParaProps = Saved.Pap;
    SectionProps = Saved.Sep;
    DocProps = Saved.Dop;
    // This is what ends the skipping: after {\fonttbl ...} the text that follows is shown again.
    Destination = Saved.Rds;
    InputState = Saved.Ris;
    SavedStates.pop_back();
    --GroupDepth;
    return ecOK;
}

// Reads the letters, an optional minus and the digits after a backslash. For "\li-720 x" it passes
// on "li" with -720, takes the space as the end of the keyword and leaves x as text.
int RFTParser::ParseKeyword(std::istream& Source)
{
    int C = Next(Source);
    if (C == std::char_traits<char>::eof())
        return ecEndOfFile;
    // A control symbol such as \* or \{ is one character long, has no number and takes no
    // following space with it.
    if (!IsLetter(C))
        return TranslateKeyword(String(1, static_cast<char>(C)), 0, false);

    String Keyword;
    int Letters = 0;
    // Letters beyond the limit are still consumed, or they would show up as text.
    for (; IsLetter(C); C = Next(Source))
        if (Letters++ < MaxKeywordLetters)
            Keyword += static_cast<char>(C);
    bool Negative = false;
    if (C == '-')
    {
        Negative = true;
        C = Next(Source);
        if (C == std::char_traits<char>::eof())
            return ecEndOfFile;
    }
    bool HasParam = false;
    long long Value = 0;
    int Digits = 0;
    for (; IsDigit(C); C = Next(Source))
    {
        HasParam = true;
        // Digits beyond the limit are consumed but not counted. Testing Value before it is
        // multiplied keeps it within about ten times INT_MAX, well inside 64 bits.
        if (Digits++ < MaxParameterDigits && Value <= INT_MAX)
            Value = Value * 10 + (C - '0');
    }
    // Holds the number without its sign, for \bin to read later. The clamp to INT_MAX also means
    // that the negation below cannot overflow.
    LastParameter = Value > INT_MAX ? INT_MAX : static_cast<int>(Value);
    const int Param = Negative ? -LastParameter : LastParameter;
    // One space belongs to the keyword and is dropped. Another byte, such as the backslash of the
    // next keyword, is put back for Run to read.
    if (C != ' ' && C != std::char_traits<char>::eof())
        Source.rdbuf()->sungetc();
    return TranslateKeyword(Keyword, Param, HasParam);
}

int RFTParser::TranslateKeyword(const String& Keyword, int Param, bool HasParam)
{
    // Looked at before the table and whatever Destination is, because it stands inside the font
    // table, whose group is skipped. With a canvas charset of 0, \fcharset204 records 204, and a
    // later match replaces an earlier one.
    if (Keyword == "fcharset" && Param != 0 && Param != CanvasCharset())
        FFoundCharset = static_cast<BYTE>(Param);
    if (const TKeyword* Found = FindKeyword(Keyword))
    {
        const TKeyword& K = *Found;
        // Cleared before the switch and not after it, since \* is itself a table entry and sets
        // the flag again in ApplySpecialKeyword.
        SkipUnknownDestination = false;
        switch (K.Kind)
        {
        case kwdChar:
            return ParseChar(K.Index);
        case kwdDest:
            return ChangeDestination();
        case kwdProp:
            return ApplyProperty(K.Index, K.UseDefault || !HasParam ? K.Default : Param);
        case kwdSpec:
            return ApplySpecialKeyword(K.Index);
        }
        return ecBadTable;
    }
    // An unknown keyword right after \* hides the rest of its group; without \* the keyword is
    // ignored and the text after it is shown.
    if (SkipUnknownDestination)
        Destination = rdsSkip;
    SkipUnknownDestination = false;
    return ecOK;
}

// The destinations in the table hold no body text, so they share one treatment: text is dropped
// until PopState restores the outer Destination.
int RFTParser::ChangeDestination()
{
    Destination = rdsSkip;
    return ecOK;
}

int RFTParser::ApplySpecialKeyword(int Index)
{
    // \bin must work even in skipped text, because its bytes may contain braces that would upset
    // the group count. Hex digits can pass as ordinary dropped characters.
    if (Destination == rdsSkip && Index != ipfnBin)
        return ecOK;
    switch (Index)
    {
    case ipfnBin:
        InputState = risBin;
        BinaryCount = LastParameter;
        return ecOK;
    case ipfnHex:
        InputState = risHex;
        // Both start from zero, so digits left from an unfinished pair do not leak into this one.
        HexValue = HexDigits = 0;
        return ecOK;
    case ipfnSkipDest:
        SkipUnknownDestination = true;
        return ecOK;
    default:
        return ecBadTable;
    }
}

int RFTParser::ApplyProperty(int Index, int Value)
{
    // Keywords inside a skipped group do not change the properties.
    if (Destination == rdsSkip)
        return ecOK;
    if (Index < 0 || Index >= ipropMax)
        return ecBadTable;
    const BYTE B = static_cast<BYTE>(Value);
    // PropTable picks the outer case and the property the inner one. The two must agree: a
    // property listed under the wrong action ends in ecBadTable.
    switch (PropTable[Index].Action)
    {
    case actnByte:
        switch (Index)
        {
        case ipropBold:
            CharProps.Bold = B;
            return ecOK;
        case ipropItalic:
            CharProps.Italic = B;
            return ecOK;
        case ipropUnderline:
            CharProps.Underline = B;
            return ecOK;
        case ipropSbk:
            SectionProps.BreakKind = B;
            return ecOK;
        case ipropPgnFormat:
            SectionProps.PageNumberFormat = B;
            return ecOK;
        case ipropFacingp:
            DocProps.FacingPages = B;
            return ecOK;
        case ipropLandscape:
            DocProps.Landscape = B;
            return ecOK;
        case ipropJust:
            ParaProps.Alignment = B;
            return ecOK;
        default:
            return ecBadTable;
        }
    case actnWord:
        switch (Index)
        {
        case ipropLeftInd:
            ParaProps.LeftIndent = Value;
            return ecOK;
        case ipropRightInd:
            ParaProps.RightIndent = Value;
            return ecOK;
        case ipropFirstInd:
            ParaProps.FirstIndent = Value;
            return ecOK;
        case ipropCols:
            SectionProps.Columns = Value;
            return ecOK;
        case ipropPgnX:
            SectionProps.PageNumberX = Value;
            return ecOK;
        case ipropPgnY:
            SectionProps.PageNumberY = Value;
            return ecOK;
        case ipropXaPage:
            DocProps.PageWidth = Value;
            return ecOK;
        case ipropYaPage:
            DocProps.PageHeight = Value;
            return ecOK;
        case ipropXaLeft:
            DocProps.LeftMargin = Value;
            return ecOK;
        case ipropXaRight:
            DocProps.RightMargin = Value;
            return ecOK;
        case ipropYaTop:
            DocProps.TopMargin = Value;
            return ecOK;
        case ipropYaBottom:
            DocProps.BottomMargin = Value;
            return ecOK;
        case ipropPgnStart:
            DocProps.FirstPage = Value;
            return ecOK;
        default:
            return ecBadTable;
        }
    case actnSpec:
        switch (Index)
        {
        case ipropPard:
            ParaProps = TParaProps();
            return ecOK;
        case ipropPlain:
            CharProps = TCharProps();
            return ecOK;
        case ipropSectd:
            SectionProps = TSectionProps();
            return ecOK;
        default:
            return ecBadTable;
        }
    }
    return ecBadTable;
}

int RFTParser::ParseChar(int C)
{
    // Counted before the skip test, so binary data in a skipped group ends too. After \bin3 the
    // count goes 2, 1, 0, and the byte after the third is read normally again.
    if (InputState == risBin && --BinaryCount <= 0)
        InputState = risNorm;
    if (Destination == rdsSkip)
        return ecOK;
    return PutChar(C);
}

int RFTParser::PutChar(int C)
{
    // Only a space or a line feed ends a word; other bytes, a tab included, are gathered as they
    // come and are converted when the word is placed.
    if (C != ' ' && C != 0x0a)
    {
        Word += static_cast<char>(C);
        // A word too long to be one is laid out in pieces.
        if (Word.size() >= MaxWordBytes)
            PlaceWord();
        return ecOK;
    }
    if (Word.empty())
    {
        PenY = AddSaturated(PenY, LineHeight());
        PenX = 4;
        return ecOK;
    }
    // Kept with the word, so that its width moves the pen on to the next one.
    if (C == ' ')
        Word += ' ';
    PlaceWord();
    // The word goes onto the current line first; only then does the pen move down.
    if (C == 0x0a)
    {
        PenY = AddSaturated(PenY, LineHeight());
        PenX = 4;
    }
    return ecOK;
}

void RFTParser::PlaceWord()
{
    // Converted as a whole, with the charset of the canvas font, so the bytes of a multi-byte
    // character within the word stay together.
    const String Text = CharsetTextToUtf8(Word, CanvasCharset());
    Word.clear();
    const int W = TextWidth(Text);
    // Wraps when less than the right margin of 4 would remain: with a clip width of 200 and the
    // pen at 150, a width of 45 fits and 46 moves to the next line. A word wider than the line is
    // drawn there uncut. The sum is taken in 64 bits because PenX may be close to INT_MAX.
    if (static_cast<long long>(PenX) + W + 4 >= ClipWidth())
    {
        PenX = 4;
        PenY = AddSaturated(PenY, TextHeight(Text));
    }
    TextOut(PenX, PenY, Text);
    PenX = AddSaturated(PenX, W);
}

// A sample letter gives the height, so lines without text can be measured as well.
int RFTParser::LineHeight()
{
    return TextHeight("L");
}

// Without a canvas this and the other measures are 0, so a source can be parsed for its status and
// charset alone.
int RFTParser::TextWidth(const String& Text)
{
    return Canvas ? Canvas->TextWidth(Text) : 0;
}

int RFTParser::TextHeight(const String& Text)
{
    return Canvas ? Canvas->TextHeight(Text) : 0;
}

void RFTParser::TextOut(int X, int Y, const String& Text)
{
    if (Canvas)
        Canvas->TextOut(X, Y, Text);
}

// Asked anew for each word, so wrapping follows the canvas's current clip rectangle.
int RFTParser::ClipWidth()
{
    return Canvas ? Canvas->ClipRect().Width() : 0;
}

BYTE RFTParser::CanvasCharset()
{
    return Canvas ? Canvas->Font()->Charset() : DEFAULT_CHARSET;
}
