#pragma once
// Regions of the antialiased graphics, kept as sets of whole pixels (a pixel belongs when its
// centre does): from rectangles or paths, combined by union, intersection, exclusion and xor,
// moved, hit-tested. An infinite region covers every pixel a surface can have.

#include "gdi/CairoHandles.h"
#include "gdi/GdiPlusGraphicsPath.h"

namespace Gdiplus
{
class Graphics;

class Region
{
public:
    Region(); // infinite
    explicit Region(const RectF& rect);
    explicit Region(const Rect& rect);
    explicit Region(const GraphicsPath* path);
    Region(const Region& other);
    Region& operator=(const Region& other);

    Region* Clone() const { return new Region(*this); }
    Status MakeInfinite();
    Status MakeEmpty();
    Status Union(const RectF& rect) { return Combine(Region(rect), CombineModeUnion); }
    Status Union(const Region* region) { return region ? Combine(*region, CombineModeUnion) : InvalidParameter; }
    Status Intersect(const RectF& rect) { return Combine(Region(rect), CombineModeIntersect); }
    Status Intersect(const Region* region)
    {
        return region ? Combine(*region, CombineModeIntersect) : InvalidParameter;
    }
    Status Exclude(const RectF& rect) { return Combine(Region(rect), CombineModeExclude); }
    Status Exclude(const Region* region) { return region ? Combine(*region, CombineModeExclude) : InvalidParameter; }
    Status Xor(const Region* region) { return region ? Combine(*region, CombineModeXor) : InvalidParameter; }
    Status Translate(REAL dx, REAL dy);
    Status Translate(INT dx, INT dy) { return Translate(REAL(dx), REAL(dy)); }
    BOOL IsVisible(REAL x, REAL y, const Graphics* g = nullptr) const;
    BOOL IsVisible(const PointF& p, const Graphics* g = nullptr) const { return IsVisible(p.X, p.Y, g); }
    BOOL IsEmpty(const Graphics* g = nullptr) const;
    BOOL IsInfinite(const Graphics* g = nullptr) const;
    Status GetBounds(RectF* rect, const Graphics* g = nullptr) const;

    Status Combine(const Region& other, CombineMode mode);
    const cairo_region_t* Pixels() const { return FPixels.get(); }

private:
    gdi::RegionPtr FPixels;
};
} // namespace Gdiplus
