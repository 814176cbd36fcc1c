/*
 * These tests draw with the GDI copy and blend calls into small memory bitmaps and probe single
 * pixels to see where the colours landed. Canvas supplies the destinations and most sources; a DIB
 * section is built by hand where the raw pixel words matter. Many probes sit on both sides of an
 * edge, so an offset of one pixel shows. Two colour layouts meet here: a COLORREF keeps red in its
 * low byte, while a 32-bit DIB word keeps blue there.
 */
#include "GdiTestSupport.h"

#include <cstring>
#include <vector>

using gdi_test::Blue;
using gdi_test::Canvas;
using gdi_test::Red;
using gdi_test::White;

namespace
{
void Fill(HDC dc, RECT r, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}
} // namespace

TEST(Blit, CopyAndStretchPlacePixelsExactly)
{
    Canvas src(10, 10, Red);
    Fill(src.Dc, {0, 0, 5, 10}, Blue);
    Canvas dst(40, 40);
    ASSERT_TRUE(BitBlt(dst.Dc, 20, 20, 10, 10, src.Dc, 0, 0, SRCCOPY));
    // Destination (20,20) takes source (0,0), in the blue half, and (29,29) takes source (9,9), in
    // the red half. (30,30) is the first pixel past the copy.
    EXPECT_EQ(GetPixel(dst.Dc, 20, 20), Blue);
    EXPECT_EQ(GetPixel(dst.Dc, 29, 29), Red);
    EXPECT_EQ(GetPixel(dst.Dc, 30, 30), White);
    dst.Clear(White);
    ASSERT_TRUE(StretchBlt(dst.Dc, 0, 0, 20, 20, src.Dc, 0, 0, 10, 10, SRCCOPY));
    // At twice the size the colour edge moves from x = 5 to x = 10: column 9 comes from source
    // column 4, column 10 from source column 5.
    EXPECT_EQ(GetPixel(dst.Dc, 9, 19), Blue);
    EXPECT_EQ(GetPixel(dst.Dc, 10, 0), Red);
    EXPECT_EQ(GetPixel(dst.Dc, 20, 0), White);
}

TEST(Blit, SourceOutsideItsBitmapLeavesDestinationAlone)
{
    Canvas src(10, 10, Red);
    Canvas dst(20, 20);
    // From (5,5) the source has only 5 x 5 pixels left, so destination columns and rows 0 to 4 are
    // written and 5 onwards would read past the bitmap.
    BitBlt(dst.Dc, 0, 0, 20, 20, src.Dc, 5, 5, SRCCOPY);
    EXPECT_EQ(GetPixel(dst.Dc, 4, 4), Red);
    EXPECT_EQ(GetPixel(dst.Dc, 5, 5), White);
}

TEST(Blit, CopyWithinOneBitmapOverlapping)
{
    Canvas c(20, 4);
    Fill(c.Dc, {0, 0, 5, 4}, Red);
    // Columns 0 to 9 move to 3 to 12, so red ends at column 7. A plain left-to-right copy would
    // have turned column 5 red before reading it for column 8.
    BitBlt(c.Dc, 3, 0, 10, 4, c.Dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(c.Dc, 7, 0), Red);
    EXPECT_EQ(GetPixel(c.Dc, 8, 0), White);
}

TEST(Blit, TransparentBltSkipsKeyColour)
{
    Canvas src(10, 10, White); // white is the key
    Fill(src.Dc, {2, 2, 8, 8}, Red);
    Canvas dst(10, 10, Blue);
    ASSERT_TRUE(TransparentBlt(dst.Dc, 0, 0, 10, 10, src.Dc, 0, 0, 10, 10, White));
    EXPECT_EQ(GetPixel(dst.Dc, 0, 0), Blue);
    EXPECT_EQ(GetPixel(dst.Dc, 5, 5), Red);
    EXPECT_EQ(GetPixel(dst.Dc, 9, 9), Blue);
}

TEST(Blit, AlphaBlendConstantAndPerPixel)
{
    Canvas src(4, 4, RGB(200, 100, 0));
    Canvas dst(4, 4, RGB(0, 0, 200));
    BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
    ASSERT_TRUE(AlphaBlend(dst.Dc, 0, 0, 4, 4, src.Dc, 0, 0, 4, 4, half));
    const COLORREF p = GetPixel(dst.Dc, 1, 1);
    // 128/255 is about 0.502, so red is 200 * 0.502 = 100, green 50, and the remaining 0.498 of
    // the destination's blue 200 is also 100.
    EXPECT_NEAR(GetRValue(p), 100, 1);
    EXPECT_NEAR(GetGValue(p), 50, 1);
    EXPECT_NEAR(GetBValue(p), 100, 1);

    // A premultiplied source pixel of alpha 64: red 64 stands for full red at a quarter.
    BITMAPINFO bi{};
    bi.bmiHeader.biWidth = 2;
    bi.bmiHeader.biHeight = -2;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    auto* px = static_cast<std::uint32_t*>(bits);
    for (int i = 0; i < 4; ++i)
        px[i] = 0x40400000; // A=64, R=64
    HDC srcDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(srcDc, dib);
    Canvas back(2, 2, RGB(0, 0, 0));
    // A constant alpha of 255 leaves the blending to the pixels' own alpha. Red 64 over black
    // stays 64; multiplied by its alpha a second time it would drop to 16.
    BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(AlphaBlend(back.Dc, 0, 0, 2, 2, srcDc, 0, 0, 2, 2, perPixel));
    EXPECT_NEAR(GetRValue(GetPixel(back.Dc, 0, 0)), 64, 1);
    // A bitmap still selected into a context cannot be deleted, so the old one goes back in first.
    SelectObject(srcDc, old);
    DeleteDC(srcDc);
    DeleteObject(dib);
}

