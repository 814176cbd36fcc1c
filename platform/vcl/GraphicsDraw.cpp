/*
 * Connects raster images with GDI bitmaps: images become owned bitmap handles, which are blended
 * through a temporary memory context, and bitmap pixels are read back as images.
 */
#include "vcl/GraphicsDraw.h"

#include "gdi/Bitmap.h"
#include "gdi/Blit.h"
#include "gdi/DeviceContext.h"
#include "gdi/SurfaceImage.h"

namespace vcl_graphics
{
void GdiObjectDelete::operator()(HBITMAP__* Handle) const
{
    DeleteObject(Handle);
}

OwnedBitmap PremultipliedBitmap(const gdi::RasterImage& Image)
{
    return OwnedBitmap(gdi::BitmapFromImage(Image));
}

void AlphaDraw(HDC Dest, const TRect& Rect, HBITMAP Bitmap, int Width, int Height)
{
    HDC Source = CreateCompatibleDC(Dest);
    if (!Source)
        return;
    SelectObject(Source, Bitmap);
    BLENDFUNCTION Blend;
    Blend.BlendOp = AC_SRC_OVER;
    // At 255 the constant alpha changes nothing, leaving the per-pixel alpha alone to decide the
    // blend.
    Blend.SourceConstantAlpha = 255;
    Blend.AlphaFormat = AC_SRC_ALPHA;
    AlphaBlend(Dest, Rect.left, Rect.top, Rect.Width(), Rect.Height(), Source, 0, 0, Width, Height, Blend);
    DeleteDC(Source);
}

gdi::RasterImage ImageOfBitmap(HBITMAP Bitmap, bool KeepAlpha)
{
    // A handle that does not resolve to a bitmap gives an empty image.
    auto Object = gdi::LookupObjectAs<HBITMAP__>(Bitmap);
    if (!Object)
        return gdi::RasterImage();
    return gdi::ImageFromSurface(Object->Surface.get(), Object->BottomUp, KeepAlpha);
}
} // namespace vcl_graphics
