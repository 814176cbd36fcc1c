/*
 * Lets libavformat read media from a caller's function instead of a file. Opening builds an I/O
 * context around that function and a format context on top of it; ReadPacket then pulls packets,
 * and libavformat fetches bytes through ReadThunk as it needs them. Call one of the two open
 * methods once, before the first ReadPacket.
 */
#include "media/AvInput.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

namespace media
{
AvInput::AvInput(ReadFunction read, std::string formatName) : FRead(std::move(read)), FFormatName(std::move(formatName))
{
}

// The format context goes first because it still refers to FIo. The buffer is freed through FIo
// because libavformat may have replaced the one allocated in OpenInput, and avio_context_free does
// not free it.
AvInput::~AvInput()
{
    if (FFormat)
        avformat_close_input(&FFormat);
    if (FIo)
    {
        av_freep(&FIo->buffer);
        avio_context_free(&FIo);
    }
}

int AvInput::ReadThunk(void* opaque, std::uint8_t* buffer, int size)
{
    const int got = static_cast<AvInput*>(opaque)->FRead(buffer, size);
    // A result of zero or less ends the stream, so libavformat sees a failed read as the end of
    // the data.
    return got > 0 ? got : AVERROR_EOF;
}

bool AvInput::Open(std::int64_t probeBytes, std::int64_t analyzeMicroseconds)
{
    return OpenInput(probeBytes, analyzeMicroseconds) && avformat_find_stream_info(FFormat, nullptr) >= 0;
}

bool AvInput::OpenWithoutProbing(int videoCodec)
{
    // Must be set before OpenInput, which copies it into the format context.
    FVideoCodec = videoCodec;
    // The format is named, so the first bytes are not probed; a program stream's video codec
    // still is, from its first packets, until it is sure (well before this limit).
    return OpenInput(1 << 20, 0);
}

bool AvInput::OpenInput(std::int64_t probeBytes, std::int64_t analyzeMicroseconds)
{
    constexpr int IoBufferSize = 64 * 1024;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(IoBufferSize));
    if (!buffer)
        return false;
    FIo = avio_alloc_context(buffer, IoBufferSize, 0, this, &ReadThunk, nullptr, nullptr);
    if (!FIo)
    {
        // No context owns the buffer yet; once FIo exists, the destructor releases it.
        av_free(buffer);
        return false;
    }
    FFormat = avformat_alloc_context();
    if (!FFormat)
        return false;
    FFormat->pb = FIo;
    FFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    FFormat->probesize = probeBytes;
    FFormat->max_analyze_duration = analyzeMicroseconds;
    FFormat->video_codec_id = static_cast<AVCodecID>(FVideoCodec);
    // A null format makes libavformat detect the container from the data.
    const AVInputFormat* format = FFormatName.empty() ? nullptr : av_find_input_format(FFormatName.c_str());
    if (avformat_open_input(&FFormat, nullptr, format, nullptr) < 0)
    {
        FFormat = nullptr; // freed by avformat_open_input on failure
        return false;
    }
    return true;
}

bool AvInput::ReadPacket(AVPacket* packet)
{
    return FFormat && av_read_frame(FFormat, packet) >= 0;
}
} // namespace media
