// Windows bitmap files: a 14-byte file header, an info header of 40 bytes or more, and 24- or
// 32-bit rows padded to four bytes, bottom-up for a positive height and top-down for a negative
// one. Every size and offset read from the file is checked against the data before use.

#include "gdi/ImageCodecs.h"

#include <cstring>
#include <limits>

namespace
{
// Builds the value byte by byte, low byte first, so the pointer needs no alignment and the host's
// byte order does not matter. The bytes 36 00 00 00 (hex) give 54. The caller checks the bounds.
std::uint32_t U32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
// The inverse of U32: appends the low byte first.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiBitfields = 3;
} // namespace

namespace gdi
{
// Turns a bitmap file into top-down rows of B, G, R, A bytes, throwing ImageCodecError for input
// it cannot read.
RasterImage DecodeBmp(const void* data, size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // With 54 bytes present, every fixed header field below can be read without another check, and
    // size - 14 cannot wrap.
    if (!bytes || size < 14 + 40 || bytes[0] != 'B' || bytes[1] != 'M')
        throw ImageCodecError("BMP: not a bitmap file");
    const std::uint32_t offBits = U32(bytes + 10);
    const std::uint8_t* info = bytes + 14;
    const std::uint32_t infoSize = U32(info);
    if (infoSize < 40 || infoSize > size - 14)
        throw ImageCodecError("BMP: bad header");
    const std::int32_t width = static_cast<std::int32_t>(U32(info + 4));
    const std::int32_t rawHeight = static_cast<std::int32_t>(U32(info + 8));
    const std::uint16_t planes = U16(info + 12);
    const std::uint16_t bitCount = U16(info + 14);
    const std::uint32_t compression = U32(info + 16);
    if (planes != 1 || (bitCount != 24 && bitCount != 32))
        throw ImageCodecError("BMP: only 24- and 32-bit pictures are read");
    // The smallest 32-bit integer cannot be negated, so it is refused before the height's sign is
    // removed.
    if (rawHeight == std::numeric_limits<std::int32_t>::min() || width <= 0 || rawHeight == 0)
        throw ImageCodecError("BMP: bad size");
    const bool bottomUp = rawHeight > 0;
    const std::int32_t height = bottomUp ? rawHeight : -rawHeight;
    // Multiplied as long long, since two 32-bit sizes can overflow an int.
    if (static_cast<long long>(width) * height > MaxDecodedPixels)
        throw ImageCodecError("BMP: picture too large");

    // Channel positions: fixed B, G, R(, A) or the masks of a bit-field picture.
    int shift[4] = {16, 8, 0, 24}; // R, G, B, A bit positions in a little-endian 32-bit pixel
    bool hasAlphaMask = bitCount == 32;
    // Bit fields with 24-bit pixels fall through to the compression error below.
    if (compression == BiBitfields && bitCount == 32)
    {
        // Masks follow a 40-byte header or sit inside a larger one.
        const size_t maskAt = 14 + 40;
        if (size < maskAt + 12)
            throw ImageCodecError("BMP: bad header");
        const std::uint32_t masks[3] = {U32(bytes + maskAt), U32(bytes + maskAt + 4), U32(bytes + maskAt + 8)};
        for (int c = 0; c < 3; ++c)
        {
            // Only masks covering one whole byte are accepted, so a channel is read with a shift
            // and a cast: mask 0x0000FF00 gives shift 8.
            switch (masks[c])
            {
            case 0x00FF0000:
                shift[c] = 16;
                break;
            case 0x0000FF00:
                shift[c] = 8;
                break;
            case 0x000000FF:
                shift[c] = 0;
                break;
            case 0xFF000000:
                shift[c] = 24;
                break;
            default:
                throw ImageCodecError("BMP: unsupported bit fields");
            }
        }
        // The fourth mask exists only in headers of 56 bytes or more. The earlier infoSize check
        // then guarantees 70 bytes of data, enough for this read at offset 66.
        hasAlphaMask = infoSize >= 56 && U32(bytes + maskAt + 12) == 0xFF000000;
    }
    else if (compression != BiRgb)
        throw ImageCodecError("BMP: compressed pictures are not read");

    // Rounds the row up to whole 32-bit units. Five 24-bit pixels are 120 bits: (120 + 31) / 32 =
    // 4 units, or 16 bytes for 15 bytes of pixels.
    const size_t stride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    const size_t need = stride * static_cast<size_t>(height);
    // The offset is compared first so that size - offBits cannot wrap; the division catches a
    // wrapped product in need. The stride is nonzero because the width is positive.
    if (offBits > size || need / stride != static_cast<size_t>(height) || size - offBits < need)
        throw ImageCodecError("BMP: pixel data truncated");

    RasterImage image(width, height);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y)
    {
        // For a bottom-up picture of height 10, output row 0 comes from stored row 9.
        const std::uint8_t* row = bytes + offBits + stride * static_cast<size_t>(bottomUp ? height - 1 - y : y);
        std::uint8_t* out = image.Row(y);
        for (int x = 0; x < width; ++x)
        {
            if (bitCount == 24)
            {
                std::memcpy(out + x * 4, row + x * 3, 3);
                out[x * 4 + 3] = 255;
                continue;
            }
            const std::uint32_t p = U32(row + x * 4);
            // The output order is B, G, R while shift is indexed R, G, B, hence the reversed
            // indices.
            out[x * 4 + 0] = static_cast<std::uint8_t>(p >> shift[2]);
            out[x * 4 + 1] = static_cast<std::uint8_t>(p >> shift[1]);
            out[x * 4 + 2] = static_cast<std::uint8_t>(p >> shift[0]);
            // Without an alpha mask every alpha stays 0, which leads to the opaque case below.
            const std::uint8_t a = hasAlphaMask ? static_cast<std::uint8_t>(p >> 24) : 0;
            out[x * 4 + 3] = a;
            anyAlpha = anyAlpha || a != 0;
        }
    }
    // This can be decided only after the whole picture is read, since a single nonzero alpha makes
    // all the alpha values count.
    if (bitCount == 32)
    {
        // A 32-bit picture whose fourth bytes are all zero is opaque.
        if (!anyAlpha)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    image.Row(y)[x * 4 + 3] = 255;
        image.SetHasAlpha(anyAlpha);
    }
    return image;
}

