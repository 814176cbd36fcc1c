#include "broadcast/VideoEncoder.h"

#include "broadcast/FfmpegError.h"
#include "mpeg/MpegNumbers.h"

#include <algorithm>
#include <stdexcept>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
}

namespace broadcast
{
namespace
{
[[noreturn]] void Fail(const char* what, int error)
{
    ThrowFfmpegError("MPEG-2 video encoder", what, error);
}

// The default intra weights of MPEG video, row by row.
constexpr uint8_t DefaultIntraWeights[64] = {
    8,  16, 19, 22, 26, 27, 29, 34, //
    16, 16, 22, 24, 27, 29, 34, 37, //
    19, 22, 26, 27, 29, 34, 34, 38, //
    22, 22, 26, 27, 29, 34, 37, 40, //
    22, 26, 27, 29, 32, 35, 40, 48, //
    26, 27, 29, 32, 35, 40, 48, 58, //
    26, 27, 29, 34, 38, 46, 56, 69, //
    27, 29, 35, 38, 46, 56, 69, 83, //
};
constexpr int DefaultInterWeight = 16;
// How much coarser than the defaults the card's weights are.
constexpr int WeightScale = 3;

// A weight table the codec owns (it frees it with the context).
uint16_t* Weights(bool intra)
{
    auto* table = static_cast<uint16_t*>(av_malloc(64 * sizeof(uint16_t)));
    if (!table)
        throw std::bad_alloc();
    for (int i = 0; i < 64; ++i)
    {
        const int weight = intra ? DefaultIntraWeights[i] : DefaultInterWeight;
        // The intra DC coefficient has a quantiser of its own; its weight is not used.
        table[i] = static_cast<uint16_t>(intra && i == 0 ? weight : std::min(255, weight * WeightScale));
    }
    return table;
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
    FContext->bit_rate = bitRate;
    // Peaks half as high again as the rate, within the highest rate of a main-level stream; at
    // that rate itself the rate is constant.
    FContext->rc_max_rate = std::max<int64_t>(bitRate, std::min<int64_t>(bitRate * 3LL / 2, mpeg::MainLevelMaxBitRate));
    if (FContext->rc_max_rate == bitRate)
        FContext->rc_min_rate = bitRate;
    FContext->rc_buffer_size = mpeg::MainLevelVbvBufferBits;
    FContext->gop_size = 12;
    FContext->max_b_frames = 0;
    // Each picture comes out of Encode with its own step: without this the encoder holds one
    // picture back, and the step's time stamp would go with the picture before.
    FContext->flags |= AV_CODEC_FLAG_LOW_DELAY;
    // The rate holds for any picture, as a card's encoder holds it, noise off-station included,
    // from the lowest rate the card takes (1 Mbit/s) up. Three things together: the non-linear
    // quantiser scale (the linear one's coarsest leaves noise at several times the rate); weights
    // three times the standard's defaults, sent in the sequence header (with the defaults even the
    // coarsest scale leaves full-range noise above the peak rate; the rate control gives easy
    // pictures a finer scale); and a fixed group of pictures, as a card keeps it (FFmpeg's scene
    // cut would make every picture of noise a key picture, which alone is more than 1 Mbit/s).
    FContext->qmax = 28; // the non-linear scale's highest the encoder takes
    av_opt_set_int(FContext->priv_data, "non_linear_quant", 1, 0);
    FContext->intra_matrix = Weights(true);
    FContext->inter_matrix = Weights(false);
    av_opt_set_int(FContext->priv_data, "sc_threshold", 1000000000, 0);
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
