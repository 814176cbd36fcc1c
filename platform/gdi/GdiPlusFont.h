#pragma once
// Fonts of the antialiased graphics: family name, em size (in points or pixels) and style bits
// (bold 1, italic 2, underline 4, strikeout 8).

#include "gdi/CairoHandles.h"
#include "gdi/GdiPlusTypes.h"

#include <string>

namespace Gdiplus
{
class Font
{
public:
    Font(const std::string& familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);

    REAL GetSize() const { return FSize; }
    INT GetStyle() const { return FStyle; }
    Unit GetUnit() const { return FUnit; }
    // The em height in pixels (96 pixels per inch).
    REAL EmPixels() const;
    const PangoFontDescription* Description() const { return FDescription.get(); }
    Status GetLastStatus() const { return Ok; }

private:
    REAL FSize;
    INT FStyle;
    Unit FUnit;
    gdi::FontDescriptionPtr FDescription;
};
} // namespace Gdiplus
