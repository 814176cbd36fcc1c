#include "windows/BalloonPicture.h"

#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TPicture.h"
#include "vcl/TPngImage.h"

#include <algorithm>

namespace
{
// Never drawn with: everything outside the balloon, made transparent.
constexpr TColor Mask = static_cast<TColor>(0xFF00FF);
constexpr TColor Body = static_cast<TColor>(0xE1FFFF);
constexpr TColor Outline = static_cast<TColor>(0x5A5A5A);
constexpr int Tail = 12;
constexpr int Corner = 18;
// Where the tail leaves the body, from the body's left edge.
constexpr int TailLeft = 34;
constexpr int TailRight = 52;
} // namespace

void PaintBalloonPicture(TPicture* Picture, int Width)
{
    const int W = std::max(Width, 64);
    constexpr int H = BalloonPictureHeight;
    constexpr int Bottom = H - Tail; // the body's lower edge
    TBitmap Bitmap;
    Bitmap.SetSize(W, H);
    TCanvas* C = Bitmap.Canvas();
    C->Brush()->SetColor(Mask);
    C->FillRect(TRect{0, 0, W, H});

    C->Pen()->SetColor(Outline);
    C->Pen()->SetWidth(1);
    C->Brush()->SetColor(Body);
    C->RoundRect(0, Tail, W, Bottom, Corner, Corner);
    C->Polygon({TPoint(TailLeft, Bottom - 1), TPoint(TailRight, Bottom - 1), TPoint(TailLeft - 8, H - 1)});
    // The body's edge where the tail joins it: the tail opens into the body.
    C->Pen()->SetColor(Body);
    C->MoveTo(TailLeft + 1, Bottom - 1);
    C->LineTo(TailRight - 1, Bottom - 1);

    Bitmap.SetTransparentColor(Mask);
    Bitmap.SetTransparent(true);
    TPngImage Png;
    Png.Assign(&Bitmap);
    Picture->SetGraphic(&Png);
}
