/*
 * Strokes the context's current path in the pen's colour, then fills a separate shape at each end
 * whose cap is an anchor. The start comes from the context's path and the end from the
 * GraphicsPath, and Stroke collects both before cairo_stroke consumes the path. Anchor then draws
 * in its own saved and turned coordinates.
 */
#include "gdi/GdiPlusPen.h"

#include <cmath>

namespace Gdiplus
{
namespace
{
cairo_line_cap_t CairoCap(LineCap cap)
{
    switch (cap)
    {
    case LineCapSquare:
        return CAIRO_LINE_CAP_SQUARE;
    case LineCapRound:
        return CAIRO_LINE_CAP_ROUND;
    // Anchor caps end the line flat here, since Anchor paints their shape afterwards.
    default:
        return CAIRO_LINE_CAP_BUTT;
    }
}

// The first point of the path and the first point after it that differs from it (a curve's
// control point, else its end, else a later point), for the start cap.
bool StartTangent(cairo_t* cr, PointF& start, PointF& next)
{
    gdi::PathPtr path(cairo_copy_path(cr));
    bool haveStart = false;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length)
    {
        const cairo_path_data_t* d = &path->data[i];
        if (d->header.type == CAIRO_PATH_CLOSE_PATH)
            return false;
        // Element 0 of each entry is its header and the length counts it, so the points start at
        // 1.
        for (int k = 1; k < d->header.length; ++k)
        {
            const PointF pt(REAL(d[k].point.x), REAL(d[k].point.y));
            if (!haveStart)
            {
                start = pt;
                haveStart = true;
            }
            else if (pt.X != start.X || pt.Y != start.Y)
            {
                next = pt;
                return true;
            }
        }
    }
    return false;
}
} // namespace

void Pen::Anchor(cairo_t* cr, LineCap cap, const PointF& at, const PointF& from) const
{
    // Width 3 gives a 6 unit anchor; widths below 1 still get 2 so that the anchor stays visible.
    const double size = std::max(2.0, 2.0 * FWidth);
    const double angle = std::atan2(at.Y - from.Y, at.X - from.X);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_translate(cr, at.X, at.Y);
    // The end point is now the origin and +x points outward along the line, so the arrow has its
    // tip at 0 and its base at -size.
    cairo_rotate(cr, angle);
    switch (cap)
    {
    case LineCapRoundAnchor:
        cairo_arc(cr, 0, 0, size / 2, 0, 2 * M_PI);
        break;
    case LineCapSquareAnchor:
        cairo_rectangle(cr, -size / 2, -size / 2, size, size);
        break;
    case LineCapDiamondAnchor:
        cairo_move_to(cr, size / 2, 0);
        cairo_line_to(cr, 0, size / 2);
        cairo_line_to(cr, -size / 2, 0);
        cairo_line_to(cr, 0, -size / 2);
        cairo_close_path(cr);
        break;
    case LineCapArrowAnchor:
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, -size, size / 2);
        cairo_line_to(cr, -size, -size / 2);
        cairo_close_path(cr);
        break;
    case LineCapCustom:
        if (FCustomEnd)
        {
            // Cap units: pen widths; +y points onward along the line, so an arrowhead's base
            // lies at negative y.
            cairo_rotate(cr, -M_PI / 2);
            // For width 3, cap point (0,-2) lands 6 units back along the line.
            cairo_scale(cr, FWidth, FWidth);
            FCustomEnd->FillPath().AppendTo(cr);
        }
        break;
    default:
        break;
    }
    SetSourceColor(cr, FColor);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Pen::Stroke(cairo_t* cr, const GraphicsPath* path) const
{
    PointF start, next, end, before;
    // Must run before cairo_stroke, which clears the context's path.
    const bool hasStart = StartTangent(cr, start, next);
    const bool hasEnd = path ? path->EndTangent(end, before) : false;
    SetSourceColor(cr, FColor);
    cairo_set_line_width(cr, FWidth);
    cairo_set_line_join(cr, FJoin == LineJoinRound
                                ? CAIRO_LINE_JOIN_ROUND
                                : (FJoin == LineJoinBevel ? CAIRO_LINE_JOIN_BEVEL : CAIRO_LINE_JOIN_MITER));
    cairo_set_line_cap(cr, CairoCap(FStartCap));
    cairo_stroke(cr);
    // Bit 0x10 marks the anchor caps. LineCapNoAnchor has it too, but Anchor draws nothing for it.
    if (hasStart && (FStartCap & 0x10))
        Anchor(cr, FStartCap, start, next);
    if (hasEnd && ((FEndCap & 0x10) || FEndCap == LineCapCustom))
        Anchor(cr, FEndCap, end, before);
}
} // namespace Gdiplus
