#pragma once
// Bitmaps: 32-bit pixels in a Cairo image surface (premultiplied ARGB, bytes B, G, R, A; stride =
// width * 4). A bottom-up bitmap (a DIB section with a positive height) keeps its rows in memory
// from the bottom row up, so the bits handed to the caller have the platform's layout; drawing
// into it goes through a vertical flip.

#include "gdi/CairoHandles.h"
#include "gdi/GdiObject.h"

#include <cstdint>

struct HBITMAP__ : HGDIOBJ__
{
    HBITMAP__(gdi::SurfacePtr surface, bool bottomUp) : Surface(std::move(surface)), BottomUp(bottomUp) {}

    DWORD ObjectType() const override { return OBJ_BITMAP; }
    int Describe(int cbBuffer, LPVOID lpvObject) const override;

    int Width() const { return cairo_image_surface_get_width(Surface.get()); }
    int Height() const { return cairo_image_surface_get_height(Surface.get()); }

    const gdi::SurfacePtr Surface;
    const bool BottomUp;
};

namespace gdi
{
// The matrix from top-down pixel coordinates to a surface's memory coordinates.
cairo_matrix_t OrientationMatrix(int height, bool bottomUp);

// Pixel row y (counted from the top) of an image surface that stores its rows in the given order.
std::uint32_t* PixelRow(cairo_surface_t* surface, int y, bool bottomUp);

// A bitmap made from a surface (takes the reference).
HBITMAP BitmapFromSurface(SurfacePtr surface, bool bottomUp = false);
} // namespace gdi

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection, DWORD offset);
