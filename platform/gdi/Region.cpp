/*
 * Builds, combines and queries pixel regions, with Cairo doing the set arithmetic. A handle is
 * looked up first, and an unknown one ends the call with ERROR or FALSE. Corner coordinates go
 * through one helper that puts them in order, so callers may give opposite corners either way
 * round. Calls that change a region keep its handle and alter or replace the Cairo region behind
 * it. When the program loads, a static initialiser also hands the window layer two callbacks for
 * reading and freeing regions.
 */
#include "gdi/Region.h"

#include "win/LastError.h"
#include "win/WindowRegion.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Corners (10, 5) and (2, 9) give x 2, y 5, width 8, height 4.
cairo_rectangle_int_t NormalisedBox(int x1, int y1, int x2, int y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    return {x1, y1, x2 - x1, y2 - y1};
}

// The class depends on the number of rectangles Cairo keeps: none, one or more.
int ComplexityOf(const cairo_region_t* region)
{
    const int n = cairo_region_num_rectangles(region);
    return n == 0 ? NULLREGION : (n == 1 ? SIMPLEREGION : COMPLEXREGION);
}
} // namespace

int HRGN__::Complexity() const
{
    return ComplexityOf(Region.get());
}

namespace gdi
{
// The pointer is borrowed: it ends with the region, and also when CombineRgn or SetRectRgn puts a
// new Cairo region behind the same handle.
const cairo_region_t* RegionData(HRGN hrgn)
{
    auto region = LookupObjectAs<HRGN__>(hrgn);
    return region ? region->Region.get() : nullptr;
}

RegionPtr RoundRectRegion(int left, int top, int right, int bottom, int w, int h)
{
    const auto box = NormalisedBox(left, top, right, bottom);
    RegionPtr region(cairo_region_create());
    if (box.width <= 0 || box.height <= 0)
        return region;
    // Corner radii, at most half the box.
    const double rx = std::min(std::abs(w), box.width) / 2.0;
    // Halved because w and h are the full axes of the corner ellipse, not its radii.
    const double ry = std::min(std::abs(h), box.height) / 2.0;
    for (int row = 0; row < box.height; ++row)
    {
        // Distance of the row's centre from the nearer horizontal edge.
        const double yc = row + 0.5;
        // Top and bottom corners share one formula because the nearer edge is measured. In a 10 x
        // 10 box with w = h = 4 the radii are 2. Row 0 has fromEdge 0.5, dy 0.75 and dx about
        // 1.32, so its inset is 1 and its width 8; row 1 has an inset of 0 and the full width of
        // 10.
        const double fromEdge = std::min(yc, box.height - yc);
        int inset = 0;
        if (ry > 0 && fromEdge < ry)
        {
            const double dy = (ry - fromEdge) / ry;
            // The max keeps a rounding error from putting a negative number under the root.
            const double dx = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
            inset = static_cast<int>(std::lround(rx - dx));
        }
        const int width = box.width - 2 * inset;
        if (width <= 0)
            continue;
        cairo_rectangle_int_t line{box.x + inset, box.y + row, width, 1};
        cairo_region_union_rectangle(region.get(), &line);
    }
    return region;
}
} // namespace gdi

HRGN CreateRectRgn(int x1, int y1, int x2, int y2)
{
    const auto box = NormalisedBox(x1, y1, x2, y2);
    return gdi::MakeObject<HRGN__>(gdi::RegionPtr(cairo_region_create_rectangle(&box)));
}

HRGN CreateRectRgnIndirect(const RECT* lprect)
{
    // Checked here because the edges are read from the pointer before CreateRectRgn is called.
    if (!lprect)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h)
{
    return gdi::MakeObject<HRGN__>(gdi::RoundRectRegion(x1, y1, x2, y2, w, h));
}

