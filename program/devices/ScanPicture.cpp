#include "devices/ScanPicture.h"

#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TPicture.h"
#include "vcl/TPngImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
// Never drawn with: everything outside the card, made transparent.
constexpr TColor Mask = static_cast<TColor>(0xFF00FF);
constexpr TColor Card = static_cast<TColor>(0xFAF7F4);
constexpr TColor Outline = static_cast<TColor>(0x9A9A9A);
constexpr TColor Ink = static_cast<TColor>(ScanPictureInk);
constexpr int Corner = 18;
// The symbol's square, 64 pixels, in the card's left part.
constexpr int SymbolSize = 64;
constexpr int SymbolLeft = (ScanPictureTextOffset - SymbolSize) / 2;

// An arc of a circle around (X, Y) from angle From to To (degrees, counter-clockwise from the right).
void Arc(TCanvas* C, int X, int Y, int Radius, double From, double To)
{
    std::vector<TPoint> Points;
    for (double A = From; A <= To + 0.01; A += 4)
    {
        const double R = A * std::numbers::pi / 180;
        Points.emplace_back(X + static_cast<int>(std::lround(Radius * std::cos(R))),
                            Y - static_cast<int>(std::lround(Radius * std::sin(R))));
    }
    C->Polyline(Points.data(), static_cast<int>(Points.size()) - 1);
}
} // namespace

void PaintScanPicture(TPicture* Picture, int Width)
{
    const int W = std::max(Width, 2 * ScanPictureTextOffset);
    constexpr int H = ScanPictureHeight;
    TBitmap Bitmap;
    Bitmap.SetSize(W, H);
    TCanvas* C = Bitmap.Canvas();
    C->Brush()->SetColor(Mask);
    C->FillRect(TRect{0, 0, W, H});

    C->Pen()->SetColor(Outline);
    C->Pen()->SetWidth(1);
    C->Brush()->SetColor(Card);
    C->RoundRect(0, 0, W, H, Corner, Corner);

    // An antenna mast on three legs with its head sending waves to both sides.
    const int Top = (H - SymbolSize) / 2;
    const int X = SymbolLeft + SymbolSize / 2;
    const int HeadY = Top + 20;
    const int FootY = Top + SymbolSize - 2;
    C->Pen()->SetColor(Ink);
    C->Pen()->SetWidth(3);
    C->MoveTo(X, HeadY);
    C->LineTo(X - 12, FootY);
    C->MoveTo(X, HeadY);
    C->LineTo(X + 12, FootY);
    C->MoveTo(X, HeadY);
    C->LineTo(X, FootY);
    C->Pen()->SetWidth(2);
    for (int Y : {HeadY + 18, HeadY + 30})
    {
        const int Half = 12 * (Y - HeadY) / (FootY - HeadY);
        C->MoveTo(X - Half, Y);
        C->LineTo(X + Half, Y);
    }
    C->MoveTo(X - 18, FootY);
    C->LineTo(X + 18, FootY);
    C->Brush()->SetColor(Ink);
    C->Ellipse(X - 5, HeadY - 5, X + 6, HeadY + 6);
    for (int Radius : {11, 19, 27})
    {
        Arc(C, X, HeadY, Radius, -40, 40);
        Arc(C, X, HeadY, Radius, 140, 220);
    }

    Bitmap.SetTransparentColor(Mask);
    Bitmap.SetTransparent(true);
    TPngImage Png;
    Png.Assign(&Bitmap);
    Picture->SetGraphic(&Png);
}
