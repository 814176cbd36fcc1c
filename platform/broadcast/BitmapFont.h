#pragma once
// A small built-in 5x8 bitmap font for printable ASCII: five columns per glyph, bit 0 at the top.
#include <cstdint>

namespace broadcast
{
class BitmapFont
{
public:
    static constexpr int GlyphWidth = 5;
    static constexpr int GlyphHeight = 8;
    // The five column bytes of a character; characters outside printable ASCII show as '?'.
    static const uint8_t* Glyph(char c);
};
} // namespace broadcast
