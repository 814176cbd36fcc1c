/*
 * Holds a skin picture as straight-alpha pixels in a RasterImage and converts it to and from other
 * forms. Pixel and SetPixel are the bounds-checked access that PixelColor and Fill build on, while
 * Surface walks the rows directly and makes a premultiplied copy for Cairo. Later changes to the
 * picture therefore do not reach a surface already handed out.
 */
#include "skin/TspSkinPicture.h"

#include "gdi/ImageCodecs.h"

#include <algorithm>
#include <cstring>

TspSkinPicture::TspSkinPicture(int Width, int Height) : FImage(std::max(Width, 0), std::max(Height, 0))
{
    FImage.SetHasAlpha(true);
}

TspSkinPicture::TspSkinPicture(const gdi::RasterImage& Image) : FImage(Image) {}

void TspSkinPicture::SetSize(int Width, int Height)
{
    // The old pixels are dropped, not scaled or copied. Negative sizes become 0.
    FImage = gdi::RasterImage(std::max(Width, 0), std::max(Height, 0));
    FImage.SetHasAlpha(true);
}

std::uint32_t TspSkinPicture::Pixel(int X, int Y) const
{
    if (X < 0 || Y < 0 || X >= Width() || Y >= Height())
        return 0;
    const std::uint8_t* P = FImage.Row(Y) + static_cast<size_t>(X) * 4;
    return static_cast<std::uint32_t>(P[3]) << 24 | static_cast<std::uint32_t>(P[2]) << 16 |
           static_cast<std::uint32_t>(P[1]) << 8 | P[0];
}

void TspSkinPicture::SetPixel(int X, int Y, std::uint32_t ARGB)
{
    if (X < 0 || Y < 0 || X >= Width() || Y >= Height())
        return;
    std::uint8_t* P = FImage.Row(Y) + static_cast<size_t>(X) * 4;
    P[0] = ARGB & 0xFF;
    P[1] = (ARGB >> 8) & 0xFF;
    P[2] = (ARGB >> 16) & 0xFF;
    P[3] = ARGB >> 24;
}

COLORREF TspSkinPicture::PixelColor(int X, int Y) const
{
    const std::uint32_t P = Pixel(X, Y);
    // Swaps red and blue and drops alpha: 0xFF102030 becomes 0x00302010. A point outside the
    // picture gives 0, which is black.
    return ((P >> 16) & 0xFF) | (P & 0xFF00) | ((P & 0xFF) << 16);
}

void TspSkinPicture::Fill(std::uint32_t ARGB)
{
    for (int Y = 0; Y < Height(); ++Y)
        for (int X = 0; X < Width(); ++X)
            SetPixel(X, Y, ARGB);
}

gdi::SurfacePtr TspSkinPicture::Surface() const
{
    gdi::SurfacePtr S(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width(), Height()));
    // Cairo requires a flush before its pixels are touched directly, and the mark_dirty call after
    // the loop so that it notices the new contents.
    cairo_surface_flush(S.get());
    unsigned char* Data = cairo_image_surface_get_data(S.get());
    const int Stride = cairo_image_surface_get_stride(S.get());
    for (int Y = 0; Y < Height(); ++Y)
    {
        const std::uint8_t* Src = FImage.Row(Y);
        // Rows are placed by Cairo's own stride, which need not equal Width() * 4.
        std::uint8_t* Dst = Data + static_cast<size_t>(Y) * Stride;
        for (int X = 0; X < Width(); ++X)
        {
            const unsigned A = Src[X * 4 + 3];
            // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100. At
            // alpha 255 the colour is unchanged, at 0 it becomes 0.
            for (int C = 0; C < 3; ++C)
                Dst[X * 4 + C] = static_cast<std::uint8_t>((Src[X * 4 + C] * A + 127) / 255);
            Dst[X * 4 + 3] = static_cast<std::uint8_t>(A);
        }
    }
    cairo_surface_mark_dirty(S.get());
    return S;
}

TspSkinPicture TspSkinPicture::FromPng(const void* Data, size_t Size)
{
    // The decoder fills the alpha of an opaque picture with 255, so every picture carries alpha.
    gdi::RasterImage Image = gdi::DecodePng(Data, Size);
    Image.SetHasAlpha(true);
    return TspSkinPicture(Image);
}

std::vector<std::uint8_t> TspSkinPicture::ToPng() const
{
    return gdi::EncodePng(FImage);
}
