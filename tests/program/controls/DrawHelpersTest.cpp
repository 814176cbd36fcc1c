// The drawing helpers on bitmaps: dashed lines, frames, the nine-part stretch of a skin element and
// its checks, text placement and rectangle comparison.

#include "controls/Drawfunction3.h"

#include "gdi/DeviceContext.h"
#include "platform/vcl/GraphicsTestSupport.h"
#include "skin/TspSkinPicture.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace Drawfunction3;

namespace
{
constexpr TColor DrawInk = static_cast<TColor>(0x0000FF);

// The painted pixels of column X (or row Y) between 0 and Limit, as a string of '#' and '.'.
std::string ColumnOf(TBitmap& B, int X, int Limit)
{
    std::string S;
    for (int Y = 0; Y < Limit; ++Y)
        S += B.Canvas()->Pixels(X, Y) == DrawInk ? '#' : '.';
    return S;
}
std::string RowOf(TBitmap& B, int Y, int Limit)
{
    std::string S;
    for (int X = 0; X < Limit; ++X)
        S += B.Canvas()->Pixels(X, Y) == DrawInk ? '#' : '.';
    return S;
}

// A 12 x 12 skin element of nine 4 x 4 blocks, each its own colour, at (2, 3) of a larger picture.
TspSkinPicture NineBlockPicture()
{
    TspSkinPicture P(20, 20);
    P.Fill(0xFF000000);
    for (int By = 0; By < 3; ++By)
        for (int Bx = 0; Bx < 3; ++Bx)
            for (int Y = 0; Y < 4; ++Y)
                for (int X = 0; X < 4; ++X)
                    P.SetPixel(2 + Bx * 4 + X, 3 + By * 4 + Y,
                               0xFF000000u | static_cast<std::uint32_t>(0x20 + 0x18 * (By * 3 + Bx)) << 16 | 0x40);
    return P;
}
TColor NineBlockColour(int Block)
{
    return static_cast<TColor>(0x400000 | (0x20 + 0x18 * Block));
}
} // namespace

TEST(DrawHelpers, DashedLinesAreOnePixelWideOrTwoTall)
{
    struct TCase
    {
        bool Vertical;
        int From, To;
        long Step;
        std::string Line;   // along the line, 0..8
        std::string Across; // the line's neighbours at its start: one column (vertical) or row
    } Cases[] = {
        {true, 0, 5, 2, "##..##...", "#.."},  // the second dash ends at 6, past the end
        {true, 1, 4, 0, ".###.....", "#.."},  // solid
        {true, 5, 5, 2, ".........", "..."},  // start not before the end: nothing
        {false, 0, 5, 2, "##..##...", "##."}, // two rows tall
        {false, 2, 7, -1, "..#####..", "##."},
    };
    for (const TCase& C : Cases)
    {
        auto B = graphics_test::WhiteBitmap(9, 9);
        const COLORREF Old = SetBkColor(B->Canvas()->Handle(), static_cast<COLORREF>(DrawInk));
        if (C.Vertical)
            DrawDotVertLineRect(B->Canvas(), 0, C.From, C.To, C.Step);
        else
            DrawDotHorizontLineRect(B->Canvas(), 0, C.From, C.To, C.Step);
        SetBkColor(B->Canvas()->Handle(), Old);
        const std::string Line = C.Vertical ? ColumnOf(*B, 0, 9) : RowOf(*B, 0, 9);
        const int At = C.From < C.To ? C.From : 0;
        const std::string Across = C.Vertical ? RowOf(*B, At, 3) : ColumnOf(*B, At, 3);
        EXPECT_EQ(Line, C.Line) << (C.Vertical ? "vertical " : "horizontal ") << C.From << ".." << C.To;
        EXPECT_EQ(Across, C.Across) << (C.Vertical ? "vertical " : "horizontal ") << C.From << ".." << C.To;
    }
}

