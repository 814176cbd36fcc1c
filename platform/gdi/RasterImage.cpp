/*
 * Creates a zero-filled picture, four bytes a pixel, once the size check has kept the allocation
 * within bounds.
 */
#include "gdi/RasterImage.h"

namespace gdi
{
RasterImage::RasterImage(int width, int height)
{
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > MaxImagePixels)
        throw ImageCodecError("image size out of range");
    FWidth = width;
    FHeight = height;
    FPixels.assign(static_cast<size_t>(width) * height * 4, 0);
}
} // namespace gdi
