#pragma once
// A bitmap: a device-independent 32-bit picture stored bottom-up, as the platform's DIB sections
// are, so ScanLine(y) points at row y counted from the top and ScanLine(y + 1) lies one row
// *below* ScanLine(y) in memory. Pixels are bytes B, G, R, A. New pixels of a resized bitmap
// take the canvas brush colour (white). With Transparent set, drawing leaves out the transparent
// colour: the one set (tmFixed) or the bottom-left pixel (tmAuto). Reads and writes BMP files.
//
// PixelFormat pf24bit is kept as a property and makes SaveToStream write 24-bit files; the
// pixels in memory stay 32-bit, so ScanLine of a pf24bit bitmap raises EInvalidGraphicOperation
// rather than hand out rows of the wrong layout.

#include "vcl/GraphicsTypes.h"
#include "vcl/TGraphic.h"

#include <memory>

class TBitmapCanvas;

class TBitmap : public TGraphic
{
public:
    TBitmap();
    TBitmap(int AWidth, int AHeight);
    ~TBitmap() override;

    bool Empty() const override { return FWidth == 0 || FHeight == 0; }
    int Width() const override { return FWidth; }
    void SetWidth(int Value) override { SetSize(Value, FHeight); }
    int Height() const override { return FHeight; }
    void SetHeight(int Value) override { SetSize(FWidth, Value); }
    // Keeps the pixels that still fit; new ones take the canvas brush colour.
    void SetSize(int AWidth, int AHeight) override;

    TCanvas* Canvas();

    // The drawing layer's bitmap (null while empty). The bitmap owns it.
    HBITMAP Handle() const { return FHandle; }
    bool HandleAllocated() const { return FHandle != nullptr; }
    // Takes over a bitmap made elsewhere (any 32-bit bitmap of the drawing layer; a top-down one
    // is copied into bottom-up rows and freed).
    void SetHandle(HBITMAP Value);
    // Gives the bitmap up to the caller, leaving this one empty.
    HBITMAP ReleaseHandle();

    TPixelFormat PixelFormat() const { return FPixelFormat; }
    // pfDevice means pf32bit; pf24bit and pf32bit are offered, other formats raise EInvalidGraphic.
    void SetPixelFormat(TPixelFormat Value);

    // Row Row of the pixels (EInvalidGraphicOperation for a row outside the bitmap).
    void* ScanLine(int Row);

    TColor TransparentColor() const;
    // Setting a colour switches to tmFixed; setting clDefault back to tmAuto.
    void SetTransparentColor(TColor Value);
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode Value);

    // From another bitmap: pixels, format and transparency. From any other picture: a 32-bit
    // bitmap of its size with the picture drawn onto transparent pixels. Null empties it.
    void Assign(TPersistent* Source) override;

    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
    friend class TBitmapCanvas;

    // Replaces the pixels with a new bitmap of the given size, all zero. No change notice.
    void NewImage(int AWidth, int AHeight);
    void ReplaceHandle(HBITMAP Value, int AWidth, int AHeight);
    void CanvasChanged(TObject* Sender);

    HBITMAP FHandle = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    TPixelFormat FPixelFormat = pf32bit;
    TColor FTransparentColor = clDefault;
    TTransparentMode FTransparentMode = tmAuto;
    std::unique_ptr<TBitmapCanvas> FCanvas;
};
