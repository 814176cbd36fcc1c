/*
 * Draws shapes, pictures and text with Cairo and Pango on the surface of a device context or an
 * image. Drawing opens a Scope, which turns the stored settings into Cairo state and takes them
 * back when it ends. Shapes become a GraphicsPath and finish in FillCurrentPath or DrawPath, and
 * the picture overloads finish in DrawImageMapped. Text drawing and measuring both go through
 * Place, so they work from the same layout. A failed construction leaves FCr null, which the
 * drawing routines test before they touch Cairo.
 */
#include "gdi/GdiPlusGraphics.h"

#include "gdi/DeviceContext.h"
#include "gdi/DrawScope.h"
#include "gdi/Font.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Gdiplus
{
// One drawing call's Cairo set-up: clip, coordinates, antialiasing, and for vector geometry the
// half-pixel shift that puts pixel centres on whole coordinates.
class Graphics::Scope
{
public:
    // Two clips are intersected here, each under its own matrix: the context's in device pixels,
    // then the user's in world coordinates. Cairo transforms points as they are added to a path,
    // so each matrix has to be in place before its rectangles.
    Scope(const Graphics& g, bool vector) : FCr(g.FCr.get())
    {
        cairo_save(FCr);
        // cairo_clip can only narrow a clip, so building starts from the whole surface.
        cairo_reset_clip(FCr);
        if (g.FDeviceClip)
        {
            cairo_set_matrix(FCr, &g.FDeviceToSurface);
            const int n = cairo_region_num_rectangles(g.FDeviceClip.get());
            for (int i = 0; i < n; ++i)
            {
                cairo_rectangle_int_t r;
                cairo_region_get_rectangle(g.FDeviceClip.get(), i, &r);
                cairo_rectangle(FCr, r.x, r.y, r.width, r.height);
            }
            // A region without rectangles leaves the path empty, and clipping to an empty path
            // shuts out all drawing, as an empty region should.
            cairo_clip(FCr);
        }
        cairo_set_matrix(FCr, &g.FWorldToSurface);
        if (!g.FClip.IsInfinite())
        {
            // A region cut out of the infinite one reaches farther than Cairo's fixed-point
            // coordinates do; no surface is that large, so its rectangles are cut to a size that is.
            constexpr int Reach = 1 << 22;
            const int n = cairo_region_num_rectangles(g.FClip.Pixels());
            for (int i = 0; i < n; ++i)
            {
                cairo_rectangle_int_t r;
                cairo_region_get_rectangle(g.FClip.Pixels(), i, &r);
                // With x = -10000000 and width 10000100, left becomes -4194304 and right 100. A
                // rectangle wholly beyond the reach ends with right <= left and is dropped.
                const int left = std::max(r.x, -Reach), top = std::max(r.y, -Reach);
                const int right = std::min(r.x + r.width, Reach), bottom = std::min(r.y + r.height, Reach);
                if (right > left && bottom > top)
                    cairo_rectangle(FCr, left, top, right - left, bottom - top);
            }
            cairo_clip(FCr);
        }
        // The path is not part of what cairo_save keeps, so a current point left by an earlier
        // call, such as the cairo_move_to of DrawString, would otherwise remain in this one.
        cairo_new_path(FCr);
        // The shift follows the clips so that these stay on pixel edges. Under an identity matrix,
        // a line one pixel wide at y = 3 then fills the row from 3 to 4 instead of half of two
        // rows.
        if (vector && g.FPixelOffset != PixelOffsetModeHalf && g.FPixelOffset != PixelOffsetModeHighQuality)
            cairo_translate(FCr, 0.5, 0.5);
        cairo_set_antialias(FCr, g.Antialiased() ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
        cairo_set_operator(FCr, CAIRO_OPERATOR_OVER);
    }
    ~Scope() { cairo_restore(FCr); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    cairo_t* Cr() const { return FCr; }

private:
    // Borrowed from the Graphics, which must outlive the Scope.
    cairo_t* FCr;
};

// A finished layout and the world position of its top left corner. Text is the caller's string
// after cutting to length; the layout holds its own validated copy, which can differ in bytes, so
// Pango's byte indices belong to pango_layout_get_text and not to Text.
struct Graphics::PlacedText
{
    gdi::LayoutPtr Layout;
    double X = 0;
    double Y = 0;
    std::string Text;
};

// The matrices and the clip are taken once, here. A later change of the context's clip does not
// reach this object, because the region is copied.
Graphics::Graphics(HDC hdc)
{
    // cairo_matrix_t has no initial value of its own, so both are set before the early return can
    // leave them undefined.
    cairo_matrix_init_identity(&FWorldToSurface);
    cairo_matrix_init_identity(&FDeviceToSurface);
    auto dc = gdi::LookupDC(hdc);
    if (!dc)
    {
        FStatus = InvalidParameter;
        return;
    }
    FSurface = gdi::ReferenceSurface(dc->Surface.get());
    FCr.reset(cairo_create(FSurface.get()));
    FWorldToSurface = gdi::LogicalToSurface(*dc);
    FDeviceToSurface = gdi::OrientationMatrix(dc->Height(), dc->BottomUp);
    if (dc->Clip)
        FDeviceClip.reset(cairo_region_copy(dc->Clip.get()));
}

// Both matrices stay identity and there is no device clip, so world coordinates are the image's
// surface pixels.
Graphics::Graphics(Image* image)
{
    cairo_matrix_init_identity(&FWorldToSurface);
    cairo_matrix_init_identity(&FDeviceToSurface);
    if (!image || !image->Surface())
    {
        FStatus = InvalidParameter;
        return;
    }
    FSurface = gdi::ReferenceSurface(image->Surface());
    FCr.reset(cairo_create(FSurface.get()));
}

// The mode is only recorded; the next Scope reads it through Antialiased(). A refused mode leaves
// the previous one in force.
Status Graphics::SetSmoothingMode(SmoothingMode mode)
{
    if (mode == SmoothingModeInvalid)
        return InvalidParameter;
    FSmoothing = mode;
    return Ok;
}

// Takes any value, since Filter() has a default for modes it does not list. It matters only for
// pictures whose source and destination sizes differ.
Status Graphics::SetInterpolationMode(InterpolationMode mode)
{
    FInterpolation = mode;
    return Ok;
}

// Read by Scope for vector geometry only; pictures and text are not moved by it.
Status Graphics::SetPixelOffsetMode(PixelOffsetMode mode)
{
    FPixelOffset = mode;
    return Ok;
}

// Read by Place, so it affects measuring as well as drawing.
Status Graphics::SetTextRenderingHint(TextRenderingHint hint)
{
    FTextHint = hint;
    return Ok;
}

// Nothing is stored. Coordinates are pixels throughout, so the two units accepted here change
// nothing and others are refused.
Status Graphics::SetPageUnit(Unit unit)
{
    return unit == UnitPixel || unit == UnitDisplay ? Ok : NotImplemented;
}

// Finishes pending Cairo drawing so that code reading the pixels directly sees it. Without a
// surface there is nothing to finish, and the result is still Ok.
Status Graphics::Flush()
{
    if (FSurface)
        cairo_surface_flush(FSurface.get());
    return Ok;
}

Status Graphics::Clear(const Color& color)
{
    if (!FCr)
        return FStatus;
    Scope scope(*this, false);
    // SOURCE replaces pixels instead of blending, so a transparent colour erases what was there.
    // It must follow the Scope, which sets OVER; the clips still apply.
    cairo_set_operator(scope.Cr(), CAIRO_OPERATOR_SOURCE);
    SetSourceColor(scope.Cr(), color);
    cairo_paint(scope.Cr());
    return Ok;
}

// Shared end of the fill calls. The fillMode argument decides the rule; the path's own mode is not
// consulted here.
Status Graphics::FillCurrentPath(const Brush* brush, FillMode fillMode, const GraphicsPath* path)
{
    if (!FCr)
        return FStatus;
    if (!brush || !path)
        return InvalidParameter;
    Scope scope(*this, true);
    path->AppendTo(scope.Cr());
    // Rule and source may follow the path because Cairo reads them only in cairo_fill, which also
    // clears the path.
    cairo_set_fill_rule(scope.Cr(), fillMode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    brush->Apply(scope.Cr());
    cairo_fill(scope.Cr());
    return Ok;
}

// Going through a path gives rectangles the same pixel offset and antialiasing as other shapes.
Status Graphics::FillRectangle(const Brush* brush, const RectF& rect)
{
    GraphicsPath path;
    path.AddRectangle(rect);
    return FillCurrentPath(brush, FillModeAlternate, &path);
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
{
    return FillRectangle(brush, RectF(x, y, width, height));
}

Status Graphics::FillRectangle(const Brush* brush, const Rect& rect)
{
    return FillRectangle(brush, RectF(REAL(rect.X), REAL(rect.Y), REAL(rect.Width), REAL(rect.Height)));
}

// The outline runs along the rectangle's edges, so with a centred pen one pixel wide a width of 10
// touches 11 pixel columns.
Status Graphics::DrawRectangle(const Pen* pen, const RectF& rect)
{
    GraphicsPath path;
    path.AddRectangle(rect);
    return DrawPath(pen, &path);
}

Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height)
{
    return DrawRectangle(pen, RectF(x, y, width, height));
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
{
    GraphicsPath path;
    path.AddLine(x1, y1, x2, y2);
    return DrawPath(pen, &path);
}

// Points that AddLines refuses are reported before the context is tested, so they give
// InvalidParameter even on an object whose construction failed.
Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count)
{
    GraphicsPath path;
    if (path.AddLines(points, count) != Ok)
        return InvalidParameter;
    return DrawPath(pen, &path);
}

// The same mode goes to the path and to FillCurrentPath; the latter is the one that sets Cairo's
// rule.
Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode fillMode)
{
    GraphicsPath path(fillMode);
    if (path.AddPolygon(points, count) != Ok)
        return InvalidParameter;
    return FillCurrentPath(brush, fillMode, &path);
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count)
{
    GraphicsPath path;
    if (path.AddPolygon(points, count) != Ok)
        return InvalidParameter;
    return DrawPath(pen, &path);
}

// A size that AddEllipse refuses becomes InvalidParameter whatever status it returned.
Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
{
    GraphicsPath path;
    if (path.AddEllipse(x, y, width, height) != Ok)
        return InvalidParameter;
    return FillCurrentPath(brush, FillModeAlternate, &path);
}

Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height)
{
    GraphicsPath path;
    if (path.AddEllipse(x, y, width, height) != Ok)
        return InvalidParameter;
    return DrawPath(pen, &path);
}

// The angles go to AddPie unchanged, and a refused shape draws nothing.
Status Graphics::FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    GraphicsPath path;
    if (path.AddPie(x, y, width, height, startAngle, sweepAngle) != Ok)
        return InvalidParameter;
    return FillCurrentPath(brush, FillModeAlternate, &path);
}

// The null test only guards the read of the mode; FillCurrentPath then reports the null path.
Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path)
{
    return FillCurrentPath(brush, path ? path->GetFillMode() : FillModeAlternate, path);
}

