#pragma once
// Colour arithmetic and clipping texts to a pixel width on a canvas.

#include "vcl/GraphicsTypes.h"
#include "vcl/System.h"

class TCanvas;
class TStrings;

namespace QELUTILS
{
// The colour's RGB value (system colours resolved) with delta added to red, green and blue, each
// kept within 0..255.
TColor ColorChannelsChange(TColor color, int delta);
TColor ColorChannelsChange(TColor color, int redDelta, int greenDelta, int blueDelta);
// Per channel the mean of the two colours, rounded down.
TColor ColorChannelsCombine(TColor first, TColor second);

// The text when it fits the width on the canvas, else its longest beginning followed by "..."
// that fits; when none does the first character with "..", with "." or alone. Empty when the
// canvas fails.
String ClipString(const String& text, TCanvas* canvas, int width);
// Breaks the text into lines that fit the width, at the last blank of a line where there is one,
// and adds them to the list. With maxLines above 1 the walk stops once the list holds
// maxLines - 1 lines; the rest is clipped like the one-line ClipString and added as the last line.
void ClipString(TStrings* list, const String& text, TCanvas* canvas, int width, int maxLines);
// The number of lines the text needs at that width, at most maxLines (when above 0): 1 when it
// fits or the width is narrower than "W". A character wider than the width takes a line alone.
int ClipString(const String& text, TCanvas* canvas, int width, int ignored, int maxLines);
} // namespace QELUTILS
