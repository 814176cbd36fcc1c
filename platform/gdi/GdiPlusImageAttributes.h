#pragma once
// Colour adjustment when drawing a picture: a 5x5 colour matrix applied to straight
// (r, g, b, a, 1) row vectors with components 0..1.

#include "gdi/GdiPlusTypes.h"

#include <optional>

namespace Gdiplus
{
class ImageAttributes
{
public:
    Status SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags flags = ColorMatrixFlagsDefault,
                          ColorAdjustType type = ColorAdjustTypeDefault)
    {
        (void)flags;
        (void)type;
        if (!matrix)
            return InvalidParameter;
        FMatrix = *matrix;
        return Ok;
    }
    Status ClearColorMatrix(ColorAdjustType = ColorAdjustTypeDefault)
    {
        FMatrix.reset();
        return Ok;
    }
    const std::optional<ColorMatrix>& Matrix() const { return FMatrix; }

private:
    std::optional<ColorMatrix> FMatrix;
};
} // namespace Gdiplus
