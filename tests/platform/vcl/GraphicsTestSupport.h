#pragma once
// Helpers for the graphics tests: a white bitmap of a given size and colour comparison.

#include "vcl/Graphics.h"

#include <cstdlib>
#include <memory>

namespace graphics_test
{
inline std::unique_ptr<TBitmap> WhiteBitmap(int Width, int Height, TColor Color = clWhite)
{
    auto Bitmap = std::make_unique<TBitmap>();
    Bitmap->SetSize(Width, Height);
    Bitmap->Canvas()->Brush()->SetColor(Color);
    Bitmap->Canvas()->FillRect(Rect(0, 0, Width, Height));
    return Bitmap;
}

// Every channel within Tolerance.
inline bool Near(TColor A, TColor B, int Tolerance)
{
    for (int Shift : {0, 8, 16})
        if (std::abs(((A >> Shift) & 0xFF) - ((B >> Shift) & 0xFF)) > Tolerance)
            return false;
    return true;
}

// Counts change notices.
struct TNoticeCounter
{
    int Count = 0;
    void Notice(TObject*) { ++Count; }
};
} // namespace graphics_test
