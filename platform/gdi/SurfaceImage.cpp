/*
 * Converts pixels between Cairo surfaces, whose colours are premultiplied by alpha, and
 * straight-alpha images, one row at a time. Saving runs from the surface of a context or bitmap to
 * an image, then through the PNG encoder to a file. Failed lookups and a surface that can't be
 * created are raised as ImageCodecError rather than returned.
 */
#include "gdi/SurfaceImage.h"

#include "gdi/Bitmap.h"
#include "gdi/DeviceContext.h"
#include "gdi/ImageCodecs.h"

namespace gdi
{
RasterImage ImageFromSurface(cairo_surface_t* surface, bool bottomUp, bool keepAlpha)
{
    // Cairo may still hold back drawing; it must reach the pixels before they are read directly.
    cairo_surface_flush(surface);
    RasterImage image(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    const bool argb = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    // Only ARGB32 has a meaningful top byte; for other formats the request for alpha is dropped
    // and the picture is opaque.
    keepAlpha = keepAlpha && argb;
    image.SetHasAlpha(keepAlpha);
    for (int y = 0; y < image.Height(); ++y)
    {
        const std::uint32_t* in = PixelRow(surface, y, bottomUp);
        std::uint8_t* out = image.Row(y);
        for (int x = 0; x < image.Width(); ++x)
        {
            const std::uint32_t p = in[x];
            const unsigned a = keepAlpha ? p >> 24 : 255;
            std::uint8_t b = static_cast<std::uint8_t>(p), g = static_cast<std::uint8_t>(p >> 8),
                         r = static_cast<std::uint8_t>(p >> 16);
            // Undoes the premultiplying, rounded to nearest: a stored 64 at alpha 128 gives (16320
            // + 64) / 128 = 128. Alpha 0 would divide by zero and 255 changes nothing. The cap at
            // 255 handles a colour stored larger than its alpha.
            if (keepAlpha && a != 0 && a != 255)
            {
                b = static_cast<std::uint8_t>(std::min(255u, (b * 255u + a / 2) / a));
                g = static_cast<std::uint8_t>(std::min(255u, (g * 255u + a / 2) / a));
                r = static_cast<std::uint8_t>(std::min(255u, (r * 255u + a / 2) / a));
            }
            out[x * 4] = b;
            out[x * 4 + 1] = g;
            out[x * 4 + 2] = r;
            out[x * 4 + 3] = static_cast<std::uint8_t>(a);
        }
    }
    return image;
}

SurfacePtr SurfaceFromImage(const RasterImage& image)
{
    SurfacePtr surface = CreateArgbSurface(image.Width(), image.Height());
    if (!surface)
        throw ImageCodecError("out of memory");
    cairo_surface_flush(surface.get());
    for (int y = 0; y < image.Height(); ++y)
    {
        const std::uint8_t* in = image.Row(y);
        std::uint32_t* out = PixelRow(surface.get(), y, false);
        if (!image.HasAlpha())
        {
            // Opaque pictures (JPEG, most BMP) need no premultiplying: one pass of plain copies.
            for (int x = 0; x < image.Width(); ++x)
                out[x] = 0xFF000000u | (std::uint32_t{in[x * 4 + 2]} << 16) | (std::uint32_t{in[x * 4 + 1]} << 8) |
                         in[x * 4];
            continue;
        }
        for (int x = 0; x < image.Width(); ++x)
        {
            const unsigned a = in[x * 4 + 3];
            // Multiplies by alpha with rounding: 128 at alpha 128 gives 16511 / 255 = 64.
            auto pre = [a](unsigned c) { return (c * a + 127) / 255; };
            out[x] = (a << 24) | (pre(in[x * 4 + 2]) << 16) | (pre(in[x * 4 + 1]) << 8) | pre(in[x * 4]);
        }
    }
    // Tells Cairo that the pixels were changed behind its back.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

HBITMAP BitmapFromImage(const RasterImage& image)
{
    return BitmapFromSurface(SurfaceFromImage(image));
}

RasterImage ImageFromDC(HDC hdc, bool keepAlpha)
{
    auto dc = LookupDC(hdc);
    if (!dc)
        throw ImageCodecError("not a device context");
    return ImageFromSurface(dc->Surface.get(), dc->BottomUp, keepAlpha);
}

void SaveDCToPng(HDC hdc, const std::string& path, bool keepAlpha)
{
    WriteFileBytes(path, EncodePng(ImageFromDC(hdc, keepAlpha)));
}

void SaveBitmapToPng(HBITMAP hbm, const std::string& path, bool keepAlpha)
{
    auto bitmap = LookupObjectAs<HBITMAP__>(hbm);
    if (!bitmap)
        throw ImageCodecError("not a bitmap");
    WriteFileBytes(path, EncodePng(ImageFromSurface(bitmap->Surface.get(), bitmap->BottomUp, keepAlpha)));
}
} // namespace gdi
