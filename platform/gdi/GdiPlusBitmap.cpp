/*
 * Holds a picture as a 32-bit cairo surface with premultiplied alpha and converts where callers
 * expect plain colour values. Codec errors end up in FStatus instead of reaching the caller. A
 * JPEG opened by file name stays compressed in FDeferred until Realize turns it into FSurface;
 * other sources are decoded or copied at once. LockBits, GetPixel, SetPixel and GetHBITMAP check
 * Surface() before they use FSurface. LockBits and UnlockBits form a pair around FLockBuffer, a
 * private copy that is written back if the lock was for writing.
 */
#include "gdi/GdiPlusBitmap.h"

#include "gdi/Bitmap.h"
#include "gdi/ImageCodecs.h"
#include "gdi/SurfaceImage.h"

#include <cstring>

namespace Gdiplus
{
// The requested format is ignored: the surface is ARGB whatever the caller asks for. OutOfMemory
// is reported for a valid size that got no surface.
Bitmap::Bitmap(INT width, INT height, PixelFormat)
{
    FSurface = gdi::CreateArgbSurface(width, height);
    if (width <= 0 || height <= 0)
        FStatus = InvalidParameter;
    else if (!FSurface)
        FStatus = OutOfMemory;
}

Bitmap::Bitmap(const std::string& filename, BOOL)
{
    std::vector<std::uint8_t> bytes;
    try
    {
        bytes = gdi::ReadFileBytes(filename);
    }
    catch (const gdi::ImageCodecError&)
    {
        FStatus = FileNotFound;
        return;
    }
    int width = 0, height = 0;
    if (gdi::DetectImageFormat(bytes.data(), bytes.size()) == gdi::ImageFormat::Jpeg)
    {
        if (!gdi::ReadJpegSize(bytes.data(), bytes.size(), width, height))
        {
            FStatus = UnknownImageFormat;
            return;
        }
        // Ok here vouches for the header alone. Damage further on shows up when the pixels are
        // decoded, and the status then changes to UnknownImageFormat.
        FDeferredWidth = static_cast<UINT>(width);
        FDeferredHeight = static_cast<UINT>(height);
        FDeferred = std::move(bytes);
        FStatus = Ok;
        return;
    }
    Decode(bytes.data(), bytes.size());
}

void Bitmap::Realize() const
{
    if (FDeferred.empty())
        return;
    // The bytes leave the member before decoding, so the decode is tried once: after a failure
    // FDeferred is empty and later calls return at the top.
    const std::vector<std::uint8_t> bytes = std::move(FDeferred);
    FDeferred.clear();
    try
    {
        FSurface = gdi::SurfaceFromImage(gdi::DecodeJpeg(bytes.data(), bytes.size()));
    }
    catch (const gdi::ImageCodecError&)
    {
        // The data after the header is damaged: the picture has no pixels.
        FSurface.reset();
        FStatus = UnknownImageFormat;
    }
}

void Bitmap::Decode(const void* data, size_t size)
{
    try
    {
        FSurface = gdi::SurfaceFromImage(gdi::DecodeImage(data, size));
        FStatus = Ok;
    }
    catch (const gdi::ImageCodecError&)
    {
        FSurface.reset();
        FStatus = UnknownImageFormat;
    }
}

Bitmap* Bitmap::FromFile(const std::string& filename, BOOL useIcm)
{
    return new Bitmap(filename, useIcm);
}

// Decodes at once, JPEG included, so FDeferred stays empty. Damaged data still yields an object,
// with UnknownImageFormat as its status.
Bitmap* Bitmap::FromMemory(const void* data, size_t size)
{
    auto* bitmap = new Bitmap();
    bitmap->Decode(data, size);
    return bitmap;
}

Bitmap* Bitmap::FromHBITMAP(HBITMAP hbm, void*)
{
    auto* bitmap = new Bitmap();
    // Null for a handle that is not open and also for an object of another kind. The shared
    // pointer keeps the GDI bitmap alive during the copy.
    auto source = gdi::LookupObjectAs<HBITMAP__>(hbm);
    if (!source)
    {
        bitmap->FStatus = InvalidParameter;
        return bitmap;
    }
    // GDI pixels carry no alpha: the copy is opaque.
    bitmap->FSurface = gdi::SurfaceFromImage(gdi::ImageFromSurface(source->Surface.get(), source->BottomUp, false));
    return bitmap;
}

// Copies the rectangle into FLockBuffer whatever the flags say, and the caller works on that copy.
// There is a single buffer, so a second lock is refused until the first is released.
Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data)
{
    if (!Surface() || !data)
        return InvalidParameter;
    if (FLocked)
        return WrongState;
    if (format != PixelFormat32bppARGB && format != PixelFormat32bppPARGB && format != PixelFormat32bppRGB)
        return NotImplemented;
    Rect r = rect ? *rect : Rect(0, 0, static_cast<INT>(GetWidth()), static_cast<INT>(GetHeight()));
    if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || r.GetRight() > static_cast<INT>(GetWidth()) ||
        r.GetBottom() > static_cast<INT>(GetHeight()))
        return InvalidParameter;
    cairo_surface_flush(FSurface.get());
    FLockBuffer.assign(static_cast<size_t>(r.Width) * r.Height * 4, 0);
    auto* out = reinterpret_cast<std::uint32_t*>(FLockBuffer.data());
    for (INT y = 0; y < r.Height; ++y)
    {
        const std::uint32_t* in = gdi::PixelRow(FSurface.get(), r.Y + y, false) + r.X;
        for (INT x = 0; x < r.Width; ++x)
        {
            std::uint32_t p = in[x];
            const unsigned a = p >> 24;
            if (format == PixelFormat32bppRGB)
                p |= 0xFF000000;
            else if (format == PixelFormat32bppARGB && a != 0 && a != 255)
            {
                // Undoes the premultiplication with rounding: alpha 128 and a stored 64 give (64 *
                // 255 + 64) / 128 = 128. Alpha 0 stays out because it is the divisor, and 255
                // would change nothing. The minimum caps a stored channel larger than its alpha.
                auto un = [a](unsigned c) { return std::min(255u, (c * 255 + a / 2) / a); };
                p = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
            }
            out[static_cast<size_t>(y) * r.Width + x] = p;
        }
    }
    data->Width = static_cast<UINT>(r.Width);
    data->Height = static_cast<UINT>(r.Height);
    // Rows are packed without padding: a width of 10 gives a stride of 40.
    data->Stride = r.Width * 4;
    data->PixelFormat = format;
    data->Scan0 = FLockBuffer.data();
    FLockRect = r;
    FLockFlags = flags;
    FLocked = true;
    return Ok;
}

