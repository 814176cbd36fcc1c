/*
 * Draws boxes, rounded shapes, polygons and lines on a device context through Cairo. Each drawing
 * call looks up the context, turns away bad arguments, and opens a DrawScope whose Cairo context
 * takes the path and the colour. Shapes that have an interior fill it first and draw the outline
 * afterwards, so the pen lies on top of the brush. Polygon edges, polylines, single lines and the
 * one-pixel rectangle outline go through PenStroke, while rounded shapes and wide rectangle
 * outlines are stroked by Cairo directly. MoveToEx and LineTo share the current position kept in
 * the context.
 */
#include "gdi/Shapes.h"

#include "gdi/DrawScope.h"
#include "gdi/PenStroke.h"
#include "win/LastError.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
RECT Normalised(int left, int top, int right, int bottom)
{
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// An empty or reversed box paints nothing; FillRect and InvertRect pass their rectangles on
// without ordering the edges and rely on this. The fill uses whatever operator is set on the
// context, which is how InvertRect gets its effect.
void FillBox(const gdi::DrawScope& scope, int left, int top, int right, int bottom, COLORREF color)
{
    if (right <= left || bottom <= top)
        return;
    scope.SetColor(color);
    cairo_rectangle(scope.Cr(), left, top, right - left, bottom - top);
    cairo_fill(scope.Cr());
}

// A closed outline through the corners, in the order given.
void Outline(const gdi::DrawScope& scope, const HPEN__& pen, const std::vector<POINT>& points)
{
    gdi::PenStroke stroke(scope, pen);
    for (size_t i = 0; i < points.size(); ++i)
    {
        const POINT& a = points[i];
        // The modulo leads the last corner back to the first: with four corners, i = 3 gives (3 +
        // 1) % 4 = 0. As a line leaves out its end pixel, each corner is drawn by the line that
        // starts there.
        const POINT& b = points[(i + 1) % points.size()];
        stroke.Line(a.x, a.y, b.x, b.y);
    }
    // Has to come before Finish, which draws what was added; closing joins the two ends of a wide
    // outline like any other corner.
    if (pen.Width > 1)
        cairo_close_path(scope.Cr());
    stroke.Finish();
}

// Adds a rounded-rectangle path with corner radii rx, ry (an ellipse when they reach the middle).
void RoundedPath(cairo_t* cr, double x, double y, double w, double h, double rx, double ry)
{
    // With each radius held to half the side, opposite corners can meet but not cross.
    rx = std::clamp(rx, 0.0, w / 2);
    ry = std::clamp(ry, 0.0, h / 2);
    cairo_new_sub_path(cr);
    // A zero radius would scale by zero, which Cairo treats as an error and then stops drawing, so
    // square corners take a plain rectangle.
    if (rx <= 0 || ry <= 0)
    {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    // Each corner is a quarter of a unit circle stretched to rx by ry. Restoring drops the scaling
    // but keeps the path, so a later stroke has an even width all round.
    auto corner = [cr, rx, ry](double cx, double cy, double from, double to) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, from, to);
        cairo_restore(cr);
    };
    // Clockwise from the top right corner; cairo_arc adds the straight line from the previous
    // corner, and closing the path adds the top edge.
    corner(x + w - rx, y + ry, -M_PI / 2, 0);
    corner(x + w - rx, y + h - ry, 0, M_PI / 2);
    corner(x + rx, y + h - ry, M_PI / 2, M_PI);
    corner(x + rx, y + ry, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A filled and outlined rounded box: the outline runs inside [left, right) x [top, bottom).
BOOL RoundedShape(HDC hdc, int left, int top, int right, int bottom, double rx, double ry)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc)
        return FALSE;
    const RECT r = Normalised(left, top, right, bottom);
    const double w = r.right - r.left;
    const double h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return TRUE;
    gdi::DrawScope scope(*dc);
    cairo_t* cr = scope.Cr();
    const HPEN__& pen = *dc->Pen;
    const double penWidth = pen.IsNull() ? 0 : pen.Width;
    COLORREF brushColor;
    if (gdi::ResolveBrush(*dc->Brush, brushColor))
    {
        // Without a pen the shape loses its right and bottom edge, as the platform draws it.
        const double shrink = pen.IsNull() ? 1 : 0;
        RoundedPath(cr, r.left, r.top, w - shrink, h - shrink, rx, ry);
        scope.SetColor(brushColor);
        cairo_fill(cr);
    }
    if (!pen.IsNull())
    {
        // A stroke lies half on each side of its path, so the path moves in by half the pen width.
        // For a box from 0 to 20 and a pen of 4 the path runs from 2 to 18 and the ink covers 0 to
        // 20. The radii shrink by the same amount, to keep the outer curve on the requested one.
        const double inset = penWidth / 2;
        RoundedPath(cr, r.left + inset, r.top + inset, w - penWidth, h - penWidth, rx - inset, ry - inset);
        scope.SetColor(pen.Color);
        cairo_set_line_width(cr, penWidth);
        cairo_stroke(cr);
    }
    return TRUE;
}
} // namespace

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    auto dc = gdi::LookupDC(hDC);
    COLORREF color;
    if (!dc || !lprc)
        return FALSE;
    if (!gdi::ResolveBrush(hbr, color))
        return TRUE; // a hollow brush paints nothing
    gdi::DrawScope scope(*dc);
    FillBox(scope, lprc->left, lprc->top, lprc->right, lprc->bottom, color);
    return TRUE;
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    auto dc = gdi::LookupDC(hDC);
    COLORREF color;
    if (!dc || !lprc)
        return FALSE;
    if (!gdi::ResolveBrush(hbr, color))
        return TRUE;
    const RECT& r = *lprc;
    // The strips below assume at least one pixel each way; reversed edges are treated as empty,
    // not swapped.
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    gdi::DrawScope scope(*dc);
    cairo_t* cr = scope.Cr();
    // Four one-pixel strips just inside the rectangle, gathered into one path and filled once with
    // the brush colour; the pen plays no part.
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, 1);
    cairo_rectangle(cr, r.left, r.bottom - 1, r.right - r.left, 1);
    cairo_rectangle(cr, r.left, r.top, 1, r.bottom - r.top);
    cairo_rectangle(cr, r.right - 1, r.top, 1, r.bottom - r.top);
    scope.SetColor(color);
    cairo_fill(cr);
    return TRUE;
}

