/*
 * Turns a face name, size and style bits into a Pango font description, passing the name through
 * gdi::ResolveFaceName first.
 */
#include "gdi/GdiPlusFont.h"

#include "gdi/Font.h"
#include "gdi/FontFaces.h"

namespace Gdiplus
{
Font::Font(const std::string& familyName, REAL emSize, INT style, Unit unit)
    : FSize(emSize), FStyle(style), FUnit(unit), FDescription(pango_font_description_new())
{
    pango_font_description_set_family(FDescription.get(), gdi::ResolveFaceName(familyName).c_str());
    pango_font_description_set_weight(FDescription.get(),
                                      (style & FontStyleBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(FDescription.get(),
                                     (style & FontStyleItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // An absolute size keeps Pango from applying a resolution of its own: 12 points become 16
    // pixels, passed as 16 * PANGO_SCALE.
    pango_font_description_set_absolute_size(FDescription.get(), EmPixels() * PANGO_SCALE);
}

REAL Font::EmPixels() const
{
    return FUnit == UnitPoint ? FSize * 96.0f / 72.0f : FSize;
}
} // namespace Gdiplus
