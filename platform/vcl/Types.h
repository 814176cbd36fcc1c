#pragma once
// Points, sizes and rectangles as the class library passes them: the platform's POINT, SIZE and
// RECT with constructors and the usual measures. A rectangle's right and bottom edges lie
// outside it.

#include "win/WinTypes.h"

struct TPoint : POINT
{
    TPoint() = default;
    TPoint(int X, int Y)
    {
        x = X;
        y = Y;
    }
    bool operator==(const TPoint& Other) const { return x == Other.x && y == Other.y; }
};

struct TSize : SIZE
{
    TSize() = default;
    TSize(int Cx, int Cy)
    {
        cx = Cx;
        cy = Cy;
    }
    bool operator==(const TSize& Other) const { return cx == Other.cx && cy == Other.cy; }
};

struct TRect : RECT
{
    TRect() = default;
    TRect(int Left, int Top, int Right, int Bottom)
    {
        left = Left;
        top = Top;
        right = Right;
        bottom = Bottom;
    }
    TRect(const TPoint& TopLeft, const TPoint& BottomRight) : TRect(TopLeft.x, TopLeft.y, BottomRight.x, BottomRight.y)
    {}
    TRect(const RECT& R) : RECT(R) {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(const TPoint& P) const { return P.x >= left && P.x < right && P.y >= top && P.y < bottom; }
    bool operator==(const TRect& Other) const
    {
        return left == Other.left && top == Other.top && right == Other.right && bottom == Other.bottom;
    }
};

inline TPoint Point(int X, int Y)
{
    return TPoint(X, Y);
}
inline TRect Rect(int Left, int Top, int Right, int Bottom)
{
    return TRect(Left, Top, Right, Bottom);
}
// A rectangle given by its top-left corner and its size.
inline TRect Bounds(int Left, int Top, int Width, int Height)
{
    return TRect(Left, Top, Left + Width, Top + Height);
}
// R moved, not resized, as little as it takes to lie inside Area; one wider (higher) than Area
// keeps its left (top) edge on Area's.
inline TRect KeptInside(const TRect& R, const TRect& Area)
{
    int Left = R.left < Area.left ? Area.left : R.left;
    int Top = R.top < Area.top ? Area.top : R.top;
    if (Left + R.Width() > Area.right)
        Left = Area.right - R.Width() < Area.left ? Area.left : Area.right - R.Width();
    if (Top + R.Height() > Area.bottom)
        Top = Area.bottom - R.Height() < Area.top ? Area.top : Area.bottom - R.Height();
    return Bounds(Left, Top, R.Width(), R.Height());
}
