/*
 * Wraps one Pango layout that the constructor fills with font, text and attributes, and that Size
 * and Draw then only read. Underline stores its range and has ApplyAttributes rebuild the whole
 * attribute list. FFont is a reference, so the font must outlive this object.
 */
#include "gdi/TextLayout.h"

namespace gdi
{
TextLayout::TextLayout(const HFONT__& font, const std::string& text, bool singleParagraph) : FFont(font)
{
    FLayout.reset(pango_layout_new(ThreadPangoContext(font.Antialiased())));
    pango_layout_set_font_description(FLayout.get(), font.Description());
    pango_layout_set_single_paragraph_mode(FLayout.get(), singleParagraph ? TRUE : FALSE);
    // Invalid UTF-8 would be refused by Pango; show it as replacement characters instead.
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    // The repaired copy is NUL-terminated, so -1 fits, and Pango takes its own copy before the
    // free below.
    pango_layout_set_text(FLayout.get(), valid, -1);
    g_free(valid);
    ApplyAttributes();
}

// Offsets count bytes of the repaired text, where an invalid byte has become a three-byte
// replacement character.
void TextLayout::Underline(int start, int end)
{
    FUnderlined.emplace_back(start, end);
    ApplyAttributes();
}

void TextLayout::ApplyAttributes()
{
    AttrListPtr attrs(pango_attr_list_new());
    // An attribute without indices spans the whole text.
    if (FFont.Log.lfUnderline)
        pango_attr_list_insert(attrs.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (FFont.Log.lfStrikeOut)
        pango_attr_list_insert(attrs.get(), pango_attr_strikethrough_new(TRUE));
    for (const auto& [start, end] : FUnderlined)
    {
        PangoAttribute* a = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        a->start_index = static_cast<guint>(start);
        a->end_index = static_cast<guint>(end);
        // The list takes ownership of the attribute, so it is not freed here.
        pango_attr_list_insert(attrs.get(), a);
    }
    pango_layout_set_attributes(FLayout.get(), attrs.get());
}

SIZE TextLayout::Size() const
{
    PangoRectangle logical;
    pango_layout_get_pixel_extents(FLayout.get(), nullptr, &logical);
    return SIZE{logical.width, logical.height};
}

void TextLayout::Draw(cairo_t* cr, double x, double y, COLORREF color) const
{
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, FLayout.get());
    cairo_restore(cr);
}
} // namespace gdi
