/*
 * Draws and measures text with the font, colours and background mode selected in a device context,
 * using a Pango layout for the shaping. TextOut is a thin form of ExtTextOut, which places one
 * line at a point. DrawText first cleans the string of mnemonic markers and mixed line breaks,
 * then lays it out, measures it, and either reports the size or places and draws the block in a
 * rectangle. In both, the background goes down before the letters.
 */
#include "gdi/Text.h"

#include "gdi/DrawScope.h"
#include "gdi/TextLayout.h"
#include "win/LastError.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{
// A negative count means the text ends at its null character; a null pointer gives empty text
// whatever the count.
std::string TextOf(LPCSTR text, int count)
{
    if (!text)
        return {};
    return count < 0 ? std::string(text) : std::string(text, static_cast<size_t>(count));
}

void FillColor(const gdi::DrawScope& scope, int x, int y, int w, int h, COLORREF color)
{
    if (w <= 0 || h <= 0)
        return;
    scope.SetColor(color);
    cairo_rectangle(scope.Cr(), x, y, w, h);
    cairo_fill(scope.Cr());
}

// Removes '&' mnemonic markers: "&&" stands for '&', "&x" underlines x. Returns the byte range of
// the underlined character in the result, or (-1, -1).
std::pair<int, int> StripPrefixes(std::string& text)
{
    std::string out;
    std::pair<int, int> underlined{-1, -1};
    for (size_t i = 0; i < text.size(); ++i)
    {
        // An '&' at the very end has nothing to mark and is kept as an ordinary character.
        if (text[i] != '&' || i + 1 >= text.size())
        {
            out += text[i];
            continue;
        }
        ++i;
        // Only the first marked character is underlined; later markers are still removed. "&File"
        // becomes "File" with the range (0, 1), and "A&&B" becomes "A&B" with no range.
        if (text[i] != '&' && underlined.first < 0)
        {
            // The next UTF-8 character.
            size_t end = i + 1;
            // Bytes of the form 10xxxxxx continue a character, so a marked two-byte letter gets a
            // range of two bytes rather than being cut in half.
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                ++end;
            underlined = {static_cast<int>(out.size()), static_cast<int>(out.size() + (end - i))};
        }
        out += text[i];
    }
    text = std::move(out);
    return underlined;
}

