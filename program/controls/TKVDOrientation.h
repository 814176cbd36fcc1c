#pragma once
// The direction a list of cells runs in (the list viewer, the thumbnail browser) or scrolls in
// (the storyboard).

#include <cstdint>

enum TKVDOrientation : std::uint8_t
{
    Horizontal = 0,
    Vertical = 1,
};
