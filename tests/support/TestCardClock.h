#pragma once
// The clock a simulated channel's test card shows ("hh:mm:ss:ff", broadcast::StreamClock), read
// back from a decoded picture's luma plane by matching the card's own bitmap font at the place
// the card prints it; and that text as milliseconds of the day. Header only; links qel_broadcast.

#include "broadcast/BitmapFont.h"
#include "broadcast/TestCard.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace testing_support
{
// The eleven characters of the clock; '?' where no digit or colon matches.
inline std::string ReadCardClock(const std::uint8_t* luma, int stride, int width, int height)
{
    using broadcast::BitmapFont;
    using broadcast::TestCard;
    constexpr int Scale = TestCard::TextScale;
    constexpr int Cell = (BitmapFont::GlyphWidth + 1) * Scale;
    const int top = TestCard::ClockTop(height);
    std::string text;
    for (int i = 0; i < 11; ++i)
    {
        const int left = TestCard::TextLeft + i * Cell;
        char best = '?';
        int bestMisses = BitmapFont::GlyphWidth * BitmapFont::GlyphHeight / 6; // a few pixels' coding noise
        for (char c : std::string("0123456789:"))
        {
            const std::uint8_t* glyph = BitmapFont::Glyph(c);
            int misses = 0;
            for (int col = 0; col < BitmapFont::GlyphWidth; ++col)
                for (int row = 0; row < BitmapFont::GlyphHeight; ++row)
                {
                    // The middle of the font pixel: text at 235 on the band at 48.
                    const int x = left + col * Scale + Scale / 2, y = top + row * Scale + Scale / 2;
                    const bool lit = x < width && y < height && luma[y * stride + x] > 141;
                    misses += lit != ((glyph[col] >> row) & 1);
                }
            if (misses < bestMisses)
            {
                best = c;
                bestMisses = misses;
            }
        }
        text += best;
    }
    return text;
}

// Milliseconds of the day of a clock text at `rate` pictures per second (rounded up); -1 when
// the text is no clock.
inline long long CardClockMs(const std::string& text, int rate)
{
    int h = 0, m = 0, s = 0, f = 0;
    char tail = 0;
    if (text.size() != 11 || std::sscanf(text.c_str(), "%2d:%2d:%2d:%2d%c", &h, &m, &s, &f, &tail) != 4 || f >= rate)
        return -1;
    return ((h * 60LL + m) * 60 + s) * 1000 + f * 1000LL / rate;
}
} // namespace testing_support
