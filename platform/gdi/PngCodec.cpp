// PNG through libpng's simplified interface, which catches libpng's errors itself and reports
// them as a failed call, so no long jump ever crosses this code.

#include "gdi/ImageCodecs.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace
{
// The rows of a picture come out of its compressed data, and deflate packs at most 1032 bytes into
// one: a header whose rows need more than the whole file could give is refused before its pixels
// are allocated. The header ("IHDR", checked by libpng before this) opens every PNG file:
// width and height at bytes 16 and 20, bit depth and colour type at 24 and 25.
bool RowsFitTheFile(const std::uint8_t* file, size_t size)
{
    constexpr std::uint64_t MaxDeflateRatio = 1032;
    auto Word = [&](size_t at) {
        return std::uint64_t{file[at]} << 24 | std::uint64_t{file[at + 1]} << 16 | std::uint64_t{file[at + 2]} << 8 |
               file[at + 3];
    };
    if (size < 26)
        return false;
    const std::uint64_t width = Word(16), height = Word(20);
    const unsigned channels[] = {1, 0, 3, 1, 2, 0, 4};
    const unsigned colourType = file[25];
    const std::uint64_t bitsPerPixel = std::uint64_t{file[24]} * (colourType < 7 ? channels[colourType] : 4);
    // Each row: a filter byte and its packed samples.
    const std::uint64_t rowBytes = 1 + (width * bitsPerPixel + 7) / 8;
    return rowBytes * height <= std::uint64_t{size} * MaxDeflateRatio;
}
} // namespace

namespace gdi
{
RasterImage DecodePng(const void* data, size_t size)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!data || size == 0 || !png_image_begin_read_from_memory(&image, data, size))
    {
        const std::string message = std::string("PNG: ") + (data && size ? image.message : "no data");
        png_image_free(&image);
        throw ImageCodecError(message);
    }
    if (static_cast<long long>(image.width) * image.height > MaxDecodedPixels)
    {
        png_image_free(&image);
        throw ImageCodecError("PNG: picture too large (" + std::to_string(image.width) + " x " +
                              std::to_string(image.height) + ")");
    }
    if (!RowsFitTheFile(static_cast<const std::uint8_t*>(data), size))
    {
        png_image_free(&image);
        throw ImageCodecError("PNG: the picture's data is too short for its size");
    }
    const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_BGRA;
    RasterImage result;
    try
    {
        result = RasterImage(static_cast<int>(image.width), static_cast<int>(image.height));
    }
    catch (...)
    {
        png_image_free(&image);
        throw;
    }
    if (!png_image_finish_read(&image, nullptr, result.Pixels().data(), static_cast<png_int_32>(image.width * 4),
                               nullptr))
    {
        const std::string message = std::string("PNG: ") + image.message;
        png_image_free(&image);
        throw ImageCodecError(message);
    }
    png_image_free(&image);
    result.SetHasAlpha(hasAlpha);
    return result;
}

std::vector<std::uint8_t> EncodePng(const RasterImage& image)
{
    if (image.Width() <= 0 || image.Height() <= 0)
        throw ImageCodecError("PNG: empty image");
    png_image info;
    std::memset(&info, 0, sizeof info);
    info.version = PNG_IMAGE_VERSION;
    info.width = static_cast<png_uint_32>(image.Width());
    info.height = static_cast<png_uint_32>(image.Height());
    std::vector<std::uint8_t> rgb;
    const void* pixels = image.Pixels().data();
    png_int_32 stride = image.Width() * 4;
    if (image.HasAlpha())
        info.format = PNG_FORMAT_BGRA;
    else
    {
        info.format = PNG_FORMAT_BGR;
        rgb.resize(static_cast<size_t>(image.Width()) * image.Height() * 3);
        const auto& in = image.Pixels();
        for (size_t i = 0, o = 0; i < in.size(); i += 4, o += 3)
        {
            rgb[o] = in[i];
            rgb[o + 1] = in[i + 1];
            rgb[o + 2] = in[i + 2];
        }
        pixels = rgb.data();
        stride = image.Width() * 3;
    }
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&info, nullptr, &size, 0, pixels, stride, nullptr))
        throw ImageCodecError(std::string("PNG: ") + info.message);
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&info, out.data(), &size, 0, pixels, stride, nullptr))
        throw ImageCodecError(std::string("PNG: ") + info.message);
    out.resize(size);
    return out;
}
} // namespace gdi
