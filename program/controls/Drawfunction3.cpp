/*
 * Paints the simple parts of controls: fills, frames, dotted lines, stretched skin elements and
 * aligned text. FillSolidRect is the base of the frames and lines and takes its colour from the
 * device context; DrawFrameRect sets that colour through TBackgroundColour, while the dotted lines
 * use whatever the caller has set. Both DrawSkinRect forms end in the longer one, which checks the
 * geometry, composes a temporary picture and then blends it.
 */
#include "controls/Drawfunction3.h"

#include "gdi/DeviceContext.h"
#include "gdi/GdiTypes.h"
#include "gdi/Text.h"
#include "skin/SkinDraw.h"
#include "skin/SkinImage.h"
#include "skin/TspSkinPicture.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"

#include <cstdlib>

namespace Drawfunction3
{
namespace
{
// Sets the context's background colour for a run of fills and puts the old one back at the end.
class TBackgroundColour
{
public:
    // SetBkColor returns the previous colour, so one call both sets the new one and saves the old.
    // ColorToRGB is needed first because system colours such as clBtnShadow are not RGB values.
    TBackgroundColour(TCanvas* Canvas, TColor Color)
        : FDC(Canvas->Handle()), FOld(SetBkColor(FDC, static_cast<COLORREF>(ColorToRGB(Color))))
    {}
    ~TBackgroundColour() { SetBkColor(FDC, FOld); }
    TBackgroundColour(const TBackgroundColour&) = delete;
    TBackgroundColour& operator=(const TBackgroundColour&) = delete;

