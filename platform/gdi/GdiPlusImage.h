#pragma once
// A picture the graphics can draw: a 32-bit premultiplied ARGB surface.

#include "gdi/CairoHandles.h"
#include "gdi/GdiPlusTypes.h"

namespace Gdiplus
{
class Image
{
public:
    virtual ~Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    UINT GetWidth() const { return FSurface ? static_cast<UINT>(cairo_image_surface_get_width(FSurface.get())) : 0; }
    UINT GetHeight() const { return FSurface ? static_cast<UINT>(cairo_image_surface_get_height(FSurface.get())) : 0; }
    Status GetLastStatus() const { return FStatus; }

    cairo_surface_t* Surface() const { return FSurface.get(); }

protected:
    Image() = default;
    gdi::SurfacePtr FSurface;
    Status FStatus = Ok;
};
} // namespace Gdiplus
