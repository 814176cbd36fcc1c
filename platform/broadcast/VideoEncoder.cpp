#include "broadcast/VideoEncoder.h"

#include "broadcast/FfmpegError.h"
#include "mpeg/SteadyVideoRate.h"

#include <stdexcept>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

namespace broadcast
{
namespace
{
[[noreturn]] void Fail(const char* what, int error)
{
    ThrowFfmpegError("MPEG-2 video encoder", what, error);
}
} // namespace

VideoEncoder::VideoEncoder(int width, int height, int frameRateNum, int frameRateDen, int bitRate)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG2VIDEO);
    if (!codec)
        throw std::runtime_error("MPEG-2 video encoder: not available");
    FContext.reset(avcodec_alloc_context3(codec));
    FFrame = mpeg::NewFrame();
    FPacket = mpeg::NewPacket();
    if (!FContext || !FFrame || !FPacket)
        throw std::bad_alloc();
    FContext->width = width;
    FContext->height = height;
    FContext->pix_fmt = AV_PIX_FMT_YUV420P;
    FContext->time_base = AVRational{frameRateDen, frameRateNum};
    FContext->framerate = AVRational{frameRateNum, frameRateDen};
    FContext->sample_aspect_ratio = width == 720 && height == 576 ? AVRational{16, 15} : AVRational{8, 9};
    FContext->max_b_frames = 0;
    // Each picture comes out of Encode with its own step: without this the encoder holds one
    // picture back, and the step's time stamp would go with the picture before.
    FContext->flags |= AV_CODEC_FLAG_LOW_DELAY;
    // The rate holds for any picture, as a card's encoder holds it, noise off-station included,
    // at every rate the card takes.
    if (!mpeg::SetSteadyVideoRate(FContext.get(), bitRate))
        throw std::bad_alloc();
    FContext->thread_count = 1;
    int error = avcodec_open2(FContext.get(), codec, nullptr);
    if (error < 0)
        Fail("open", error);
    FFrame->format = AV_PIX_FMT_YUV420P;
    FFrame->width = width;
    FFrame->height = height;
    error = av_frame_get_buffer(FFrame.get(), 0);
    if (error < 0)
        Fail("frame", error);
}

YuvPlanes VideoEncoder::Picture()
{
    const int error = av_frame_make_writable(FFrame.get());
    if (error < 0)
        Fail("frame", error);
    return YuvPlanes{FFrame->data[0],     FFrame->data[1],     FFrame->data[2], FFrame->linesize[0],
                     FFrame->linesize[1], FFrame->linesize[2], FFrame->width,   FFrame->height};
}

CodedPicture VideoEncoder::Encode()
{
    FFrame->pts = FNext++;
    int error = avcodec_send_frame(FContext.get(), FFrame.get());
    if (error < 0)
        Fail("encode", error);
    CodedPicture picture;
    while ((error = avcodec_receive_packet(FContext.get(), FPacket.get())) >= 0)
    {
        picture.Data.insert(picture.Data.end(), FPacket->data, FPacket->data + FPacket->size);
        picture.Key = picture.Key || (FPacket->flags & AV_PKT_FLAG_KEY);
        av_packet_unref(FPacket.get());
    }
    if (error != AVERROR(EAGAIN) && error != AVERROR_EOF)
        Fail("encode", error);
    return picture;
}
} // namespace broadcast
