/*
 * Keeps a picture as raw pixels and converts it from and to PNG data, bitmaps and other pictures.
 * Loading, assigning and resizing each build the complete new image first and hand it to SetImage,
 * the one place that replaces the pixels, drops the drawing cache and reports the change. Draw
 * rebuilds that cache on demand, so repeated draws of an unchanged picture share one conversion.
 */
#include "vcl/TPngImage.h"

#include "gdi/ImageCodecs.h"
#include "vcl/EInvalidGraphic.h"
#include "vcl/TBitmap.h"

#include <algorithm>
#include <cstring>

void TPngImage::SetImage(gdi::RasterImage Image)
{
    FImage = std::move(Image);
    FCache.reset();
    Changed(this);
}

void TPngImage::Resize(int AWidth, int AHeight)
{
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (AWidth == Width() && AHeight == Height())
        return;
    gdi::RasterImage Image(AWidth, AHeight);
    Image.SetHasAlpha(true);
    // Only the overlap is copied, 4 bytes a pixel: going from 100x50 to 60x80 copies 50 rows of
    // 240 bytes.
    for (int y = 0; y < std::min(AHeight, Height()); ++y)
        std::memcpy(Image.Row(y), FImage.Row(y), static_cast<size_t>(std::min(AWidth, Width())) * 4);
    SetImage(std::move(Image));
}

void TPngImage::Assign(TPersistent* Source)
{
    if (!Source)
    {
        SetImage(gdi::RasterImage());
        return;
    }
    if (Source == this)
        return;
    if (auto* Png = dynamic_cast<TPngImage*>(Source))
    {
        // Set before SetImage, because a listener told of the change may ask for Transparent().
        FTransparent = Png->FTransparent;
        SetImage(Png->FImage);
        return;
    }
    if (auto* Bitmap = dynamic_cast<TBitmap*>(Source))
    {
        gdi::RasterImage Image = vcl_graphics::ImageOfBitmap(Bitmap->Handle(), false);
        if (Bitmap->Transparent() && !Bitmap->Empty())
        {
            const int Key = ColorToRGB(Bitmap->TransparentColor());
            Image.SetHasAlpha(true);
            for (int y = 0; y < Image.Height(); ++y)
            {
                std::uint8_t* P = Image.Row(y);
                // Pixels lie in blue, green, red, alpha order while RGB() puts red in the low
                // byte: a key of 0x0000FF matches the bytes 0, 0, 255.
                for (int x = 0; x < Image.Width(); ++x, P += 4)
                    if (RGB(P[2], P[1], P[0]) == static_cast<COLORREF>(Key & 0xFFFFFF))
                        P[3] = 0;
            }
        }
        SetImage(std::move(Image));
        return;
    }
    if (auto* Graphic = dynamic_cast<TGraphic*>(Source))
    {
        TBitmap Bitmap;
        Bitmap.Assign(Graphic);
        SetImage(vcl_graphics::ImageOfBitmap(Bitmap.Handle(), true));
        return;
    }
    TGraphic::Assign(Source);
}

void TPngImage::LoadFromStream(TStream* Stream)
{
    const std::vector<std::uint8_t> Bytes = ReadAll(Stream);
    if (gdi::DetectImageFormat(Bytes.data(), Bytes.size()) != gdi::ImageFormat::Png)
        throw EInvalidGraphic("PNG image is not valid: the PNG signature is missing");
    try
    {
        // DecodePng runs before SetImage is entered, so damaged data leaves the held picture
        // unchanged.
        SetImage(gdi::DecodePng(Bytes.data(), Bytes.size()));
    }
    catch (const gdi::ImageCodecError& Error)
    {
        throw EInvalidGraphic(String("PNG image is not valid (") + Error.what() + ")");
    }
}

void TPngImage::SaveToStream(TStream* Stream)
{
    if (Empty())
        return;
    WriteAll(Stream, gdi::EncodePng(FImage));
}

void TPngImage::Draw(TCanvas* ACanvas, const TRect& Rect)
{
    if (Empty())
        return;
    if (!FCache)
        FCache = vcl_graphics::PremultipliedBitmap(FImage);
    vcl_graphics::AlphaDraw(CanvasDC(ACanvas), Rect, FCache.get(), Width(), Height());
}
