/*
 * Draws shapes on small canvases and checks chosen pixels, many of them just inside or just
 * outside an edge, where off-by-one errors show. Each test makes its own canvas, draws through its
 * context, and reads the result back through ExpectPixels, GetPixel or the canvas's ink box.
 * Colours, modes and the current position set in one test therefore do not reach another.
 */
#include "GdiTestSupport.h"

using gdi_test::Black;
using gdi_test::Canvas;
using gdi_test::Green;
using gdi_test::Red;
using gdi_test::Selected;
using gdi_test::White;

namespace
{
struct Probe
{
    int x, y;
    COLORREF expected;
};

// The coordinates go into the message because every probe is compared at the same source line;
// EXPECT lets the remaining probes run after a failure.
void ExpectPixels(HDC dc, std::initializer_list<Probe> probes)
{
    for (const auto& p : probes)
        EXPECT_EQ(GetPixel(dc, p.x, p.y), p.expected) << "at " << p.x << "," << p.y;
}
} // namespace

TEST(Shapes, RectangleOutlinesWithPenFillsWithBrushRightBottomExclusive)
{
    Canvas c(40, 30);
    Selected brush(c.Dc, CreateSolidBrush(Red));
    ASSERT_TRUE(Rectangle(c.Dc, 10, 10, 20, 15));
    ExpectPixels(c.Dc, {{10, 10, Black},
                        {19, 10, Black},
                        {19, 14, Black},
                        {10, 14, Black},
                        {15, 12, Red},
                        {11, 11, Red},
                        {18, 13, Red},
                        {20, 10, White},
                        {10, 15, White},
                        {9, 10, White},
                        {10, 9, White}});
}

TEST(Shapes, RectangleWithoutPenLosesRightAndBottomEdge)
{
    Canvas c(40, 30);
    Selected brush(c.Dc, CreateSolidBrush(Red));
    SelectObject(c.Dc, GetStockObject(NULL_PEN));
    Rectangle(c.Dc, 10, 10, 20, 15);
    // With no pen the fill covers x 10..18 and y 10..13, one column and one row short of the
    // outlined shape, so (19,13) and (18,14) stay white.
    ExpectPixels(c.Dc, {{10, 10, Red}, {18, 13, Red}, {19, 13, White}, {18, 14, White}});
}

TEST(Shapes, HollowBrushDrawsOutlineOnly)
{
    Canvas c(40, 30);
    SelectObject(c.Dc, GetStockObject(NULL_BRUSH));
    Rectangle(c.Dc, 5, 5, 15, 15);
    ExpectPixels(c.Dc, {{5, 5, Black}, {14, 14, Black}, {10, 10, White}});
}

TEST(Shapes, LineLeavesOutItsLastPixel)
{
    Canvas c(30, 30);
    MoveToEx(c.Dc, 5, 5, nullptr);
    LineTo(c.Dc, 15, 5);
    // This line starts at (15,5), the end point the first one left out, and so paints it; only
    // (15,15) stays open.
    LineTo(c.Dc, 15, 15);
    MoveToEx(c.Dc, 20, 20, nullptr);
    LineTo(c.Dc, 25, 25);
    ExpectPixels(c.Dc, {{5, 5, Black},
                        {14, 5, Black},
                        {15, 5, Black},
                        {15, 14, Black},
                        {15, 15, White},
                        {4, 5, White},
                        {20, 20, Black},
                        {24, 24, Black},
                        {25, 25, White}});
}

TEST(Shapes, DottedPenFillsGapsWithBackgroundWhenOpaque)
{
    Canvas c(30, 10);
    Selected pen(c.Dc, CreatePen(PS_DOT, 1, Red));
    SetBkColor(c.Dc, Green);
    MoveToEx(c.Dc, 0, 2, nullptr);
    // Dashes and gaps are three pixels each: 0..2 red, 3..5 green, red again from 6. No background
    // mode has been set yet, so this line relies on the context's opaque default.
    LineTo(c.Dc, 12, 2);
    SetBkMode(c.Dc, TRANSPARENT);
    MoveToEx(c.Dc, 0, 5, nullptr);
    LineTo(c.Dc, 12, 5);
    ExpectPixels(c.Dc, {{0, 2, Red},
                        {2, 2, Red},
                        {3, 2, Green},
                        {5, 2, Green},
                        {6, 2, Red},
                        {12, 2, White},
                        {0, 5, Red},
                        {3, 5, White},
                        {6, 5, Red}});
}

