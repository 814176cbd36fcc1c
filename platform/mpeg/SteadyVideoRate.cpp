#include "mpeg/SteadyVideoRate.h"

#include "mpeg/MpegNumbers.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
}

namespace mpeg
{
namespace
{
// The default intra weights of MPEG video, row by row.
constexpr std::uint8_t DefaultIntraWeights[64] = {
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
// How much coarser than the defaults the weights are.
constexpr int WeightScale = 3;

// A weight table for the codec to own (it frees it with the context); null without memory.
std::uint16_t* Weights(bool intra)
{
    auto* table = static_cast<std::uint16_t*>(av_malloc(64 * sizeof(std::uint16_t)));
    if (!table)
        return nullptr;
    for (int i = 0; i < 64; ++i)
    {
        const int weight = intra ? DefaultIntraWeights[i] : DefaultInterWeight;
        // The intra DC coefficient has a quantiser of its own; its weight is not used.
        table[i] = static_cast<std::uint16_t>(intra && i == 0 ? weight : std::min(255, weight * WeightScale));
    }
    return table;
}
} // namespace

bool SetSteadyVideoRate(AVCodecContext* video, int64_t bitRate)
{
    video->bit_rate = bitRate;
    // Peaks half as high again as the rate, within the highest rate of a main-level stream; at
    // that rate itself the rate is constant.
    video->rc_max_rate = std::max<int64_t>(bitRate, std::min<int64_t>(bitRate * 3 / 2, MainLevelMaxBitRate));
    video->rc_min_rate = video->rc_max_rate == bitRate ? bitRate : 0;
    video->rc_buffer_size = MainLevelVbvBufferBits;
    // The rate holds for any picture, noise off-station included, from 1 Mbit/s up. Three things
    // together: the non-linear quantiser scale (the linear one's coarsest leaves noise at several
    // times the rate); weights three times the standard's defaults, sent in the sequence header
    // (with the defaults even the coarsest scale leaves full-range noise above the peak rate; the
    // rate control gives easy pictures a finer scale); and a fixed group of pictures, as a card
    // keeps it (FFmpeg's scene cut would make every picture of noise a key picture, which alone is
    // more than 1 Mbit/s).
    video->gop_size = 12;
    video->qmax = 28; // the non-linear scale's highest the encoder takes
    av_opt_set_int(video->priv_data, "non_linear_quant", 1, 0);
    av_opt_set_int(video->priv_data, "sc_threshold", 1000000000, 0);
    av_freep(&video->intra_matrix);
    av_freep(&video->inter_matrix);
    video->intra_matrix = Weights(true);
    video->inter_matrix = Weights(false);
    return video->intra_matrix && video->inter_matrix;
}
} // namespace mpeg
