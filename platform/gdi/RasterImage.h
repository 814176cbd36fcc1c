#pragma once
// A decoded picture: width, height and top-down rows of 32-bit pixels, bytes B, G, R, A with
// straight (not premultiplied) alpha. What the codecs read and write.

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace gdi
{
// The most pixels a picture may have (16384 x 16384): larger ones are refused rather than
// allocated. Pictures read from files have a lower cap of their own (MaxDecodedPixels).
inline constexpr long long MaxImagePixels = 1LL << 28;

class RasterImage
{
public:
    RasterImage() = default;
    // Raises ImageCodecError for a size of none or of more than MaxImagePixels.
    RasterImage(int width, int height);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool HasAlpha() const { return FHasAlpha; }
    void SetHasAlpha(bool hasAlpha) { FHasAlpha = hasAlpha; }

    std::uint8_t* Row(int y) { return FPixels.data() + static_cast<size_t>(y) * FWidth * 4; }
    const std::uint8_t* Row(int y) const { return FPixels.data() + static_cast<size_t>(y) * FWidth * 4; }
    std::vector<std::uint8_t>& Pixels() { return FPixels; }
    const std::vector<std::uint8_t>& Pixels() const { return FPixels; }

private:
    int FWidth = 0;
    int FHeight = 0;
    bool FHasAlpha = false;
    std::vector<std::uint8_t> FPixels;
};

// A picture that could not be read or written.
class ImageCodecError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
} // namespace gdi
