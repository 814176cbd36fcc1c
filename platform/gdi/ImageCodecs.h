#pragma once
// Reading and writing PNG (libpng, with alpha), JPEG (libjpeg) and BMP (24 and 32 bit, either
// row order) from and to memory and files. Damaged, truncated or unsupported data raise
// gdi::ImageCodecError; nothing in a file can end the process.
//
// A picture read is decoded to at most MaxDecodedPixels pixels, whatever its header claims: a file
// of a few bytes cannot make the reader allocate and fill hundreds of megabytes. The pictures this
// program reads (its skins, video frames, snapshots, screen-sized pictures) are far smaller; a
// larger JPEG can still be read at a reduced scale (DecodeJpegScaled), as a thumbnail is.

#include "gdi/RasterImage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gdi
{
enum class ImageFormat
{
    Unknown,
    Png,
    Jpeg,
    Bmp
};

// The format named by the first bytes of a picture.
ImageFormat DetectImageFormat(const void* data, size_t size);

// The most pixels a decoded picture may have (4096 x 4096, 64 MiB of pixels): larger ones are
// refused before anything of their size is allocated.
inline constexpr long long MaxDecodedPixels = 1LL << 24;

RasterImage DecodePng(const void* data, size_t size);
RasterImage DecodeJpeg(const void* data, size_t size);
// The size a JPEG's header gives; false when the header cannot be read.
bool ReadJpegSize(const void* data, size_t size, int& width, int& height);
// A JPEG decoded at the smallest of the decoder's scales 1/8 .. 8/8 at which it still covers
// minWidth x minHeight (for pictures about to be made smaller): far less work than the full size.
// The picture itself may have up to MaxImagePixels; what is decoded, up to MaxDecodedPixels.
RasterImage DecodeJpegScaled(const void* data, size_t size, int minWidth, int minHeight);
RasterImage DecodeBmp(const void* data, size_t size);
// Any of the three, by its first bytes.
RasterImage DecodeImage(const void* data, size_t size);

std::vector<std::uint8_t> EncodePng(const RasterImage& image);
// Quality 0..100; the program uses 85.
std::vector<std::uint8_t> EncodeJpeg(const RasterImage& image, int quality = 85);
// 24 or 32 bits per pixel; bottom-up rows unless topDown.
std::vector<std::uint8_t> EncodeBmp(const RasterImage& image, int bitsPerPixel = 32, bool topDown = false);

// The largest picture file read (a BMP of 8192 x 8192 pixels at 32 bits).
inline constexpr long long MaxImageFileSize = 256LL << 20;

// A whole picture file. Raises ImageCodecError at once, never waiting, for anything but a regular
// file of at most MaxImageFileSize bytes (a folder, a pipe, a device) or a file that cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
RasterImage LoadImageFile(const std::string& path);
} // namespace gdi
