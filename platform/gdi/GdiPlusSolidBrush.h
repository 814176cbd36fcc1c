/*
 * Passes its stored colour to SetSourceColor on each Apply, so a colour set with SetColor is used
 * from the next Apply on.
 */
#pragma once
// A brush of one colour (with alpha).

#include "gdi/GdiPlusBrush.h"

namespace Gdiplus
{
class SolidBrush : public Brush
{
public:
    explicit SolidBrush(const Color& color) : FColor(color) {}

    void Apply(cairo_t* cr) const override { SetSourceColor(cr, FColor); }
    Status GetColor(Color* color) const
    {
        if (!color)
            return InvalidParameter;
        *color = FColor;
        return Ok;
    }
    Status SetColor(const Color& color)
    {
        FColor = color;
        return Ok;
    }

private:
    Color FColor;
};
} // namespace Gdiplus
