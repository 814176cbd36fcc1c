/*
 * Prepares a context's Cairo state for one drawing call and puts it back afterwards. The clip is
 * laid down first, under a matrix for device pixels, and then the logical matrix takes over, so
 * the origins move the drawing but not the clip.
 */
#include "gdi/DrawScope.h"

namespace gdi
{
cairo_matrix_t LogicalToSurface(const HDC__& dc)
{
    cairo_matrix_t offset;
    cairo_matrix_init_translate(&offset, dc.OffsetX(), dc.OffsetY());
    cairo_matrix_t orientation = OrientationMatrix(dc.Height(), dc.BottomUp);
    cairo_matrix_t result;
    cairo_matrix_multiply(&result, &offset, &orientation); // offset first, then the row order
    return result;
}

DrawScope::DrawScope(HDC__& dc, bool antialias) : FDc(dc)
{
    cairo_t* cr = dc.Cr.get();
    cairo_save(cr);
    cairo_reset_clip(cr);
    if (dc.Clip)
    {
        // The clip region is in device pixels (top-down).
        cairo_matrix_t orientation = OrientationMatrix(dc.Height(), dc.BottomUp);
        cairo_set_matrix(cr, &orientation);
        // An empty region adds no rectangles, and clipping to an empty path hides all drawing.
        const int n = cairo_region_num_rectangles(dc.Clip.get());
        cairo_new_path(cr);
        for (int i = 0; i < n; ++i)
        {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(dc.Clip.get(), i, &r);
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        }
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_clip(cr);
    }
    cairo_matrix_t m = LogicalToSurface(dc);
    cairo_set_matrix(cr, &m);
    cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    // Source colours replace the pixels instead of blending with them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_new_path(cr);
}

DrawScope::~DrawScope()
{
    // Pairs with the constructor's save, so the context must not be bound to another surface in
    // between.
    cairo_restore(FDc.Cr.get());
}

void DrawScope::SetColor(COLORREF color) const
{
    cairo_set_source_rgb(FDc.Cr.get(), GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}
} // namespace gdi
