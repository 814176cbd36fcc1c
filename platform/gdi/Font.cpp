/*
 * Creates fonts from LOGFONT data and works out their Pango description and pixel metrics on
 * demand. The first call to Description or Metrics runs Resolve, once per font, and later calls
 * reuse its results. Measuring goes through a Pango context private to the calling thread, whose
 * antialiasing is set anew at each request.
 */
#include "gdi/Font.h"

#include "gdi/FontConfiguration.h"
#include "gdi/FontFaces.h"
#include "win/LastError.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace gdi
{
LOGFONT DefaultLogFont()
{
    LOGFONT lf;
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    std::strncpy(lf.lfFaceName, DefaultFaceName, LF_FACESIZE - 1);
    return lf;
}

// The context is borrowed and belongs to the calling thread. A later call with the other flag
// changes this same context, so ask for it again before each use.
PangoContext* ThreadPangoContext(bool antialias)
{
    struct ThreadContext
    {
        PangoContextPtr Context;
        cairo_font_options_t* Options = nullptr;
        ThreadContext()
        {
            // Each thread gets its own font map: Pango font maps are not shared across threads.
            Context.reset(pango_font_map_create_context(ThreadFontMap()));
            Options = cairo_font_options_create();
            cairo_font_options_set_hint_metrics(Options, CAIRO_HINT_METRICS_ON);
            cairo_font_options_set_hint_style(Options, CAIRO_HINT_STYLE_SLIGHT);
        }
        // Options is a raw Cairo object, unlike Context, and has to be freed by hand.
        ~ThreadContext() { cairo_font_options_destroy(Options); }
    };
    thread_local ThreadContext context;
    cairo_font_options_set_antialias(context.Options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    pango_cairo_context_set_font_options(context.Context.get(), context.Options);
    return context.Context.get();
}
} // namespace gdi

namespace
{
gdi::FontDescriptionPtr MakeDescription(const LOGFONT& lf, double pixels)
{
    gdi::FontDescriptionPtr desc(pango_font_description_new());
    // The length is bounded in case the name fills the array without a terminator.
    std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    pango_font_description_set_family(desc.get(), gdi::ResolveFaceName(face).c_str());
    // FW_DONTCARE is zero and would otherwise be clamped to 100, the thinnest weight.
    int weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : static_cast<int>(lf.lfWeight);
    pango_font_description_set_weight(desc.get(), static_cast<PangoWeight>(std::clamp(weight, 100, 1000)));
    pango_font_description_set_style(desc.get(), lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // An absolute size bypasses the resolution scaling of point sizes; 12 pixels become 12288
    // Pango units.
    pango_font_description_set_absolute_size(desc.get(), pixels * PANGO_SCALE);
    return desc;
}

void ReadMetrics(const PangoFontDescription* desc, bool antialias, gdi::FontMetrics& out)
{
    PangoContext* context = gdi::ThreadPangoContext(antialias);
    PangoFontMetrics* metrics = pango_context_get_metrics(context, desc, nullptr);
    // Ascent and descent round up so that a line's height does not cut into the glyphs.
    out.Ascent = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(metrics));
    out.Descent = PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(metrics));
    out.AveCharWidth = PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(metrics));
    // An estimate of twice the average, doubled before rounding: an average of 6.5 pixels gives 7
    // and 13.
    out.MaxCharWidth = std::max(out.AveCharWidth,
                                PANGO_PIXELS(2 * pango_font_metrics_get_approximate_char_width(metrics)));
    pango_font_metrics_unref(metrics);
}
} // namespace

void HFONT__::Resolve() const
{
    const double defaultPixels = 12;
    // A negative height is the em size, zero means the default, and a positive one is a cell
    // height, used as a first guess for the em.
    double pixels = Log.lfHeight < 0 ? -static_cast<double>(Log.lfHeight)
                                     : (Log.lfHeight == 0 ? defaultPixels : static_cast<double>(Log.lfHeight));
    FDescription = MakeDescription(Log, pixels);
    ReadMetrics(FDescription.get(), Antialiased(), FMetrics);
    if (Log.lfHeight > 0)
    {
        // A cell height: scale the em so that ascent plus descent comes to the height asked for.
        const int cell = FMetrics.Ascent + FMetrics.Descent;
        if (cell > 0)
        {
            // Scales the em by wanted over measured height: 16 wanted with a measured cell of 20
            // gives 16 * 16 / 20 = 12.8. Rounding in the metrics can still leave a small
            // difference.
            pixels = pixels * pixels / cell;
            FDescription = MakeDescription(Log, pixels);
            ReadMetrics(FDescription.get(), Antialiased(), FMetrics);
        }
    }
    FMetrics.EmPixels = pixels;
}

const PangoFontDescription* HFONT__::Description() const
{
    // Shares its flag with Metrics, so whichever is called first does the work and concurrent
    // callers wait for it.
    std::call_once(FResolved, [this] { Resolve(); });
    return FDescription.get();
}

const gdi::FontMetrics& HFONT__::Metrics() const
{
    std::call_once(FResolved, [this] { Resolve(); });
    return FMetrics;
}

int HFONT__::Describe(int cbBuffer, LPVOID lpvObject) const
{
    // A null buffer asks for the size needed; a buffer that is too small gets nothing written and
    // returns 0.
    if (!lpvObject)
        return sizeof(LOGFONT);
    if (cbBuffer < static_cast<int>(sizeof(LOGFONT)))
        return 0;
    std::memcpy(lpvObject, &Log, sizeof(LOGFONT));
    return sizeof(LOGFONT);
}

HFONT CreateFontIndirect(const LOGFONT* lplf)
{
    if (!lplf)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LOGFONT lf = *lplf;
    // Cuts an overlong name in the local copy, leaving the caller's structure untouched.
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return gdi::MakeObject<HFONT__>(lf);
}

HFONT CreateFont(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                 DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                 DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName)
{
    LOGFONT lf;
    lf.lfHeight = cHeight;
    lf.lfWidth = cWidth;
    lf.lfEscapement = cEscapement;
    lf.lfOrientation = cOrientation;
    lf.lfWeight = cWeight;
    // Compared with zero rather than cast, since a value such as 0x100 would become 0 in a byte.
    lf.lfItalic = bItalic ? 1 : 0;
    lf.lfUnderline = bUnderline ? 1 : 0;
    lf.lfStrikeOut = bStrikeOut ? 1 : 0;
    lf.lfCharSet = static_cast<BYTE>(iCharSet);
    lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    lf.lfQuality = static_cast<BYTE>(iQuality);
    lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
    if (pszFaceName)
        std::strncpy(lf.lfFaceName, pszFaceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}
