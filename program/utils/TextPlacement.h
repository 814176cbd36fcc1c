#pragma once
// Measuring texts of several lines and placing one rectangle inside another, as the windows and
// list views do for their empty-list texts; reading "hh:mm:ss" entries.

#include "vcl/StdCtrlsTypes.h"
#include "vcl/System.h"
#include "vcl/Types.h"

#include <cstdint>

class TCanvas;
class TFont;

// Lines end at carriage returns, line feeds and their pairs (a final line end adds no line). The
// width is that of the widest line; the height h + (n - 1) * (h + 4) with h the height of the
// first line and n the number of lines. 0 by 0 without a line.
TSize GetMultiLineTextSize(TCanvas* canvas, const String& text);
// The same on a scratch bitmap whose canvas uses a copy of the font.
TSize GetMultiLineTextSize(TFont* font, const String& text);

// A rectangle of the item's size centred in the area, relative to the area's top-left corner.
TRect CenterRect(const TRect& area, const TRect& item);

// A rectangle of the item's size placed in the area by the alignment and layout; it shrinks to
// the area's size less 5 when the area is smaller than that, but is moved by the item's own size.
TRect AlignRect(const TRect& area, const TRect& item, TAlignment alignment, TTextLayout layout);

// "hh:mm:ss" in milliseconds: characters 1-2 hours, 4-5 minutes, 7-8 seconds. 0 when any part is
// not a number.
std::int32_t TimeTextToMs(const String& text);