void NormaliseLineBreaks(std::string& text, bool singleLine)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\r')
        {
            // The '\r' of a pair is dropped and the '\n' after it makes the break, so "a\r\nb\rc"
            // becomes "a\nb\nc", or "a b c" on a single line.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                continue;
            out += singleLine ? ' ' : '\n';
        }
        else if (c == '\n')
            out += singleLine ? ' ' : '\n';
        else
            out += c;
    }
    text = std::move(out);
}
} // namespace

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c, const INT*)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc)
        return FALSE;
    gdi::DrawScope scope(*dc);
    // Done before the test for empty text, so a call without text can still be used to fill a
    // rectangle.
    if (lprect && (options & ETO_OPAQUE))
        FillColor(scope, lprect->left, lprect->top, lprect->right - lprect->left, lprect->bottom - lprect->top,
                  dc->BkColor);
    if (!lpString || c == 0)
        return TRUE;
    if (lprect && (options & ETO_CLIPPED))
    {
        cairo_rectangle(scope.Cr(), lprect->left, lprect->top, lprect->right - lprect->left,
                        lprect->bottom - lprect->top);
        // The clip comes after the rectangle's fill and limits what is drawn from here on: the
        // text and its own background.
        cairo_clip(scope.Cr());
    }
    gdi::TextLayout layout(*dc->Font, std::string(lpString, c), true);
    // The text gets a background of its own only when the rectangle has not already been painted
    // with the same colour.
    if (dc->BkMode == OPAQUE && !(lprect && (options & ETO_OPAQUE)))
    {
        const SIZE size = layout.Size();
        const auto& metrics = dc->Font->Metrics();
        FillColor(scope, x, y, size.cx, std::max<int>(size.cy, metrics.Ascent + metrics.Descent), dc->BkColor);
    }
    layout.Draw(scope.Cr(), x, y, dc->TextColor);
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR lpString, int c)
{
    // The count becomes unsigned below, where a negative one would turn into a huge length.
    if (c < 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ExtTextOut(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}

int DrawText(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc || !lprc)
        return 0;
    std::string text = TextOf(lpchText, cchText);
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    const bool wrap = (format & DT_WORDBREAK) && !singleLine;
    const bool ellipsis = (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0;
    std::pair<int, int> underlined{-1, -1};
    if (!(format & DT_NOPREFIX))
        underlined = StripPrefixes(text);
    NormaliseLineBreaks(text, singleLine);

    gdi::TextLayout textLayout(*dc->Font, text, singleLine);
    if (underlined.first >= 0)
        textLayout.Underline(underlined.first, underlined.second);
    PangoLayout* layout = textLayout.Layout();

    const int rectWidth = std::max<LONG>(0, lprc->right - lprc->left);
    const int rectHeight = std::max<LONG>(0, lprc->bottom - lprc->top);
    // Pango gets a width only when it has to wrap or shorten the text. When measuring, an ellipsis
    // alone doesn't count, so the text's full width is reported.
    const bool boxed = wrap || (ellipsis && !(format & DT_CALCRECT));
    if (boxed)
    {
        // Pango measures in units of 1/PANGO_SCALE pixel.
        pango_layout_set_width(layout, rectWidth * PANGO_SCALE);
        if (wrap)
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        if (ellipsis)
        {
            pango_layout_set_ellipsize(layout,
                                       (format & DT_PATH_ELLIPSIS) ? PANGO_ELLIPSIZE_MIDDLE : PANGO_ELLIPSIZE_END);
            if (wrap)
                pango_layout_set_height(layout, rectHeight * PANGO_SCALE); // last line that fits gets the "..."
        }
    }
    PangoAlignment alignment = PANGO_ALIGN_LEFT;
    if (format & DT_CENTER)
        alignment = PANGO_ALIGN_CENTER;
    else if (format & DT_RIGHT)
        alignment = PANGO_ALIGN_RIGHT;
    // Set even without a width, so that the lines of a multi-line text align with one another; the
    // block as a whole is placed further down.
    if (!(format & DT_CALCRECT))
        pango_layout_set_alignment(layout, alignment);

    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    const int textWidth = logical.width;
    // Empty text still counts as one line of the font.
    const int textHeight = text.empty() ? (dc->Font->Metrics().Ascent + dc->Font->Metrics().Descent) : logical.height;

    // Measuring moves only the right and bottom edges and returns before anything is drawn.
    if (format & DT_CALCRECT)
    {
        lprc->right = lprc->left + textWidth;
        lprc->bottom = lprc->top + textHeight;
        return textHeight;
    }

    // Where the block goes: inside the rectangle when Pango aligned it, else placed here.
    int x = lprc->left;
    // In a rectangle from 100 to 300, text 50 wide starts at 100 + (200 - 50) / 2 = 175 when
    // centred and at 250 when right-aligned.
    if (!boxed)
    {
        if (format & DT_CENTER)
            x = lprc->left + (rectWidth - textWidth) / 2;
        else if (format & DT_RIGHT)
            x = lprc->right - textWidth;
    }
    int y = lprc->top;
    // Vertical placement applies to single-line text only; other text starts at the top.
    if (singleLine && (format & DT_VCENTER))
        y = lprc->top + (rectHeight - textHeight) / 2;
    else if (singleLine && (format & DT_BOTTOM))
        y = lprc->bottom - textHeight;

    gdi::DrawScope scope(*dc);
    if (!(format & DT_NOCLIP))
    {
        cairo_rectangle(scope.Cr(), lprc->left, lprc->top, rectWidth, rectHeight);
        cairo_clip(scope.Cr());
    }
    // In a boxed layout x is the rectangle's left edge, and logical.x is how far Pango's alignment
    // moved the text from there, so the background lies behind the text itself.
    if (dc->BkMode == OPAQUE && !text.empty())
        FillColor(scope, x + (boxed ? logical.x : 0), y, textWidth, textHeight, dc->BkColor);
    if (!text.empty())
        textLayout.Draw(scope.Cr(), x, y, dc->TextColor);
    // The distance from the rectangle's top to the text's bottom: text 16 high centred in a height
    // of 40 starts 12 down and returns 28.
    return (y - lprc->top) + textHeight;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR lpString, int c, SIZE* psizl)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc || !psizl || c < 0 || (!lpString && c > 0))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto& metrics = dc->Font->Metrics();
    // No string is built for a count of 0, since the pointer may then be null. The height below
    // comes from the font, so it is the same for any text.
    psizl->cx = c == 0 ? 0 : gdi::TextLayout(*dc->Font, std::string(lpString, static_cast<size_t>(c)), true).Size().cx;
    psizl->cy = metrics.Ascent + metrics.Descent;
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* lptm)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc || !lptm)
        return FALSE;
    const HFONT__& font = *dc->Font;
    const auto& metrics = font.Metrics();
    TEXTMETRIC tm;
    tm.tmAscent = metrics.Ascent;
    tm.tmDescent = metrics.Descent;
    tm.tmHeight = metrics.Ascent + metrics.Descent;
    // The part of the line height beyond the em size: an ascent of 12, a descent of 4 and an em of
    // 13 give 3. It is held at 0 for fonts whose em is taller than their line.
    tm.tmInternalLeading = std::max(0, tm.tmHeight - static_cast<LONG>(std::lround(metrics.EmPixels)));
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = metrics.AveCharWidth;
    tm.tmMaxCharWidth = metrics.MaxCharWidth;
    // A font created without a preferred weight reports the normal one.
    tm.tmWeight = font.Log.lfWeight == FW_DONTCARE ? FW_NORMAL : font.Log.lfWeight;
    tm.tmItalic = font.Log.lfItalic;
    tm.tmUnderlined = font.Log.lfUnderline;
    tm.tmStruckOut = font.Log.lfStrikeOut;
    tm.tmPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    tm.tmCharSet = font.Log.lfCharSet;
    *lptm = tm;
    return TRUE;
}
