#pragma once
// Paths: figures of lines, Bézier curves, cardinal splines, arcs, pies, ellipses, rectangles and
// polygons, with an alternate or winding fill rule.

#include "gdi/CairoHandles.h"
#include "gdi/GdiPlusTypes.h"

#include <vector>

namespace Gdiplus
{
class GraphicsPath
{
public:
    explicit GraphicsPath(FillMode fillMode = FillModeAlternate) : FFillMode(fillMode) {}

    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    Status AddLine(const PointF& a, const PointF& b) { return AddLine(a.X, a.Y, b.X, b.Y); }
    Status AddLines(const PointF* points, INT count);
    Status AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4);
    Status AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
    // A cardinal spline through the points (tension 0.5 unless given).
    Status AddCurve(const PointF* points, INT count, REAL tension = 0.5f);
    Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status AddPie(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status AddEllipse(REAL x, REAL y, REAL width, REAL height);
    Status AddRectangle(const RectF& rect);
    Status AddPolygon(const PointF* points, INT count);
    Status StartFigure();
    Status CloseFigure();
    Status Reset();

    FillMode GetFillMode() const { return FFillMode; }
    Status SetFillMode(FillMode mode)
    {
        FFillMode = mode;
        return Ok;
    }
    BOOL IsVisible(REAL x, REAL y) const;
    Status GetBounds(RectF* bounds) const;
    bool IsEmpty() const { return FOps.empty(); }

    // Replays the path onto a Cairo context.
    void AppendTo(cairo_t* cr) const;
    // The last point and the direction of the last segment of the last open figure, for end caps.
    bool EndTangent(PointF& end, PointF& from) const;

private:
    enum class Op
    {
        Move,
        Line,
        Curve,
        Close
    };
    struct Step
    {
        Op Kind;
        PointF P[3];
    };

    void LineTo(const PointF& p);
    void ArcPoints(REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep, bool connect);

    FillMode FFillMode;
    std::vector<Step> FOps;
    bool FNewFigure = true;
};
} // namespace Gdiplus
