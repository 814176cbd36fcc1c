#pragma once
// Fonts: a logical font description turned into a Pango font. The height follows the platform's
// sign rule: negative = character (em) height in pixels, positive = cell height (ascent plus
// descent) in pixels, zero = the default size. The face name goes through the project's face table
// (FontFaces.h); an empty one means "DejaVu Sans".

#include "gdi/CairoHandles.h"
#include "gdi/GdiObject.h"

#include <mutex>

namespace gdi
{
// Pixel metrics of a font, rounded the way text cells are laid out.
struct FontMetrics
{
    int Ascent = 0;
    int Descent = 0;
    int AveCharWidth = 0;
    int MaxCharWidth = 0;
    double EmPixels = 0;
};

// The font a fresh device context uses.
LOGFONT DefaultLogFont();

// The face used when a font names none.
inline constexpr const char* DefaultFaceName = "DejaVu Sans";
} // namespace gdi

struct HFONT__ : HGDIOBJ__
{
    explicit HFONT__(const LOGFONT& lf) : Log(lf) {}

    DWORD ObjectType() const override { return OBJ_FONT; }
    int Describe(int cbBuffer, LPVOID lpvObject) const override;

    // The Pango description at the resolved pixel size (owned by the font).
    const PangoFontDescription* Description() const;
    const gdi::FontMetrics& Metrics() const;
    bool Antialiased() const { return Log.lfQuality != NONANTIALIASED_QUALITY; }

    const LOGFONT Log;

private:
    void Resolve() const;

    mutable std::once_flag FResolved;
    mutable gdi::FontDescriptionPtr FDescription;
    mutable gdi::FontMetrics FMetrics;
};

namespace gdi
{
// The Pango context of the calling thread that all text of this layer is laid out in.
PangoContext* ThreadPangoContext(bool antialias);
} // namespace gdi

HFONT CreateFontIndirect(const LOGFONT* lplf);
HFONT CreateFont(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                 DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                 DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName);
