#pragma once
// One drawing call's setup on a context: saves the Cairo state, maps logical pixel coordinates to
// the surface (origin and row order), applies the clip region and, for GDI calls, turns
// antialiasing off so edges fall on whole pixels. Restores the state when it ends.

#include "gdi/DeviceContext.h"

namespace gdi
{
class DrawScope
{
public:
    explicit DrawScope(HDC__& dc, bool antialias = false);
    ~DrawScope();
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;

    cairo_t* Cr() const { return FDc.Cr.get(); }
    HDC__& Dc() const { return FDc; }

    // Sets a COLORREF as the opaque source colour.
    void SetColor(COLORREF color) const;

private:
    HDC__& FDc;
};

// The matrix from logical coordinates of a context to its surface's memory coordinates.
cairo_matrix_t LogicalToSurface(const HDC__& dc);
} // namespace gdi
