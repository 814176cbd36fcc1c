#pragma once
// Pens of the antialiased graphics: colour with alpha, width, joins, start and end caps
// (including anchors and a custom end cap).

#include "gdi/GdiPlusBrush.h"
#include "gdi/GdiPlusCustomLineCap.h"

#include <memory>
#include <optional>

namespace Gdiplus
{
class Pen
{
public:
    explicit Pen(const Color& color, REAL width = 1.0f) : FColor(color), FWidth(width) {}

    Status SetColor(const Color& color)
    {
        FColor = color;
        return Ok;
    }
    Status GetColor(Color* color) const
    {
        if (!color)
            return InvalidParameter;
        *color = FColor;
        return Ok;
    }
    Status SetWidth(REAL width)
    {
        FWidth = width;
        return Ok;
    }
    REAL GetWidth() const { return FWidth; }
    Status SetLineJoin(LineJoin join)
    {
        FJoin = join;
        return Ok;
    }
    LineJoin GetLineJoin() const { return FJoin; }
    Status SetStartCap(LineCap cap)
    {
        FStartCap = cap;
        return Ok;
    }
    Status SetEndCap(LineCap cap)
    {
        FEndCap = cap;
        return Ok;
    }
    Status SetLineCap(LineCap startCap, LineCap endCap, INT)
    {
        FStartCap = startCap;
        FEndCap = endCap;
        return Ok;
    }
    LineCap GetStartCap() const { return FStartCap; }
    LineCap GetEndCap() const { return FEndCap; }
    Status SetCustomEndCap(const CustomLineCap* cap)
    {
        if (!cap)
            return InvalidParameter;
        FCustomEnd = std::make_shared<CustomLineCap>(*cap);
        FEndCap = LineCapCustom;
        return Ok;
    }

    // Strokes the path now on the context (already in world coordinates), with caps.
    void Stroke(cairo_t* cr, const GraphicsPath* path) const;

private:
    void Anchor(cairo_t* cr, LineCap cap, const PointF& at, const PointF& from) const;

    Color FColor;
    REAL FWidth;
    LineJoin FJoin = LineJoinMiter;
    LineCap FStartCap = LineCapFlat;
    LineCap FEndCap = LineCapFlat;
    std::shared_ptr<CustomLineCap> FCustomEnd;
};
} // namespace Gdiplus