BOOL InvertRect(HDC hDC, const RECT* lprc)
{
    auto dc = gdi::LookupDC(hDC);
    if (!dc || !lprc)
        return FALSE;
    gdi::DrawScope scope(*dc);
    // The difference from white turns each channel c into 255 - c: 200 becomes 55, and a second
    // call brings back 200. The operator must be set before FillBox paints.
    cairo_set_operator(scope.Cr(), CAIRO_OPERATOR_DIFFERENCE);
    FillBox(scope, lprc->left, lprc->top, lprc->right, lprc->bottom, RGB(255, 255, 255));
    return TRUE;
}

BOOL DrawFocusRect(HDC hDC, const RECT* lprc)
{
    auto dc = gdi::LookupDC(hDC);
    if (!dc || !lprc)
        return FALSE;
    const RECT r = *lprc;
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    // Every other pixel of the border, inverted, so that drawing it twice removes it.
    gdi::DrawScope scope(*dc);
    cairo_t* cr = scope.Cr();
    auto dot = [&](int x, int y) {
        // Parity is taken from the context's coordinates, not from the rectangle's corner, so the
        // same rectangle gives the same dots each time.
        if (((x + y) & 1) == 0)
            cairo_rectangle(cr, x, y, 1, 1);
    };
    for (int x = r.left; x < r.right; ++x)
    {
        dot(x, r.top);
        // In a rectangle one pixel high the top and bottom rows are the same, so the row is added
        // only once.
        if (r.bottom - 1 > r.top)
            dot(x, r.bottom - 1);
    }
    // The corner rows are left out because the loop above has already covered them.
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
    {
        dot(r.left, y);
        if (r.right - 1 > r.left)
            dot(r.right - 1, y);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    scope.SetColor(RGB(255, 255, 255));
    cairo_fill(cr);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc)
        return FALSE;
    const RECT r = Normalised(left, top, right, bottom);
    if (r.right - r.left < 1 || r.bottom - r.top < 1)
        return TRUE;
    gdi::DrawScope scope(*dc);
    const HPEN__& pen = *dc->Pen;
    COLORREF brushColor;
    if (gdi::ResolveBrush(*dc->Brush, brushColor))
    {
        // For (0, 0, 10, 10) without a pen, pixels 0 to 8 are filled each way. With a pen the fill
        // covers 1 to 8, and a one-pixel outline takes 0 and 9.
        if (pen.IsNull())
            FillBox(scope, r.left, r.top, r.right - 1, r.bottom - 1, brushColor);
        else
            FillBox(scope, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, brushColor);
    }
    if (pen.IsNull())
        return TRUE;
    if (pen.Width == 1)
    {
        // The corners are the last pixels inside the box, hence the - 1 on the right and bottom
        // edges.
        Outline(scope, pen,
                {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}});
        return TRUE;
    }
    cairo_t* cr = scope.Cr();
    // The path runs through the centres of the border pixels, so a wide pen spreads to both sides.
    // For a box from 0 to 10 it runs from 0.5 to 9.5, and a pen of 3 covers -1 to 11.
    cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.right - r.left - 1, r.bottom - r.top - 1);
    scope.SetColor(pen.Color);
    cairo_set_line_width(cr, pen.Width);
    // Mitred joins give the rectangle square outer corners.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
    return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
{
    // The width and height given are the full axes of the corner ellipse, so they are halved into
    // radii.
    return RoundedShape(hdc, left, top, right, bottom, std::abs(width) / 2.0, std::abs(height) / 2.0);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    // Radii of half the box make the four quarter arcs meet, leaving no straight edges.
    return RoundedShape(hdc, left, top, right, bottom, std::abs(right - left) / 2.0, std::abs(bottom - top) / 2.0);
}

