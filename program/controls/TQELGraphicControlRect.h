#pragma once
// One rectangle of a graphic panel item, in the item layout's reference coordinates: left, top,
// width and height, none of them ever below 0. OnCanChange may alter or refuse a proposed change
// before it is stored; OnChange follows a stored one.

#include "gdi/GdiPlusTypes.h"
#include "vcl/Closure.h"
#include "vcl/TPersistent.h"
#include "vcl/Types.h"

class TQELGraphicControlRect;

using TQELRectCanChangeEvent = TClosure<void(TObject* Sender, TRect& Bounds, bool& Allow)>;

class TQELGraphicControlRect : public TPersistent
{
public:
    TQELGraphicControlRect() = default;

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Index 0 Left, 1 Top (move the rectangle), 2 Width, 3 Height (move the right or bottom edge,
    // never past the other edge).
    void SetSize(int Index, int Value);
    void SetLeft(int Value) { SetSize(0, Value); }
    void SetTop(int Value) { SetSize(1, Value); }
    void SetWidth(int Value) { SetSize(2, Value); }
    void SetHeight(int Value) { SetSize(3, Value); }
    // Nothing when all four are as they are; else OnCanChange sees the proposed rectangle.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    void SetBounds(const TRect& R) { SetBounds(R.left, R.top, R.Width(), R.Height()); }
    // Each value truncated toward zero.
    void SetBounds(const Gdiplus::RectF& R);
    Gdiplus::RectF RectF() const;

    void Assign(TPersistent* Source) override;

    TNotifyEvent OnChange;
    TQELRectCanChangeEvent OnCanChange;

protected:
    void AssignTo(TPersistent* Dest) override;

private:
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
};
