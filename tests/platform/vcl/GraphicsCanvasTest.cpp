/*
 * Draws on small in-memory bitmaps through the canvas and reads single pixels back, so each
 * expectation states exactly which pixels a call touches. Most tests start from a bitmap filled
 * with one known colour, set the pen, brush or font, draw, and then probe points just inside and
 * just outside the shape. The canvas keeps its pen, brush, font and pen position between calls, so
 * the order of statements within a test matters. Further tests cover colour resolution, the
 * conversion between font size and height, font handles, and change notices counted by a shared
 * counter.
 */
#include "GraphicsTestSupport.h"

#include "gdi/Font.h"
#include "gdi/SysColors.h"
#include "vcl/EInvalidOperation.h"

#include <gtest/gtest.h>

#include <functional>

using graphics_test::Near;
using graphics_test::WhiteBitmap;

TEST(GraphicsColorTest, SystemColoursResolveThroughTheTableOthersPassThrough)
{
    // System colours are negative numbers that carry a table index in the low byte: -16777203 is
    // 0xFF00000D, so the index is 13, which is COLOR_HIGHLIGHT.
    EXPECT_EQ(clHighlight, -16777203);
    EXPECT_EQ(ColorToRGB(clBtnFace), static_cast<int>(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(ColorToRGB(clHighlightText), static_cast<int>(GetSysColor(COLOR_HIGHLIGHTTEXT)));
    // Red sits in the low byte (0x00BBGGRR), the reverse of the usual RRGGBB notation.
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);
    // clNone is not a table index, so it has to come back unchanged instead of being looked up.
    EXPECT_EQ(ColorToRGB(clNone), clNone);
}

TEST(GraphicsCanvasTest, RectangleHasPenOutlineAndBrushInteriorWithoutRightAndBottomEdge)
{
    auto Bitmap = WhiteBitmap(20, 20);
    TCanvas* Canvas = Bitmap->Canvas();
    Canvas->Pen()->SetColor(clRed);
    Canvas->Brush()->SetColor(clBlue);
    // The right and bottom coordinates are exclusive. The outline runs from 2 to 9, which is why
    // (9, 5) is red while (10, 10) is still background.
    Canvas->Rectangle(2, 2, 10, 10);
    EXPECT_EQ(Canvas->Pixels(2, 2), clRed);
    EXPECT_EQ(Canvas->Pixels(9, 5), clRed);
    EXPECT_EQ(Canvas->Pixels(5, 9), clRed);
    EXPECT_EQ(Canvas->Pixels(5, 5), clBlue);
    EXPECT_EQ(Canvas->Pixels(10, 10), clWhite);

    // A clear brush leaves the interior alone; giving it a colour makes it solid again.
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Pen()->SetColor(clGreen);
    Canvas->Rectangle(12, 12, 18, 18);
    EXPECT_EQ(Canvas->Pixels(12, 12), clGreen);
    EXPECT_EQ(Canvas->Pixels(15, 15), clWhite);
    Canvas->Brush()->SetColor(clYellow);
    EXPECT_EQ(Canvas->Brush()->Style(), bsSolid);
    // Covers columns and rows 0 and 1. (2, 2) stays red because it is the corner of the first
    // rectangle's outline, just past the exclusive edge.
    Canvas->FillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(Canvas->Pixels(1, 1), clYellow);
    EXPECT_EQ(Canvas->Pixels(2, 2), clRed);
}

TEST(GraphicsCanvasTest, FillRectFrameRectAndSystemColourBrush)
{
    auto Bitmap = WhiteBitmap(10, 10);
    TCanvas* Canvas = Bitmap->Canvas();
    // The brush is given the system colour itself; the pixel read back holds the resolved RGB
    // value, so the comparison needs ColorToRGB.
    Canvas->Brush()->SetColor(clBtnFace);
    Canvas->FillRect(Rect(0, 0, 5, 5));
    EXPECT_EQ(Canvas->Pixels(4, 4), ColorToRGB(clBtnFace));
    EXPECT_EQ(Canvas->Pixels(5, 5), clWhite);
    Canvas->Brush()->SetColor(clBlack);
    // The frame is drawn with the brush, not the pen, and is one pixel thick: columns and rows 5
    // and 9 turn black, and (7, 7) inside keeps its white.
    Canvas->FrameRect(Rect(5, 5, 10, 10));
    EXPECT_EQ(Canvas->Pixels(5, 7), clBlack);
    EXPECT_EQ(Canvas->Pixels(9, 9), clBlack);
    EXPECT_EQ(Canvas->Pixels(7, 7), clWhite);
}

TEST(GraphicsCanvasTest, PolygonFillsAndLinesMoveThePen)
{
    auto Bitmap = WhiteBitmap(20, 20);
    TCanvas* Canvas = Bitmap->Canvas();
    Canvas->Brush()->SetColor(clRed);
    Canvas->Pen()->SetColor(clRed);
    // The slanted side joins (19, 0) and (0, 19), so points with x + y below 19 are inside: (3, 3)
    // sums to 6 and is filled, (17, 17) sums to 34 and is not.
    Canvas->Polygon({Point(0, 0), Point(19, 0), Point(0, 19)});
    EXPECT_EQ(Canvas->Pixels(3, 3), clRed);
    EXPECT_EQ(Canvas->Pixels(17, 17), clWhite);

    Canvas->Pen()->SetColor(clBlue);
    Canvas->MoveTo(0, 18);
    // The pen position becomes the end point that was passed in. The pixel check uses the middle
    // of the line, so it does not depend on whether the last pixel is painted.
    Canvas->LineTo(19, 18);
    EXPECT_EQ(Canvas->Pixels(10, 18), clBlue);
    EXPECT_EQ(Canvas->PenPos(), Point(19, 18));
    // Text output moves the pen too: to the right end of the text, on the y coordinate the text
    // was given.
    Canvas->TextOut(0, 0, "ab");
    EXPECT_EQ(Canvas->PenPos(), Point(Canvas->TextWidth("ab"), 0));
}

TEST(GraphicsCanvasTest, TextRectWithEndEllipsisStaysInsideTheRectangle)
{
    const String Text = "A caption far too long for its place";
    auto Bitmap = WhiteBitmap(400, 30);
    TCanvas* Canvas = Bitmap->Canvas();
    Canvas->Font()->SetColor(clBlack);
    // Text widths depend on the font in use, so the limits below are fractions of the measured
    // width, not fixed pixel numbers. The assertion keeps the half and quarter marks at least 25
    // pixels apart.
    const int Full = Canvas->TextWidth(Text);
    ASSERT_GT(Full, 100);

    TRect R = Rect(0, 0, Full / 2, 30);
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->TextRect(R, Text, TTextFormat{tfEndEllipsis, tfSingleLine, tfVerticalCenter});
    // Columns are scanned from left to right, so the last assignment is the rightmost inked
    // column. If nothing was drawn the value stays -1 and the lower bound check fails.
    int Rightmost = -1;
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 30; ++y)
            if (Canvas->Pixels(x, y) != clWhite)
                Rightmost = x;
    EXPECT_LT(Rightmost, Full / 2);
    EXPECT_GT(Rightmost, Full / 4); // the ellipsis ends the shortened text near the right edge

    // Measuring draws nothing and gives the text's extent.
    TRect Calc = Rect(0, 0, 0, 0);
    // The rectangle starts empty, so the width and height checked below can come only from what
    // the call writes back into it.
    Canvas->TextRect(Calc, "Width", TTextFormat{tfCalcRect, tfSingleLine});
    EXPECT_EQ(Calc.Width(), Canvas->TextWidth("Width"));
    EXPECT_EQ(Calc.Height(), Canvas->TextHeight("Width"));
}

