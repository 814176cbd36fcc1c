/*
 * Records a path as a list of move, line, curve and close steps and replays them onto a Cairo
 * context. The Add methods pass their points through LineTo or ArcPoints, which extend FOps;
 * FNewFigure decides whether the next point starts a figure or is joined to the last one. Closed
 * shapes bracket their points with StartFigure and CloseFigure, so they never join what came
 * before. Hit tests and bounds replay the steps with AppendTo onto a scratch context, and
 * EndTangent reads the steps directly.
 */
#include "gdi/GdiPlusGraphicsPath.h"

#include <cmath>

namespace Gdiplus
{
// The first point after a figure ends becomes a Move, later ones a Line. So AddLine(0,0, 10,0)
// then AddLine(10,5, 20,5) gives Move, Line, Line, Line: the two calls are joined by an edge from
// (10,0) to (10,5).
void GraphicsPath::LineTo(const PointF& p)
{
    if (FNewFigure)
    {
        FOps.push_back({Op::Move, {p}});
        FNewFigure = false;
    }
    else
        FOps.push_back({Op::Line, {p}});
}

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2)
{
    LineTo(PointF(x1, y1));
    LineTo(PointF(x2, y2));
    return Ok;
}

Status GraphicsPath::AddLines(const PointF* points, INT count)
{
    if (!points || count < 1)
        return InvalidParameter;
    for (INT i = 0; i < count; ++i)
        LineTo(points[i]);
    return Ok;
}

Status GraphicsPath::AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4)
{
    // In an open figure this draws a joining line to p1; the curve step itself holds no start
    // point and relies on the current one.
    LineTo(p1);
    FOps.push_back({Op::Curve, {p2, p3, p4}});
    return Ok;
}

Status GraphicsPath::AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4)
{
    return AddBezier(PointF(x1, y1), PointF(x2, y2), PointF(x3, y3), PointF(x4, y4));
}

Status GraphicsPath::AddCurve(const PointF* points, INT count, REAL tension)
{
    if (!points || count < 2)
        return InvalidParameter;
    // Each segment is a cubic Bézier whose control points follow the neighbours' tangents,
    // scaled by tension / 3.
    const REAL t = tension / 3;
    // The neighbour missing at either end is replaced by the end point itself. With tension 0.5 (t
    // = 1/6) and points (0,0), (6,0), (12,6), the first segment gets c1 = (1,0) and c2 = (4,-1).
    LineTo(points[0]);
    for (INT i = 0; i + 1 < count; ++i)
    {
        const PointF& p0 = points[i > 0 ? i - 1 : 0];
        const PointF& p1 = points[i];
        const PointF& p2 = points[i + 1];
        const PointF& p3 = points[i + 2 < count ? i + 2 : count - 1];
        const PointF c1(p1.X + t * (p2.X - p0.X), p1.Y + t * (p2.Y - p0.Y));
        const PointF c2(p2.X - t * (p3.X - p1.X), p2.Y - t * (p3.Y - p1.Y));
        FOps.push_back({Op::Curve, {c1, c2, p2}});
    }
    return Ok;
}

void GraphicsPath::ArcPoints(REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep, bool connect)
{
    // Arcs as Bézier pieces of at most 90 degrees on the ellipse inside (x, y, w, h).
    const double cx = x + w / 2.0, cy = y + h / 2.0, rx = w / 2.0, ry = h / 2.0;
    // A sweep of 100 gives two pieces of 50 degrees; a sweep of 0 still gives one piece, so pieces
    // is never a zero divisor below. A negative sweep makes step and k negative, which runs the
    // arc the other way.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / 90.0)));
    const double step = sweep / pieces * M_PI / 180.0;
    double a = start * M_PI / 180.0;
    auto at = [&](double angle) { return PointF(REAL(cx + rx * std::cos(angle)), REAL(cy + ry * std::sin(angle))); };
    if (connect)
        LineTo(at(a));
    else
    {
        FOps.push_back({Op::Move, {at(a)}});
        // Without this CloseFigure would think no figure is open and leave out the Close step.
        FNewFigure = false;
    }
    // Control point distance, as a share of the radius, that makes a cubic follow an arc of this
    // step; about 0.5523 for 90 degrees.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i, a += step)
    {
        const double b = a + step;
        const PointF c1(REAL(cx + rx * (std::cos(a) - k * std::sin(a))),
                        REAL(cy + ry * (std::sin(a) + k * std::cos(a))));
        const PointF c2(REAL(cx + rx * (std::cos(b) + k * std::sin(b))),
                        REAL(cy + ry * (std::sin(b) - k * std::cos(b))));
        FOps.push_back({Op::Curve, {c1, c2, at(b)}});
    }
}

Status GraphicsPath::AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    if (width <= 0 || height <= 0)
        return InvalidParameter;
    ArcPoints(x, y, width, height, startAngle, sweepAngle, true);
    return Ok;
}

