#include "gdi/RasterImage.h"

namespace gdi
{
RasterImage::RasterImage(int width, int height)
{
    // Larger pictures than this are refused rather than allocated.
    constexpr long long maxPixels = 1LL << 28;
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > maxPixels)
        throw ImageCodecError("image size out of range");
    FWidth = width;
    FHeight = height;
    FPixels.assign(static_cast<size_t>(width) * height * 4, 0);
}
} // namespace gdi
