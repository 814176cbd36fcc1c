#include "gdi/ImageCodecs.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gdi
{
ImageFormat DetectImageFormat(const void* data, size_t size)
{
    const auto* b = static_cast<const std::uint8_t*>(data);
    if (!b)
        return ImageFormat::Unknown;
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(b, png, 8) == 0)
        return ImageFormat::Png;
    if (size >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return ImageFormat::Jpeg;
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
    // Opened without waiting (a pipe with no writer would block the open for ever) and read only
    // when it is a regular file within the cap: a device or a pipe could be read without end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw ImageCodecError("cannot open \"" + path + "\": " + std::strerror(errno));
    struct Closer
    {
        int Fd;
        ~Closer() { ::close(Fd); }
    } closer{fd};
    struct stat status
    {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw ImageCodecError("\"" + path + "\" is not a regular file");
    if (status.st_size > MaxImageFileSize)
        throw ImageCodecError("\"" + path + "\" is too large for a picture");
    std::vector<std::uint8_t> bytes(static_cast<size_t>(status.st_size));
    size_t done = 0;
    // A file that grows meanwhile is read as far as its size was; one that shrinks, as far as it goes.
    while (done < bytes.size())
    {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw ImageCodecError("cannot read \"" + path + "\": " + std::strerror(errno));
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw ImageCodecError("cannot write \"" + path + "\"");
}

RasterImage LoadImageFile(const std::string& path)
{
    const auto bytes = ReadFileBytes(path);
    return DecodeImage(bytes.data(), bytes.size());
}
} // namespace gdi