TEST(GraphicsCanvasTest, CenteredTextSitsInTheMiddle)
{
    auto Bitmap = WhiteBitmap(200, 20);
    TCanvas* Canvas = Bitmap->Canvas();
    Canvas->Font()->SetColor(clBlack);
    TRect R = Rect(0, 0, 200, 20);
    Canvas->TextRect(R, "III", TTextFormat{tfCenter, tfSingleLine});
    // The start values are crossed on purpose. With nothing drawn, (200 + -1) / 2 is 99 and would
    // pass the centre check, so the assertion that Right is not less than Left has to come first.
    int Left = 200, Right = -1;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 20; ++y)
            if (Canvas->Pixels(x, y) != clWhite)
                Left = std::min(Left, x), Right = std::max(Right, x);
    ASSERT_GE(Right, Left);
    // The tolerance allows for the blank space around the glyphs and for integer rounding.
    EXPECT_NEAR((Left + Right) / 2, 100, 3);
}

TEST(GraphicsCanvasTest, CopyRectAndStretchDrawScaleTheSource)
{
    // A 2 x 2 source with four colours.
    auto Source = WhiteBitmap(2, 2);
    Source->Canvas()->SetPixels(0, 0, clRed);
    Source->Canvas()->SetPixels(1, 0, clLime);
    Source->Canvas()->SetPixels(0, 1, clBlue);
    Source->Canvas()->SetPixels(1, 1, clBlack);

    auto Dest = WhiteBitmap(30, 10);
    // Each source pixel becomes a 5 x 5 block, so (7, 2) falls in the block of source pixel (1,
    // 0), which is lime.
    Dest->Canvas()->StretchDraw(Rect(0, 0, 10, 10), Source.get());
    // Takes just the right column of the source, one pixel wide and two high, and spreads it over
    // 10 x 10: lime above, black below.
    Dest->Canvas()->CopyRect(Rect(10, 0, 20, 10), Source->Canvas(), Rect(1, 0, 2, 2));
    // Unscaled, the source covers columns 20 and 21. The probe at (22, 0) shows that nothing is
    // painted beyond them.
    Dest->Canvas()->Draw(20, 0, Source.get());
    struct Probe
    {
        int X, Y;
        TColor Expected;
    };
    for (const Probe& P :
         {Probe{2, 2, clRed}, Probe{7, 2, clLime}, Probe{2, 7, clBlue}, Probe{7, 7, clBlack}, Probe{15, 2, clLime},
          Probe{15, 7, clBlack}, Probe{20, 0, clRed}, Probe{21, 1, clBlack}, Probe{22, 0, clWhite}})
        EXPECT_EQ(Dest->Canvas()->Pixels(P.X, P.Y), P.Expected) << P.X << "," << P.Y;
}

