#pragma once
// Where a text stands inside a rectangle: the drawing helpers' DrawAlignText and the timeline
// items' text placement.

#include <cstdint>

enum TKVDAlignStyle : std::uint8_t
{
    alsNone = 0,         // top, left
    alsLeftTop = 1,      // top, left
    alsCenterTop = 2,    // top, centre
    alsRightTop = 3,     // top, right
    alsLeftCenter = 4,   // middle, left
    alsCenterCenter = 5, // middle, centre
    alsRightCenter = 6,  // middle, right
    alsLeftBottom = 7,   // bottom, left
    alsCenterBottom = 8, // bottom, centre
    alsRightBottom = 9,  // bottom, right
};
