// The RTF reader: layout of words and lines, the state it keeps, and damaged documents ending with
// their status within the reader's bounds. Most cases lay out on fixed-width glyphs, so positions
// are exact; one case draws on a real canvas.

#include "controls/RFTParser.h"

#include "support/ScopedTestRoot.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// One recorded TextOut call. The defaulted equality lets a test compare position and text
// together, as a whole list in drawing order.
struct TDrawn
{
    int X, Y;
    std::string Text;
    bool operator==(const TDrawn&) const = default;
};

// Lets a failed comparison print as (4,0,"ab ") instead of raw bytes.
std::ostream& operator<<(std::ostream& Os, const TDrawn& D)
{
    return Os << "(" << D.X << "," << D.Y << ",\"" << D.Text << "\")";
}

// Glyphs 6 pixels wide (per character), lines 10 high; records what is drawn.
class TFixedLayout : public RFTParser
{
public:
    int Width = 100;
    BYTE Charset = DEFAULT_CHARSET;
    std::vector<TDrawn> Drawn;

    // Feeds the document from memory with nullptr as the second argument. Widths, heights, clip
    // width and character set all come from the overrides below, so results do not depend on
    // installed fonts.
    TRFTParseResult Run(const std::string& Document)
    {
        std::istringstream Source(Document);
        return ParseStream(Source, nullptr);
    }

protected:
    int TextWidth(const String& Text) override
    {
        // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx).
        // "caf\xC3\xA9 " is 6 bytes but 5 characters, so it measures 30 pixels.
        int N = 0;
        for (unsigned char C : Text)
            N += (C & 0xC0) != 0x80;
        return 6 * N;
    }
    int TextHeight(const String&) override { return 10; }
    void TextOut(int X, int Y, const String& Text) override { Drawn.push_back(TDrawn{X, Y, Text}); }
    int ClipWidth() override { return Width; }
    BYTE CanvasCharset() override { return Charset; }
};
} // namespace

TEST(RFTParser, LaysWordsOutOnLines)
{
    // Positions follow from the fixed glyphs: a line starts at x = 4, and "ab " takes 3 * 6 = 18
    // pixels, so the next word lands at 22. In the width 40 case "abcdefghij" needs 60 pixels; it
    // moves to the line at y = 10 and is drawn whole there although it still passes the edge.
    struct TCase
    {
        const char* Name;
        std::string Document;
        int Width;
        BYTE Charset;
        std::vector<TDrawn> Drawn;
        int Height;
    } Cases[] = {
        {"two words and a paragraph end",
         "{\\rtf1 ab cd\\par}",
         100,
         DEFAULT_CHARSET,
         {{4, 0, "ab "}, {22, 0, "cd"}},
         10},
        {"a second space starts a line", "{ab  cd\\par}", 100, DEFAULT_CHARSET, {{4, 0, "ab "}, {4, 10, "cd"}}, 20},
        {"a wide word wraps and overflows",
         "{ab abcdefghij\\par}",
         40,
         DEFAULT_CHARSET,
         {{4, 0, "ab "}, {4, 10, "abcdefghij"}},
         20},
        {"skipped destinations",
         "{\\*\\unknown hidden}{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1;}{\\unknownkw shown }",
         100,
         DEFAULT_CHARSET,
         {{4, 0, "shown "}},
         10},
        {"hex escape in Western text", "{caf\\'e9 }", 100, DEFAULT_CHARSET, {{4, 0, "caf\xC3\xA9 "}}, 10},
        {"hex escape in Cyrillic text", "{\\'e0\\'e1 }", 100, 204, {{4, 0, "\xD0\xB0\xD0\xB1 "}}, 10},
        {"a byte the code page lacks", "{\\'81 }", 100, DEFAULT_CHARSET, {{4, 0, "\xEF\xBF\xBD "}}, 10},
        {"quotes and tabs", "{\\ldblquote a\\rdblquote\\tab b }", 100, DEFAULT_CHARSET, {{4, 0, "\"a\"\tb "}}, 10},
        // The last word is drawn even with nothing after it, and the height holds its line.
        {"a last word alone", "{ab cd}", 100, DEFAULT_CHARSET, {{4, 0, "ab "}, {22, 0, "cd"}}, 10},
    };
    for (const TCase& C : Cases)
    {
        // A fresh parser per case, so no properties or recorded words carry over from the case
        // before.
        TFixedLayout P;
        P.Width = C.Width;
        P.Charset = C.Charset;
        const TRFTParseResult R = P.Run(C.Document);
        EXPECT_EQ(R.Status, RFTParser::ecOK) << C.Name;
        EXPECT_EQ(P.Drawn, C.Drawn) << C.Name;
        EXPECT_EQ(R.Height, C.Height) << C.Name;
    }
}

TEST(RFTParser, KeepsPropertiesAndReportsTheDocumentsCharacterSet)
{
    TFixedLayout P;
    // Properties set outside any group stay after the document (a group's end restores them).
    ASSERT_EQ(P.Run("\\pard\\fi-360\\li720\\b text").Status, RFTParser::ecOK);
    EXPECT_EQ(P.ParagraphProperties().FirstIndent, -360);
    EXPECT_EQ(P.ParagraphProperties().LeftIndent, 720);
    EXPECT_EQ(P.NestingDepth(), 0);

    // Each document gets its own parser, so the reported character set can come only from that
    // document's font table.
    TFixedLayout Cyrillic;
    Cyrillic.Run("{\\fonttbl{\\f0\\fcharset204 Arial;}}");
    EXPECT_EQ(Cyrillic.FoundCharset(), 204);
    TFixedLayout Western;
    Western.Run("{\\fonttbl{\\f0\\fcharset0 Arial;}}");
    EXPECT_EQ(Western.FoundCharset(), 0);
}