TEST(Shapes, FillRectAcceptsSystemColourBrushesAndFrameRectDrawsOnePixel)
{
    Canvas c(30, 30);
    RECT r{2, 2, 12, 12};
    // A system colour index plus one stands in for a brush handle; the added one keeps index 0
    // from looking like a null handle.
    FillRect(c.Dc, &r, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_HIGHLIGHT + 1)));
    EXPECT_EQ(GetPixel(c.Dc, 2, 2), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetPixel(c.Dc, 12, 12), White);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT f{15, 15, 25, 25};
    FrameRect(c.Dc, &f, black);
    ExpectPixels(c.Dc, {{15, 15, Black}, {24, 24, Black}, {16, 16, White}, {25, 25, White}});
}

TEST(Shapes, FocusRectangleDrawnTwiceLeavesNoTrace)
{
    Canvas c(20, 20);
    RECT r{2, 2, 18, 18};
    DrawFocusRect(c.Dc, &r);
    EXPECT_FALSE(gdi_test::Empty(c.InkBox()));
    EXPECT_EQ(GetPixel(c.Dc, 2, 2), Black);
    EXPECT_EQ(GetPixel(c.Dc, 3, 2), White);
    // The focus rectangle inverts pixels, so a second call with the same rectangle restores them.
    DrawFocusRect(c.Dc, &r);
    EXPECT_TRUE(gdi_test::Empty(c.InkBox()));
}

TEST(Shapes, PolygonFillsInsideAndOutlinesThroughVertices)
{
    Canvas c(30, 30);
    Selected brush(c.Dc, CreateSolidBrush(Red));
    const POINT triangle[] = {{5, 5}, {25, 5}, {15, 25}};
    Polygon(c.Dc, triangle, 3);
    // The outline closes from the last vertex to the first. At y = 10 the slanted sides lie at x =
    // 7.5 and 22.5, so (15,10) is well inside.
    ExpectPixels(c.Dc,
                 {{15, 10, Red}, {5, 5, Black}, {25, 5, Black}, {15, 25, Black}, {2, 20, White}, {27, 20, White}});
}

TEST(Shapes, RoundRectAndEllipseStayInsideTheirBox)
{
    Canvas c(40, 40);
    Selected brush(c.Dc, CreateSolidBrush(Red));
    RoundRect(c.Dc, 5, 5, 35, 25, 5, 5);
    EXPECT_EQ(GetPixel(c.Dc, 20, 15), Red);
    EXPECT_EQ(GetPixel(c.Dc, 5, 5), White); // corner cut
    RECT box = c.InkBox();
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.right, 35);
    EXPECT_EQ(box.bottom, 25);
    // Without this the next ink box would still include the rounded rectangle.
    c.Clear(White);
    Ellipse(c.Dc, 10, 10, 30, 30);
    EXPECT_EQ(GetPixel(c.Dc, 20, 20), Red);
    EXPECT_EQ(GetPixel(c.Dc, 11, 11), White);
    box = c.InkBox();
    EXPECT_GE(box.left, 10);
    EXPECT_LE(box.right, 30);
}

TEST(Shapes, ObjectsSurviveDeletionWhileSelected)
{
    Canvas c(10, 10);
    HBRUSH brush = CreateSolidBrush(Red);
    HGDIOBJ old = SelectObject(c.Dc, brush);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush)); // already gone from the table
    Rectangle(c.Dc, 0, 0, 10, 10);     // still draws with the selected brush
    EXPECT_EQ(GetPixel(c.Dc, 5, 5), Red);
    SelectObject(c.Dc, old);
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
    // Deleting a stock object reports success but leaves it in place, as the type check after it
    // confirms.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
}