TEST(DrawHelpers, FramesAreOnePixelInsideAndRestoreTheBackground)
{
    auto B = graphics_test::WhiteBitmap(12, 10);
    HDC DC = B->Canvas()->Handle();
    SetBkColor(DC, RGB(1, 2, 3));
    DrawFrameRect(B->Canvas(), clRed, false, TRect(1, 1, 11, 9));
    const TColor Light = static_cast<TColor>(ColorToRGB(clBtnHighlight));
    const TColor Dark = static_cast<TColor>(ColorToRGB(clBtnShadow));
    TCanvas* C = B->Canvas();
    EXPECT_EQ(C->Pixels(10, 1), Light) << "top-right corner belongs to the top edge";
    EXPECT_EQ(C->Pixels(1, 8), Dark) << "bottom-left corner belongs to the bottom edge";
    EXPECT_EQ(C->Pixels(1, 1), Light);
    EXPECT_EQ(C->Pixels(10, 8), Dark);
    EXPECT_EQ(C->Pixels(5, 4), clWhite);
    EXPECT_EQ(C->Pixels(0, 0), clWhite);
    EXPECT_EQ(GetBkColor(DC), RGB(1, 2, 3));

    DrawFrameRect(C, clRed, true, TRect(1, 1, 11, 9));
    for (const TPoint& P : {TPoint(1, 1), TPoint(10, 1), TPoint(1, 8), TPoint(10, 8), TPoint(5, 1), TPoint(10, 4)})
        EXPECT_EQ(C->Pixels(P.x, P.y), clRed) << P.x << "," << P.y;
}

TEST(DrawHelpers, NinePartStretchKeepsCornersAndRefusesBadPoints)
{
    const TspSkinPicture Skin = NineBlockPicture();
    const TRect Element(2, 3, 14, 15);
    // Same size: a plain copy of the element.
    auto Same = graphics_test::WhiteBitmap(30, 30);
    DrawSkinRect(&Skin, Same.get(), TRect(5, 5, 17, 17), Element, TPoint(4, 4), TPoint(8, 8));
    for (int Block = 0; Block < 9; ++Block)
        for (const TPoint& D : {TPoint(0, 0), TPoint(3, 3)})
        {
            const int X = 5 + (Block % 3) * 4 + D.x, Y = 5 + (Block / 3) * 4 + D.y;
            EXPECT_EQ(Same->Canvas()->Pixels(X, Y), NineBlockColour(Block)) << "block " << Block;
        }
    EXPECT_EQ(Same->Canvas()->Pixels(17, 17), clWhite);

    // Larger: corners keep 4 x 4, edges and middle stretch.
    auto Big = graphics_test::WhiteBitmap(30, 30);
    DrawSkinRect(&Skin, Big.get(), TRect(0, 0, 28, 20), Element, TPoint(4, 4), TPoint(8, 8));
    TCanvas* C = Big->Canvas();
    EXPECT_EQ(C->Pixels(3, 3), NineBlockColour(0));
    EXPECT_EQ(C->Pixels(24, 3), NineBlockColour(2));
    EXPECT_EQ(C->Pixels(3, 16), NineBlockColour(6));
    EXPECT_EQ(C->Pixels(27, 19), NineBlockColour(8));
    EXPECT_EQ(C->Pixels(14, 10), NineBlockColour(4));
    EXPECT_EQ(C->Pixels(14, 1), NineBlockColour(1));

    // A corner point at the element's width is inside; one past it draws nothing.
    struct TPointCase
    {
        int X;
        bool Drawn;
    } Points[] = {{12, true}, {13, false}};
    for (const TPointCase& P : Points)
    {
        auto B = graphics_test::WhiteBitmap(20, 20);
        DrawSkinRect(&Skin, B.get(), TRect(0, 0, 16, 16), Element, TRect(4, 4, 8, 8), TPoint(4, 4), TPoint(P.X, 4),
                     TPoint(4, 8), TPoint(8, 8));
        EXPECT_EQ(B->Canvas()->Pixels(0, 0) != clWhite, P.Drawn) << "right-top point x " << P.X;
        EXPECT_EQ(CheckCorrectSkinRectParam(Element, TRect(4, 4, 8, 8), TPoint(4, 4), TPoint(P.X, 4), TPoint(4, 8),
                                            TPoint(8, 8)),
                  P.Drawn);
    }
    EXPECT_FALSE(CheckCorrectSkinRectParam(Element, TRect(-1, 4, 8, 8), TPoint(), TPoint(), TPoint(), TPoint()));
    EXPECT_FALSE(CheckCorrectSkinRectParam(Element, TRect(4, 4, 8, 13), TPoint(), TPoint(), TPoint(), TPoint()));
    EXPECT_TRUE(CheckCorrectSkinRectParam(Element, TRect(0, 0, 12, 12), TPoint(), TPoint(12, 0), TPoint(0, 12),
                                          TPoint(12, 12)));
    // Empty rectangles draw nothing.
    auto Empty = graphics_test::WhiteBitmap(20, 20);
    DrawSkinRect(&Skin, Empty.get(), TRect(0, 0, 0, 16), Element, TPoint(4, 4), TPoint(8, 8));
    DrawSkinRect(&Skin, Empty.get(), TRect(0, 0, 16, 16), Element, TPoint(4, 4), TPoint(4, 8));
    EXPECT_EQ(Empty->Canvas()->Pixels(0, 0), clWhite);
}