// Shared end of the outline calls. The Scope is opened only after the arguments pass, so a refused
// call leaves Cairo untouched.
Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path)
{
    if (!FCr)
        return FStatus;
    if (!pen || !path)
        return InvalidParameter;
    Scope scope(*this, true);
    path->AppendTo(scope.Cr());
    pen->Stroke(scope.Cr(), path);
    return Ok;
}

// The destination takes the picture's own width and height, so DrawImageMapped sees equal sizes
// and copies with the nearest filter.
Status Graphics::DrawImage(Image* image, REAL x, REAL y)
{
    if (!image)
        return InvalidParameter;
    return DrawImage(image, x, y, REAL(image->GetWidth()), REAL(image->GetHeight()));
}

Status Graphics::DrawImage(Image* image, const RectF& dest)
{
    // Tested here because the size is read before DrawImageMapped makes its own check.
    if (!image)
        return InvalidParameter;
    return DrawImageMapped(image, dest, RectF(0, 0, REAL(image->GetWidth()), REAL(image->GetHeight())), nullptr);
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height)
{
    return DrawImage(image, RectF(x, y, width, height));
}

// The source rectangle can only be given in pixels. Null attributes mean no colour change.
Status Graphics::DrawImage(Image* image, const RectF& dest, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                           Unit srcUnit, const ImageAttributes* attributes)
{
    if (srcUnit != UnitPixel)
        return NotImplemented;
    return DrawImageMapped(image, dest, RectF(srcx, srcy, srcwidth, srcheight), attributes);
}

