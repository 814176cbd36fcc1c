/*
 * Checks colour arithmetic, text clipping, text measuring and rectangle placement. The text tests
 * draw nothing: they use the canvas of a small bitmap to measure strings and derive each width
 * limit from that same canvas, so the expectations hold whatever font is installed. The colour and
 * placement tests are pure arithmetic and need no canvas.
 */
#include "utils/QELUTILSGraphics.h"
#include "utils/TextPlacement.h"

#include "gdi/GdiTypes.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "vcl/TStringList.h"

#include <gtest/gtest.h>

namespace
{
class CanvasTest : public ::testing::Test
{
protected:
    TBitmap bitmap{16, 16};
    TCanvas* canvas = bitmap.Canvas();
    int Width(const String& text) { return canvas->TextWidth(text); }
};

TEST(ColorTest, ChannelArithmetic)
{
    EXPECT_EQ(QELUTILS::ColorChannelsChange(clWhite, 10), 0xFFFFFF);
    // Channels are clamped one by one instead of borrowing from their neighbour: 5 - 10 gives 0,
    // while 100 and 250 drop to 90 and 240.
    EXPECT_EQ(QELUTILS::ColorChannelsChange(RGB(5, 100, 250), -10), int(RGB(0, 90, 240)));
    EXPECT_EQ(QELUTILS::ColorChannelsChange(RGB(5, 100, 250), 10, -200, 1), int(RGB(15, 0, 251)));
    // Each channel is the average rounded down: (10 + 21) / 2 = 15 and (255 + 0) / 2 = 127.
    EXPECT_EQ(QELUTILS::ColorChannelsCombine(RGB(1, 10, 255), RGB(2, 21, 0)), int(RGB(1, 15, 127)));
}

TEST_F(CanvasTest, OneLineClipping)
{
    EXPECT_EQ(QELUTILS::ClipString("Hello", canvas, Width("Hello")), "Hello");
    EXPECT_EQ(QELUTILS::ClipString("Hello", canvas, Width("Hel...")), "Hel...");
    // One pixel too few for "H..." costs a dot, not the letter. The first character survives even
    // at width 0.
    EXPECT_EQ(QELUTILS::ClipString("Hello", canvas, Width("H...") - 1), "H..");
    EXPECT_EQ(QELUTILS::ClipString("Hello", canvas, 0), "H");
    EXPECT_EQ(QELUTILS::ClipString("", canvas, 0), "");
    EXPECT_EQ(QELUTILS::ClipString("", canvas, -1), "");
    // Multi-byte characters are never cut in half.
    const String clipped = QELUTILS::ClipString("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC", canvas,
                                                Width("\xC3\xA4\xC3\xB6..."));
    EXPECT_EQ(clipped, "\xC3\xA4\xC3\xB6...");
}

TEST_F(CanvasTest, ClippingIntoLines)
{
    // A fixed-pitch font makes widths a matter of character counts.
    canvas->Font()->SetName("DejaVu Sans Mono");
    const int width = Width("0123456789");
    TStringList lines;
    // Ten characters fit on a line. "aaaa bbbb" has nine and the next word would exceed the limit,
    // so it wraps. The third line is the last one allowed, so the remaining text is cut to seven
    // characters plus three dots.
    QELUTILS::ClipString(&lines, "aaaa bbbb cccc dddd eeee ffff gggg", canvas, width, 3);
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines.Strings(0), "aaaa bbbb");
    EXPECT_EQ(lines.Strings(1), "cccc dddd");
    EXPECT_EQ(lines.Strings(2), "eeee ff...");

    // Without a limit every line fits; a word without blanks is broken where it no longer fits.
    TStringList unlimited;
    QELUTILS::ClipString(&unlimited, "abcdefghijklmnopqrstuvwxy", canvas, width, 0);
    ASSERT_EQ(unlimited.Count(), 3);
    EXPECT_EQ(unlimited.Strings(0), "abcdefghij");
    EXPECT_EQ(unlimited.Strings(1), "klmnopqrst");
    EXPECT_EQ(unlimited.Strings(2), "uvwxy");
}

TEST_F(CanvasTest, LineCount)
{
    EXPECT_EQ(QELUTILS::ClipString("short", canvas, 1000, 0, 5), 1);
    // A width below that of a "W" gives one line at once, without breaking the text up.
    EXPECT_EQ(QELUTILS::ClipString("short", canvas, Width("W") - 1, 0, 5), 1);
    EXPECT_EQ(QELUTILS::ClipString("aaaabbbbcccc", canvas, Width("aaaa"), 0, 0), 3);
    // The last argument caps the count, and 0 means no cap: the same text needs three lines but
    // reports two.
    EXPECT_EQ(QELUTILS::ClipString("aaaabbbbcccc", canvas, Width("aaaa"), 0, 2), 2);
    // Characters wider than the width each take a line instead of never ending the count.
    canvas->Font()->SetHeight(-11);
    const int wide = Width("\xE2\x96\x88");
    // Whether the block character is wider than "W" depends on the font, so the check runs only
    // where it applies.
    if (wide > Width("W"))
    {
        EXPECT_EQ(QELUTILS::ClipString("\xE2\x96\x88\xE2\x96\x88", canvas, Width("W"), 0, 0), 2);
    }
}

TEST_F(CanvasTest, MultiLineTextSize)
{
    const int h = canvas->TextHeight("first");
    const TSize size = GetMultiLineTextSize(canvas, "first\r\nthe widest line\nx\n");
    EXPECT_EQ(size.cx, Width("the widest line"));
    // Three lines: each one after the first adds 4 pixels of spacing, "\r\n" is a single break,
    // and the final newline opens no further line.
    EXPECT_EQ(size.cy, h + 2 * (h + 4));
    EXPECT_EQ(GetMultiLineTextSize(canvas, ""), TSize(0, 0));
    EXPECT_EQ(GetMultiLineTextSize(canvas->Font(), "first\rx").cy, h + h + 4);
}

TEST(PlacementTest, CenterAndAlign)
{
    // The result is relative to the outer rectangle, whose offset of 100 is dropped: (25 - 10) / 2
    // = 7.
    EXPECT_EQ(CenterRect(Bounds(100, 100, 25, 25), Rect(0, 0, 10, 10)), Rect(7, 7, 17, 17));
    const TRect narrow = AlignRect(Rect(0, 0, 40, 40), Rect(0, 0, 50, 10), taRightJustify, tlTop);
    EXPECT_EQ(narrow.left, -10);
    EXPECT_EQ(narrow.right, 25);
    // Here the outer offset is kept: 10 + (100 - 20) / 2 = 50 across and 20 + 50 - 10 = 60 down.
    EXPECT_EQ(AlignRect(Bounds(10, 20, 100, 50), Rect(0, 0, 20, 10), taCenter, tlBottom), Bounds(50, 60, 20, 10));
    EXPECT_EQ(AlignRect(Bounds(10, 20, 100, 50), Rect(0, 0, 20, 10), taLeftJustify, tlCenter), Bounds(10, 40, 20, 10));
}
} // namespace
