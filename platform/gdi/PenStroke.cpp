/*
 * Turns line segments into painted strokes in two stages: Line collects, Finish paints. Pens one
 * pixel wide are traced pixel by pixel into horizontal runs, kept apart for dashes and gaps; wider
 * pens add segments to the cairo context's current path. Finish must therefore follow the last
 * Line, with no other path work on that context in between.
 */
#include "gdi/PenStroke.h"

#include <cstdlib>

namespace gdi
{
PenStroke::PenStroke(const DrawScope& scope, const HPEN__& pen) : FScope(scope), FPen(pen)
{
    // Dash patterns apply to one-pixel pens only; lengths alternate on and off, starting with on.
    if (pen.Width == 1)
    {
        switch (pen.Style)
        {
        case PS_DASH:
            FPattern = {18, 6};
            break;
        case PS_DOT:
            FPattern = {3, 3};
            break;
        case PS_DASHDOT:
            FPattern = {9, 6, 3, 6};
            break;
        case PS_DASHDOTDOT:
            FPattern = {9, 3, 3, 3, 3, 3};
            break;
        case PS_ALTERNATE:
            FPattern = {1, 1};
            break;
        default:
            break;
        }
    }
}

void PenStroke::Pixel(int x, int y)
{
    bool on = true;
    if (!FPattern.empty())
    {
        int total = 0;
        for (int run : FPattern)
            total += run;
        // With {18, 6} the total is 24; position 20 passes the first run, leaving 2, and falls in
        // the second, a gap. The position carries over between Line calls, so dashes continue
        // round corners.
        int pos = FPatternPos % total;
        for (size_t i = 0; i < FPattern.size(); ++i)
        {
            if (pos < FPattern[i])
            {
                on = (i % 2) == 0;
                break;
            }
            pos -= FPattern[i];
        }
        ++FPatternPos;
    }
    auto& runs = on ? FOn : FOff;
    // Merge with the previous pixel of the same kind when it continues a horizontal run.
    if (!runs.empty() && runs.back().y == y && runs.back().height == 1 && runs.back().x + runs.back().width == x)
        ++runs.back().width;
    else
        runs.push_back({x, y, 1, 1});
}

void PenStroke::Line(int x0, int y0, int x1, int y1)
{
    if (FPen.IsNull())
        return;
    if (FPen.Width > 1)
    {
        cairo_t* cr = FScope.Cr();
        // Half a pixel moves the path onto pixel centres.
        cairo_move_to(cr, x0 + 0.5, y0 + 0.5);
        cairo_line_to(cr, x1 + 0.5, y1 + 0.5);
        FHasOn = true;
        return;
    }
    // Bresenham from (x0, y0) to (x1, y1), end pixel excluded.
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0;
    int y = y0;
    // From (0, 0) to (4, 2), err starts at 4 - 2 = 2 and the pixels are (0, 0), (1, 1), (2, 1),
    // (3, 2). Equal end points draw nothing.
    while (x != x1 || y != y1)
    {
        Pixel(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy)
        {
            err += dy;
            x += sx;
        }
        if (e2 <= dx)
        {
            err += dx;
            y += sy;
        }
    }
}

void PenStroke::Finish()
{
    cairo_t* cr = FScope.Cr();
    if (FPen.Width > 1)
    {
        // A null pen never sets this, as Line returns early.
        if (!FHasOn)
            return;
        FScope.SetColor(FPen.Color);
        cairo_set_line_width(cr, FPen.Width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        return;
    }
    auto fill = [cr](const std::vector<cairo_rectangle_int_t>& runs) {
        for (const auto& r : runs)
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        // Filling also clears the path, so the next colour starts afresh.
        cairo_fill(cr);
    };
    if (!FOn.empty())
    {
        FScope.SetColor(FPen.Color);
        fill(FOn);
    }
    // Gaps are painted only in opaque background mode; otherwise what lies beneath shows through.
    if (!FOff.empty() && FScope.Dc().BkMode == OPAQUE)
    {
        FScope.SetColor(FScope.Dc().BkColor);
        fill(FOff);
    }
    FOn.clear();
    FOff.clear();
}
} // namespace gdi
