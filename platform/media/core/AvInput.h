#pragma once
// A program or transport stream opened with libavformat from bytes that a callback supplies
// (memory, a queue fed by another thread, a buffer's source).

#include <cstdint>
#include <functional>
#include <string>

#include "mpeg/FfmpegHandles.h"

struct AVPacket;

namespace media
{
class AvInput
{
public:
    // Fills the buffer with up to size bytes; returns the count, or 0 at the end of the stream.
    using ReadFunction = std::function<int(std::uint8_t* buffer, int size)>;

    AvInput(ReadFunction read, std::string formatName);
    AvInput(const AvInput&) = delete;
    AvInput& operator=(const AvInput&) = delete;

    // Opens the stream and reads stream information from its first part (up to probeBytes, or
    // analyzeMicroseconds of stream, whichever comes first).
    bool Open(std::int64_t probeBytes = 1 << 20, std::int64_t analyzeMicroseconds = 2000000);
    // Opens the stream without reading ahead for stream information: streams appear as their
    // tables or packets come, with their codec known but not all their parameters.
    // videoCodec (an AVCodecID, 0 for none) names the video codec where the container leaves
    // it to be probed from the data, which takes several pictures.
    bool OpenWithoutProbing(int videoCodec = 0);
    // The next packet; false at the end of the stream or on an error.
    bool ReadPacket(AVPacket* packet);

    AVFormatContext* Context() const { return FFormat.get(); }

private:
    bool OpenInput(std::int64_t probeBytes, std::int64_t analyzeMicroseconds);
    static int ReadThunk(void* opaque, std::uint8_t* buffer, int size);

    ReadFunction FRead;
    std::string FFormatName;
    mpeg::IoContextPtr FIo;       // the format's input; freed after it
    mpeg::InputFormatPtr FFormat; // opened with custom I/O: closing it leaves FIo alone
    int FVideoCodec = 0;
};
} // namespace media