// A negative height pairs with a positive size and the other way round. The expected numbers fit
// height = -size * 96 / 72, rounded: size 10 gives -13.33 and so -13, size 12 gives -16, and
// height -11 gives 8.25 and so 8.
TEST(GraphicsFontTest, HeightAndSizeFollowTheSignRule)
{
    struct Case
    {
        bool SetSize;
        int Value;
        int Height;
        int Size;
    };
    for (const Case& C : {Case{false, -11, -11, 8}, Case{true, 10, -13, 10}, Case{true, 12, -16, 12},
                          Case{false, 16, 16, -12}, Case{true, -12, 16, -12}})
    {
        // A new font for each case keeps one case's value from leaking into the next.
        TFont Font;
        if (C.SetSize)
            Font.SetSize(C.Value);
        else
            Font.SetHeight(C.Value);
        EXPECT_EQ(Font.Height(), C.Height) << C.Value;
        EXPECT_EQ(Font.Size(), C.Size) << C.Value;
    }

    // Negative: character height; positive: cell height, so the cell of -20 is taller than 20.
    auto Bitmap = WhiteBitmap(10, 10);
    TCanvas* Canvas = Bitmap->Canvas();
    Canvas->Font()->SetHeight(20);
    const int Cell = Canvas->TextHeight("Hg");
    Canvas->Font()->SetHeight(-20);
    const int Em = Canvas->TextHeight("Hg");
    EXPECT_NEAR(Cell, 20, 1);
    EXPECT_GT(Em, Cell);
}

