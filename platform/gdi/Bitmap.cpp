/*
 * Makes bitmap objects whose pixels live in a Cairo ARGB32 surface. The three create functions
 * check their arguments, get a surface from CreateArgbSurface and pass it with its row order to
 * BitmapFromSurface; on failure they set the last error and return null. OrientationMatrix and
 * PixelRow give drawing and per-pixel code the same top-down view for either row order.
 */
#include "gdi/Bitmap.h"

#include "win/LastError.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace gdi
{
SurfacePtr CreateArgbSurface(int width, int height)
{
    if (width < 0 || height < 0)
        return nullptr;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo reports failure through an error surface rather than a null pointer, so the status has
    // to be asked for.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return surface;
}

cairo_matrix_t OrientationMatrix(int height, bool bottomUp)
{
    cairo_matrix_t m;
    // Bottom-up maps y to height - y. With height 100 the centre of the top row, 0.5, becomes
    // 99.5, inside memory row 99, the row PixelRow picks for y = 0.
    if (bottomUp)
        cairo_matrix_init(&m, 1, 0, 0, -1, 0, height);
    else
        cairo_matrix_init_identity(&m);
    return m;
}

std::uint32_t* PixelRow(cairo_surface_t* surface, int y, bool bottomUp)
{
    const int h = cairo_image_surface_get_height(surface);
    const int row = bottomUp ? h - 1 - y : y;
    // The stride is in bytes, so the offset is added before the cast to pixels. y is not
    // range-checked.
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                            static_cast<std::ptrdiff_t>(row) * cairo_image_surface_get_stride(surface));
}

HBITMAP BitmapFromSurface(SurfacePtr surface, bool bottomUp)
{
    return MakeObject<HBITMAP__>(std::move(surface), bottomUp);
}
} // namespace gdi

int HBITMAP__::Describe(int cbBuffer, LPVOID lpvObject) const
{
    // A null buffer asks for the size needed; a buffer that is too small gets 0 and is left
    // unwritten.
    if (!lpvObject)
        return sizeof(BITMAP);
    if (cbBuffer < static_cast<int>(sizeof(BITMAP)))
        return 0;
    BITMAP bm;
    bm.bmWidth = Width();
    bm.bmHeight = Height();
    bm.bmWidthBytes = cairo_image_surface_get_stride(Surface.get());
    bm.bmPlanes = 1;
    bm.bmBitsPixel = 32;
    bm.bmBits = cairo_image_surface_get_data(Surface.get());
    std::memcpy(lpvObject, &bm, sizeof bm);
    return sizeof(BITMAP);
}

HBITMAP CreateCompatibleBitmap(HDC, int cx, int cy)
{
    // INT_MIN has no positive counterpart, so std::abs could not handle it; other negative sizes
    // count as their absolute value.
    if (cx == INT_MIN || cy == INT_MIN)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto surface = gdi::CreateArgbSurface(std::abs(cx), std::abs(cy));
    if (!surface)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return gdi::BitmapFromSurface(std::move(surface));
}

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits)
{
    if (nPlanes != 1 || nBitCount != 32 || nWidth < 0 || nHeight < 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto surface = gdi::CreateArgbSurface(nWidth, nHeight);
    if (!surface)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (lpBits)
    {
        // Rows given top-down, each width * 4 bytes: the surface layout.
        cairo_surface_flush(surface.get());
        std::memcpy(cairo_image_surface_get_data(surface.get()), lpBits, static_cast<size_t>(nWidth) * 4 * nHeight);
        cairo_surface_mark_dirty(surface.get());
    }
    return gdi::BitmapFromSurface(std::move(surface));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection, DWORD)
{
    // Cleared before the checks, so a failed call leaves the caller with null.
    if (ppvBits)
        *ppvBits = nullptr;
    if (!pbmi || usage != DIB_RGB_COLORS || hSection || pbmi->bmiHeader.biBitCount != 32 ||
        pbmi->bmiHeader.biCompression != BI_RGB || pbmi->bmiHeader.biWidth < 0 || pbmi->bmiHeader.biPlanes != 1 ||
        pbmi->bmiHeader.biHeight == INT_MIN)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The sign of the height carries only the row order; the surface gets its absolute value.
    const bool bottomUp = pbmi->bmiHeader.biHeight > 0;
    auto surface = gdi::CreateArgbSurface(pbmi->bmiHeader.biWidth, std::abs(pbmi->bmiHeader.biHeight));
    if (!surface)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // This is the surface's own memory, not a copy: the caller's writes change the bitmap without
    // Cairo noticing.
    if (ppvBits)
        *ppvBits = cairo_image_surface_get_data(surface.get());
    return gdi::BitmapFromSurface(std::move(surface), bottomUp);
}
