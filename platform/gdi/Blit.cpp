/*
 * Copies and fills pixels in device contexts through Cairo. BitBlt and StretchBlt both run through
 * Copy, which hands raster operations other than SRCCOPY to FillRop, as PatBlt does directly.
 * Copy, TransparentBlt and AlphaBlend describe their rectangles as a Mapping and end in
 * PaintMapped, which derives the pattern matrix from it. They prepare the source pixels before
 * opening the DrawScope on the destination.
 */
#include "gdi/Blit.h"

#include "gdi/DrawScope.h"
#include "win/LastError.h"

#include <algorithm>
#include <cstring>

namespace
{
// A destination rectangle in logical coordinates and the source rectangle that fills it, in
// top-down source pixels. A negative extent mirrors. The fields are doubles because clamping a
// scaled copy can leave fractional destination edges.
struct Mapping
{
    double DestX, DestY, DestW, DestH;
    double SrcX, SrcY, SrcW, SrcH;
};

// Limits a mapping to the part whose source lies inside the source surface (not for mirrored
// copies, which keep their rectangles and repeat the edge pixels). False when nothing is left.
bool ClampToSource(Mapping& m, int srcWidth, int srcHeight)
{
    // A zero extent anywhere ends the copy here, which also keeps the divisions in DestToSource
    // defined. A negative extent without a zero returns true with the mapping unchanged.
    if (m.DestW <= 0 || m.DestH <= 0 || m.SrcW <= 0 || m.SrcH <= 0)
        return !(m.DestW == 0 || m.DestH == 0 || m.SrcW == 0 || m.SrcH == 0);
    const double sx = m.DestW / m.SrcW;
    const double sy = m.DestH / m.SrcH;
    const double left = std::max(m.SrcX, 0.0);
    const double top = std::max(m.SrcY, 0.0);
    const double right = std::min(m.SrcX + m.SrcW, static_cast<double>(srcWidth));
    const double bottom = std::min(m.SrcY + m.SrcH, static_cast<double>(srcHeight));
    if (right <= left || bottom <= top)
        return false;
    // The destination moves by the part cut off the source, so this must run before SrcX and SrcY
    // are overwritten. Source x -10, width 100 on a 50-pixel surface, drawn at x 10, width 200:
    // the scale is 2, the source becomes 0 to 50, and the destination starts at 30 with width 100.
    m.DestX += (left - m.SrcX) * sx;
    m.DestY += (top - m.SrcY) * sy;
    m.DestW = (right - left) * sx;
    m.DestH = (bottom - top) * sy;
    m.SrcX = left;
    m.SrcY = top;
    m.SrcW = right - left;
    m.SrcH = bottom - top;
    return true;
}

// The pattern matrix from destination logical coordinates to source-image coordinates, where
// the source image's logical-to-memory matrix is given.
cairo_matrix_t DestToSource(const Mapping& m, const cairo_matrix_t& sourceLogicalToMemory)
{
    // cairo_matrix_multiply applies its first operand first, so the order is: move to the origin,
    // scale, move to the source, then flip if needed. With destination x 10, width 200 and source
    // x 5, width 100, the point 30 becomes 20, then 10, then 15. DestW and DestH must not be zero.
    cairo_matrix_t toOrigin, scale, toSource, a, b, result;
    cairo_matrix_init_translate(&toOrigin, -m.DestX, -m.DestY);
    cairo_matrix_init_scale(&scale, m.SrcW / m.DestW, m.SrcH / m.DestH);
    cairo_matrix_init_translate(&toSource, m.SrcX, m.SrcY);
    cairo_matrix_multiply(&a, &toOrigin, &scale);
    cairo_matrix_multiply(&b, &a, &toSource);
    cairo_matrix_multiply(&result, &b, &sourceLogicalToMemory);
    return result;
}

// A private copy of a surface, for copies within one surface.
gdi::SurfacePtr Snapshot(cairo_surface_t* surface)
{
    // Finishes pending drawing so that the memory read below is current. The copy has the same
    // format and size, hence the same stride, and one memcpy moves all rows in their stored order.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    gdi::SurfacePtr copy(cairo_image_surface_create(cairo_image_surface_get_format(surface), w, h));
    cairo_surface_flush(copy.get());
    std::memcpy(cairo_image_surface_get_data(copy.get()), cairo_image_surface_get_data(surface),
                static_cast<size_t>(cairo_image_surface_get_stride(surface)) * h);
    cairo_surface_mark_dirty(copy.get());
    return copy;
}

// An opaque view of a surface's pixels: the same memory read as RGB without alpha.
gdi::SurfacePtr OpaqueView(cairo_surface_t* surface)
{
    // The view borrows the pixels without owning them, so the surface passed in must outlive it.
    cairo_surface_flush(surface);
    gdi::SurfacePtr view(cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(surface), CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(surface),
        cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface)));
    return view;
}

