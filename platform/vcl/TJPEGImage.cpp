/*
 * Keeps a JPEG as compressed bytes in FData and as pixels in FBitmap. Empty FData beside a bitmap
 * means that the pixels have yet to be compressed; Compress fills it on demand, and SaveToStream
 * calls Compress first. Drawing and the size use the pixels alone.
 */
#include "vcl/TJPEGImage.h"

#include "gdi/ImageCodecs.h"
#include "vcl/EInvalidGraphic.h"
#include "vcl/EInvalidGraphicOperation.h"
#include "vcl/GraphicsDraw.h"
#include "vcl/TBitmap.h"

#include <algorithm>

// Defined here, where TBitmap is a complete type, as the unique_ptr member needs for deletion.
TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

bool TJPEGImage::Empty() const
{
    return !FBitmap || FBitmap->Empty();
}

int TJPEGImage::Width() const
{
    return FBitmap ? FBitmap->Width() : 0;
}

int TJPEGImage::Height() const
{
    return FBitmap ? FBitmap->Height() : 0;
}

void TJPEGImage::SetWidth(int)
{
    throw EInvalidGraphicOperation("Cannot change the size of a JPEG image");
}

void TJPEGImage::SetHeight(int)
{
    throw EInvalidGraphicOperation("Cannot change the size of a JPEG image");
}

void TJPEGImage::SetCompressionQuality(int Value)
{
    // Clamped before the comparison, so 150 on a picture already at 100 changes nothing and keeps
    // the data.
    Value = std::clamp(Value, 1, 100);
    if (Value == FCompressionQuality)
        return;
    FCompressionQuality = Value;
    // Pixels on hand are compressed again at the new quality when next saved.
    if (FBitmap)
        FData.clear();
}

void TJPEGImage::Compress()
{
    if (!FData.empty() || Empty())
        return;
    FData = gdi::EncodeJpeg(vcl_graphics::ImageOfBitmap(FBitmap->Handle(), false), FCompressionQuality);
}

void TJPEGImage::Assign(TPersistent* Source)
{
    if (!Source)
    {
        FData.clear();
        FBitmap.reset();
        Changed(this);
        return;
    }
    // Must come before the resets below, which would destroy the source's own pixels.
    if (Source == this)
        return;
    // Tested before TGraphic, which a JPEG also is, so that the compressed bytes are copied and
    // need no second lossy compression.
    if (auto* Jpeg = dynamic_cast<TJPEGImage*>(Source))
    {
        FData = Jpeg->FData;
        FBitmap.reset();
        if (Jpeg->FBitmap)
        {
            FBitmap = std::make_unique<TBitmap>();
            FBitmap->Assign(Jpeg->FBitmap.get());
        }
        FCompressionQuality = Jpeg->FCompressionQuality;
        Changed(this);
        return;
    }
    if (auto* Graphic = dynamic_cast<TGraphic*>(Source))
    {
        // Built in a local first, so an exception while copying leaves the old picture in place.
        auto Bitmap = std::make_unique<TBitmap>();
        Bitmap->Assign(Graphic);
        Bitmap->SetTransparent(false);
        FBitmap = std::move(Bitmap);
        FData.clear();
        Changed(this);
        return;
    }
    TGraphic::Assign(Source);
}

void TJPEGImage::LoadFromStream(TStream* Stream)
{
    std::vector<std::uint8_t> Bytes = ReadAll(Stream);
    if (gdi::DetectImageFormat(Bytes.data(), Bytes.size()) != gdi::ImageFormat::Jpeg)
        throw EInvalidGraphic("JPEG image is not valid: the JPEG start marker is missing");
    gdi::RasterImage Image;
    try
    {
        Image = gdi::DecodeJpeg(Bytes.data(), Bytes.size());
    }
    catch (const gdi::ImageCodecError& Error)
    {
        throw EInvalidGraphic(String("JPEG image is not valid (") + Error.what() + ")");
    }
    // The members are replaced only after decoding has succeeded; damaged data leave the previous
    // picture untouched.
    auto Bitmap = std::make_unique<TBitmap>();
    Bitmap->SetHandle(vcl_graphics::PremultipliedBitmap(Image).release());
    FBitmap = std::move(Bitmap);
    FData = std::move(Bytes);
    Changed(this);
}

void TJPEGImage::SaveToStream(TStream* Stream)
{
    Compress();
    WriteAll(Stream, FData);
}

void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& Rect)
{
    if (!Empty())
        DrawGraphic(FBitmap.get(), ACanvas, Rect);
}
