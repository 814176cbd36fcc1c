/*
 * Provides a memory context with a bitmap selected into it, so that GDI drawing can be checked
 * pixel by pixel without a window. A Canvas is filled when constructed, drawn into through Dc,
 * then probed with GetPixel or measured with InkBox, whose result Empty can judge. Canvas and
 * Selected delete what they select and cannot be copied, since a second owner would delete the
 * same handles again.
 */
#pragma once
// A memory context over a white bitmap, and pixel probes for drawing tests.

#include "gdi/Gdi.h"

#include <gtest/gtest.h>

namespace gdi_test
{
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Red = RGB(255, 0, 0);
// Half-strength green, not RGB(0, 255, 0), which does not compare equal to it.
constexpr COLORREF Green = RGB(0, 128, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);

class Canvas
{
public:
    Canvas(int width, int height, COLORREF background = RGB(255, 255, 255))
        : Dc(CreateCompatibleDC(nullptr)), Bitmap(CreateCompatibleBitmap(nullptr, width, height)), Width(width),
          Height(height)
    {
        // Selecting comes before Clear, which would otherwise paint the context's default bitmap.
        Previous = SelectObject(Dc, Bitmap);
        Clear(background);
    }
    ~Canvas()
    {
        SelectObject(Dc, Previous);
        DeleteDC(Dc);
        DeleteObject(Bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void Clear(COLORREF color)
    {
        HBRUSH brush = CreateSolidBrush(color);
        RECT all{0, 0, Width, Height};
        FillRect(Dc, &all, brush);
        DeleteObject(brush);
    }

    // The smallest rectangle holding every pixel that differs from `background`; empty if none.
    RECT InkBox(COLORREF background = RGB(255, 255, 255)) const
    {
        // The box starts inside out, so the first differing pixel sets all four sides: a lone
        // pixel (3,4) gives {3, 4, 4, 5}. With none, right stays 0 and Empty reports true.
        RECT box{Width, Height, 0, 0};
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (GetPixel(Dc, x, y) != background)
                {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }

    HDC Dc;
    HBITMAP Bitmap;
    HGDIOBJ Previous;
    int Width;
    int Height;
};

inline bool Empty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// A scoped selection of an object into a context; deletes the object afterwards.
class Selected
{
public:
    Selected(HDC dc, HGDIOBJ object) : FDc(dc), FObject(object), FPrevious(SelectObject(dc, object)) {}
    ~Selected()
    {
        // The former object goes back first, because the context must not hold the object when it
        // is deleted.
        SelectObject(FDc, FPrevious);
        DeleteObject(FObject);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC FDc;
    HGDIOBJ FObject;
    HGDIOBJ FPrevious;
};
} // namespace gdi_test
