#pragma once
// Small value types of the skin pack: how a picture element is stretched and the font style set
// that skin records carry.

#include "vcl/Set.h"

// How the client part of a skin picture is fitted to a new size: in both directions, or only
// horizontally or vertically (the other direction is tiled).
enum TspStretchType
{
    spstFull,
    spstHorz,
    spstVert
};

// Font styles as skin records store them. Kept apart from the class library's font styles so that
// records can be read before any font exists; the drawing side maps them onto its fonts.
enum class TspFontStyle
{
    Bold,
    Italic,
    Underline,
    StrikeOut
};
using TspFontStyles = Set<TspFontStyle, TspFontStyle::Bold, TspFontStyle::StrikeOut>;