Status Graphics::DrawImage(Image* image, const Rect& dest, INT srcx, INT srcy, INT srcwidth, INT srcheight,
                           Unit srcUnit, const ImageAttributes* attributes)
{
    return DrawImage(image, RectF(REAL(dest.X), REAL(dest.Y), REAL(dest.Width), REAL(dest.Height)), REAL(srcx),
                     REAL(srcy), REAL(srcwidth), REAL(srcheight), srcUnit, attributes);
}

namespace
{
// True when the matrix only scales alpha; the factor is returned.
bool AlphaOnly(const ColorMatrix& m, double& alpha)
{
    // The comparison is exact, so a matrix off by a rounding error takes the slower per-pixel
    // route. alpha is written only on success; on false the caller's value stands, and
    // DrawImageMapped relies on that to paint a recoloured copy at 1.0.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
        {
            if (r == 3 && c == 3)
                continue;
            const REAL expected = (r == c) ? 1.0f : 0.0f;
            if (m.m[r][c] != expected)
                return false;
        }
    alpha = std::clamp(static_cast<double>(m.m[3][3]), 0.0, 1.0);
    return true;
}

// The source picture with a colour matrix applied to every pixel.
gdi::SurfacePtr Transformed(cairo_surface_t* source, const ColorMatrix& m)
{
    // The pixels are read directly below, so drawing Cairo still holds back must reach them first.
    cairo_surface_flush(source);
    const int w = cairo_image_surface_get_width(source);
    const int h = cairo_image_surface_get_height(source);
    gdi::SurfacePtr out = gdi::CreateArgbSurface(w, h);
    if (!out)
        return nullptr;
    cairo_surface_flush(out.get());
    for (int y = 0; y < h; ++y)
    {
        const std::uint32_t* in = gdi::PixelRow(source, y, false);
        std::uint32_t* o = gdi::PixelRow(out.get(), y, false);
        for (int x = 0; x < w; ++x)
        {
            const std::uint32_t p = in[x];
            // Cairo stores colours multiplied by alpha, while the matrix works on plain ones. The
            // pixel 0x80400000 has alpha 128/255 and stored red 64/255, which gives a plain red of
            // 0.5.
            const double a = (p >> 24) / 255.0;
            double v[4] = {0, 0, 0, a};
            // At alpha 0 the division is impossible, so the colour counts as black. The matrix can
            // still make such a pixel visible through its constant row.
            if (a > 0)
            {
                v[0] = ((p >> 16) & 0xFF) / 255.0 / a;
                v[1] = ((p >> 8) & 0xFF) / 255.0 / a;
                v[2] = (p & 0xFF) / 255.0 / a;
            }
            double r[4];
            // The pixel is a row vector: output c gathers column c, and row 4 adds a constant. In
            // an identity matrix with m[4][0] = 0.2, red 0.5 becomes 0.7. The clamp also keeps
            // each stored colour from exceeding its alpha, as Cairo's format requires.
            for (int c = 0; c < 4; ++c)
                r[c] = std::clamp(v[0] * m.m[0][c] + v[1] * m.m[1][c] + v[2] * m.m[2][c] + v[3] * m.m[3][c] + m.m[4][c],
                                  0.0, 1.0);
            // Multiplies by the new alpha again: colour 0.5 at alpha 0.5 is stored as 64.
            auto ch = [&](double c) { return static_cast<std::uint32_t>(std::lround(c * r[3] * 255)); };
            o[x] = (static_cast<std::uint32_t>(std::lround(r[3] * 255)) << 24) | (ch(r[0]) << 16) | (ch(r[1]) << 8) |
                   ch(r[2]);
        }
    }
    // The pixels were written without Cairo's knowledge, so it must be told before the surface
    // serves as a source.
    cairo_surface_mark_dirty(out.get());
    return out;
}

// Modes not listed, bilinear among them, get CAIRO_FILTER_GOOD.
cairo_filter_t Filter(InterpolationMode mode)
{
    switch (mode)
    {
    case InterpolationModeNearestNeighbor:
        return CAIRO_FILTER_NEAREST;
    case InterpolationModeHighQuality:
    case InterpolationModeHighQualityBicubic:
    case InterpolationModeBicubic:
        return CAIRO_FILTER_BEST;
    default:
        return CAIRO_FILTER_GOOD;
    }
}
} // namespace

