#pragma once
// Device contexts: a drawing target (a Cairo image surface) with the state GDI calls read — the
// selected pen, brush, font and bitmap, background colour and mode, text colour, current
// position, clip region and origin. A memory context draws into the bitmap selected into it; a
// context over an existing surface (a window's backing store) draws into that surface.

#include "gdi/Bitmap.h"
#include "gdi/Brush.h"
#include "gdi/CairoHandles.h"
#include "gdi/Font.h"
#include "gdi/Pen.h"
#include "gdi/Region.h"

#include <memory>

struct HDC__
{
    explicit HDC__(bool memory);
    HDC__(const HDC__&) = delete;
    HDC__& operator=(const HDC__&) = delete;

    // Points the context at a surface; its rows are stored bottom-up when bottomUp is set.
    void Bind(gdi::SurfacePtr surface, bool bottomUp);

    int Width() const { return cairo_image_surface_get_width(Surface.get()); }
    int Height() const { return cairo_image_surface_get_height(Surface.get()); }

    // Logical to device coordinates: the window origin maps to the viewport origin.
    int OffsetX() const { return ViewportOrg.x - WindowOrg.x; }
    int OffsetY() const { return ViewportOrg.y - WindowOrg.y; }

    const bool Memory;
    gdi::SurfacePtr Surface;
    bool BottomUp = false;
    gdi::ContextPtr Cr;

    std::shared_ptr<HBITMAP__> Bitmap;
    std::shared_ptr<HPEN__> Pen;
    std::shared_ptr<HBRUSH__> Brush;
    std::shared_ptr<HFONT__> Font;

    COLORREF BkColor = RGB(255, 255, 255);
    COLORREF TextColor = RGB(0, 0, 0);
    int BkMode = OPAQUE;
    int StretchMode = BLACKONWHITE;
    int PolyFillMode = ALTERNATE;
    POINT Position;
    POINT ViewportOrg;
    POINT WindowOrg;
    gdi::RegionPtr Clip; // device coordinates; null: the whole surface
};

namespace gdi
{
// The context behind a handle, or null (ERROR_INVALID_HANDLE).
std::shared_ptr<HDC__> LookupDC(HDC hdc);

// The hook through which the window system hands out contexts for its windows: a context that
// draws into an existing image surface (ARGB32 or RGB24). The context holds a reference on the
// surface; DeleteDC releases it. A child window's context is made over a sub-surface
// (cairo_surface_create_for_rectangle is not an image surface, so map the child through
// SetViewportOrgEx and SelectClipRgn on a context over the top-level surface instead).
HDC CreateDCForSurface(cairo_surface_t* surface);

// The surface a context draws into (owned by the context).
cairo_surface_t* DCSurface(HDC hdc);
} // namespace gdi

HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppoint);
int SelectClipRgn(HDC hdc, HRGN hrgn);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, LPRECT lprect);
BOOL GdiFlush();
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
