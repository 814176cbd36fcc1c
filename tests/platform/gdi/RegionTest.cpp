/*
 * Checks region handles and clipping by probing single points and pixels. The first two tests work
 * on region handles alone, through PtInRegion and GetRgnBox; the last selects a region into a
 * canvas and looks at what a clear can reach. Rectangles are half-open throughout: left and top
 * belong to them, right and bottom do not.
 */
#include "GdiTestSupport.h"

using gdi_test::Canvas;

TEST(Regions, CombineModes)
{
    struct Case
    {
        int mode;
        int expectedType;
        bool inA, inBoth, inB, outside;
    };
    // A = [0,10)x[0,10), B = [5,15)x[5,15); probes at (2,2) (A only), (7,7) (both), (12,12) (B only), (20,20).
    const Case cases[] = {
        {RGN_OR, COMPLEXREGION, true, true, true, false},     {RGN_AND, SIMPLEREGION, false, true, false, false},
        {RGN_DIFF, COMPLEXREGION, true, false, false, false}, {RGN_XOR, COMPLEXREGION, true, false, true, false},
        {RGN_COPY, SIMPLEREGION, true, true, false, false},
    };
    for (const auto& c : cases)
    {
        HRGN a = CreateRectRgn(0, 0, 10, 10);
        HRGN b = CreateRectRgn(5, 5, 15, 15);
        // CombineRgn writes into an existing region, so the destination has to be created first,
        // here empty.
        HRGN r = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(r, a, b, c.mode), c.expectedType) << c.mode;
        EXPECT_EQ(PtInRegion(r, 2, 2) != 0, c.inA) << c.mode;
        EXPECT_EQ(PtInRegion(r, 7, 7) != 0, c.inBoth) << c.mode;
        EXPECT_EQ(PtInRegion(r, 12, 12) != 0, c.inB) << c.mode;
        EXPECT_EQ(PtInRegion(r, 20, 20) != 0, c.outside) << c.mode;
        DeleteObject(a);
        DeleteObject(b);
        DeleteObject(r);
    }
}

TEST(Regions, RoundRectCutsCornersAndCombinesInPlace)
{
    HRGN round = CreateRoundRectRgn(0, 0, 40, 20, 10, 10);
    EXPECT_FALSE(PtInRegion(round, 0, 0));
    // The 10 by 10 corner ellipse has a radius of 5, so the top edge is whole again from x = 5.
    EXPECT_TRUE(PtInRegion(round, 5, 0));
    EXPECT_TRUE(PtInRegion(round, 20, 10));
    EXPECT_FALSE(PtInRegion(round, 39, 19));
    EXPECT_FALSE(PtInRegion(round, 40, 10));
    RECT box;
    EXPECT_EQ(GetRgnBox(round, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 40);
    EXPECT_EQ(box.bottom, 20);
    HRGN extra = CreateRectRgn(30, 0, 50, 5);
    CombineRgn(round, round, extra, RGN_OR); // destination is also a source
    EXPECT_TRUE(PtInRegion(round, 45, 2));
    EXPECT_TRUE(PtInRegion(round, 39, 0));
    EXPECT_EQ(CombineRgn(round, round, nullptr, RGN_AND), ERROR);
    DeleteObject(round);
    DeleteObject(extra);
}

TEST(Regions, ClipRegionLimitsDrawingAndClipBoxFollowsOrigin)
{
    Canvas c(30, 30);
    HRGN clip = CreateRectRgn(10, 10, 20, 20);
    SelectClipRgn(c.Dc, clip);
    DeleteObject(clip); // the context keeps its own copy
    c.Clear(RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(c.Dc, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(c.Dc, 9, 10), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(c.Dc, 20, 19), RGB(255, 255, 255));
    ExcludeClipRect(c.Dc, 10, 10, 15, 20);
    RECT box;
    // Taking x 10..14 out of a clip spanning 10..19 leaves one rectangle, hence SIMPLEREGION with
    // its left at 15.
    EXPECT_EQ(GetClipBox(c.Dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 15);
    // Device x 15 now reads as 15 - 5 = 10 in logical units; the clip itself stays where it was.
    SetViewportOrgEx(c.Dc, 5, 0, nullptr);
    GetClipBox(c.Dc, &box);
    EXPECT_EQ(box.left, 10); // logical coordinates
    SelectClipRgn(c.Dc, nullptr);
    SetViewportOrgEx(c.Dc, 0, 0, nullptr);
    c.Clear(RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(c.Dc, 0, 0), RGB(0, 0, 255));
}