// Paints the source rectangle of the picture onto dest. An empty source is an error, while a
// destination of zero width or height succeeds and draws nothing. Negative destination sizes are
// let through: the scale turns negative and the picture comes out mirrored.
Status Graphics::DrawImageMapped(Image* image, const RectF& dest, const RectF& source,
                                 const ImageAttributes* attributes)
{
    if (!FCr)
        return FStatus;
    if (!image || !image->Surface() || source.Width <= 0 || source.Height <= 0)
        return InvalidParameter;
    if (dest.Width == 0 || dest.Height == 0)
        return Ok;
    cairo_surface_t* picture = image->Surface();
    // Makes Cairo drop what it may have cached, in case the pixels were written directly since.
    cairo_surface_mark_dirty(picture);
    double alpha = 1.0;
    gdi::SurfacePtr adjusted;
    // A matrix that only scales alpha needs no copy, as the factor goes to cairo_paint_with_alpha.
    // Other matrices produce a recoloured copy, which adjusted owns while picture points to it.
    if (attributes && attributes->Matrix() && !AlphaOnly(*attributes->Matrix(), alpha))
    {
        adjusted = Transformed(picture, *attributes->Matrix());
        if (!adjusted)
            return OutOfMemory;
        picture = adjusted.get();
    }
    Scope scope(*this, false);
    cairo_t* cr = scope.Cr();
    gdi::PatternPtr pattern(cairo_pattern_create_for_surface(picture));
    cairo_matrix_t m;
    // A pattern matrix leads from destination to source, and the step added last acts first. With
    // source x 10, width 20 and destination x 100, width 40, the point x = 120 gives (120 - 100) *
    // 0.5 + 10 = 20.
    cairo_matrix_init_translate(&m, source.X, source.Y);
    cairo_matrix_scale(&m, source.Width / dest.Width, source.Height / dest.Height);
    cairo_matrix_translate(&m, -dest.X, -dest.Y);
    cairo_pattern_set_matrix(pattern.get(), &m);
    // Equal sizes need no smoothing, so pixels are copied as they are. Only the two rectangles are
    // compared; scaling in the world matrix does not count.
    const bool scaled = std::abs(dest.Width - source.Width) > 1e-3 || std::abs(dest.Height - source.Height) > 1e-3;
    cairo_pattern_set_filter(pattern.get(), scaled ? Filter(FInterpolation) : CAIRO_FILTER_NEAREST);
    // Repeats the picture's edge pixels, so that a filter reaching past the edge does not mix in
    // transparency and fade the border.
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern.get());
    cairo_rectangle(cr, dest.X, dest.Y, dest.Width, dest.Height);
    // Clip and paint replace a fill because cairo_fill takes no alpha. The clip narrows the
    // Scope's own and ends with it.
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
    return Ok;
}

