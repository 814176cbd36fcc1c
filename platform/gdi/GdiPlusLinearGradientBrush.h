#pragma once
// A brush blending from one colour at a start point to another at an end point, repeated beyond
// them (tile wrap, the default) or held at the end colours (clamp).

#include "gdi/GdiPlusBrush.h"

namespace Gdiplus
{
class LinearGradientBrush : public Brush
{
public:
    LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1, const Color& color2);
    LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, LinearGradientMode mode);

    void Apply(cairo_t* cr) const override;
    Status SetWrapMode(WrapMode wrapMode);
    WrapMode GetWrapMode() const { return FWrap; }

private:
    PointF FStart;
    PointF FEnd;
    Color FStartColor;
    Color FEndColor;
    WrapMode FWrap = WrapModeTile;
};
} // namespace Gdiplus
