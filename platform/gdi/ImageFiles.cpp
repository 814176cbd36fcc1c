/*
 * Picks a decoder from a picture's leading bytes, so a file's extension has no influence.
 * LoadImageFile reads the whole file into memory, then hands the bytes to DecodeImage; each
 * failure surfaces as an ImageCodecError.
 */
#include "gdi/ImageCodecs.h"

#include "win/RegularFile.h"

#include <cstring>
#include <fstream>

namespace gdi
{
ImageFormat DetectImageFormat(const void* data, size_t size)
{
    const auto* b = static_cast<const std::uint8_t*>(data);
    // Null data is reported as Unknown, which DecodeImage turns into an exception.
    if (!b)
        return ImageFormat::Unknown;
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Each size test comes before the bytes are touched, so short or empty input falls through to
    // Unknown.
    if (size >= 8 && std::memcmp(b, png, 8) == 0)
        return ImageFormat::Png;
    if (size >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return ImageFormat::Jpeg;
    // Two letters are weak evidence, so DecodeBmp still has to judge the rest.
    if (size >= 2 && b[0] == 'B' && b[1] == 'M')
        return ImageFormat::Bmp;
    return ImageFormat::Unknown;
}

RasterImage DecodeImage(const void* data, size_t size)
{
    switch (DetectImageFormat(data, size))
    {
    case ImageFormat::Png:
        return DecodePng(data, size);
    case ImageFormat::Jpeg:
        return DecodeJpeg(data, size);
    case ImageFormat::Bmp:
        return DecodeBmp(data, size);
    case ImageFormat::Unknown:
        break;
    }
    throw ImageCodecError("unknown picture format");
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path)
{
    Files::RegularFile file = Files::RegularFile::Read(path, static_cast<std::uint64_t>(MaxImageFileSize));
    if (!file.Ok())
        throw ImageCodecError("cannot read \"" + path + "\": " + file.Reason());
    const std::string& bytes = file.Bytes();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check covers every step: a failed open or write leaves the stream in a failed state, and
    // flushing pushes out buffered bytes whose errors would otherwise surface only in the
    // destructor.
    if (!out.flush())
        throw ImageCodecError("cannot write \"" + path + "\"");
}

RasterImage LoadImageFile(const std::string& path)
{
    const auto bytes = ReadFileBytes(path);
    return DecodeImage(bytes.data(), bytes.size());
}
} // namespace gdi
