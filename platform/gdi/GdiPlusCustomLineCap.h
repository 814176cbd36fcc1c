#pragma once
// A line end drawn from a path given in units of the pen width, with the y axis along the line
// (pointing onward past the end point), such as an arrowhead.

#include "gdi/GdiPlusGraphicsPath.h"

namespace Gdiplus
{
class CustomLineCap
{
public:
    CustomLineCap(const GraphicsPath* fillPath, const GraphicsPath* strokePath, LineCap baseCap = LineCapFlat,
                  REAL baseInset = 0)
        : FFill(fillPath ? *fillPath : GraphicsPath()), FStroke(strokePath ? *strokePath : GraphicsPath()),
          FBaseInset(baseInset)
    {
        (void)baseCap;
    }

    const GraphicsPath& FillPath() const { return FFill; }
    const GraphicsPath& StrokePath() const { return FStroke; }
    REAL BaseInset() const { return FBaseInset; }

private:
    GraphicsPath FFill;
    GraphicsPath FStroke;
    REAL FBaseInset;
};
} // namespace Gdiplus