// Lays out the text and finds where its top left corner goes. With fromPoint, layoutRect supplies
// only an origin: there is no wrapping, and the text is aligned about that point. The font must
// not be null; the callers check it.
Graphics::PlacedText Graphics::Place(const std::string& text, INT length, const Font* font, const RectF& layoutRect,
                                     const StringFormat* format, bool fromPoint) const
{
    PlacedText placed;
    placed.Text = text;
    if (length >= 0)
    {
        // length counts characters but the string is cut in bytes, so the end is found by walking
        // the UTF-8. A length of 1 keeps two bytes of a text starting with an accented letter
        // stored in two. Lengths beyond the text keep all of it, as negative ones do.
        const gchar* end = g_utf8_offset_to_pointer(text.c_str(),
                                                    std::min<glong>(length, g_utf8_strlen(text.c_str(), -1)));
        placed.Text = std::string(text.c_str(), static_cast<size_t>(end - text.c_str()));
    }
    // The text hint alone decides this; the smoothing mode has no part in it. The system default
    // counts as antialiased.
    const bool antialias = FTextHint != TextRenderingHintSingleBitPerPixel &&
                           FTextHint != TextRenderingHintSingleBitPerPixelGridFit;
    placed.Layout.reset(pango_layout_new(gdi::ThreadPangoContext(antialias)));
    PangoLayout* layout = placed.Layout.get();
    pango_layout_set_font_description(layout, font->Description());
    // Pango needs valid UTF-8. Bad bytes become replacement characters in a new string, which can
    // be freed once the layout has its copy.
    gchar* valid = g_utf8_make_valid(placed.Text.data(), static_cast<gssize>(placed.Text.size()));
    pango_layout_set_text(layout, valid, -1);
    g_free(valid);
    // Underline and strikeout are not part of a Pango font description, so they are added as
    // attributes over the whole text.
    gdi::AttrListPtr attrs(pango_attr_list_new());
    if (font->GetStyle() & FontStyleUnderline)
        pango_attr_list_insert(attrs.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font->GetStyle() & FontStyleStrikeout)
        pango_attr_list_insert(attrs.get(), pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attrs.get());

    const StringFormat defaults;
    const StringFormat& f = format ? *format : defaults;
    // A rectangle without width sets no limit: lines then break only where the text itself breaks,
    // and alignment is done by hand below.
    const bool boxed = !fromPoint && layoutRect.Width > 0;
    if (boxed)
    {
        pango_layout_set_width(layout, static_cast<int>(layoutRect.Width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        const auto trimming = f.GetTrimming();
        const bool ellipsis = trimming == StringTrimmingEllipsisCharacter || trimming == StringTrimmingEllipsisWord ||
                              trimming == StringTrimmingEllipsisPath;
        if (ellipsis)
        {
            pango_layout_set_ellipsize(layout, trimming == StringTrimmingEllipsisPath ? PANGO_ELLIPSIZE_MIDDLE
                                                                                      : PANGO_ELLIPSIZE_END);
            // With a height set, text wraps and only what does not fit is ellipsized. Otherwise
            // Pango's default height keeps each paragraph to one ellipsized line, which is what
            // NoWrap needs.
            if (!(f.GetFormatFlags() & StringFormatFlagsNoWrap) && layoutRect.Height > 0)
                pango_layout_set_height(layout, static_cast<int>(layoutRect.Height * PANGO_SCALE));
        }
        // Dropping the width lets long lines run on. With an ellipsis it has to stay, as it tells
        // Pango where to cut.
        if ((f.GetFormatFlags() & StringFormatFlagsNoWrap) && !ellipsis)
            pango_layout_set_width(layout, -1);
    }
    const PangoAlignment alignment = f.GetAlignment() == StringAlignmentCenter ? PANGO_ALIGN_CENTER
                                     : f.GetAlignment() == StringAlignmentFar  ? PANGO_ALIGN_RIGHT
                                                                               : PANGO_ALIGN_LEFT;
    // Even without a width this lines up several lines against the longest one; the block as a
    // whole is moved below.
    pango_layout_set_alignment(layout, alignment);

    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    placed.X = layoutRect.X;
    placed.Y = layoutRect.Y;
    // Pango has already placed the lines inside a box that has a width, so moving them again would
    // shift them twice. The width is read back because NoWrap may have removed it.
    const bool alignedByPango = boxed && pango_layout_get_width(layout) >= 0;
    if (!alignedByPango)
    {
        // For text 80 wide in a box of 200, centring adds 60 and far alignment 120. From a point
        // the span is 0, giving -40 and -80, so the text centres on the point or ends at it.
        const double span = fromPoint ? 0 : layoutRect.Width;
        if (f.GetAlignment() == StringAlignmentCenter)
            placed.X += (span - logical.width) / 2;
        else if (f.GetAlignment() == StringAlignmentFar)
            placed.X += span - logical.width;
    }
    // Pango does not align vertically, so this applies with or without a width. Text 30 high
    // centred in a height of 20 starts 5 above the top.
    const double height = fromPoint ? 0 : layoutRect.Height;
    if (f.GetLineAlignment() == StringAlignmentCenter)
        placed.Y += (height - logical.height) / 2;
    else if (f.GetLineAlignment() == StringAlignmentFar)
        placed.Y += height - logical.height;
    return placed;
}

Status Graphics::DrawString(const std::string& text, INT length, const Font* font, const RectF& layoutRect,
                            const StringFormat* format, const Brush* brush)
{
    if (!FCr)
        return FStatus;
    if (!font || !brush)
        return InvalidParameter;
    PlacedText placed = Place(text, length, font, layoutRect, format, false);
    Scope scope(*this, false);
    cairo_t* cr = scope.Cr();
    // Clipping is the default, also for a null format. A rectangle without area sets no clip, as
    // that would hide text which Place laid out without a limit.
    const bool clip = !(format && (format->GetFormatFlags() & StringFormatFlagsNoClip)) && !layoutRect.IsEmptyArea();
    if (clip)
    {
        cairo_rectangle(cr, layoutRect.X, layoutRect.Y, layoutRect.Width, layoutRect.Height);
        cairo_clip(cr);
    }
    brush->Apply(cr);
    // Pango takes the current point as the layout's top left corner, not as the baseline.
    cairo_move_to(cr, placed.X, placed.Y);
    pango_cairo_show_layout(cr, placed.Layout.get());
    return Ok;
}

Status Graphics::DrawString(const std::string& text, INT length, const Font* font, const PointF& origin,
                            const StringFormat* format, const Brush* brush)
{
    if (!FCr)
        return FStatus;
    if (!font || !brush)
        return InvalidParameter;
    // The zero-sized rectangle only carries the origin, and no clip is added beyond the Scope's.
    PlacedText placed = Place(text, length, font, RectF(origin.X, origin.Y, 0, 0), format, true);
    Scope scope(*this, false);
    brush->Apply(scope.Cr());
    cairo_move_to(scope.Cr(), placed.X, placed.Y);
    pango_cairo_show_layout(scope.Cr(), placed.Layout.get());
    return Ok;
}

// Uses neither the surface nor FCr, so measuring works even after a failed construction.
Status Graphics::MeasureString(const std::string& text, INT length, const Font* font, const RectF& layoutRect,
                               const StringFormat* format, RectF* boundingBox, INT* codepointsFitted,
                               INT* linesFilled) const
{
    if (!font || !boundingBox)
        return InvalidParameter;
    PlacedText placed = Place(text, length, font, layoutRect, format, false);
    PangoRectangle logical;
    // logical.x holds the offset Pango gave to centred or right-aligned lines, so the box adds it
    // to placed.X. After alignment by hand, the shift is already in placed.X.
    pango_layout_get_pixel_extents(placed.Layout.get(), nullptr, &logical);
    // Lines that fit the layout height (all of them when it has none).
    int lines = 0;
    int fittedBytes = 0;
    int visibleHeight = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(placed.Layout.get());
    do
    {
        PangoRectangle line;
        pango_layout_iter_get_line_extents(iter, nullptr, &line);
        const int bottom = PANGO_PIXELS_CEIL(line.y + line.height);
        // The first line counts even when it is too tall, and half a pixel of excess is forgiven.
        // In a height of 30, lines ending at 16 and 32 give one line, since 32 > 30.5.
        if (layoutRect.Height > 0 && lines > 0 && bottom > layoutRect.Height + 0.5)
            break;
        PangoLayoutLine* l = pango_layout_iter_get_line_readonly(iter);
        // Byte index of the line's end in the layout's text, without the paragraph break that may
        // follow.
        fittedBytes = l->start_index + l->length;
        // Caps the height of the returned box, so lines that did not fit add nothing to it.
        visibleHeight = bottom;
        ++lines;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    const char* laid = pango_layout_get_text(placed.Layout.get());
    // Turns the byte index into characters, using the layout's own text because the index refers
    // to that.
    if (codepointsFitted)
        *codepointsFitted = static_cast<INT>(g_utf8_strlen(laid, fittedBytes));
    if (linesFilled)
        *linesFilled = lines;
    *boundingBox = RectF(REAL(placed.X + logical.x), REAL(placed.Y), REAL(logical.width),
                         REAL(std::min(logical.height, visibleHeight)));
    return Ok;
}

Status Graphics::MeasureString(const std::string& text, INT length, const Font* font, const PointF& origin,
                               const StringFormat* format, RectF* boundingBox) const
{
    if (!font || !boundingBox)
        return InvalidParameter;
    // There is no box to fit, so the whole text is measured and the position already includes the
    // alignment about the origin.
    PlacedText placed = Place(text, length, font, RectF(origin.X, origin.Y, 0, 0), format, true);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(placed.Layout.get(), nullptr, &logical);
    *boundingBox = RectF(REAL(placed.X), REAL(placed.Y), REAL(logical.width), REAL(logical.height));
    return Ok;
}

// Entry i of regions receives range i of the format; entries beyond the format's ranges are left
// as they were.
Status Graphics::MeasureCharacterRanges(const std::string& text, INT length, const Font* font, const RectF& layoutRect,
                                        const StringFormat* format, INT regionCount, Region* regions) const
{
    if (!font || !format || !regions || regionCount < format->GetMeasurableCharacterRangeCount())
        return InvalidParameter;
    PlacedText placed = Place(text, length, font, layoutRect, format, false);
    const char* laid = pango_layout_get_text(placed.Layout.get());
    const glong chars = g_utf8_strlen(laid, -1);
    const auto& ranges = format->Ranges();
    for (size_t i = 0; i < ranges.size(); ++i)
    {
        Region& region = regions[i];
        region.MakeEmpty();
        // Ranges are cut to the text: first 3 with length 10 over 5 characters becomes 3 to 5. A
        // range with nothing left keeps the empty region set above.
        const glong first = std::clamp<glong>(ranges[i].First, 0, chars);
        const glong last = std::clamp<glong>(ranges[i].First + ranges[i].Length, 0, chars);
        if (last <= first)
            continue;
        // Pango indexes lines by byte, so the character positions are converted, on the layout's
        // own text.
        const int startByte = static_cast<int>(g_utf8_offset_to_pointer(laid, first) - laid);
        const int endByte = static_cast<int>(g_utf8_offset_to_pointer(laid, last) - laid);
        PangoLayoutIter* iter = pango_layout_get_iter(placed.Layout.get());
        do
        {
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
            // Both ends are half-open, so a line that only touches the range is skipped. In a
            // do-while, continue still runs the condition, so the iterator moves on.
            if (line->start_index >= endByte || line->start_index + line->length <= startByte)
                continue;
            PangoRectangle extents;
            pango_layout_iter_get_line_extents(iter, nullptr, &extents);
            int* xs = nullptr;
            int n = 0;
            // The range is cut to the line because Pango stretches indices beyond it to the
            // layout's edge. xs receives n pairs, several when mixed writing directions split the
            // range, and must be freed here.
            pango_layout_line_get_x_ranges(line, std::max(startByte, line->start_index),
                                           std::min(endByte, line->start_index + line->length), &xs, &n);
            for (int k = 0; k < n; ++k)
            {
                // The values are Pango units from the layout's left edge: a pair 10240, 20480
                // covers 10 to 20 pixels from placed.X. The height is that of the whole line, not
                // of the glyphs.
                const double x0 = placed.X + xs[2 * k] / double(PANGO_SCALE);
                const double x1 = placed.X + xs[2 * k + 1] / double(PANGO_SCALE);
                region.Union(RectF(REAL(x0), REAL(placed.Y + extents.y / double(PANGO_SCALE)), REAL(x1 - x0),
                                   REAL(extents.height / double(PANGO_SCALE))));
            }
            g_free(xs);
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
    }
    return Ok;
}

// Changes only the user's clip, from the next drawing call on. The context's own clip is kept
// apart and still applies, so even a replacing clip cannot reach outside it.
Status Graphics::SetClip(const RectF& rect, CombineMode mode)
{
    return FClip.Combine(Region(rect), mode);
}

Status Graphics::SetClip(const Rect& rect, CombineMode mode)
{
    return FClip.Combine(Region(rect), mode);
}

Status Graphics::SetClip(const Region* region, CombineMode mode)
{
    if (!region)
        return InvalidParameter;
    return FClip.Combine(*region, mode);
}

// Takes only the other object's user clip, not the clip of its device context.
Status Graphics::SetClip(const Graphics* g, CombineMode mode)
{
    if (!g)
        return InvalidParameter;
    return FClip.Combine(g->FClip, mode);
}

// An infinite region makes Scope skip this clip; the context's own clip stays.
Status Graphics::ResetClip()
{
    return FClip.MakeInfinite();
}

// Returns a copy of the user's clip alone, without the context's.
Status Graphics::GetClip(Region* region) const
{
    if (!region)
        return InvalidParameter;
    *region = FClip;
    return Ok;
}
} // namespace Gdiplus
