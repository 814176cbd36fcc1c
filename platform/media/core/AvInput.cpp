#include "media/core/AvInput.h"

#include "mpeg/FfmpegLog.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

namespace media
{
AvInput::AvInput(ReadFunction read, std::string formatName) : FRead(std::move(read)), FFormatName(std::move(formatName))
{}

int AvInput::ReadThunk(void* opaque, std::uint8_t* buffer, int size)
{
    const int got = static_cast<AvInput*>(opaque)->FRead(buffer, size);
    return got > 0 ? got : AVERROR_EOF;
}

bool AvInput::Open(std::int64_t probeBytes, std::int64_t analyzeMicroseconds)
{
    if (!OpenInput(probeBytes, analyzeMicroseconds))
        return false;
    // The stream may start in the middle: the decoders' complaints about what comes before the
    // first picture they can read are expected.
    const mpeg::QuietProbe quiet;
    return avformat_find_stream_info(FFormat.get(), nullptr) >= 0;
}

bool AvInput::OpenWithoutProbing(int videoCodec)
{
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
    FIo.reset(avio_alloc_context(buffer, IoBufferSize, 0, this, &ReadThunk, nullptr, nullptr));
    if (!FIo)
    {
        av_free(buffer);
        return false;
    }
    AVFormatContext* context = avformat_alloc_context();
    if (!context)
        return false;
    context->pb = FIo.get();
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    context->probesize = probeBytes;
    context->max_analyze_duration = analyzeMicroseconds;
    context->video_codec_id = static_cast<AVCodecID>(FVideoCodec);
    const AVInputFormat* format = FFormatName.empty() ? nullptr : av_find_input_format(FFormatName.c_str());
    // avformat_open_input frees the context when it fails.
    if (avformat_open_input(&context, nullptr, format, nullptr) < 0)
        return false;
    FFormat.reset(context);
    return true;
}

bool AvInput::ReadPacket(AVPacket* packet)
{
    return FFormat && av_read_frame(FFormat.get(), packet) >= 0;
}
} // namespace media
