#pragma once
// A picture the graphics can draw: a 32-bit premultiplied ARGB surface, which a picture read from
// a file may decode only when its pixels are first needed.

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

    UINT GetWidth() const
    {
        return FSurface ? static_cast<UINT>(cairo_image_surface_get_width(FSurface.get())) : FDeferredWidth;
    }
    UINT GetHeight() const
    {
        return FSurface ? static_cast<UINT>(cairo_image_surface_get_height(FSurface.get())) : FDeferredHeight;
    }
    Status GetLastStatus() const { return FStatus; }

    // The pixels; a picture whose decoding was put off is decoded now.
    cairo_surface_t* Surface() const
    {
        Realize();
        return FSurface.get();
    }

protected:
    Image() = default;
    // Decodes a picture that was read without its pixels; nothing for the others.
    virtual void Realize() const {}

    mutable gdi::SurfacePtr FSurface;
    mutable Status FStatus = Ok;
    // The size of a picture not decoded yet (its file's header).
    UINT FDeferredWidth = 0;
    UINT FDeferredHeight = 0;
};
} // namespace Gdiplus
