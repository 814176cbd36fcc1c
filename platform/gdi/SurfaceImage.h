#pragma once
// Moving pictures between the codecs' straight-alpha images and the drawing layer's
// premultiplied surfaces, bitmaps and device contexts; rendering any context to a PNG file.

#include "gdi/CairoHandles.h"
#include "gdi/GdiTypes.h"
#include "gdi/RasterImage.h"

#include <string>

namespace gdi
{
// The pixels of a surface. Without keepAlpha the picture is opaque, as GDI sees its pixels.
RasterImage ImageFromSurface(cairo_surface_t* surface, bool bottomUp, bool keepAlpha);
SurfacePtr SurfaceFromImage(const RasterImage& image);

// A bitmap holding the picture (alpha premultiplied).
HBITMAP BitmapFromImage(const RasterImage& image);

// What a context shows; throws ImageCodecError for an unknown context.
RasterImage ImageFromDC(HDC hdc, bool keepAlpha = false);
void SaveDCToPng(HDC hdc, const std::string& path, bool keepAlpha = false);
void SaveBitmapToPng(HBITMAP hbm, const std::string& path, bool keepAlpha = false);
} // namespace gdi
