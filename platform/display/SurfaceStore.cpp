/*
 * Keeps one Cairo picture per top-level window in a map keyed by handle, and hands out device
 * contexts that draw into it. Create must come first: for an unknown window the other calls do
 * nothing or return false or null. Painting arrives through GetDC, finished pixels through Put,
 * and Copy reads the result back, for instance for SaveWindowPng. Each member takes FLock, which
 * is not recursive, so members must not call one another while holding it.
 */
#include "display/SurfaceStore.h"

#include "gdi/DeviceContext.h"
#include "win/LastError.h"
#include "win/Rects.h"
#include "win/WindowLifetime.h"
#include "win/WindowPlacement.h"

#include <algorithm>
#include <cstring>

namespace display
{
namespace
{
// Sizes below 1 are raised to 1, because Cairo answers a negative size with an error surface. An
// empty window thus has a 1x1 picture, so code that walks pixels must ask the surface for its size
// and not use Entry::Rect.
gdi::SurfacePtr MakeSurface(int width, int height)
{
    return gdi::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height)));
}
} // namespace

// A second call for the same window replaces its picture with a blank one and ends the own-picture
// state.
void SurfaceStore::Create(HWND hwnd, const RECT& screenRect)
{
    std::lock_guard guard(FLock);
    Entry& entry = FEntries[hwnd];
    entry.Surface = MakeSurface(screenRect.right - screenRect.left, screenRect.bottom - screenRect.top);
    entry.Rect = screenRect;
    entry.OwnPicture = false;
}

void SurfaceStore::Destroy(HWND hwnd)
{
    std::lock_guard guard(FLock);
    FEntries.erase(hwnd);
}

void SurfaceStore::SetBounds(HWND hwnd, const RECT& screenRect)
{
    std::lock_guard guard(FLock);
    auto it = FEntries.find(hwnd);
    if (it == FEntries.end())
        return;
    Entry& entry = it->second;
    const int width = screenRect.right - screenRect.left;
    const int height = screenRect.bottom - screenRect.top;
    // A plain move leaves the surface alone, so contexts already handed out still refer to the
    // current picture. A size change makes a new surface, and older contexts were made for the old
    // one.
    if (width != entry.Rect.right - entry.Rect.left || height != entry.Rect.bottom - entry.Rect.top)
    {
        gdi::SurfacePtr surface = MakeSurface(width, height);
        cairo_t* cr = cairo_create(surface.get());
        cairo_set_source_surface(cr, entry.Surface.get(), 0, 0);
        // SOURCE copies alpha as it is instead of blending. Going from 100x50 to 120x40 keeps the
        // top-left 100x40 pixels and leaves the 20 new columns transparent.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        entry.Surface = std::move(surface);
    }
    entry.Rect = screenRect;
}

void SurfaceStore::SetVisible(HWND hwnd, bool visible)
{
    std::lock_guard guard(FLock);
    auto it = FEntries.find(hwnd);
    if (it != FEntries.end())
        it->second.Visible = visible;
}

// Returns null when the window has no entry or no context could be made. The lock covers just the
// choice of surface; the local reference keeps that surface alive if another thread destroys or
// resizes the window before the context is created.
HDC SurfaceStore::GetDC(HWND hwnd, POINT origin, const RECT& clip, const std::vector<RECT>& excluded)
{
    gdi::SurfacePtr surface;
    {
        std::lock_guard guard(FLock);
        auto it = FEntries.find(hwnd);
        if (it == FEntries.end())
            return nullptr;
        if (it->second.OwnPicture)
        {
            // What a layered window paints is not shown: its picture comes from Put alone.
            cairo_surface_t* own = it->second.Surface.get();
            surface = MakeSurface(cairo_image_surface_get_width(own), cairo_image_surface_get_height(own));
        }
        else
            surface = gdi::SurfacePtr(cairo_surface_reference(it->second.Surface.get()));
    }
    HDC hdc = gdi::CreateDCForSurface(surface.get());
    if (!hdc)
        return nullptr;
    // Must precede the clip calls, which take logical coordinates. With origin (10, 20), a clip
    // from x 10 to 110 is passed as 0 to 100.
    SetViewportOrgEx(hdc, origin.x, origin.y, nullptr);
    // Clip rectangles are given in surface coordinates; the context's logical ones start at origin.
    IntersectClipRect(hdc, clip.left - origin.x, clip.top - origin.y, clip.right - origin.x, clip.bottom - origin.y);
    for (const RECT& r : excluded)
        ExcludeClipRect(hdc, r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y);
    return hdc;
}