TEST(DrawHelpers, AlignedTextStandsWhereItsStyleSays)
{
    // A style of the middle or bottom draws as a top style would in a rectangle moved to the place
    // the rule gives: middle top = T + H/2 - |font|/2 - 2, bottom top = B - |font| - 2.
    TFont Font;
    Font.SetName("DejaVu Sans");
    Font.SetHeight(-12);
    Font.SetColor(clBlack);
    struct TCase
    {
        TKVDAlignStyle Style;
        TKVDAlignStyle Same;
        int Top; // of the rectangle the top style is drawn in; the given one is (4, 10, 104, 50) and
                 // only its top moves (the text is clipped at the bottom either way)
    } Cases[] = {
        {alsNone, alsLeftTop, 10},           {alsCenterCenter, alsCenterTop, 10 + 20 - 6 - 2},
        {alsLeftCenter, alsLeftTop, 22},     {alsRightBottom, alsRightTop, 50 - 12 - 2},
        {alsCenterBottom, alsCenterTop, 36},
    };
    for (const TCase& C : Cases)
    {
        auto A = graphics_test::WhiteBitmap(110, 80);
        auto B = graphics_test::WhiteBitmap(110, 80);
        DrawAlignText(A->Canvas(), "Tyq", TRect(4, 10, 104, 50), &Font, C.Style);
        DrawAlignText(B->Canvas(), "Tyq", TRect(4, C.Top, 104, 50), &Font, C.Same);
        int Inked = 0, Differ = 0;
        for (int Y = 0; Y < 80; ++Y)
            for (int X = 0; X < 110; ++X)
            {
                Inked += A->Canvas()->Pixels(X, Y) != clWhite;
                Differ += A->Canvas()->Pixels(X, Y) != B->Canvas()->Pixels(X, Y);
            }
        EXPECT_GT(Inked, 10) << "style " << int(C.Style);
        EXPECT_EQ(Differ, 0) << "style " << int(C.Style);
    }
    // Left, centred and right text of one rectangle: where its ink begins and ends.
    auto InkSpan = [&](TKVDAlignStyle Style) {
        auto B = graphics_test::WhiteBitmap(110, 30);
        DrawAlignText(B->Canvas(), "Tyq", TRect(0, 0, 110, 30), &Font, Style);
        int First = 110, Last = -1;
        for (int Y = 0; Y < 30; ++Y)
            for (int X = 0; X < 110; ++X)
                if (B->Canvas()->Pixels(X, Y) != clWhite)
                    First = std::min(First, X), Last = std::max(Last, X);
        return std::pair{First, Last};
    };
    EXPECT_LE(InkSpan(alsLeftTop).first, 3);
    EXPECT_GE(InkSpan(alsRightTop).second, 106);
    const auto Centre = InkSpan(alsCenterTop);
    EXPECT_NEAR((Centre.first + Centre.second) / 2.0, 55, 4);
    auto None = graphics_test::WhiteBitmap(110, 30);
    DrawAlignText(None->Canvas(), "Tyq", TRect(0, 0, 110, 30), nullptr, alsLeftTop);
    DrawAlignText(nullptr, "Tyq", TRect(0, 0, 110, 30), &Font, alsLeftTop);
    for (int X = 0; X < 110; ++X)
        ASSERT_EQ(None->Canvas()->Pixels(X, 6), clWhite);
}

TEST(DrawHelpers, RectanglesCompareByTheirFourEdges)
{
    const TRect A(1, 2, 3, 4), B(1, 2, 3, 4), C(1, 2, 3, 5);
    EXPECT_TRUE(CompareRect(&A, &B));
    EXPECT_FALSE(CompareRect(&A, &C));
}
