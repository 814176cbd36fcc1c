#pragma once
// A JPEG picture: the compressed data and the pixels decoded from it. Assigned a bitmap, it keeps
// the pixels and compresses them at CompressionQuality when saved (or when Compress is called);
// loaded from a stream, it keeps the data as read and decodes it at once, so damaged data raise
// EInvalidGraphic on loading. A JPEG picture cannot be resized.

#include "vcl/TGraphic.h"

#include <memory>

class TBitmap;

class TJPEGImage : public TGraphic
{
public:
    TJPEGImage();
    ~TJPEGImage() override;

    bool Empty() const override;
    int Width() const override;
    int Height() const override;
    // EInvalidGraphicOperation: the size comes from the picture.
    void SetWidth(int Value) override;
    void SetHeight(int Value) override;

    // 1..100; takes effect at the next compression.
    int CompressionQuality() const { return FCompressionQuality; }
    void SetCompressionQuality(int Value);

    // Compresses the pixels into JPEG data now (nothing to do when the data is current).
    void Compress();

    void Assign(TPersistent* Source) override;
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
    std::vector<std::uint8_t> FData;
    std::unique_ptr<TBitmap> FBitmap;
    int FCompressionQuality = 90;
};
