#pragma once
// Owning holders for Cairo and Pango objects, so every reference taken is released on all paths.

#include "win/WinTypes.h"

#include <cairo.h>
#include <pango/pangocairo.h>

// GLib defines TRUE and FALSE as macros; the platform's own constants are meant.
#undef TRUE
#undef FALSE

#include <memory>

namespace gdi
{
struct CairoSurfaceRelease
{
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoContextRelease
{
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct CairoRegionRelease
{
    void operator()(cairo_region_t* r) const { cairo_region_destroy(r); }
};
struct CairoPatternRelease
{
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
struct CairoPathRelease
{
    void operator()(cairo_path_t* p) const { cairo_path_destroy(p); }
};
struct GObjectRelease
{
    void operator()(void* o) const { g_object_unref(o); }
};
struct PangoFontDescriptionRelease
{
    void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
struct PangoAttrListRelease
{
    void operator()(PangoAttrList* l) const { pango_attr_list_unref(l); }
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceRelease>;
using ContextPtr = std::unique_ptr<cairo_t, CairoContextRelease>;
using RegionPtr = std::unique_ptr<cairo_region_t, CairoRegionRelease>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, CairoPatternRelease>;
using PathPtr = std::unique_ptr<cairo_path_t, CairoPathRelease>;
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectRelease>;
using PangoContextPtr = std::unique_ptr<PangoContext, GObjectRelease>;
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, PangoFontDescriptionRelease>;
using AttrListPtr = std::unique_ptr<PangoAttrList, PangoAttrListRelease>;

// A new reference on a surface, held.
inline SurfacePtr ReferenceSurface(cairo_surface_t* s)
{
    return SurfacePtr(cairo_surface_reference(s));
}

// An image surface of the given size in 32-bit premultiplied ARGB, cleared to zero; null when
// the size is negative or the memory cannot be had.
SurfacePtr CreateArgbSurface(int width, int height);
} // namespace gdi
