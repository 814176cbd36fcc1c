/*
 * Draws a television test card into planar YUV pictures. The constructor renders the parts that
 * stay the same (bars, tinted band, name) into private planes; Paint copies those into the
 * caller's picture, then draws the sweeping bar and the clock over them. Because Paint rewrites
 * the full card area, no bar or clock from an earlier frame survives in a reused buffer.
 * PaintNoise needs no card and keeps its random state in the caller's seed.
 */
#include "broadcast/TestCard.h"

#include <algorithm>
#include <cstring>

#include "broadcast/BitmapFont.h"

namespace broadcast
{
namespace
{
struct Yuv
{
    uint8_t Y, U, V;
};

// 75% colour bars in BT.601: white, yellow, cyan, green, magenta, red, blue, black.
constexpr Yuv Bars[8] = {{180, 128, 128}, {162, 44, 142}, {131, 156, 44}, {112, 72, 58},
                         {84, 184, 198},  {65, 100, 212}, {35, 212, 114}, {16, 128, 128}};
} // namespace

TestCard::TestCard(int width, int height, std::string name, unsigned colourSeed)
    : FWidth(width), FHeight(height), FName(std::move(name)), FBackY(static_cast<std::size_t>(width * height)),
      FBackU(static_cast<std::size_t>(width / 2 * (height / 2))),
      FBackV(static_cast<std::size_t>(width / 2 * (height / 2)))
{
    // Bars fill the upper two thirds. The band's U and V stay within 96 to 159, since % binds
    // before the addition: seed 1 gives 96 + 37 = 133 and 96 + 53 = 149.
    const int barsBottom = height * 2 / 3;
    // A tint per channel on the lower band so that channels differ at a glance.
    const Yuv band{48, static_cast<uint8_t>(96 + colourSeed * 37 % 64),
                   static_cast<uint8_t>(96 + colourSeed * 53 % 64)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Integer division picks the bar: at width 720, x = 89 gives 712 / 720 = 0 and x = 90
            // gives 1.
            const Yuv c = y < barsBottom ? Bars[x * 8 / width] : band;
            FBackY[static_cast<std::size_t>(y * width + x)] = c.Y;
            if ((x & 1) == 0 && (y & 1) == 0)
            {
                const auto i = static_cast<std::size_t>(y / 2 * (width / 2) + x / 2);
                FBackU[i] = c.U;
                FBackV[i] = c.V;
            }
        }
    YuvPlanes back{FBackY.data(), FBackU.data(), FBackV.data(), width, width / 2, width / 2, width, height};
    PaintText(back, TextLeft, barsBottom + 16, TextScale, FName, 235);
}

// Writes luma only, so letters keep the tint of whatever lies beneath. Clipping is done per pixel,
// so text may run over an edge of the picture.
void TestCard::PaintText(YuvPlanes& p, int x0, int y0, int scale, const std::string& text, uint8_t luma)
{
    int x = x0;
    for (char c : text)
    {
        const uint8_t* glyph = BitmapFont::Glyph(c);
        for (int col = 0; col < BitmapFont::GlyphWidth; ++col)
            for (int row = 0; row < BitmapFont::GlyphHeight; ++row)
            {
                // A glyph byte is one column, with bit 0 as its top row.
                if (!(glyph[col] & (1 << row)))
                    continue;
                for (int dy = 0; dy < scale; ++dy)
                {
                    const int py = y0 + row * scale + dy;
                    if (py < 0 || py >= p.Height)
                        continue;
                    for (int dx = 0; dx < scale; ++dx)
                    {
                        const int px = x + col * scale + dx;
                        if (px >= 0 && px < p.Width)
                            p.Y[py * p.StrideY + px] = luma;
                    }
                }
            }
        x += (BitmapFont::GlyphWidth + 1) * scale;
    }
}

void TestCard::Paint(YuvPlanes& p, int64_t frame, const std::string& clockText) const
{
    // Rows are copied one by one because the picture's stride may exceed the card's width. The
    // picture must be at least as large as the card.
    for (int y = 0; y < FHeight; ++y)
        std::memcpy(p.Y + y * p.StrideY, FBackY.data() + y * FWidth, static_cast<std::size_t>(FWidth));
    for (int y = 0; y < FHeight / 2; ++y)
    {
        std::memcpy(p.U + y * p.StrideU, FBackU.data() + y * (FWidth / 2), static_cast<std::size_t>(FWidth / 2));
        std::memcpy(p.V + y * p.StrideV, FBackV.data() + y * (FWidth / 2), static_cast<std::size_t>(FWidth / 2));
    }
    // A white bar sweeping across the colour bars.
    const int barWidth = 32;
    const int span = FWidth - barWidth;
    // The phase runs over a there-and-back path, 8 pixels a frame. At width 720 the span is 688:
    // frame 86 puts the bar at 688, frame 87 at 1376 - 696 = 680, and frame 172 back at 0.
    const int phase = static_cast<int>(frame * 8 % (2 * span));
    const int bx = phase < span ? phase : 2 * span - phase;
    const int barTop = FHeight / 6;
    const int barBottom = FHeight / 2;
    for (int y = barTop; y < barBottom; ++y)
        std::memset(p.Y + y * p.StrideY + bx, 235, barWidth);
    // The same bar at half scale: neutral chroma (128) removes the colour of the bars below it.
    for (int y = barTop / 2; y < barBottom / 2; ++y)
    {
        std::memset(p.U + y * p.StrideU + bx / 2, 128, barWidth / 2);
        std::memset(p.V + y * p.StrideV + bx / 2, 128, barWidth / 2);
    }
    PaintText(p, TextLeft, ClockTop(FHeight), TextScale, clockText, 235);
}

int TestCard::ClockTop(int height)
{
    // A line below the name.
    return height * 2 / 3 + 16 + (BitmapFont::GlyphHeight + 4) * TextScale;
}

void TestCard::PaintNoise(YuvPlanes& p, uint32_t& seed)
{
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x)
        {
            // A linear congruential step that wraps at 32 bits. The sample uses the top byte, as
            // the low bits of such a generator repeat quickly.
            seed = seed * 1664525u + 1013904223u;
            // The remainder is 0 to 219, so luma stays within the video range 16 to 235.
            p.Y[y * p.StrideY + x] = static_cast<uint8_t>(16 + (seed >> 24) % 220);
        }
    for (int y = 0; y < p.Height / 2; ++y)
    {
        std::memset(p.U + y * p.StrideU, 128, static_cast<std::size_t>(p.Width / 2));
        std::memset(p.V + y * p.StrideV, 128, static_cast<std::size_t>(p.Width / 2));
    }
}
} // namespace broadcast
