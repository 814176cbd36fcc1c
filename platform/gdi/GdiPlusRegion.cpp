/*
 * Keeps a region as a Cairo set of whole pixels. Rectangles are rounded to pixel edges, while
 * paths are rasterised into a mask whose covered runs are added one by one. Combine and Translate
 * then change that set in place, and the queries read it. An infinite region is just one huge
 * rectangle, which IsInfinite recognises by its size, so Infinite and IsInfinite must keep using
 * the same Far.
 */
#include "gdi/GdiPlusRegion.h"

#include <cmath>

namespace Gdiplus
{
namespace
{
// The box spans -16777216 to 16777216; its width of 33554432 still fits an int, and a float holds
// these values exactly.
constexpr int Far = 1 << 24;

gdi::RegionPtr Infinite()
{
    cairo_rectangle_int_t r{-Far, -Far, 2 * Far, 2 * Far};
    return gdi::RegionPtr(cairo_region_create_rectangle(&r));
}

gdi::RegionPtr FromRect(double x, double y, double w, double h)
{
    if (w < 0)
    {
        x += w;
        w = -w;
    }
    if (h < 0)
    {
        y += h;
        h = -h;
    }
    // Pixels whose centres lie inside.
    const int left = static_cast<int>(std::lround(x));
    const int top = static_cast<int>(std::lround(y));
    // The far edge is rounded itself, not the width, so rectangles sharing an edge neither overlap
    // nor leave a gap.
    const int right = static_cast<int>(std::lround(x + w));
    const int bottom = static_cast<int>(std::lround(y + h));
    cairo_rectangle_int_t r{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    return gdi::RegionPtr(cairo_region_create_rectangle(&r));
}
} // namespace

Region::Region() : FPixels(Infinite()) {}

Region::Region(const RectF& rect) : FPixels(FromRect(rect.X, rect.Y, rect.Width, rect.Height)) {}

Region::Region(const Rect& rect) : FPixels(FromRect(rect.X, rect.Y, rect.Width, rect.Height)) {}

Region::Region(const GraphicsPath* path) : FPixels(cairo_region_create())
{
    // A null path leaves the region empty, not infinite.
    if (!path)
        return;
    RectF bounds;
    path->GetBounds(&bounds);
    // A margin around the bounds keeps edge pixels inside the mask. Bounds from 2.3 to 6.8 give
    // left = 1 and w = 8, so columns 1 to 8.
    const int left = static_cast<int>(std::floor(bounds.X)) - 1;
    const int top = static_cast<int>(std::floor(bounds.Y)) - 1;
    const int w = static_cast<int>(std::ceil(bounds.Width)) + 3;
    const int h = static_cast<int>(std::ceil(bounds.Height)) + 3;
    // At one byte per pixel this caps the mask near 64 MiB: 8192 x 8192 just passes, and a larger
    // path leaves the region empty. The product is taken in 64 bits so that it can't overflow an
    // int.
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > (1LL << 26))
        return;
    // Rasterise without antialiasing (pixel centres) and collect the covered runs row by row.
    gdi::SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
    {
        gdi::ContextPtr cr(cairo_create(mask.get()));
        cairo_translate(cr.get(), -left, -top);
        cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
        cairo_set_fill_rule(cr.get(), path->GetFillMode() == FillModeWinding ? CAIRO_FILL_RULE_WINDING
                                                                             : CAIRO_FILL_RULE_EVEN_ODD);
        path->AppendTo(cr.get());
        cairo_fill(cr.get());
    }
    // Cairo requires pending drawing to be flushed before the pixels are read directly.
    cairo_surface_flush(mask.get());
    const unsigned char* data = cairo_image_surface_get_data(mask.get());
    const int stride = cairo_image_surface_get_stride(mask.get());
    for (int y = 0; y < h; ++y)
    {
        const unsigned char* row = data + static_cast<size_t>(y) * stride;
        for (int x = 0; x < w;)
        {
            if (!row[x])
            {
                ++x;
                continue;
            }
            // The run covers x up to but not including end: bytes 0, 255, 255, 0 give x = 1, end =
            // 3 and a width of 2.
            int end = x;
            while (end < w && row[end])
                ++end;
            cairo_rectangle_int_t run{left + x, top + y, end - x, 1};
            cairo_region_union_rectangle(FPixels.get(), &run);
            x = end;
        }
    }
}

Region::Region(const Region& other) : FPixels(cairo_region_copy(other.FPixels.get())) {}

Region& Region::operator=(const Region& other)
{
    if (this != &other)
        FPixels.reset(cairo_region_copy(other.FPixels.get()));
    return *this;
}

Status Region::MakeInfinite()
{
    FPixels = Infinite();
    return Ok;
}

Status Region::MakeEmpty()
{
    FPixels.reset(cairo_region_create());
    return Ok;
}

// The result replaces this region and the other is left as it was. With pixels 0-9 here and 5-14
// in the other, Exclude leaves 0-4 and Complement leaves 10-14.
Status Region::Combine(const Region& other, CombineMode mode)
{
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    switch (mode)
    {
    case CombineModeReplace:
        FPixels.reset(cairo_region_copy(other.FPixels.get()));
        break;
    case CombineModeIntersect:
        status = cairo_region_intersect(FPixels.get(), other.FPixels.get());
        break;
    case CombineModeUnion:
        status = cairo_region_union(FPixels.get(), other.FPixels.get());
        break;
    case CombineModeXor:
        status = cairo_region_xor(FPixels.get(), other.FPixels.get());
        break;
    case CombineModeExclude:
        status = cairo_region_subtract(FPixels.get(), other.FPixels.get());
        break;
    case CombineModeComplement:
    {
        // Cairo subtracts from its first operand in place, so the other region is copied first.
        gdi::RegionPtr result(cairo_region_copy(other.FPixels.get()));
        status = cairo_region_subtract(result.get(), FPixels.get());
        FPixels = std::move(result);
        break;
    }
    }
    return status == CAIRO_STATUS_SUCCESS ? Ok : OutOfMemory;
}

Status Region::Translate(REAL dx, REAL dy)
{
    // Moving the infinite box would shift its left edge, and IsInfinite might no longer recognise
    // it.
    if (IsInfinite())
        return Ok;
    // Offsets are rounded on each call and fractions are not carried over, so ten moves by 0.4
    // move nothing.
    cairo_region_translate(FPixels.get(), static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy)));
    return Ok;
}

BOOL Region::IsVisible(REAL x, REAL y, const Graphics*) const
{
    // Floor finds the pixel holding the point, also left of zero: -0.2 is in pixel -1, where a
    // plain cast would give 0.
    return cairo_region_contains_point(FPixels.get(), static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)))
               ? TRUE
               : FALSE;
}

BOOL Region::IsEmpty(const Graphics*) const
{
    return cairo_region_is_empty(FPixels.get()) ? TRUE : FALSE;
}

BOOL Region::IsInfinite(const Graphics*) const
{
    cairo_rectangle_int_t box;
    cairo_region_get_extents(FPixels.get(), &box);
    // Cutting a hole in the infinite box splits it into several rectangles, so it no longer counts
    // as infinite.
    return cairo_region_num_rectangles(FPixels.get()) == 1 && box.x <= -Far && box.width >= 2 * Far ? TRUE : FALSE;
}

Status Region::GetBounds(RectF* rect, const Graphics*) const
{
    if (!rect)
        return InvalidParameter;
    cairo_rectangle_int_t box;
    cairo_region_get_extents(FPixels.get(), &box);
    *rect = RectF(REAL(box.x), REAL(box.y), REAL(box.width), REAL(box.height));
    return Ok;
}
} // namespace Gdiplus