// Paints the source through the mapping, limited to the destination rectangle. The source,
// operator and clip it sets on the scope's context are not restored here.
void PaintMapped(const gdi::DrawScope& scope, cairo_surface_t* source, const Mapping& m,
                 const cairo_matrix_t& sourceLogicalToMemory, cairo_filter_t filter, cairo_operator_t op, double alpha)
{
    cairo_t* cr = scope.Cr();
    gdi::PatternPtr pattern(cairo_pattern_create_for_surface(source));
    cairo_matrix_t matrix = DestToSource(m, sourceLogicalToMemory);
    cairo_pattern_set_matrix(pattern.get(), &matrix);
    cairo_pattern_set_filter(pattern.get(), filter);
    // Samples beyond the source edge repeat the edge pixel; otherwise filtering would mix
    // transparency into the borders.
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern.get());
    cairo_set_operator(cr, op);
    // Turns a mirrored rectangle into a positive one: x 100 with width -50 covers 50 to 100. The
    // mirroring itself comes from the negative scale in the matrix.
    cairo_rectangle(cr, std::min(m.DestX, m.DestX + m.DestW), std::min(m.DestY, m.DestY + m.DestH), std::abs(m.DestW),
                    std::abs(m.DestH));
    // cairo_paint covers everything inside the clip, so the clip is what confines the copy to the
    // rectangle.
    cairo_clip(cr);
    if (alpha >= 1.0)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
}

// Fills a rectangle for the raster operations that need no source. False means only that the
// operation is not supported; the callers then set the error.
bool FillRop(const gdi::DrawScope& scope, const HDC__& dc, int x, int y, int w, int h, DWORD rop)
{
    cairo_t* cr = scope.Cr();
    COLORREF color = 0;
    switch (rop)
    {
    case BLACKNESS:
        color = RGB(0, 0, 0);
        break;
    case WHITENESS:
        color = RGB(255, 255, 255);
        break;
    case PATCOPY:
        // A brush that gives no colour, such as a null brush, paints nothing and still counts as
        // success.
        if (!gdi::ResolveBrush(*dc.Brush, color))
            return true;
        break;
    case DSTINVERT:
        // The difference from white inverts each channel of an opaque destination: 200 becomes 255
        // - 200 = 55.
        color = RGB(255, 255, 255);
        cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
        break;
    default:
        return false;
    }
    scope.SetColor(color);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    return true;
}

BOOL Copy(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc, int hSrc,
          DWORD rop)
{
    auto dst = gdi::LookupDC(hdcDest);
    if (!dst)
        return FALSE;
    // Handled before the source is looked up, so hdcSrc plays no part in a fill.
    if (rop != SRCCOPY)
    {
        gdi::DrawScope scope(*dst);
        if (FillRop(scope, *dst, xDest, yDest, wDest, hDest, rop))
            return TRUE;
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto src = gdi::LookupDC(hdcSrc);
    if (!src)
        return FALSE;
    Mapping m{double(xDest),
              double(yDest),
              double(wDest),
              double(hDest),
              double(xSrc + src->OffsetX()),
              double(ySrc + src->OffsetY()),
              double(wSrc),
              double(hSrc)};
    // A source rectangle wholly outside the surface is a successful copy that draws nothing.
    if (!ClampToSource(m, src->Width(), src->Height()))
        return TRUE;
    gdi::SurfacePtr snapshot;
    cairo_surface_t* source = src->Surface.get();
    // Copying a surface onto itself could read pixels already overwritten, so a snapshot is the
    // source then; the variable keeps it alive until the paint is done.
    if (source == dst->Surface.get())
        source = (snapshot = Snapshot(source)).get();
    else
        cairo_surface_flush(source);
    // Pixels may have been written directly through a DIB section's bits pointer, so Cairo is told
    // to drop anything it cached about them.
    cairo_surface_mark_dirty(source);
    const cairo_matrix_t orientation = gdi::OrientationMatrix(src->Height(), src->BottomUp);
    // Compares absolute sizes, so a mirrored copy at equal size, such as -50 against 50, is not
    // scaled and keeps exact pixels.
    const bool scaled = std::abs(m.DestW) != std::abs(m.SrcW) || std::abs(m.DestH) != std::abs(m.SrcH);
    const cairo_filter_t filter = scaled && dst->StretchMode == HALFTONE ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST;
    gdi::DrawScope scope(*dst);
    // The SOURCE operator replaces destination pixels instead of blending them by the source's
    // alpha.
    PaintMapped(scope, source, m, orientation, filter, CAIRO_OPERATOR_SOURCE, 1.0);
    return TRUE;
}
} // namespace

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc)
        return FALSE;
    gdi::DrawScope scope(*dc);
    if (FillRop(scope, *dc, x, y, w, h, rop))
        return TRUE;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    // Both rectangles get the same extents, so the copy is never scaled.
    return Copy(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop)
{
    return Copy(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop);
}

