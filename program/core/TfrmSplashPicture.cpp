// The splash picture: a night-blue backdrop with a television screen showing a test-card glow,
// broadcast waves, the product's name and what it does. Painted with Cairo and Pango when the
// window is made, so the picture is sharp at any build and needs no file.

#include "core/TfrmSplash.h"

#include "gdi/CairoHandles.h"
#include "gdi/FontConfiguration.h"
#include "gdi/SurfaceImage.h"

#include <cmath>

namespace
{
void RoundedRect(cairo_t* C, double X, double Y, double W, double H, double R)
{
    cairo_new_sub_path(C);
    cairo_arc(C, X + W - R, Y + R, R, -M_PI / 2, 0);
    cairo_arc(C, X + W - R, Y + H - R, R, 0, M_PI / 2);
    cairo_arc(C, X + R, Y + H - R, R, M_PI / 2, M_PI);
    cairo_arc(C, X + R, Y + R, R, M_PI, 3 * M_PI / 2);
    cairo_close_path(C);
}

void ShowText(cairo_t* C, const char* Markup, const char* Font, double X, double Y, double R, double G, double B,
              double A = 1.0)
{
    // Laid out with the drawing layer's fonts, as all other text.
    gdi::PangoContextPtr Context(pango_font_map_create_context(gdi::ThreadFontMap()));
    pango_cairo_update_context(C, Context.get());
    gdi::LayoutPtr Layout(pango_layout_new(Context.get()));
    gdi::FontDescriptionPtr Desc(pango_font_description_from_string(Font));
    pango_layout_set_font_description(Layout.get(), Desc.get());
    pango_layout_set_markup(Layout.get(), Markup, -1);
    cairo_set_source_rgba(C, R, G, B, A);
    cairo_move_to(C, X, Y);
    pango_cairo_show_layout(C, Layout.get());
}
} // namespace