BOOL Polygon(HDC hdc, const POINT* apt, int cpt)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc || !apt || cpt < 2)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    gdi::DrawScope scope(*dc);
    cairo_t* cr = scope.Cr();
    COLORREF brushColor;
    if (gdi::ResolveBrush(*dc->Brush, brushColor))
    {
        // Vertices on pixel corners: a pixel is filled when its centre lies inside.
        cairo_move_to(cr, apt[0].x, apt[0].y);
        for (int i = 1; i < cpt; ++i)
            cairo_line_to(cr, apt[i].x, apt[i].y);
        cairo_close_path(cr);
        // The rule matters only where the outline crosses or overlaps itself: winding can fill a
        // part that even-odd leaves open.
        cairo_set_fill_rule(cr, dc->PolyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        scope.SetColor(brushColor);
        cairo_fill(cr);
    }
    if (!dc->Pen->IsNull())
        Outline(scope, *dc->Pen, std::vector<POINT>(apt, apt + cpt));
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* apt, int cpt)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc || !apt || cpt < 2)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    gdi::DrawScope scope(*dc);
    gdi::PenStroke stroke(scope, *dc->Pen);
    // Starts at 1 because each line needs the point before it. Unlike Polygon, nothing leads back
    // to the first point, and the pixel of the last point is left out. The context's current
    // position is neither used nor moved.
    for (int i = 1; i < cpt; ++i)
        stroke.Line(apt[i - 1].x, apt[i - 1].y, apt[i].x, apt[i].y);
    stroke.Finish();
    return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc)
        return FALSE;
    // The old position must be handed out before it is overwritten; callers that don't want it
    // pass null.
    if (lppt)
        *lppt = dc->Position;
    dc->Position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc)
        return FALSE;
    {
        gdi::DrawScope scope(*dc);
        gdi::PenStroke stroke(scope, *dc->Pen);
        stroke.Line(dc->Position.x, dc->Position.y, x, y);
        stroke.Finish();
    }
    // The position moves to the end point although its pixel was not drawn; a following LineTo
    // starts there and draws it.
    dc->Position = POINT{x, y};
    return TRUE;
}