Status Bitmap::UnlockBits(BitmapData* data)
{
    // The buffer address ties this call to its lock, so data must still hold the Scan0 that
    // LockBits put there.
    if (!FLocked || !data || data->Scan0 != FLockBuffer.data())
        return WrongState;
    if (FLockFlags & ImageLockModeWrite)
    {
        const auto* in = reinterpret_cast<const std::uint32_t*>(FLockBuffer.data());
        for (INT y = 0; y < FLockRect.Height; ++y)
        {
            std::uint32_t* out = gdi::PixelRow(FSurface.get(), FLockRect.Y + y, false) + FLockRect.X;
            for (INT x = 0; x < FLockRect.Width; ++x)
            {
                std::uint32_t p = in[static_cast<size_t>(y) * FLockRect.Width + x];
                const unsigned a = p >> 24;
                if (data->PixelFormat == PixelFormat32bppRGB)
                    p |= 0xFF000000;
                else if (data->PixelFormat == PixelFormat32bppARGB && a != 255)
                {
                    // Premultiplies with rounding: alpha 128 and channel 128 give (16384 + 127) /
                    // 255 = 64, the value LockBits turns into 128. With alpha 0 the whole pixel
                    // becomes 0 and its colour is lost.
                    auto pre = [a](unsigned c) { return (c * a + 127) / 255; };
                    p = (a << 24) | (pre((p >> 16) & 0xFF) << 16) | (pre((p >> 8) & 0xFF) << 8) | pre(p & 0xFF);
                }
                out[x] = p;
            }
        }
        // Cairo has to be told about pixels changed directly, or it may go on drawing from cached
        // copies.
        cairo_surface_mark_dirty(FSurface.get());
    }
    FLocked = false;
    FLockBuffer.clear();
    return Ok;
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) const
{
    if (!Surface() || !color || x < 0 || y < 0 || x >= static_cast<INT>(GetWidth()) ||
        y >= static_cast<INT>(GetHeight()))
        return InvalidParameter;
    cairo_surface_flush(FSurface.get());
    const std::uint32_t p = gdi::PixelRow(FSurface.get(), y, false)[x];
    const unsigned a = p >> 24;
    auto un = [a](unsigned c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
    *color = Color(static_cast<BYTE>(a), static_cast<BYTE>(un((p >> 16) & 0xFF)),
                   static_cast<BYTE>(un((p >> 8) & 0xFF)), static_cast<BYTE>(un(p & 0xFF)));
    return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color)
{
    if (!Surface() || x < 0 || y < 0 || x >= static_cast<INT>(GetWidth()) || y >= static_cast<INT>(GetHeight()))
        return InvalidParameter;
    cairo_surface_flush(FSurface.get());
    const unsigned a = color.GetA();
    // Low alpha loses colour: at alpha 1 a channel of 100 is stored as (100 + 127) / 255 = 0, so
    // GetPixel gives back 0.
    auto pre = [a](unsigned c) { return (c * a + 127) / 255; };
    gdi::PixelRow(FSurface.get(), y, false)[x] = (a << 24) | (pre(color.GetR()) << 16) | (pre(color.GetG()) << 8) |
                                                 pre(color.GetB());
    cairo_surface_mark_dirty(FSurface.get());
    return Ok;
}

Image* Bitmap::GetThumbnailImage(UINT thumbWidth, UINT thumbHeight, void*, void*)
{
    auto* thumb = new Bitmap(static_cast<INT>(thumbWidth), static_cast<INT>(thumbHeight));
    if (thumb->FStatus != Ok)
        return thumb;
    // A JPEG not decoded yet is decoded for the thumbnail alone, at the smallest scale that still
    // covers it; the whole picture stays undecoded until something needs it.
    gdi::SurfacePtr reduced;
    if (!FSurface && !FDeferred.empty())
    {
        try
        {
            reduced = gdi::SurfaceFromImage(gdi::DecodeJpegScaled(
                FDeferred.data(), FDeferred.size(), static_cast<int>(thumbWidth), static_cast<int>(thumbHeight)));
        }
        catch (const gdi::ImageCodecError&)
        {
            FDeferred.clear();
            FStatus = UnknownImageFormat;
        }
    }
    cairo_surface_t* source = reduced ? reduced.get() : FSurface.get();
    if (!source)
    {
        // Nothing to show: the thumbnail says so rather than pass for a blank picture.
        thumb->FStatus = FStatus != Ok ? FStatus : InvalidParameter;
        return thumb;
    }
    gdi::ContextPtr cr(cairo_create(thumb->FSurface.get()));
    // The scale comes from the size of the chosen source, so a reduced decode need not match the
    // thumbnail exactly: 200 by 150 into 100 by 75 gives 0.5 on both axes. It must precede the
    // source call, which fixes the pattern to the current transformation.
    cairo_scale(cr.get(), double(thumbWidth) / cairo_image_surface_get_width(source),
                double(thumbHeight) / cairo_image_surface_get_height(source));
    cairo_set_source_surface(cr.get(), source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    // Without padding, the filter could mix in transparent pixels from beyond the picture and
    // leave the edges faint.
    cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
    cairo_paint(cr.get());
    return thumb;
}

Status Bitmap::GetHBITMAP(const Color& colorBackground, HBITMAP* hbmReturn) const
{
    if (!Surface() || !hbmReturn)
        return InvalidParameter;
    auto surface = gdi::CreateArgbSurface(static_cast<int>(GetWidth()), static_cast<int>(GetHeight()));
    if (!surface)
        return OutOfMemory;
    gdi::ContextPtr cr(cairo_create(surface.get()));
    // The background's alpha is ignored, so the result is opaque even where the picture is
    // transparent.
    cairo_set_source_rgb(cr.get(), colorBackground.GetR() / 255.0, colorBackground.GetG() / 255.0,
                         colorBackground.GetB() / 255.0);
    cairo_paint(cr.get());
    cairo_set_source_surface(cr.get(), FSurface.get(), 0, 0);
    cairo_paint(cr.get());
    // The context goes first, so its reference to the surface is gone before the new bitmap takes
    // the surface over.
    cr.reset();
    *hbmReturn = gdi::BitmapFromSurface(std::move(surface));
    return Ok;
}
} // namespace Gdiplus
