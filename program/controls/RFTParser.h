#pragma once
// The RTF reader: reads an RTF document byte by byte, keeping the group, destination and
// property state the format asks for, and lays its plain text out on a canvas: words in the
// canvas's font from the left margin, wrapped at the canvas's width, broken at paragraph ends.
// Only text, line ends and the character set named by "fcharset" come out of the document; the
// font and colour tables are skipped. It also measures: a parse reports the height of the text.
//
// Words are bytes in the document's code page; they are turned into UTF-8 by the character set
// of the canvas's font before they are measured and drawn.
//
// The reader is bounded against hostile input: keyword letters past 31 and parameter digits past
// 19 are read and dropped (a parameter saturates at the 32-bit maximum), groups nest at most
// MaxGroupDepth deep (deeper is status 2), a word is laid out in pieces of at most MaxWordBytes
// bytes, and the pen position saturates.

#include "vcl/System.h"
#include "win/WinTypes.h"

#include <cstdint>
#include <deque>
#include <istream>

class TCanvas;

// How a parse ended and how high the text it laid out is (also after an error: what was laid out
// before it stays).
struct TRFTParseResult
{
    int Status = 0;
    int Height = 0;
};

class RFTParser
{
public:
    // Status codes.
    static constexpr int ecOK = 0;
    static constexpr int ecStackUnderflow = 1; // a group closed that was never opened
    static constexpr int ecStackOverflow = 2;  // no room for a saved group state (nesting too deep)
    static constexpr int ecUnmatchedBrace = 3; // end of file inside an open group
    static constexpr int ecInvalidHex = 4;     // not a hex digit in a hex escape
    static constexpr int ecBadTable = 5;       // a table entry of an unknown kind or action
    static constexpr int ecAssertion = 6;      // an unknown input state
    static constexpr int ecEndOfFile = 7;      // end of file right after a backslash or a minus sign
    static constexpr int ecOpenFile = 8;       // the file cannot be opened, or is too large (MaxFileSize)

    // The largest document read: the program's documents take a few kilobytes.
    static constexpr std::uint64_t MaxFileSize = 16ULL << 20;

    static constexpr int MaxKeywordLetters = 31;
    static constexpr int MaxParameterDigits = 19;
    static constexpr int MaxGroupDepth = 1024;
    static constexpr size_t MaxWordBytes = 4096;

    // The document properties the reader keeps (none of them changes the layout).
    struct TCharProps
    {
        BYTE Bold = 0, Underline = 0, Italic = 0;
    };
    struct TParaProps
    {
        int LeftIndent = 0, RightIndent = 0, FirstIndent = 0;
        BYTE Alignment = 0;
    };
    struct TSectionProps
    {
        int Columns = 0;
        BYTE BreakKind = 0;
        int PageNumberX = 0, PageNumberY = 0;
        BYTE PageNumberFormat = 0;
    };
    struct TDocProps
    {
        int PageWidth = 0, PageHeight = 0, LeftMargin = 0, TopMargin = 0, RightMargin = 0, BottomMargin = 0,
            FirstPage = 0;
        BYTE FacingPages = 0, Landscape = 0;
    };

    RFTParser();
    virtual ~RFTParser();

    // Reads the file (a carriage return and line feed pair as one line feed) and lays it out on
    // Canvas. On success Charset receives the character set "fcharset" named (0 when none); on an
    // error it is left alone.
    TRFTParseResult Parse(const String& FileName, TCanvas* Canvas, BYTE& Charset);
    // Lays out the document read from Source onto Canvas (which may be null when the measuring
    // and drawing calls are replaced). Resets the pen and the word, not the group state: one
    // parser serves one document.
    TRFTParseResult ParseStream(std::istream& Source, TCanvas* Canvas);

    BYTE FoundCharset() const { return FFoundCharset; }
    const TCharProps& CharacterProperties() const { return CharProps; }
    const TParaProps& ParagraphProperties() const { return ParaProps; }
    int NestingDepth() const { return GroupDepth; }

protected:
    // The canvas calls of the layout; a measuring-only user replaces them.
    virtual int TextWidth(const String& Text);
    virtual int TextHeight(const String& Text);
    virtual void TextOut(int X, int Y, const String& Text);
    virtual int ClipWidth();
    virtual BYTE CanvasCharset();

    TCanvas* Canvas = nullptr;

private:
    enum TDestination : BYTE
    {
        rdsNorm = 0,
        rdsSkip = 1
    };
    enum TInputState : BYTE
    {
        risNorm = 0,
        risBin = 1,
        risHex = 2
    };
    struct TSavedState
    {
        TCharProps Chp;
        TParaProps Pap;
        TSectionProps Sep;
        TDocProps Dop;
        TDestination Rds;
        TInputState Ris;
    };

    int Run(std::istream& Source);
    int PushState();
    int PopState();
    int ParseKeyword(std::istream& Source);
    int TranslateKeyword(const String& Keyword, int Param, bool HasParam);
    int ChangeDestination();
    int ApplySpecialKeyword(int Index);
    int ApplyProperty(int Index, int Value);
    int ParseChar(int C);
    int PutChar(int C);
    // Lays the collected word out (steps 3 to 5 of the layout).
    void PlaceWord();
    int LineHeight();

    int PenX = 4;
    int PenY = 0;
    std::string Word;
    int GroupDepth = 0;
    bool SkipUnknownDestination = false;
    int BinaryCount = 0;
    int LastParameter = 0;
    BYTE FFoundCharset = 0;
    TDestination Destination = rdsNorm;
    TInputState InputState = risNorm;
    TCharProps CharProps;
    TParaProps ParaProps;
    TSectionProps SectionProps;
    TDocProps DocProps;
    // A stack that grows in small blocks: a deep nesting copies nothing.
    std::deque<TSavedState> SavedStates;
    // The hex escape being read: its value and digits so far.
    int HexValue = 0;
    int HexDigits = 0;
};