Status GraphicsPath::AddPie(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    if (width <= 0 || height <= 0)
        return InvalidParameter;
    StartFigure();
    // Centre first, so that ArcPoints adds the first radius as its joining line and CloseFigure
    // adds the second.
    LineTo(PointF(x + width / 2, y + height / 2));
    ArcPoints(x, y, width, height, startAngle, sweepAngle, true);
    return CloseFigure();
}

Status GraphicsPath::AddEllipse(REAL x, REAL y, REAL width, REAL height)
{
    if (width <= 0 || height <= 0)
        return InvalidParameter;
    StartFigure();
    ArcPoints(x, y, width, height, 0, 360, false);
    return CloseFigure();
}

Status GraphicsPath::AddRectangle(const RectF& rect)
{
    const PointF corners[] = {
        {rect.X, rect.Y}, {rect.GetRight(), rect.Y}, {rect.GetRight(), rect.GetBottom()}, {rect.X, rect.GetBottom()}};
    return AddPolygon(corners, 4);
}

Status GraphicsPath::AddPolygon(const PointF* points, INT count)
{
    // Two points are enough: the closing edge then runs back over the first.
    if (!points || count < 2)
        return InvalidParameter;
    StartFigure();
    for (INT i = 0; i < count; ++i)
        LineTo(points[i]);
    return CloseFigure();
}

// Only sets the flag and does not close the figure before it. Nothing is recorded until a point
// arrives, so repeated calls leave no empty figures.
Status GraphicsPath::StartFigure()
{
    FNewFigure = true;
    return Ok;
}

Status GraphicsPath::CloseFigure()
{
    // With no open figure there is nothing to close, and the call still returns Ok.
    if (!FNewFigure && !FOps.empty())
        FOps.push_back({Op::Close, {}});
    FNewFigure = true;
    return Ok;
}

Status GraphicsPath::Reset()
{
    // The fill mode survives a reset.
    FOps.clear();
    FNewFigure = true;
    return Ok;
}

// Adds to whatever path the context already holds, and the context's current transformation
// applies to the points; callers wanting only this path must clear the old one first.
void GraphicsPath::AppendTo(cairo_t* cr) const
{
    for (const auto& s : FOps)
    {
        switch (s.Kind)
        {
        case Op::Move:
            cairo_move_to(cr, s.P[0].X, s.P[0].Y);
            break;
        case Op::Line:
            cairo_line_to(cr, s.P[0].X, s.P[0].Y);
            break;
        case Op::Curve:
            cairo_curve_to(cr, s.P[0].X, s.P[0].Y, s.P[1].X, s.P[1].Y, s.P[2].X, s.P[2].Y);
            break;
        case Op::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

bool GraphicsPath::EndTangent(PointF& end, PointF& from) const
{
    if (FOps.size() < 2 || FOps.back().Kind == Op::Close)
        return false;
    // The last point, and walking back the points before it (a curve's control points, then the
    // figure's earlier points) the first that differs from it: a curve whose last control point
    // lies on its end still points along itself.
    std::vector<PointF> points;
    for (const Step& step : FOps)
    {
        // Only the last figure counts, so each Move drops the points gathered so far.
        if (step.Kind == Op::Move)
            points.clear();
        if (step.Kind == Op::Curve)
            points.insert(points.end(), step.P, step.P + 3);
        else if (step.Kind != Op::Close)
            points.push_back(step.P[0]);
    }
    if (points.size() < 2)
        return false;
    end = points.back();
    // Starts at the last but one point. For Move (0,0) and Curve (5,0), (10,0), (10,0) it skips
    // the repeated (10,0) and gives (5,0).
    for (std::size_t i = points.size() - 1; i-- > 0;)
        if (points[i].X != end.X || points[i].Y != end.Y)
        {
            from = points[i];
            return true;
        }
    return false;
}

BOOL GraphicsPath::IsVisible(REAL x, REAL y) const
{
    // The 1x1 surface only serves to get a context; cairo_in_fill tests the geometry, whatever the
    // surface size or clip.
    gdi::SurfacePtr scratch(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
    gdi::ContextPtr cr(cairo_create(scratch.get()));
    AppendTo(cr.get());
    cairo_set_fill_rule(cr.get(), FFillMode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    return cairo_in_fill(cr.get(), x, y) ? TRUE : FALSE;
}

Status GraphicsPath::GetBounds(RectF* bounds) const
{
    if (!bounds)
        return InvalidParameter;
    gdi::SurfacePtr scratch(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
    gdi::ContextPtr cr(cairo_create(scratch.get()));
    AppendTo(cr.get());
    double x1, y1, x2, y2;
    // Measures the geometry alone, without any pen width; an empty path yields an all-zero
    // rectangle.
    cairo_path_extents(cr.get(), &x1, &y1, &x2, &y2);
    *bounds = RectF(REAL(x1), REAL(y1), REAL(x2 - x1), REAL(y2 - y1));
    return Ok;
}
} // namespace Gdiplus