TEST(GraphicsFontTest, HandleCarriesTheDescriptionAndComesBackFromAHandle)
{
    TFont Font;
    Font.SetName("DejaVu Serif");
    Font.SetStyle(TFontStyles{fsBold, fsItalic});
    Font.SetHeight(-15);
    Font.SetQuality(fqNonAntialiased);
    LOGFONT Lf;
    // GetObject returns the number of bytes it wrote. This has to be an assertion, because Lf is
    // uninitialised and the checks below would read garbage after a failure.
    ASSERT_EQ(GetObject(Font.Handle(), sizeof Lf, &Lf), static_cast<int>(sizeof Lf));
    EXPECT_EQ(Lf.lfHeight, -15);
    EXPECT_EQ(Lf.lfWeight, FW_BOLD);
    EXPECT_EQ(Lf.lfItalic, 1);
    EXPECT_EQ(Lf.lfQuality, NONANTIALIASED_QUALITY);
    EXPECT_STREQ(Lf.lfFaceName, "DejaVu Serif");

    TFont Copy;
    // The seventh argument is the underline flag, which is why the style read back is exactly
    // fsUnderline; weight, italic and strikeout are at their plain values.
    Copy.SetHandle(CreateFont(-9, 0, 0, 0, FW_NORMAL, 0, 1, 0, RUSSIAN_CHARSET, 0, 0, 0, 0, "DejaVu Sans"));
    EXPECT_EQ(Copy.Height(), -9);
    EXPECT_EQ(Copy.Style(), TFontStyles{fsUnderline});
    EXPECT_EQ(Copy.Charset(), RUSSIAN_CHARSET);
    EXPECT_EQ(Copy.Name(), "DejaVu Sans");
}

// The cases run in order on the same three objects, so a row may depend on the one before it: the
// repeated style is silent only because the first row has already set it.
TEST(GraphicsCanvasTest, ChangeNoticesFireOncePerChange)
{
    TFont Font;
    TPen Pen;
    TBrush Brush;
    TFont Other;
    Other.SetStyle(TFontStyles{fsBold});
    graphics_test::TNoticeCounter Counter;
    Font.OnChange = Bind(&Counter, &graphics_test::TNoticeCounter::Notice);
    Pen.OnChange = Font.OnChange;
    Brush.OnChange = Font.OnChange;
    struct Case
    {
        const char* What;
        std::function<void()> Act;
        int Notices;
    };
    const Case Cases[] = {
        {"font style", [&] { Font.SetStyle(TFontStyles{fsItalic}); }, 1},
        {"same style again", [&] { Font.SetStyle(TFontStyles{fsItalic}); }, 0},
        {"font size", [&] { Font.SetSize(14); }, 1},
        {"font colour", [&] { Font.SetColor(clRed); }, 1},
        {"font assign", [&] { Font.Assign(&Other); }, 1},
        {"pen width", [&] { Pen.SetWidth(3); }, 1},
        {"same pen colour", [&] { Pen.SetColor(clBlack); }, 0},
        {"brush clear", [&] { Brush.SetStyle(bsClear); }, 1},
        {"brush colour", [&] { Brush.SetColor(clRed); }, 1},
    };
    for (const Case& C : Cases)
    {
        Counter.Count = 0;
        C.Act();
        EXPECT_EQ(Counter.Count, C.Notices) << C.What;
    }

    // Drawing on a bitmap's canvas tells the bitmap once per call.
    auto Bitmap = WhiteBitmap(4, 4);
    // The last case above left one notice in the counter, so it is cleared before the bitmap is
    // hooked up.
    Counter.Count = 0;
    Bitmap->OnChange = Bind(&Counter, &graphics_test::TNoticeCounter::Notice);
    Bitmap->Canvas()->FillRect(Rect(0, 0, 2, 2));
    // The temporary bitmap lives until the end of the full statement, so the raw pointer stays
    // valid while Draw runs.
    Bitmap->Canvas()->Draw(0, 0, WhiteBitmap(2, 2).get());
    EXPECT_EQ(Counter.Count, 2);
}

TEST(GraphicsCanvasTest, CanvasWithoutContextRefusesToDrawAndLocks)
{
    TCanvas Canvas;
    // A canvas created on its own has nothing to draw on, and drawing must raise instead of
    // silently doing nothing.
    EXPECT_THROW(Canvas.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
    // Locks nest: two calls give a count of 2, and each needs its own Unlock.
    Canvas.Lock();
    Canvas.Lock();
    EXPECT_EQ(Canvas.LockCount(), 2);
    Canvas.Unlock();
    Canvas.Unlock();
    EXPECT_TRUE(Canvas.TryLock());
    Canvas.Unlock();

    auto Bitmap = WhiteBitmap(8, 6);
    // A bitmap's canvas has a context, and its clip rectangle covers the whole bitmap.
    EXPECT_EQ(Bitmap->Canvas()->ClipRect(), Rect(0, 0, 8, 6));
}