TEST(Blit, BottomUpDibSectionKeepsPlatformRowOrder)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biWidth = 4;
    bi.bmiHeader.biHeight = 3; // bottom-up
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    Fill(dc, {0, 0, 4, 1}, Red); // the top row
    const auto* px = static_cast<const std::uint32_t*>(bits);
    // Rows are 4 words long, so index 2 * 4 is the first pixel of the third stored row. The mask
    // drops the fourth byte.
    EXPECT_EQ(px[2 * 4] & 0xFFFFFF, 0xFF0000u); // last row in memory
    EXPECT_EQ(px[0] & 0xFFFFFF, 0u);
    EXPECT_EQ(GetPixel(dc, 0, 0), Red);

    // Reading back as top-down and bottom-up DIBs.
    std::vector<std::uint32_t> rows(12);
    BITMAPINFO query{};
    query.bmiHeader.biWidth = 4;
    query.bmiHeader.biHeight = -3;
    query.bmiHeader.biPlanes = 1;
    query.bmiHeader.biBitCount = 32;
    EXPECT_EQ(GetDIBits(dc, dib, 0, 3, rows.data(), &query, DIB_RGB_COLORS), 3);
    EXPECT_EQ(rows[0] & 0xFFFFFF, 0xFF0000u);
    // The positive height stays in query from here on, so the two drawing calls below also read
    // their image as bottom-up.
    query.bmiHeader.biHeight = 3;
    GetDIBits(dc, dib, 0, 3, rows.data(), &query, DIB_RGB_COLORS);
    EXPECT_EQ(rows[8] & 0xFFFFFF, 0xFF0000u);

    // And drawing a bottom-up DIB: its first stored row lands at the bottom.
    std::vector<std::uint32_t> image(12, 0x000000FF); // blue
    image[0] = 0x0000FF00;                            // green, bottom-left
    Canvas target(4, 3);
    EXPECT_EQ(SetDIBitsToDevice(target.Dc, 0, 0, 4, 3, 0, 0, 0, 3, image.data(), &query, DIB_RGB_COLORS), 3);
    EXPECT_EQ(GetPixel(target.Dc, 0, 2), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(target.Dc, 0, 0), Blue);
    // Without clearing, the pixel left by SetDIBitsToDevice would satisfy the check on
    // StretchDIBits.
    target.Clear(White);
    StretchDIBits(target.Dc, 0, 0, 4, 3, 0, 0, 4, 3, image.data(), &query, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(GetPixel(target.Dc, 0, 2), RGB(0, 255, 0));

    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
}

// A band of a 32-bit DIB's stored rows drawn on its own lands where those rows belong, top-down or
// bottom-up, opaque whatever their fourth byte; the rows outside the band are left as they were.
TEST(Blit, DibBandLandsOnItsOwnRowsOpaque)
{
    // Stored rows 0..3 of a 2-pixel-wide DIB; the band given is stored rows 1 and 2.
    const std::uint32_t Stored[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF}; // red, green, blue, white
    const std::vector<std::uint32_t> Band = {Stored[1], Stored[1], Stored[2], Stored[2]};
    struct Row
    {
        const char* Name;
        LONG Height;
        COLORREF Expected[4]; // image rows 0..3 on the screen
    };
    // Gray is none of the stored colours, so a row outside the band that gets drawn is recognised.
    const COLORREF Gray = RGB(9, 9, 9);
    // Top-down, stored row 1 (green) belongs at y = 1 and row 2 (blue) at y = 2. Bottom-up, stored
    // row r belongs at y = 3 - r, so green lands at 2 and blue at 1.
    for (const Row& R : {Row{"top-down", -4, {Gray, RGB(0, 255, 0), RGB(0, 0, 255), Gray}},
                         Row{"bottom-up", 4, {Gray, RGB(0, 0, 255), RGB(0, 255, 0), Gray}}})
    {
        SCOPED_TRACE(R.Name);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 2;
        info.bmiHeader.biHeight = R.Height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        Canvas target(2, 4);
        target.Clear(Gray);
        EXPECT_EQ(SetDIBitsToDevice(target.Dc, 0, 0, 2, 4, 0, 0, 1, 2, Band.data(), &info, DIB_RGB_COLORS), 2);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(GetPixel(target.Dc, x, y), R.Expected[y]) << "at " << x << "," << y;
    }
}
