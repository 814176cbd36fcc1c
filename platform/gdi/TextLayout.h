#pragma once
// A run of text laid out with a context's font by Pango: measuring and drawing. Underline and
// strikeout of the font apply to the whole text; single characters can be underlined on top
// (the '&' mnemonic of DrawText).

#include "gdi/CairoHandles.h"
#include "gdi/Font.h"

#include <string>
#include <vector>

namespace gdi
{
class TextLayout
{
public:
    TextLayout(const HFONT__& font, const std::string& text, bool singleParagraph);

    PangoLayout* Layout() const { return FLayout.get(); }

    // Underlines the bytes [start, end) of the text.
    void Underline(int start, int end);

    // Logical size in pixels: width of the widest line, height of all lines.
    SIZE Size() const;

    // Draws with the top-left corner of the first line's cell at (x, y) in the colour given.
    void Draw(cairo_t* cr, double x, double y, COLORREF color) const;

private:
    void ApplyAttributes();

    const HFONT__& FFont;
    LayoutPtr FLayout;
    std::vector<std::pair<int, int>> FUnderlined;
};
} // namespace gdi