// Writes the image with a 54-byte header. At 24 bits the alpha byte is dropped; at 32 bits all
// four bytes are kept.
std::vector<std::uint8_t> EncodeBmp(const RasterImage& image, int bitsPerPixel, bool topDown)
{
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        throw ImageCodecError("BMP: only 24- and 32-bit pictures are written");
    if (image.Width() <= 0 || image.Height() <= 0)
        throw ImageCodecError("BMP: empty image");
    const size_t stride = ((static_cast<size_t>(image.Width()) * bitsPerPixel + 31) / 32) * 4;
    const size_t imageSize = stride * image.Height();
    std::vector<std::uint8_t> out;
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    // The file size is the 14 + 40 header bytes plus the padded rows. A 2 by 2 picture at 24 bits
    // has 8-byte rows, so 54 + 16 = 70.
    Put32(out, static_cast<std::uint32_t>(54 + imageSize));
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(image.Width()));
    // A negative height marks top-down rows and must agree with the row order used in the loop
    // below.
    Put32(out, static_cast<std::uint32_t>(topDown ? -image.Height() : image.Height()));
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(bitsPerPixel));
    Put32(out, BiRgb);
    Put32(out, static_cast<std::uint32_t>(imageSize));
    Put32(out, 2835); // 72 dpi
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // Zero-fills the pixel area first, so row padding is zero and rows can be written in either
    // order.
    out.resize(54 + imageSize, 0);
    for (int y = 0; y < image.Height(); ++y)
    {
        std::uint8_t* row = out.data() + 54 + stride * static_cast<size_t>(topDown ? y : image.Height() - 1 - y);
        const std::uint8_t* in = image.Row(y);
        for (int x = 0; x < image.Width(); ++x)
            std::memcpy(row + x * (bitsPerPixel / 8), in + x * 4, static_cast<size_t>(bitsPerPixel / 8));
    }
    return out;
}
} // namespace gdi
