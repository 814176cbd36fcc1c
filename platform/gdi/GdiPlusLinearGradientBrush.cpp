/*
 * Turns two points and two colours into a Cairo linear gradient and makes it the context's source.
 * The constructors fix the axis, SetWrapMode picks what happens beyond its ends, and each Apply
 * builds a fresh pattern from these values.
 */
#include "gdi/GdiPlusLinearGradientBrush.h"

namespace Gdiplus
{
LinearGradientBrush::LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1,
                                         const Color& color2)
    : FStart(point1), FEnd(point2), FStartColor(color1), FEndColor(color2)
{}

// The axis runs along the top edge, or down the left edge for vertical: rect (10,20,100,50) gives
// (10,20) to (10,70).
LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
    : FStart(rect.X, rect.Y),
      FEnd(mode == LinearGradientModeVertical ? PointF(rect.X, rect.GetBottom()) : PointF(rect.GetRight(), rect.Y)),
      FStartColor(color1), FEndColor(color2)
{}

Status LinearGradientBrush::SetWrapMode(WrapMode wrapMode)
{
    FWrap = wrapMode;
    return Ok;
}

void LinearGradientBrush::Apply(cairo_t* cr) const
{
    gdi::PatternPtr pattern(cairo_pattern_create_linear(FStart.X, FStart.Y, FEnd.X, FEnd.Y));
    auto stop = [&](double at, const Color& c) {
        cairo_pattern_add_color_stop_rgba(pattern.get(), at, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0,
                                          c.GetA() / 255.0);
    };
    stop(0, FStartColor);
    stop(1, FEndColor);
    switch (FWrap)
    {
    case WrapModeClamp:
        cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
        break;
    // Colour varies along one axis only, so all three flips become the same mirrored repeat.
    case WrapModeTileFlipX:
    case WrapModeTileFlipY:
    case WrapModeTileFlipXY:
        cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REFLECT);
        break;
    case WrapModeTile:
        cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
        break;
    }
    // The context takes its own reference, so the pattern outlives this function's handle.
    cairo_set_source(cr, pattern.get());
}
} // namespace Gdiplus