    // Leaves FOld alone, so the destructor still restores the colour from before the first change.
    void Set(TColor Color) { SetBkColor(FDC, static_cast<COLORREF>(ColorToRGB(Color))); }

private:
    // Must stay declared ahead of FOld: members are initialised in declaration order, and FOld's
    // initialiser uses this handle.
    HDC FDC;
    COLORREF FOld;
};

// Max itself is accepted because a right or bottom edge lies one past the last pixel: for a width
// of 20, 20 passes and 21 fails.
bool InRange(long V, long Max)
{
    return V >= 0 && V <= Max;
}
} // namespace

void FillSolidRect(TCanvas* Canvas, int Left, int Top, int Right, int Bottom)
{
    if (!Canvas)
        return;
    const RECT R{Left, Top, Right, Bottom};
    ExtTextOut(Canvas->Handle(), 0, 0, ETO_OPAQUE, &R, nullptr, 0, nullptr);
}

void DrawFrameRect(TCanvas* Canvas, TColor Color, bool Flat, TRect Rect)
{
    // Has to come before TBackgroundColour, which asks the canvas for its handle.
    if (!Canvas)
        return;
    TBackgroundColour Back(Canvas, Flat ? Color : clBtnHighlight);
    // For a Rect of 0, 0, 10, 8 the top fill covers y 0, the left one y 0 to 6, the right one y 1
    // to 7 and the bottom one y 7.
    FillSolidRect(Canvas, Rect.left, Rect.top, Rect.right, Rect.top + 1);
    FillSolidRect(Canvas, Rect.left, Rect.top, Rect.left + 1, Rect.bottom - 1);
    if (!Flat)
        Back.Set(clBtnShadow);
    FillSolidRect(Canvas, Rect.right - 1, Rect.top + 1, Rect.right, Rect.bottom);
    FillSolidRect(Canvas, Rect.left, Rect.bottom - 1, Rect.right, Rect.bottom);
}

bool CheckCorrectSkinRectParam(TRect SkinRect, TRect ClientRect, TPoint LeftTop, TPoint RightTop, TPoint LeftBottom,
                               TPoint RightBottom)
{
    // Only the size of SkinRect counts, since the points are relative to the element and not to
    // the skin picture.
    const long W = SkinRect.Width(), H = SkinRect.Height();
    if (!InRange(ClientRect.left, W) || !InRange(ClientRect.right, W) || !InRange(ClientRect.top, H) ||
        !InRange(ClientRect.bottom, H))
        return false;
    for (const TPoint& P : {LeftTop, RightTop, LeftBottom, RightBottom})
        if (!InRange(P.x, W) || !InRange(P.y, H))
            return false;
    return true;
}

void DrawSkinRect(const TspSkinPicture* SkinBitmap, TBitmap* Dest, TRect DestRect, TRect SkinRect, TRect ClientRect,
                  TPoint LeftTop, TPoint RightTop, TPoint LeftBottom, TPoint RightBottom)
{
    if (!SkinBitmap || !Dest)
        return;
    for (const TRect& R : {DestRect, ClientRect, SkinRect})
        if (R.Width() <= 0 || R.Height() <= 0)
            return;
    // How much the element grows, negative when it shrinks. Right-hand points move by DW and lower
    // ones by DH: a 20 x 20 element drawn at 100 x 30 gives 80 and 10, so a right bottom corner of
    // 15, 15 moves to 95, 25.
    const int DW = DestRect.Width() - SkinRect.Width();
    const int DH = DestRect.Height() - SkinRect.Height();
    const POINT NewLT{LeftTop.x, LeftTop.y};
    const POINT NewRT{RightTop.x + DW, RightTop.y};
    const POINT NewLB{LeftBottom.x, LeftBottom.y + DH};
    const POINT NewRB{RightBottom.x + DW, RightBottom.y + DH};
    const RECT NewClient{ClientRect.left, ClientRect.top, ClientRect.right + DW, ClientRect.bottom + DH};
    if (!CheckCorrectSkinRectParam(SkinRect, ClientRect, LeftTop, RightTop, LeftBottom, RightBottom))
        return;
    TspSkinPicture Picture;
    CreateSkinImage(POINT{LeftTop.x, LeftTop.y}, POINT{RightTop.x, RightTop.y}, POINT{LeftBottom.x, LeftBottom.y},
                    POINT{RightBottom.x, RightBottom.y}, ClientRect, NewLT, NewRT, NewLB, NewRB, NewClient, Picture,
                    *SkinBitmap, SkinRect, DestRect.Width(), DestRect.Height(), true, true, true, true, true, true,
                    spstFull);
    skin_draw::DrawPicture(Dest->Canvas(), DestRect, Picture);
}

void DrawSkinRect(const TspSkinPicture* SkinBitmap, TBitmap* Dest, TRect DestRect, TRect SkinRect, TPoint ClientTopLeft,
                  TPoint ClientBottomRight)
{
    DrawSkinRect(SkinBitmap, Dest, DestRect, SkinRect,
                 TRect(ClientTopLeft.x, ClientTopLeft.y, ClientBottomRight.x, ClientBottomRight.y), ClientTopLeft,
                 TPoint(ClientBottomRight.x, ClientTopLeft.y), TPoint(ClientTopLeft.x, ClientBottomRight.y),
                 ClientBottomRight);
}

void DrawDotVertLineRect(TCanvas* Canvas, int X, int Y1, int Y2, long Step)
{
    if (!Canvas || Y1 >= Y2)
        return;
    // A step of 0 would keep the loop below from ever advancing.
    if (Step <= 0)
    {
        FillSolidRect(Canvas, X, Y1, X + 1, Y2);
        return;
    }
    // From 0 to 8 with Step 3 the dashes are 0 to 2 and 6 to 8, the last one a pixel past the end.
    for (long Y = Y1; Y < Y2; Y += 2 * Step)
        FillSolidRect(Canvas, X, static_cast<int>(Y), X + 1, static_cast<int>(Y + Step));
}

void DrawDotHorizontLineRect(TCanvas* Canvas, int Y, int X1, int X2, long Step)
{
    if (!Canvas || X1 >= X2)
        return;
    if (Step <= 0)
    {
        FillSolidRect(Canvas, X1, Y, X2, Y + 2);
        return;
    }
    for (long X = X1; X < X2; X += 2 * Step)
        FillSolidRect(Canvas, static_cast<int>(X), Y, static_cast<int>(X + Step), Y + 2);
}

void DrawAlignText(TCanvas* Canvas, String Text, TRect Rect, TFont* Font, TKVDAlignStyle Style)
{
    if (!Canvas || !Font)
        return;
    // A font height may be negative (character height) or positive (cell height); the size is the
    // same either way.
    const int H = std::abs(Font->Height());
    TRect R = Rect;
    // These range tests rely on TKVDAlignStyle listing left, centre and right together for each
    // vertical place. With Rect from 0 to 40 and a height of 12, the middle gives 12 and the
    // bottom 26; top styles keep Rect.top.
    if (Style >= alsLeftCenter && Style <= alsRightCenter)
        R.top = Rect.top + (Rect.bottom - Rect.top) / 2 - H / 2 - 2;
    else if (Style >= alsLeftBottom && Style <= alsRightBottom)
        R.top = Rect.bottom - H - 2;
    TTextFormat Format{tfSingleLine};
    switch (Style)
    {
    case alsCenterTop:
    case alsCenterCenter:
    case alsCenterBottom:
        Format << tfCenter;
        break;
    case alsRightTop:
    case alsRightCenter:
    case alsRightBottom:
        Format << tfRight;
        break;
    default:
        Format << tfLeft;
        break;
    }
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->SetFont(Font);
    Canvas->TextRect(R, Text, Format);
}

bool CompareRect(const TRect* A, const TRect* B)
{
    // Two null pointers count as equal, one null as different.
    if (!A || !B)
        return A == B;
    return A->left == B->left && A->top == B->top && A->right == B->right && A->bottom == B->bottom;
}
} // namespace Drawfunction3
