#pragma once
// A PNG picture with its alpha channel. Drawing blends it by alpha onto the canvas; a picture
// without alpha is drawn opaque. Assigned a bitmap, it takes its pixels (the bitmap's
// transparent colour becomes fully transparent when the bitmap is Transparent).

#include "gdi/RasterImage.h"
#include "vcl/GraphicsDraw.h"
#include "vcl/TGraphic.h"

class TPngImage : public TGraphic
{
public:
    TPngImage() = default;

    bool Empty() const override { return FImage.Width() == 0 || FImage.Height() == 0; }
    int Width() const override { return FImage.Width(); }
    // Resizing keeps the pixels that still fit; new pixels are transparent.
    void SetWidth(int Value) override { Resize(Value, Height()); }
    int Height() const override { return FImage.Height(); }
    void SetHeight(int Value) override { Resize(Width(), Value); }
    void SetSize(int AWidth, int AHeight) override { Resize(AWidth, AHeight); }

    // True when the picture has an alpha channel (or was set transparent).
    bool Transparent() const override { return FImage.HasAlpha() || FTransparent; }

    void Assign(TPersistent* Source) override;
    // EInvalidGraphic for data that is not a sound PNG picture.
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
    void Resize(int AWidth, int AHeight);
    void SetImage(gdi::RasterImage Image);

    gdi::RasterImage FImage;
    vcl_graphics::OwnedBitmap FCache; // the premultiplied pixels drawing uses
};