gdi::RasterImage TfrmSplash::PaintPicture(int Width, int Height)
{
    gdi::SurfacePtr Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height));
    gdi::ContextPtr Context(cairo_create(Surface.get()));
    cairo_t* C = Context.get();
    const double W = Width, H = Height;

    // Backdrop: deep blue, lighter towards the screen at the right.
    gdi::PatternPtr Back(cairo_pattern_create_radial(W * 0.72, H * 0.45, 10, W * 0.72, H * 0.45, W * 0.8));
    cairo_pattern_add_color_stop_rgb(Back.get(), 0, 0.13, 0.22, 0.38);
    cairo_pattern_add_color_stop_rgb(Back.get(), 1, 0.03, 0.05, 0.10);
    cairo_set_source(C, Back.get());
    cairo_paint(C);

    // Broadcast waves rising from the screen's aerial.
    const double Ax = W * 0.75, Ay = H * 0.17;
    cairo_set_line_cap(C, CAIRO_LINE_CAP_ROUND);
    for (int I = 1; I <= 4; ++I)
    {
        cairo_set_line_width(C, 2.5);
        cairo_set_source_rgba(C, 0.36, 0.78, 1.0, 0.55 - I * 0.1);
        cairo_arc(C, Ax, Ay, 10.0 * I, -M_PI * 0.85, -M_PI * 0.15);
        cairo_stroke(C);
    }

    // The television: bezel, screen with a soft glow and colour bars, stand.
    const double Sx = W * 0.57, Sy = H * 0.24, Sw = W * 0.36, Sh = H * 0.52;
    RoundedRect(C, Sx - 8, Sy - 8, Sw + 16, Sh + 16, 14);
    gdi::PatternPtr Bezel(cairo_pattern_create_linear(0, Sy, 0, Sy + Sh));
    cairo_pattern_add_color_stop_rgb(Bezel.get(), 0, 0.30, 0.34, 0.42);
    cairo_pattern_add_color_stop_rgb(Bezel.get(), 1, 0.12, 0.14, 0.19);
    cairo_set_source(C, Bezel.get());
    cairo_fill(C);
    RoundedRect(C, Sx, Sy, Sw, Sh, 8);
    cairo_save(C);
    cairo_clip(C);
    const double Bars[][3] = {{0.85, 0.85, 0.85}, {0.85, 0.82, 0.20}, {0.20, 0.78, 0.82}, {0.22, 0.75, 0.28},
                              {0.78, 0.25, 0.72}, {0.80, 0.22, 0.20}, {0.18, 0.24, 0.78}};
    const double BarW = Sw / 7;
    for (int I = 0; I < 7; ++I)
    {
        cairo_set_source_rgb(C, Bars[I][0], Bars[I][1], Bars[I][2]);
        cairo_rectangle(C, Sx + I * BarW, Sy, BarW + 1, Sh * 0.7);
        cairo_fill(C);
    }
    cairo_set_source_rgb(C, 0.08, 0.10, 0.16);
    cairo_rectangle(C, Sx, Sy + Sh * 0.7, Sw, Sh * 0.3);
    cairo_fill(C);
    // A glossy sheen over the glass.
    gdi::PatternPtr Gloss(cairo_pattern_create_linear(Sx, Sy, Sx + Sw * 0.6, Sy + Sh));
    cairo_pattern_add_color_stop_rgba(Gloss.get(), 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(Gloss.get(), 0.45, 1, 1, 1, 0.05);
    cairo_pattern_add_color_stop_rgba(Gloss.get(), 0.46, 1, 1, 1, 0.0);
    cairo_set_source(C, Gloss.get());
    cairo_paint(C);
    cairo_restore(C);
    // Play symbol on the dark band.
    cairo_set_source_rgb(C, 0.36, 0.78, 1.0);
    const double Px = Sx + Sw * 0.5, Py = Sy + Sh * 0.85;
    cairo_move_to(C, Px - 6, Py - 7);
    cairo_line_to(C, Px + 8, Py);
    cairo_line_to(C, Px - 6, Py + 7);
    cairo_close_path(C);
    cairo_fill(C);
    cairo_set_source_rgb(C, 0.20, 0.23, 0.30);
    cairo_move_to(C, Sx + Sw * 0.40, Sy + Sh + 8);
    cairo_line_to(C, Sx + Sw * 0.60, Sy + Sh + 8);
    cairo_line_to(C, Sx + Sw * 0.66, Sy + Sh + 24);
    cairo_line_to(C, Sx + Sw * 0.34, Sy + Sh + 24);
    cairo_close_path(C);
    cairo_fill(C);
    cairo_set_line_width(C, 3);
    cairo_move_to(C, Ax, Ay + 2);
    cairo_line_to(C, Ax, Sy - 8);
    cairo_stroke(C);

    // Name and strap line.
    ShowText(C, "<b>QEL Morvik</b>", "DejaVu Sans 24", 28, H * 0.26, 1, 1, 1);
    ShowText(C, "Watch · Pause · Record", "DejaVu Sans 12", 30, H * 0.26 + 42, 0.36, 0.78, 1.0);
    ShowText(C, "Live TV, time shift, recording,\nsnapshots and the scheduler", "DejaVu Sans 9", 30, H * 0.26 + 68,
             0.78, 0.82, 0.90);
    ShowText(C, "Starting…", "DejaVu Sans 8", 30, H - 34, 0.60, 0.66, 0.76);
    // A thin accent line along the bottom.
    gdi::PatternPtr Accent(cairo_pattern_create_linear(0, 0, W, 0));
    cairo_pattern_add_color_stop_rgba(Accent.get(), 0, 0.36, 0.78, 1.0, 0.0);
    cairo_pattern_add_color_stop_rgba(Accent.get(), 0.5, 0.36, 0.78, 1.0, 0.9);
    cairo_pattern_add_color_stop_rgba(Accent.get(), 1, 0.36, 0.78, 1.0, 0.0);
    cairo_set_source(C, Accent.get());
    cairo_rectangle(C, 0, H - 4, W, 2);
    cairo_fill(C);

    cairo_surface_flush(Surface.get());
    return gdi::ImageFromSurface(Surface.get(), false, false);
}
