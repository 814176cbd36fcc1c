/*
 * Draws frames, button faces, boxes, arrows and check marks with the canvas's pen and brush, and
 * measures text off screen. Frame3D is the base of the button face and the sunken box: it shrinks
 * the rectangle it is given, so consecutive calls nest their frames and a later fill covers just
 * the inside. The drawing functions leave their pen and brush settings on the canvas; callers must
 * set their own afterwards.
 */
#include "vcl/StdCtrlsDraw.h"

#include "vcl/TCanvas.h"
#include "vcl/TControl.h"
#include "vcl/TFont.h"

#include <algorithm>

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width)
{
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(psSolid);
    // Stops early when the rectangle has no area left, so a large Width cannot turn it inside out.
    // With Width 2, (0, 0, 10, 10) shrinks to (2, 2, 8, 8).
    for (int I = 0; I < Width && Rect.Width() > 0 && Rect.Height() > 0; ++I)
    {
        // Right and bottom lie just outside the rectangle, hence the - 1 for the last pixel.
        const int L = Rect.left, T = Rect.top, R = Rect.right - 1, B = Rect.bottom - 1;
        Canvas->Pen()->SetColor(TopColor);
        Canvas->Polyline({TPoint(L, B), TPoint(L, T), TPoint(R, T)});
        Canvas->Pen()->SetColor(BottomColor);
        // Drawn second, so the top right and bottom left corners get BottomColor. The end at L - 1
        // lets a line that leaves out its last point, as GDI lines do, still reach the left edge.
        Canvas->Polyline({TPoint(R, T), TPoint(R, B), TPoint(L - 1, B)});
        Rect = TRect(Rect.left + 1, Rect.top + 1, Rect.right - 1, Rect.bottom - 1);
    }
}

namespace vcl_stdctrls
{
void DrawButtonFace(TCanvas* Canvas, TRect& Rect, TColor Face, bool Down, bool Flat)
{
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Face);
    Canvas->FillRect(Rect);
    // A flat button that is not down gets no frame, and Rect keeps its full size.
    if (Flat)
    {
        if (Down)
            Frame3D(Canvas, Rect, clBtnShadow, clBtnHighlight, 1);
        return;
    }
    if (Down)
    {
        // The outer ring comes first, then the inner one in the shrunken Rect; a raised button has
        // its dark colours at the bottom right instead.
        Frame3D(Canvas, Rect, cl3DDkShadow, clBtnHighlight, 1);
        Frame3D(Canvas, Rect, clBtnShadow, cl3DLight, 1);
    }
    else
    {
        Frame3D(Canvas, Rect, clBtnHighlight, cl3DDkShadow, 1);
        Frame3D(Canvas, Rect, cl3DLight, clBtnShadow, 1);
    }
}

void DrawSunkenBox(TCanvas* Canvas, TRect& Rect, TColor Fill)
{
    Frame3D(Canvas, Rect, clBtnShadow, clBtnHighlight, 1);
    Frame3D(Canvas, Rect, cl3DDkShadow, cl3DLight, 1);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Fill);
    Canvas->FillRect(Rect);
}

void DrawArrow(TCanvas* Canvas, const TRect& Rect, ArrowDirection Direction, TColor Color)
{
    const int CX = (Rect.left + Rect.right) / 2;
    const int CY = (Rect.top + Rect.bottom) / 2;
    // Half the length of the base: a quarter of the shorter side, but at least 2 so that the arrow
    // stays visible in a tiny rectangle.
    const int S = std::max(2, std::min(Rect.Width(), Rect.Height()) / 4);
    Canvas->Pen()->SetColor(Color);
    Canvas->Pen()->SetWidth(1);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color);
    switch (Direction)
    {
    case ArrowDirection::Up:
        Canvas->Polygon({TPoint(CX - S, CY + S / 2), TPoint(CX + S, CY + S / 2), TPoint(CX, CY - S / 2 - 1)});
        break;
    case ArrowDirection::Down:
        // In a 16 by 16 rectangle at 0, 0 the centre is (8, 8) and S is 4: the base runs from (4,
        // 6) to (12, 6) and the tip is at (8, 11).
        Canvas->Polygon({TPoint(CX - S, CY - S / 2), TPoint(CX + S, CY - S / 2), TPoint(CX, CY + S / 2 + 1)});
        break;
    case ArrowDirection::Left:
        Canvas->Polygon({TPoint(CX + S / 2, CY - S), TPoint(CX + S / 2, CY + S), TPoint(CX - S / 2 - 1, CY)});
        break;
    case ArrowDirection::Right:
        Canvas->Polygon({TPoint(CX - S / 2, CY - S), TPoint(CX - S / 2, CY + S), TPoint(CX + S / 2 + 1, CY)});
        break;
    }
}

void DrawCheckMark(TCanvas* Canvas, const TRect& Rect, TColor Color)
{
    const int X = Rect.left + Rect.Width() / 2 - 4;
    const int Y = Rect.top + Rect.Height() / 2 - 1;
    Canvas->Pen()->SetColor(Color);
    Canvas->Pen()->SetWidth(1);
    // The same one-pixel tick is drawn three times, each a pixel lower, to make it thick. Its size
    // is fixed and does not follow Rect.
    for (int Row = 0; Row < 3; ++Row)
        Canvas->Polyline({TPoint(X, Y + Row), TPoint(X + 2, Y + 2 + Row), TPoint(X + 7, Y - 3 + Row)});
}

void PrepareCanvas(TCanvas* Canvas, const TControl* Control, TColor Brush)
{
    Canvas->Font()->Assign(Control->Font());
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Brush);
}

TColor TextColor(const TControl* Control)
{
    return Control->Enabled() ? Control->Font()->Color() : clGrayText;
}
} // namespace vcl_stdctrls

#include "vcl/TBitmap.h"

namespace vcl_stdctrls
{
TSize MeasureText(const TFont* Font, const String& Text, TTextFormat Format, int MaxWidth)
{
    TBitmap Bitmap(1, 1);
    TCanvas* C = Bitmap.Canvas();
    // The cast is needed because Assign takes a pointer to a non-const font; here the font is just
    // the source.
    C->Font()->Assign(const_cast<TFont*>(Font));
    TRect R(0, 0, MaxWidth > 0 ? MaxWidth : 0, 0);
    // With tfCalcRect the text is measured and not drawn, so a bitmap of one pixel is enough.
    // Format is a copy, and the caller's set stays as it was.
    Format << tfCalcRect;
    // Empty text is measured as one blank, which keeps the height of a line.
    C->TextRect(R, Text.empty() ? String(" ") : Text, Format);
    return TSize(R.Width(), R.Height());
}
} // namespace vcl_stdctrls