// The destination must already be a region; its old contents don't matter unless it is also a
// source. The second source is neither looked up nor needed for RGN_COPY.
int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode)
{
    auto dst = gdi::LookupObjectAs<HRGN__>(hrgnDst);
    auto src1 = gdi::LookupObjectAs<HRGN__>(hrgnSrc1);
    auto src2 = iMode == RGN_COPY ? nullptr : gdi::LookupObjectAs<HRGN__>(hrgnSrc2);
    // The range check lets the switch below do without a default: a mode outside RGN_AND to
    // RGN_COPY never reaches it.
    if (!dst || !src1 || (iMode != RGN_COPY && !src2) || iMode < RGN_AND || iMode > RGN_COPY)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    // Work on a copy so that the destination may also be a source.
    gdi::RegionPtr result(cairo_region_copy(src1->Region.get()));
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    switch (iMode)
    {
    case RGN_AND:
        status = cairo_region_intersect(result.get(), src2->Region.get());
        break;
    case RGN_OR:
        status = cairo_region_union(result.get(), src2->Region.get());
        break;
    case RGN_XOR:
        status = cairo_region_xor(result.get(), src2->Region.get());
        break;
    case RGN_DIFF:
        status = cairo_region_subtract(result.get(), src2->Region.get());
        break;
    case RGN_COPY:
        break;
    }
    // The destination has not been touched yet, so a failed set operation leaves it as it was.
    if (status != CAIRO_STATUS_SUCCESS)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return ERROR;
    }
    dst->Region = std::move(result);
    return dst->Complexity();
}

BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom)
{
    auto region = gdi::LookupObjectAs<HRGN__>(hrgn);
    if (!region)
        return FALSE;
    const auto box = NormalisedBox(left, top, right, bottom);
    // Only the Cairo region is replaced; the handle stays valid.
    region->Region.reset(cairo_region_create_rectangle(&box));
    return TRUE;
}

int OffsetRgn(HRGN hrgn, int x, int y)
{
    auto region = gdi::LookupObjectAs<HRGN__>(hrgn);
    if (!region)
        return ERROR;
    cairo_region_translate(region->Region.get(), x, y);
    return region->Complexity();
}

BOOL PtInRegion(HRGN hrgn, int x, int y)
{
    auto region = gdi::LookupObjectAs<HRGN__>(hrgn);
    // Right and bottom edges are outside: a region made from (0, 0, 10, 10) contains (9, 9) but
    // not (10, 10).
    return region && cairo_region_contains_point(region->Region.get(), x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN hrgn, const RECT* lprect)
{
    auto region = gdi::LookupObjectAs<HRGN__>(hrgn);
    if (!region || !lprect)
        return FALSE;
    const auto box = NormalisedBox(lprect->left, lprect->top, lprect->right, lprect->bottom);
    // A partial overlap is enough; only a rectangle wholly outside gives FALSE.
    return cairo_region_contains_rectangle(region->Region.get(), &box) != CAIRO_REGION_OVERLAP_OUT ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2)
{
    auto a = gdi::LookupObjectAs<HRGN__>(hrgn1);
    auto b = gdi::LookupObjectAs<HRGN__>(hrgn2);
    // Two unknown handles are not equal, even when they are the same value.
    return a && b && cairo_region_equal(a->Region.get(), b->Region.get()) ? TRUE : FALSE;
}

int GetRgnBox(HRGN hrgn, LPRECT lprc)
{
    auto region = gdi::LookupObjectAs<HRGN__>(hrgn);
    if (!region || !lprc)
        return ERROR;
    cairo_rectangle_int_t box;
    // Cairo gives a position and a size, while a RECT needs its right and bottom edges, hence the
    // sums below.
    cairo_region_get_extents(region->Region.get(), &box);
    *lprc = RECT{box.x, box.y, box.x + box.width, box.y + box.height};
    return region->Complexity();
}

namespace
{
// Window shapes (SetWindowRgn) are regions of this layer: the window layer reads their rectangles
// and frees them through this, installed when the layer loads.
[[maybe_unused]] const bool RegionAccessInstalled = [] {
    WinUser::SetRegionAccess(
        WinUser::RegionAccess{[](HRGN hrgn, std::vector<RECT>& rects) {
                                  const cairo_region_t* region = gdi::RegionData(hrgn);
                                  if (!region)
                                      return false;
                                  // Cleared only once the handle is known, so a failed call leaves
                                  // the caller's list alone.
                                  rects.clear();
                                  for (int i = 0; i < cairo_region_num_rectangles(region); ++i)
                                  {
                                      cairo_rectangle_int_t r;
                                      cairo_region_get_rectangle(region, i, &r);
                                      rects.push_back(RECT{r.x, r.y, r.x + r.width, r.y + r.height});
                                  }
                                  return true;
                              },
                              [](HRGN hrgn) { DeleteObject(hrgn); }});
    // The value itself carries nothing; initialising the constant is what makes the installation
    // run.
    return true;
}();
} // namespace
