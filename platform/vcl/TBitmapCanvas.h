#pragma once
// The canvas of a bitmap: makes a memory context with the bitmap selected into it when drawing
// needs one, and lets it go when the bitmap gets new pixels.

#include "vcl/TCanvas.h"

class TBitmap;

class TBitmapCanvas : public TCanvas
{
public:
    explicit TBitmapCanvas(TBitmap* ABitmap) : FBitmap(ABitmap) {}
    ~TBitmapCanvas() override;

    // Drops the memory context; the next drawing call makes a new one.
    void FreeContext();

protected:
    void CreateHandle() override;

private:
    TBitmap* FBitmap;
    HDC FOwnDC = nullptr;
};