TEST(RFTParser, DamagedDocumentsEndWithTheirStatusWithinTheBounds)
{
    // Input that is too long is not by itself an error: the long keyword, parameter and word end
    // with ecOK. The \bin count runs past the end of the file and takes the closing brace as data,
    // which leaves the group open and gives ecUnmatchedBrace.
    struct TCase
    {
        const char* Name;
        std::string Document;
        int Status;
    } Cases[] = {
        {"extra closing brace", "{a}}", RFTParser::ecStackUnderflow},
        {"missing closing brace", "{a", RFTParser::ecUnmatchedBrace},
        {"bad hex digit", "{\\'zq}", RFTParser::ecInvalidHex},
        {"end after a backslash", "{a\\", RFTParser::ecEndOfFile},
        {"end after a minus sign", "{\\fi-", RFTParser::ecEndOfFile},
        {"100000 open braces", std::string(100000, '{'), RFTParser::ecStackOverflow},
        {"a 100-letter keyword", "{\\" + std::string(100, 'k') + " x}", RFTParser::ecOK},
        {"a 40-digit parameter", "\\fi" + std::string(40, '9') + " x", RFTParser::ecOK},
        {"binary data longer than the file", "{\\bin999999999 abc}", RFTParser::ecUnmatchedBrace},
        {"a 10 MB word", "{" + std::string(10 * 1024 * 1024, 'x') + "}", RFTParser::ecOK},
    };
    for (const TCase& C : Cases)
    {
        TFixedLayout P;
        EXPECT_EQ(P.Run(C.Document).Status, C.Status) << C.Name;
        // A word longer than MaxWordBytes must reach TextOut in pieces, none above that limit. The
        // 10 MB word is the case that puts this to the test.
        for (const TDrawn& D : P.Drawn)
            ASSERT_LE(D.Text.size(), RFTParser::MaxWordBytes) << C.Name;
        // A parameter too big for an int stops at INT_MAX instead of wrapping. This document has
        // no braces, so no group end restores the indent before it is read here.
        if (std::string(C.Name) == "a 40-digit parameter")
        {
            EXPECT_EQ(P.ParagraphProperties().FirstIndent, INT_MAX);
        }
    }
    // What was laid out before the error stays.
    TFixedLayout P;
    // The space after "cd" completes that word before the bad escape is met, so it is already
    // drawn at x = 22 when parsing stops.
    EXPECT_EQ(P.Run("{ab cd \\'zq}").Status, RFTParser::ecInvalidHex);
    EXPECT_EQ(P.Drawn, (std::vector<TDrawn>{{4, 0, "ab "}, {22, 0, "cd "}}));
}

TEST(RFTParser, ReadsAFileOntoACanvasInItsCodePage)
{
    testing_support::ScopedTestRoot Root;
    const std::string File = Root.Path() + "/doc.rtf";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Parse opens it. Binary mode keeps the \r\n pairs exactly as written.
    std::ofstream(File, std::ios::binary) << "{\\rtf1\\ansi\r\n{\\fonttbl{\\f0\\fcharset0 Arial;}}\r\ncaf\\'e9 \r\n}";
    // Both bitmaps get the same background and font, so a differing pixel can come only from how
    // the text was drawn.
    TBitmap Drawn(120, 30), Expected(120, 30);
    for (TBitmap* B : {&Drawn, &Expected})
    {
        B->Canvas()->Brush()->SetColor(clWhite);
        B->Canvas()->FillRect(TRect(0, 0, 120, 30));
        B->Canvas()->Font()->SetName("DejaVu Sans");
        B->Canvas()->Font()->SetHeight(-14);
    }
    RFTParser Parser;
    // Starts at a value the document does not contain, so the 0 checked below must have been
    // stored by Parse.
    BYTE Charset = 99;
    const TRFTParseResult R = Parser.Parse(File, Drawn.Canvas(), Charset);
    EXPECT_EQ(R.Status, RFTParser::ecOK);
    EXPECT_EQ(Charset, 0);
    EXPECT_EQ(R.Height, Expected.Canvas()->TextHeight("L"));
    // Draws the expected text directly at the reader's left margin of 4. The line breaks in the
    // file must add neither text nor height.
    Expected.Canvas()->TextOut(4, 0, "caf\xC3\xA9 ");
    // Counts the differing pixels so that a mismatch gives one failure with a total, not up to
    // 3600 separate messages.
    int Differences = 0;
    for (int Y = 0; Y < 30; ++Y)
        for (int X = 0; X < 120; ++X)
            Differences += Drawn.Canvas()->Pixels(X, Y) != Expected.Canvas()->Pixels(X, Y);
    EXPECT_EQ(Differences, 0);

    // A file that cannot be opened must leave the caller's character set as it was.
    BYTE Untouched = 7;
    EXPECT_EQ(Parser.Parse(Root.Path() + "/missing.rtf", Drawn.Canvas(), Untouched).Status, RFTParser::ecOpenFile);
    EXPECT_EQ(Untouched, 7);
}
