#pragma once
// Regions: sets of whole pixels kept as a list of rectangles (a Cairo region). Round rectangles
// are built row by row from their corner ellipses.

#include "gdi/CairoHandles.h"
#include "gdi/GdiObject.h"

struct HRGN__ : HGDIOBJ__
{
    explicit HRGN__(gdi::RegionPtr region) : Region(std::move(region)) {}

    DWORD ObjectType() const override { return OBJ_REGION; }
    int Describe(int, LPVOID) const override { return 0; }

    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Complexity() const;

    gdi::RegionPtr Region;
};

namespace gdi
{
// The rectangles of a region handle, or null for an unknown handle. Owned by the region.
const cairo_region_t* RegionData(HRGN hrgn);

// The pixel rows of a round rectangle [left, right) x [top, bottom) with corner ellipse w x h.
RegionPtr RoundRectRegion(int left, int top, int right, int bottom, int w, int h);
} // namespace gdi

HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
HRGN CreateRectRgnIndirect(const RECT* lprect);
HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h);
int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom);
int OffsetRgn(HRGN hrgn, int x, int y);
BOOL PtInRegion(HRGN hrgn, int x, int y);
BOOL RectInRegion(HRGN hrgn, const RECT* lprect);
BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2);
int GetRgnBox(HRGN hrgn, LPRECT lprc);