// Builds a temporary image in which the key colour is transparent, then draws it over the
// destination. The source rectangle must lie fully inside the source surface; it is not clamped as
// in Copy.
BOOL TransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc, int xoriginSrc,
                    int yoriginSrc, int wSrc, int hSrc, UINT crTransparent)
{
    auto dst = gdi::LookupDC(hdcDest);
    auto src = gdi::LookupDC(hdcSrc);
    if (!dst || !src)
        return FALSE;
    if (wDest < 0 || hDest < 0 || wSrc <= 0 || hSrc <= 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const int sx = xoriginSrc + src->OffsetX();
    const int sy = yoriginSrc + src->OffsetY();
    if (sx < 0 || sy < 0 || sx + wSrc > src->Width() || sy + hSrc > src->Height())
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The source rectangle with the key colour made fully transparent and every other pixel opaque.
    auto keyed = gdi::CreateArgbSurface(wSrc, hSrc);
    if (!keyed)
        return FALSE;
    cairo_surface_flush(src->Surface.get());
    cairo_surface_flush(keyed.get());
    // A COLORREF keeps red in its low byte, a surface pixel in bits 16 to 23. RGB(255, 0, 128) is
    // 0x008000FF as a COLORREF and 0x00FF0080 as a key.
    const std::uint32_t key = (GetRValue(crTransparent) << 16) | (GetGValue(crTransparent) << 8) |
                              GetBValue(crTransparent);
    for (int y = 0; y < hSrc; ++y)
    {
        const std::uint32_t* in = gdi::PixelRow(src->Surface.get(), sy + y, src->BottomUp) + sx;
        std::uint32_t* out = gdi::PixelRow(keyed.get(), y, false);
        for (int x = 0; x < wSrc; ++x)
        {
            // The alpha byte is masked off, so only the colour decides whether a pixel matches.
            const std::uint32_t rgb = in[x] & 0x00FFFFFF;
            out[x] = rgb == key ? 0 : (rgb | 0xFF000000);
        }
    }
    cairo_surface_mark_dirty(keyed.get());
    // The keyed image holds just the source rectangle with its rows top-down, hence the origin 0,
    // 0 and the identity matrix.
    Mapping m{double(xoriginDest), double(yoriginDest), double(wDest), double(hDest), 0, 0, double(wSrc), double(hSrc)};
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    gdi::DrawScope scope(*dst);
    // Nearest sampling keeps pixels either fully opaque or fully transparent; smoothing would
    // blend the edges of the keyed area.
    PaintMapped(scope, keyed.get(), m, identity, CAIRO_FILTER_NEAREST, CAIRO_OPERATOR_OVER, 1.0);
    return TRUE;
}

// Blends the source over the destination with a constant alpha and, if AC_SRC_ALPHA is set, the
// source's own premultiplied alpha. A rectangle reaching outside the source is an error, while an
// empty one inside it succeeds without drawing.
BOOL AlphaBlend(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc, int xoriginSrc,
                int yoriginSrc, int wSrc, int hSrc, BLENDFUNCTION ftn)
{
    auto dst = gdi::LookupDC(hdcDest);
    auto src = gdi::LookupDC(hdcSrc);
    if (!dst || !src)
        return FALSE;
    if (ftn.BlendOp != AC_SRC_OVER || wDest < 0 || hDest < 0 || wSrc < 0 || hSrc < 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Mapping m{double(xoriginDest),
              double(yoriginDest),
              double(wDest),
              double(hDest),
              double(xoriginSrc + src->OffsetX()),
              double(yoriginSrc + src->OffsetY()),
              double(wSrc),
              double(hSrc)};
    if (m.SrcX < 0 || m.SrcY < 0 || m.SrcX + wSrc > src->Width() || m.SrcY + hSrc > src->Height())
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (wDest == 0 || hDest == 0 || wSrc == 0 || hSrc == 0)
        return TRUE;
    gdi::SurfacePtr snapshot;
    cairo_surface_t* source = src->Surface.get();
    if (source == dst->Surface.get())
        source = (snapshot = Snapshot(source)).get();
    cairo_surface_mark_dirty(source);
    // Declared after the snapshot so that it is destroyed first: the view may point into the
    // snapshot's memory.
    gdi::SurfacePtr opaque;
    if (!(ftn.AlphaFormat & AC_SRC_ALPHA))
        source = (opaque = OpaqueView(source)).get();
    const bool scaled = wDest != wSrc || hDest != hSrc;
    const cairo_matrix_t orientation = gdi::OrientationMatrix(src->Height(), src->BottomUp);
    gdi::DrawScope scope(*dst);
    // A constant alpha of 255 gives 1.0, a plain paint; 128 gives about 0.502. Scaling is smoothed
    // here whatever the destination's StretchMode.
    PaintMapped(scope, source, m, orientation, scaled ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST, CAIRO_OPERATOR_OVER,
                ftn.SourceConstantAlpha / 255.0);
    return TRUE;
}
