#pragma once
// The frame of a bar-like control (the boundless slider, the time ruler); what each value draws
// is the control's.

#include <cstdint>

enum TKVDBorderStyle : std::uint8_t
{
    sRect3D = 0,        // sunken three-dimensional edge
    sFlatRect = 1,      // flat one-pixel outline
    sFlatRoundRect = 2, // flat outline with round corners
};
