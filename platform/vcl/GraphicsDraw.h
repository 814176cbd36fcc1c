#pragma once
// Drawing helpers shared by the picture classes: an owned drawing-layer bitmap, and blending a
// premultiplied 32-bit bitmap into a rectangle of a context by its per-pixel alpha.

#include "gdi/GdiTypes.h"
#include "gdi/RasterImage.h"
#include "vcl/Types.h"

#include <memory>

namespace vcl_graphics
{
struct GdiObjectDelete
{
    void operator()(HBITMAP__* Handle) const;
};
using OwnedBitmap = std::unique_ptr<HBITMAP__, GdiObjectDelete>;

// A bitmap of the picture with its alpha premultiplied.
OwnedBitmap PremultipliedBitmap(const gdi::RasterImage& Image);

// Blends the whole of Bitmap (Width x Height) into Rect of Dest, stretched.
void AlphaDraw(HDC Dest, const TRect& Rect, HBITMAP Bitmap, int Width, int Height);

// The pixels of a bitmap, top-down; with KeepAlpha the alpha is read and un-premultiplied,
// otherwise every pixel is opaque.
gdi::RasterImage ImageOfBitmap(HBITMAP Bitmap, bool KeepAlpha);
} // namespace vcl_graphics
