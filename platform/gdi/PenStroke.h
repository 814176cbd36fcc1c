#pragma once
// Lines drawn with a pen the way the platform draws them: one-pixel pens step from pixel to pixel
// (the last pixel left out) and follow the pen's dash pattern, filling the gaps with the
// background colour when the background mode is opaque; wider pens are solid strokes with round
// ends through pixel centres.

#include "gdi/DrawScope.h"

#include <vector>

namespace gdi
{
class PenStroke
{
public:
    PenStroke(const DrawScope& scope, const HPEN__& pen);

    // Adds the pixels of a line from (x0, y0) towards (x1, y1), (x1, y1) itself left out.
    void Line(int x0, int y0, int x1, int y1);
    // Draws what was added.
    void Finish();

private:
    void Pixel(int x, int y);

    const DrawScope& FScope;
    const HPEN__& FPen;
    std::vector<int> FPattern; // on/off run lengths; empty for solid
    int FPatternPos = 0;
    bool FHasOn = false;
    bool FHasOff = false;
    std::vector<cairo_rectangle_int_t> FOn;
    std::vector<cairo_rectangle_int_t> FOff;
};
} // namespace gdi
