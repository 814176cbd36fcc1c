#pragma once
// What fills a shape: the base of solid and gradient brushes.

#include "gdi/CairoHandles.h"
#include "gdi/GdiPlusTypes.h"

namespace Gdiplus
{
class Brush
{
public:
    virtual ~Brush() = default;
    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;

    // Makes this brush the source of the Cairo context (user space = world coordinates).
    virtual void Apply(cairo_t* cr) const = 0;

protected:
    Brush() = default;
};

inline void SetSourceColor(cairo_t* cr, const Color& c)
{
    cairo_set_source_rgba(cr, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0);
}
} // namespace Gdiplus