// The pixels are stored unconverted, so they must already be in Cairo's premultiplied ARGB32 form,
// with at least width * height values.
bool SurfaceStore::Put(HWND hwnd, const std::vector<std::uint32_t>& pixels, int width, int height)
{
    std::lock_guard guard(FLock);
    auto it = FEntries.find(hwnd);
    if (it == FEntries.end())
        return false;
    cairo_surface_t* surface = it->second.Surface.get();
    // Cairo must finish pending drawing before its memory is touched directly, and mark_dirty must
    // follow the writes so that it drops anything cached.
    cairo_surface_flush(surface);
    const int sw = cairo_image_surface_get_width(surface);
    const int sh = cairo_image_surface_get_height(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Walks the whole surface, not the input. A 2x2 input on a 4x3 surface fills two pixels in
    // rows 0 and 1 and zeroes the rest; input beyond the surface is dropped.
    for (int y = 0; y < sh; ++y)
    {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < sw; ++x)
            row[x] = x < width && y < height ? pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                                      static_cast<std::size_t>(x)]
                                             : 0;
    }
    cairo_surface_mark_dirty(surface);
    it->second.OwnPicture = true;
    return true;
}

bool SurfaceStore::HasOwnPicture(HWND hwnd)
{
    std::lock_guard guard(FLock);
    auto it = FEntries.find(hwnd);
    return it != FEntries.end() && it->second.OwnPicture;
}

// Changes the flag alone: the last picture from Put stays until something paints over it, and the
// next GetDC draws into the real surface again.
void SurfaceStore::ClearOwnPicture(HWND hwnd)
{
    std::lock_guard guard(FLock);
    auto it = FEntries.find(hwnd);
    if (it != FEntries.end())
        it->second.OwnPicture = false;
}

bool SurfaceStore::Copy(HWND hwnd, const RECT& area, std::vector<std::uint32_t>& pixels, int& width, int& height)
{
    std::lock_guard guard(FLock);
    auto it = FEntries.find(hwnd);
    if (it == FEntries.end())
        return false;
    cairo_surface_t* surface = it->second.Surface.get();
    cairo_surface_flush(surface);
    const int sw = cairo_image_surface_get_width(surface);
    const int sh = cairo_image_surface_get_height(surface);
    RECT bounds{0, 0, sw, sh};
    RECT part;
    // Clips the request to the surface: area (90, 40)-(120, 60) of a 100x50 picture yields 10x10
    // pixels. An area wholly outside also returns false, with the outputs untouched.
    if (!IntersectRect(&part, &bounds, &area))
        return false;
    width = part.right - part.left;
    height = part.bottom - part.top;
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Rows are copied singly because the surface's stride may exceed the row's bytes, while the
    // output is packed without gaps.
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)],
                    data + static_cast<std::ptrdiff_t>(part.top + y) * stride + part.left * 4,
                    static_cast<std::size_t>(width) * 4);
    return true;
}

bool SurfaceStore::Bounds(HWND hwnd, RECT& screenRect, bool& visible)
{
    std::lock_guard guard(FLock);
    auto it = FEntries.find(hwnd);
    if (it == FEntries.end())
        return false;
    screenRect = it->second.Rect;
    visible = it->second.Visible;
    return true;
}

// A snapshot in handle order, not stacking order; a window may be gone by the time the caller uses
// its handle.
std::vector<HWND> SurfaceStore::Windows()
{
    std::lock_guard guard(FLock);
    std::vector<HWND> out;
    for (auto& [hwnd, entry] : FEntries)
        out.push_back(hwnd);
    return out;
}

bool SaveWindowPng(SurfaceStore& store, HWND hwnd, const std::string& path)
{
    const HWND top = GetAncestor(hwnd, GA_ROOT);
    RECT topRect, rect;
    if (!top || !GetWindowRect(top, &topRect) || !GetWindowRect(hwnd, &rect))
        return false;
    // Turns screen coordinates into those of the top-level picture: a child at (130, 80) in a
    // window at (100, 50) starts at (30, 30).
    OffsetRect(&rect, -topRect.left, -topRect.top);
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    if (!store.Copy(top, rect, pixels, width, height))
        return false;
    // The image borrows the vector's memory, so pixels must outlive it; being declared later, the
    // image is destroyed first.
    gdi::SurfacePtr image(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                              CAIRO_FORMAT_ARGB32, width, height, width * 4));
    return cairo_surface_write_to_png(image.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}
} // namespace display
