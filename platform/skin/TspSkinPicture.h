#pragma once
// A picture of a skin: 32-bit pixels (bytes B, G, R, A, straight alpha, top-down rows) that the
// nine-part builder reads and writes and that drawing code hands to the device layer. It stands in
// for the class library's bitmap until that exists; the drawing side converts with Surface().

#include "gdi/CairoHandles.h"
#include "gdi/RasterImage.h"
#include "win/WinTypes.h"

#include <cstdint>
#include <vector>

class TspSkinPicture
{
public:
    TspSkinPicture() = default;
    TspSkinPicture(int Width, int Height);
    explicit TspSkinPicture(const gdi::RasterImage& Image);

    int Width() const { return FImage.Width(); }
    int Height() const { return FImage.Height(); }
    bool Empty() const { return Width() <= 0 || Height() <= 0; }
    void SetSize(int Width, int Height);

    // Pixel as 0xAARRGGBB; points outside the picture read as 0 and are not written.
    std::uint32_t Pixel(int X, int Y) const;
    void SetPixel(int X, int Y, std::uint32_t ARGB);
    // The platform colour 0x00BBGGRR of a pixel.
    COLORREF PixelColor(int X, int Y) const;
    void Fill(std::uint32_t ARGB);

    const gdi::RasterImage& Image() const { return FImage; }
    // A Cairo image surface (premultiplied) holding a copy of the pixels.
    gdi::SurfacePtr Surface() const;

    static TspSkinPicture FromPng(const void* Data, size_t Size);
    std::vector<std::uint8_t> ToPng() const;

private:
    gdi::RasterImage FImage;
};
