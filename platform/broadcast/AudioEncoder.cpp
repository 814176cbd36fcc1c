/*
 * Encodes 16-bit interleaved PCM to MPEG Layer II audio with libavcodec, one fixed-size frame per
 * call. The constructor opens the encoder and allocates one frame and one packet, which Encode
 * reuses. Calls must follow stream order, since FNext numbers the samples, and failures are
 * thrown.
 */
#include "broadcast/AudioEncoder.h"

#include "broadcast/FfmpegError.h"

#include <cstring>
#include <stdexcept>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

namespace broadcast
{
namespace
{
[[noreturn]] void Fail(const char* what, int error)
{
    ThrowFfmpegError("MPEG audio encoder", what, error);
}
} // namespace

AudioEncoder::AudioEncoder(int bitRate)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP2);
    if (!codec)
        throw std::runtime_error("MPEG audio encoder: not available");
    FContext.reset(avcodec_alloc_context3(codec));
    FFrame = mpeg::NewFrame();
    FPacket = mpeg::NewPacket();
    if (!FContext || !FFrame || !FPacket)
        throw std::bad_alloc();
    FContext->sample_rate = SampleRate;
    FContext->sample_fmt = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&FContext->ch_layout, Channels);
    FContext->bit_rate = bitRate;
    // One tick is one sample, which is why Encode advances the pts by FrameSamples.
    FContext->time_base = AVRational{1, SampleRate};
    int error = avcodec_open2(FContext.get(), codec, nullptr);
    if (error < 0)
        Fail("open", error);
    FFrame->format = AV_SAMPLE_FMT_S16;
    FFrame->nb_samples = FrameSamples;
    FFrame->sample_rate = SampleRate;
    error = av_channel_layout_copy(&FFrame->ch_layout, &FContext->ch_layout);
    // Needs the format, sample count and channel layout set above to size the buffer.
    if (error >= 0)
        error = av_frame_get_buffer(FFrame.get(), 0);
    if (error < 0)
        Fail("frame", error);
}

std::vector<uint8_t> AudioEncoder::Encode(const int16_t* interleaved)
{
    // The encoder may still hold a reference to the last buffer; this then supplies a new one
    // instead of overwriting it.
    int error = av_frame_make_writable(FFrame.get());
    if (error < 0)
        Fail("frame", error);
    // The caller must supply FrameSamples samples for each channel.
    std::memcpy(FFrame->data[0], interleaved, sizeof(int16_t) * FrameSamples * Channels);
    FFrame->pts = FNext;
    FNext += FrameSamples;
    error = avcodec_send_frame(FContext.get(), FFrame.get());
    if (error < 0)
        Fail("encode", error);
    std::vector<uint8_t> coded;
    while ((error = avcodec_receive_packet(FContext.get(), FPacket.get())) >= 0)
    {
        coded.insert(coded.end(), FPacket->data, FPacket->data + FPacket->size);
        av_packet_unref(FPacket.get());
    }
    // EAGAIN is the normal end of the loop: the encoder wants more input. The result can therefore
    // be empty.
    if (error != AVERROR(EAGAIN) && error != AVERROR_EOF)
        Fail("encode", error);
    return coded;
}
} // namespace broadcast
