// Drawing elements of the image-transform object, drawn with Cairo and Pango in the kept pen,
// brush and font (shapes, texts, credits, the timer, the puzzle grid, film strips, snow, a border
// and the overlay picture). Coordinates with metric 3 are fractions of the picture, with metric 0
// pixels. The strength fades the drawing in and out.

#include "gdi/CairoHandles.h"
#include "gdi/FontConfiguration.h"
#include "gdi/FontFaces.h"
#include "media/image/CorlithsPicture.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace corliths
{
namespace
{

// Ties one element, its picture and the paint settings to a Cairo context for the length of one
// ApplyDrawingEffect call. It holds references and a borrowed context, so it must not outlive
// them.
struct Canvas
{
    const Element& E;
    Picture& P;
    const PaintSettings& Paint;
    cairo_t* Cr;
    bool Relative;

    // Scales a horizontal attribute by the picture's width when coordinates are relative: 0.25 on
    // a width of 400 is 100. The default is scaled as well, so it must be in the element's own
    // units.
    double X(const char* Key, double Default = 0) const { return E.Number(Key, Default) * (Relative ? P.Width : 1); }
    double Y(const char* Key, double Default = 0) const { return E.Number(Key, Default) * (Relative ? P.Height : 1); }

    void Color(std::uint32_t C, int Alpha) const
    {
        // Colours keep red in the lowest byte. The strength multiplies the alpha, so alpha 128 at
        // strength 0.5 draws at about a quarter opacity.
        cairo_set_source_rgba(Cr, (C & 0xFF) / 255.0, ((C >> 8) & 0xFF) / 255.0, ((C >> 16) & 0xFF) / 255.0,
                              Alpha / 255.0 * E.Strength);
    }
    void Pen() const
    {
        // The width is always in pixels, whatever the metric, and at least 1 so that a thin pen
        // still shows.
        Color(Paint.PenColor, Paint.PenAlpha);
        cairo_set_line_width(Cr, std::max(1.0, Paint.PenSize));
    }
    void Brush() const { Color(Paint.BrushColor, Paint.BrushAlpha); }
    // Fills (solid="1") or strokes the current path.
    void Finish(bool Solid) const
    {
        if (Solid)
        {
            Brush();
            // Keeps the path, which a plain fill would clear, so that the stroke below can outline
            // the same shape.
            cairo_fill_preserve(Cr);
        }
        Pen();
        cairo_stroke(Cr);
    }
    // Inverts the picture inside the current path.
    void Invert() const
    {
        // The difference to white is 255 minus the old value. At partial strength old and inverted
        // values mix, so 0.5 gives mid-grey everywhere inside the path.
        cairo_set_operator(Cr, CAIRO_OPERATOR_DIFFERENCE);
        cairo_set_source_rgba(Cr, 1, 1, 1, E.Strength);
        cairo_fill(Cr);
        cairo_set_operator(Cr, CAIRO_OPERATOR_OVER);
    }
    void Text(const std::string& Text, double Left, double Top, double Width, double Height, bool Centre) const
    {
        gdi::ThreadFontMap();
        const gdi::LayoutPtr Owned(pango_cairo_create_layout(Cr));
        const gdi::FontDescriptionPtr OwnedFont(pango_font_description_new());
        PangoLayout* Layout = Owned.get();
        PangoFontDescription* Font = OwnedFont.get();
        pango_font_description_set_family(Font, gdi::ResolveFaceName(Paint.FontName).c_str());
        // FontSize is a fraction of the picture's height: 0.05 on 400 rows is 20 pixels, with a
        // floor of 4. The absolute size makes Pango take it as pixels rather than points.
        pango_font_description_set_absolute_size(Font, std::max(4.0, Paint.FontSize * P.Height) * PANGO_SCALE);
        pango_font_description_set_weight(Font, Paint.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(Font, Paint.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_layout_set_font_description(Layout, Font);
        pango_layout_set_text(Layout, Text.c_str(), -1);
        int TW = 0, TH = 0;
        // Measured only after the font and text are set, as both decide the size.
        pango_layout_get_pixel_size(Layout, &TW, &TH);
        double TX = Left, TY = Top;
        // Text larger than its box gets a negative offset and spills out equally on both sides:
        // 140 pixels in a box of 100 starts 20 before Left.
        if (Centre)
            TX = Left + (Width - TW) / 2, TY = Top + (Height - TH) / 2;
        Brush();
        cairo_move_to(Cr, TX, TY);
        pango_cairo_show_layout(Cr, Layout);
    }
};

// Adds an elliptical arc to the current path, with angles in degrees running clockwise from three
// o'clock. A unit circle is scaled to the radii, and the scale is undone before any stroke so that
// the pen keeps an even width. An empty radius adds nothing, because a zero scale would put the
// Cairo context into an error state.
void Arc(cairo_t* Cr, double CX, double CY, double RX, double RY, double Start, double Sweep)
{
    if (RX <= 0 || RY <= 0)
        return;
    cairo_save(Cr);
    cairo_translate(Cr, CX, CY);
    cairo_scale(Cr, RX, RY);
    cairo_arc(Cr, 0, 0, 1, Start * Pi / 180, (Start + Sweep) * Pi / 180);
    cairo_restore(Cr);
}

std::vector<double> Numbers(const std::string& Text)
{
    std::istringstream In(Text);
    std::vector<double> Out;
    double V = 0;
    // Reading stops at the first thing that is not a number, commas included: "10 20 x 30" yields
    // 10 and 20.
    while (In >> V)
        Out.push_back(V);
    return Out;
}
} // namespace

// Draws straight into P and returns false, before touching it, when the name is not in the list.
// An overlay element without an overlay picture still counts as known and returns true.
bool ApplyDrawingEffect(const Element& E, Picture& P, const PaintSettings& Paint, const Picture* Overlay)
{
    const std::string& N = E.Name;
    // A new effect needs its name here as well as a branch below; without the entry the branch is
    // never reached.
    static const char* const Known[] = {
        "Pindel-DrawLine",       "Pindel-DrawRectangle",  "Pindel-DrawInvRectangle", "Pindel-DrawEllipse",
        "Pindel-DrawInvEllipse", "Pindel-DrawPolyline",   "Pindel-DrawPolygon",      "Pindel-DrawPie",
        "Pindel-DrawSimplePie",  "Pindel-DrawSector",     "Pindel-DrawSimpleSector", "Pindel-DrawBorder",
        "Pindel-DrawTextSimple", "Pindel-DrawTextInRect", "Pindel-DrawCredits",      "Pindel-DrawTimer",
        "Pindel-DrawPuzzle",     "Pindel-DrawFilm",       "Corlith-EffectSnow",      "Pindel-DrawImageFromBuffer"};
    if (std::none_of(std::begin(Known), std::end(Known), [&](const char* K) { return N == K; }))
        return false;
    // Cairo writes into P's own pixel buffer, so that vector must not be resized while the surface
    // is alive.
    gdi::SurfacePtr Surface(
        cairo_image_surface_create_for_data(P.Pixels.data(), CAIRO_FORMAT_ARGB32, P.Width, P.Height, P.Width * 4));
    gdi::ContextPtr Cr(cairo_create(Surface.get()));
    const bool Solid = E.Number("solid", 0) != 0;
    // Any metric other than 0 counts as relative, and so does a missing one.
    const Canvas C{E, P, Paint, Cr.get(), E.Number("metric", 3) != 0};
    const double W = P.Width, H = P.Height;
    cairo_set_line_join(Cr.get(), CAIRO_LINE_JOIN_ROUND);
    if (N == "Pindel-DrawLine")
    {
        cairo_move_to(Cr.get(), C.X("x1"), C.Y("y1"));
        cairo_line_to(Cr.get(), C.X("x2"), C.Y("y2"));
        C.Finish(false);
    }
    else if (N == "Pindel-DrawRectangle" || N == "Pindel-DrawInvRectangle")
    {
        cairo_rectangle(Cr.get(), C.X("left"), C.Y("top"), C.X("right") - C.X("left"), C.Y("bottom") - C.Y("top"));
        if (N == "Pindel-DrawInvRectangle")
            C.Invert();
        else
            C.Finish(Solid);
    }
    else if (N == "Pindel-DrawEllipse" || N == "Pindel-DrawInvEllipse" || N == "Pindel-DrawPie" ||
             N == "Pindel-DrawSector")
    {
        const double L = C.X("left"), T = C.Y("top"), R = C.X("right"), B = C.Y("bottom");
        const double CX = (L + R) / 2, CY = (T + B) / 2, RX = (R - L) / 2, RY = (B - T) / 2;
        if (N == "Pindel-DrawPie" || N == "Pindel-DrawSector")
        {
            // The strength also opens the shape: a sweep of 360 at strength 0.25 covers 90
            // degrees.
            const double Start = E.Number("startangle", 0), Sweep = E.Number("sweepangle", 360) * E.Strength;
            if (N == "Pindel-DrawSector")
            {
                const double Ratio = E.Number("radiusratio", 0.5);
                Arc(Cr.get(), CX, CY, RX, RY, Start, Sweep);
                cairo_save(Cr.get());
                cairo_translate(Cr.get(), CX, CY);
                cairo_scale(Cr.get(), std::max(RX * Ratio, 0.01), std::max(RY * Ratio, 0.01));
                // The inner arc runs backwards from the end angle, so outer arc, inner arc and the
                // closing line form one ring-shaped outline. The 0.01 floor above keeps the scale
                // from reaching zero.
                cairo_arc_negative(Cr.get(), 0, 0, 1, (Start + Sweep) * Pi / 180, Start * Pi / 180);
                cairo_restore(Cr.get());
            }
            else
            {
                // Starting at the centre makes Cairo join it to the arc's first point; closing the
                // path draws the second radius.
                cairo_move_to(Cr.get(), CX, CY);
                Arc(Cr.get(), CX, CY, RX, RY, Start, Sweep);
            }
            cairo_close_path(Cr.get());
            C.Finish(Solid);
        }
        else
        {
            Arc(Cr.get(), CX, CY, RX, RY, 0, 360);
            cairo_close_path(Cr.get());
            if (N == "Pindel-DrawInvEllipse")
                C.Invert();
            else
                C.Finish(Solid);
        }
    }
    else if (N == "Pindel-DrawSimplePie" || N == "Pindel-DrawSimpleSector")
    {
        const double CX = C.X("centerx"), CY = C.Y("centery");
        const double Start = E.Number("startangle", 0), Sweep = E.Number("sweepangle", 360) * E.Strength;
        if (N == "Pindel-DrawSimplePie")
        {
            // The radius is a fraction of the shorter side whatever the metric: 0.3 on 400 by 300
            // is 90 pixels, and the shape stays circular.
            const double R = E.Number("radius", 0.3) * std::min(W, H);
            cairo_move_to(Cr.get(), CX, CY);
            Arc(Cr.get(), CX, CY, R, R, Start, Sweep);
        }
        else
        {
            const double R1 = E.Number("radius1", 0.1) * std::min(W, H), R2 = E.Number("radius2", 0.3) * std::min(W, H);
            Arc(Cr.get(), CX, CY, R2, R2, Start, Sweep);
            cairo_arc_negative(Cr.get(), CX, CY, std::max(R1, 0.01), (Start + Sweep) * Pi / 180, Start * Pi / 180);
        }
        cairo_close_path(Cr.get());
        C.Finish(Solid);
    }
    else if (N == "Pindel-DrawPolyline" || N == "Pindel-DrawPolygon")
    {
        const std::vector<double> Points = Numbers(E.Text("points"));
        const double SX = C.Relative ? W : 1, SY = C.Relative ? H : 1;
        // Takes the numbers in pairs; the first pair starts the path and a left-over single number
        // is dropped, so five numbers make two points.
        for (std::size_t i = 0; i + 1 < Points.size(); i += 2)
            (i == 0 ? cairo_move_to : cairo_line_to)(Cr.get(), Points[i] * SX, Points[i + 1] * SY);
        if (N == "Pindel-DrawPolygon")
            cairo_close_path(Cr.get());
        C.Finish(N == "Pindel-DrawPolygon" && Solid);
    }
    else if (N == "Pindel-DrawBorder")
    {
        // The size counts both sides together: 0.1 on 400 by 300 gives a border of 15 pixels on
        // each edge.
        const double Size = E.Number("size", 0.1) * std::min(W, H) / 2;
        cairo_rectangle(Cr.get(), 0, 0, W, H);
        cairo_rectangle(Cr.get(), Size, Size, W - 2 * Size, H - 2 * Size);
        // Both rectangles run the same way round, so the default winding rule would fill the
        // middle too; even-odd leaves it open.
        cairo_set_fill_rule(Cr.get(), CAIRO_FILL_RULE_EVEN_ODD);
        C.Brush();
        cairo_fill(Cr.get());
    }
    else if (N == "Pindel-DrawTextSimple")
        C.Text(E.Text("text"), C.X("left"), C.Y("top"), 0, 0, false);
    else if (N == "Pindel-DrawTextInRect")
        C.Text(E.Text("text"), C.X("left"), C.Y("top"), C.X("right") - C.X("left"), C.Y("bottom") - C.Y("top"), true);
    else if (N == "Pindel-DrawCredits")
    {
        // The text rolls up from the bottom as time goes on.
        const double Rise = std::fmod(E.Time, 100.0) / 100.0;
        // The text's centre moves from the bottom edge at time 0 to the top edge as the time nears
        // 100, then starts again.
        C.Text(E.Text("text"), 0, H * (1 - Rise) - H * 0.1, W, H * 0.2, true);
    }
    else if (N == "Pindel-DrawTimer")
    {
        const int Seconds = static_cast<int>(E.Time);
        char Text[16];
        // Takes the time as seconds: 3725 shows as 01:02:05.
        std::snprintf(Text, sizeof Text, "%02d:%02d:%02d", Seconds / 3600, Seconds / 60 % 60, Seconds % 60);
        const double L = C.X("rect-left"), T = C.Y("rect-top");
        C.Text(Text, L, T, C.X("rect-right") - L, C.Y("rect-bottom") - T, true);
    }
    else if (N == "Pindel-DrawPuzzle")
    {
        const int Rows = std::max(1, static_cast<int>(E.Number("rows", 4)));
        const int Columns = std::max(1, static_cast<int>(E.Number("columns", 4)));
        // Starts at 1 because only inner lines are drawn: four columns need three. The grid is
        // always black and 1.5 wide, whatever the pen.
        for (int i = 1; i < Columns; ++i)
            cairo_move_to(Cr.get(), W * i / Columns, 0), cairo_line_to(Cr.get(), W * i / Columns, H);
        for (int i = 1; i < Rows; ++i)
            cairo_move_to(Cr.get(), 0, H * i / Rows), cairo_line_to(Cr.get(), W, H * i / Rows);
        C.Color(0, 255);
        cairo_set_line_width(Cr.get(), 1.5);
        cairo_stroke(Cr.get());
    }
    else if (N == "Pindel-DrawFilm")
    {
        // The default 20 makes each strip a tenth of the width: on 400 pixels the strip is 40, the
        // holes 20 and their spacing 40.
        const double Strip = W * E.Number("widefactor", 20) / 200;
        const double Hole = Strip / 2, Step = Hole * 2;
        const double Offset = std::fmod(E.Time * E.Number("speedfactor", 6) / 10, Step);
        C.Color(ResolveColor(static_cast<long long>(E.Number("filmsbordercolor", 0))), 255);
        cairo_rectangle(Cr.get(), 0, 0, Strip, H);
        cairo_rectangle(Cr.get(), W - Strip, 0, Strip, H);
        cairo_fill(Cr.get());
        C.Color(0xFFFFFF, 255);
        // Starts one step above the picture so that no gap opens at the top as the offset pushes
        // the holes down.
        for (double Y = -Step + Offset; Y < H; Y += Step)
        {
            // A quarter strip of margin centres the hole, which is half a strip wide.
            cairo_rectangle(Cr.get(), Strip / 4, Y, Hole, Hole);
            cairo_rectangle(Cr.get(), W - Strip / 4 - Hole, Y, Hole, Hole);
        }
        cairo_fill(Cr.get());
    }
    else if (N == "Corlith-EffectSnow")
    {
        // The count is per 20000 pixels: 100 on 400 by 300 gives 601 flakes. The extra one keeps
        // at least one flake on tiny pictures.
        const int Count = static_cast<int>(E.Number("count", 100) * W * H / 20000) + 1;
        const double Size = std::max(1.0, E.Number("size", 5) / 3);
        C.Color(ResolveColor(static_cast<long long>(E.Number("color", 0xFFFFFF))),
                static_cast<int>(E.Number("alpha", 192)));
        for (int i = 0; i < Count; ++i)
        {
            const double X = std::fmod(i * 37.7, W);
            // Positions follow from the index and time alone, so the same time redraws the same
            // snow. The flakes fall at three speeds and re-enter at the top.
            const double Y = std::fmod(i * 53.3 + E.Time * (1 + i % 3), H);
            cairo_arc(Cr.get(), X, Y, Size, 0, 2 * Pi);
            cairo_fill(Cr.get());
        }
    }
    else if (N == "Pindel-DrawImageFromBuffer" && Overlay)
    {
        // Cairo draws premultiplied pixels.
        Picture Copy = *Overlay;
        // Works on a copy because the overlay is read-only here. A channel of 200 with alpha 128
        // becomes 100. The copy also has to outlive the surface created on it below.
        for (std::size_t i = 0; i < Copy.Pixels.size(); i += 4)
            for (int K = 0; K < 3; ++K)
                Copy.Pixels[i + K] = static_cast<std::uint8_t>(Copy.Pixels[i + K] * Copy.Pixels[i + 3] / 255);
        gdi::SurfacePtr Image(cairo_image_surface_create_for_data(Copy.Pixels.data(), CAIRO_FORMAT_ARGB32, Copy.Width,
                                                                  Copy.Height, Copy.Width * 4));
        const double L = C.X("left"), T = C.Y("top");
        const double SW = (C.X("right") - L) / std::max(1, Copy.Width),
                     SH = (C.Y("bottom") - T) / std::max(1, Copy.Height);
        cairo_save(Cr.get());
        cairo_translate(Cr.get(), L, T);
        // Stretches the overlay to the box: 200 pixels into a box of 100 gives 0.5. A box with no
        // positive width or height keeps the overlay's own size in that direction.
        cairo_scale(Cr.get(), SW > 0 ? SW : 1, SH > 0 ? SH : 1);
        cairo_set_source_surface(Cr.get(), Image.get(), 0, 0);
        cairo_paint_with_alpha(Cr.get(), E.Strength);
        cairo_restore(Cr.get());
    }
    // Completes pending drawing before the pixels are changed directly below.
    cairo_surface_flush(Surface.get());
    // The drawing leaves the picture opaque.
    for (std::size_t i = 3; i < P.Pixels.size(); i += 4)
        P.Pixels[i] = 255;
    return true;
}
} // namespace corliths
