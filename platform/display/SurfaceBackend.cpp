/*
 * Keeps the windows' surfaces in FStore and leaves showing them to derived backends: the order,
 * present and pointer calls do nothing here. Drawing goes through a context taken from the store
 * and deleted on release. EnterContext shifts and narrows a context for as long as its scope
 * object lives, and SetLayeredPicture hands the store a picture copied from another context.
 */
#include "display/SurfaceBackend.h"

#include "gdi/DeviceContext.h"
#include "gdi/Shapes.h"

#include <algorithm>

namespace display
{
void SurfaceBackend::CreateSurface(HWND hwnd, const RECT& screenRect, DWORD)
{
    FStore.Create(hwnd, screenRect);
}

void SurfaceBackend::DestroySurface(HWND hwnd)
{
    FStore.Destroy(hwnd);
}

void SurfaceBackend::SetSurfaceBounds(HWND hwnd, const RECT& screenRect)
{
    FStore.SetBounds(hwnd, screenRect);
}

void SurfaceBackend::SetSurfaceVisible(HWND hwnd, bool visible, DWORD exStyle)
{
    // A window without the layered style gives up its own picture even when it is being hidden,
    // since visible is not looked at.
    if (!(exStyle & WS_EX_LAYERED))
        FStore.ClearOwnPicture(hwnd);
    FStore.SetVisible(hwnd, visible);
}

void SurfaceBackend::SetSurfaceOrder(const std::vector<HWND>&) {}

HDC SurfaceBackend::GetSurfaceDC(HWND topLevel, POINT origin, const RECT& clip, const std::vector<RECT>& excluded)
{
    return FStore.GetDC(topLevel, origin, clip, excluded);
}

void SurfaceBackend::ReleaseSurfaceDC(HWND, HDC hdc)
{
    DeleteDC(hdc);
}

void SurfaceBackend::Present(HWND, const RECT&) {}

void SurfaceBackend::FillBackground(HDC hdc, const RECT& rect, HBRUSH brush)
{
    FillRect(hdc, &rect, brush);
}

void SurfaceBackend::SetPointer(HCURSOR, bool) {}

namespace
{
// Puts a context's origin and clip back as they were.
class SavedContext : public WinDisplay::DisplayBackend::ContextScope
{
public:
    // The clip is copied because EnterContext goes on to narrow the context's own; a null clip is
    // restored as null.
    SavedContext(std::shared_ptr<HDC__> dc)
        : FDc(std::move(dc)), FViewport(FDc->ViewportOrg),
          FClip(FDc->Clip ? gdi::RegionPtr(cairo_region_copy(FDc->Clip.get())) : nullptr)
    {}
    ~SavedContext() override
    {
        FDc->ViewportOrg = FViewport;
        FDc->Clip = std::move(FClip);
    }

private:
    // Declared first because the members after it are initialised through it, the parameter being
    // moved from by then. Holding it also keeps the context alive until the restore.
    std::shared_ptr<HDC__> FDc;
    POINT FViewport;
    gdi::RegionPtr FClip;
};
} // namespace

std::unique_ptr<WinDisplay::DisplayBackend::ContextScope> SurfaceBackend::EnterContext(HDC hdc, POINT offset,
                                                                                       const RECT& clip)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc)
        return nullptr;
    auto scope = std::make_unique<SavedContext>(dc);
    // Adds to the origin already there, so scopes nest, and comes before the clip, whose logical
    // coordinates it shifts: offset (10, 20) puts clip corner (0, 0) at (10, 20) from the old
    // origin.
    dc->ViewportOrg.x += offset.x;
    dc->ViewportOrg.y += offset.y;
    IntersectClipRect(hdc, clip.left, clip.top, clip.right, clip.bottom);
    return scope;
}

bool SurfaceBackend::SetLayeredPicture(HWND topLevel, HDC source, POINT sourceOrigin, SIZE size,
                                       const BLENDFUNCTION* blend)
{
    const bool perPixelAlpha = blend && (blend->AlphaFormat & AC_SRC_ALPHA) != 0;
    const BYTE constantAlpha = blend ? blend->SourceConstantAlpha : 255;
    auto src = gdi::LookupDC(source);
    // A negative size would become a huge count in the cast to size_t below.
    if (!src || size.cx < 0 || size.cy < 0)
        return false;
    const int sx = sourceOrigin.x + src->OffsetX();
    const int sy = sourceOrigin.y + src->OffsetY();
    const int width = static_cast<int>(size.cx);
    const int height = static_cast<int>(size.cy);
    // What the source does not cover stays 0, fully transparent: with sy = -2 the first two rows
    // are skipped.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // Cairo may still hold drawing back, and the rows below are read straight from memory.
    cairo_surface_flush(src->Surface.get());
    for (int y = 0; y < height; ++y)
    {
        if (sy + y < 0 || sy + y >= src->Height())
            continue;
        const std::uint32_t* in = gdi::PixelRow(src->Surface.get(), sy + y, src->BottomUp);
        for (int x = 0; x < width; ++x)
        {
            if (sx + x < 0 || sx + x >= src->Width())
                continue;
            std::uint32_t pixel = in[sx + x];
            // Without per-pixel alpha the source's top byte is not to be relied on, so the pixel
            // is made opaque.
            if (!perPixelAlpha)
                pixel |= 0xFF000000;
            if (constantAlpha != 255)
            {
                // Premultiplied: every channel scales with the constant alpha.
                std::uint32_t scaled = 0;
                // Adding 127 rounds to the nearest value: with a constant alpha of 128, 0xFFC80000
                // becomes 0x80640000 (255 gives 128, 200 gives 100).
                for (int shift = 0; shift < 32; shift += 8)
                    scaled |= ((((pixel >> shift) & 0xFF) * constantAlpha + 127) / 255) << shift;
                pixel = scaled;
            }
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = pixel;
        }
    }
    return FStore.Put(topLevel, pixels, width, height);
}
} // namespace display
