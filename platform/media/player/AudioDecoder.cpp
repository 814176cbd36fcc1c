/*
 * Turns compressed packets or raw PCM blocks into 16-bit interleaved samples at a fixed output
 * rate and channel count. Open must succeed before Decode can work, while ConvertPcm needs no
 * decoder. Both end in Resample, which appends to the caller's vector and keeps one resampler for
 * as long as the input's rate, channels and format stay the same.
 */
#include "media/player/AudioDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace media
{
AudioDecoder::AudioDecoder(int outputRate, int outputChannels)
    : FOutputRate(outputRate), FOutputChannels(outputChannels)
{}

bool AudioDecoder::Open(const AVCodecParameters* parameters)
{
    // Dropping the old decoder first means a failed Open leaves the object closed, not on the
    // previous stream.
    FCodec.reset();
    const AVCodec* codec = parameters ? avcodec_find_decoder(parameters->codec_id) : nullptr;
    if (!codec)
        return false;
    FCodec.reset(avcodec_alloc_context3(codec));
    if (!FFrame)
        FFrame = mpeg::NewFrame();
    if (!FCodec || !FFrame || avcodec_parameters_to_context(FCodec.get(), parameters) < 0 ||
        avcodec_open2(FCodec.get(), codec, nullptr) < 0)
    {
        FCodec.reset();
        return false;
    }
    return true;
}

bool AudioDecoder::Decode(const AVPacket* packet, std::vector<std::int16_t>& out)
{
    if (!FCodec || avcodec_send_packet(FCodec.get(), packet) < 0)
        return false;
    // One packet may yield several frames or none, so frames are taken until the decoder has no
    // more to give.
    while (avcodec_receive_frame(FCodec.get(), FFrame.get()) >= 0)
    {
        Resample(FFrame->extended_data, FFrame->nb_samples, FFrame->sample_rate, FFrame->ch_layout.nb_channels,
                 FFrame->format, out);
        av_frame_unref(FFrame.get());
    }
    return true;
}

bool AudioDecoder::ConvertPcm(const std::uint8_t* data, std::size_t size, int rate, int channels, int bits,
                              std::vector<std::int16_t>& out)
{
    const AVSampleFormat format = bits == 8    ? AV_SAMPLE_FMT_U8
                                  : bits == 16 ? AV_SAMPLE_FMT_S16
                                  : bits == 32 ? AV_SAMPLE_FMT_S32
                                               : AV_SAMPLE_FMT_NONE;
    if (format == AV_SAMPLE_FMT_NONE || rate <= 0 || channels <= 0 || !data)
        return false;
    // Only whole sample frames count: in 16-bit stereo a frame is 4 bytes, so 4098 bytes give 1024
    // frames and the last 2 bytes are dropped.
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bits / 8);
    const std::uint8_t* planes[1] = {data};
    return Resample(planes, static_cast<int>(size / frameBytes), rate, channels, format, out);
}

bool AudioDecoder::Resample(const std::uint8_t* const* planes, int count, int rate, int channels, int format,
                            std::vector<std::int16_t>& out)
{
    if (count <= 0 || rate <= 0 || channels <= 0)
        return false;
    // The resampler holds back samples between calls, so it is rebuilt only when the input really
    // changes.
    if (!FResampler || rate != FInRate || channels != FInChannels || format != FInFormat)
    {
        FResampler.reset();
        AVChannelLayout inLayout{}, outLayout{};
        av_channel_layout_default(&inLayout, channels);
        av_channel_layout_default(&outLayout, FOutputChannels);
        SwrContext* resampler = nullptr;
        const int made = swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_S16, FOutputRate, &inLayout,
                                             static_cast<AVSampleFormat>(format), rate, 0, nullptr);
        FResampler.reset(resampler);
        av_channel_layout_uninit(&inLayout);
        av_channel_layout_uninit(&outLayout);
        if (made < 0 || swr_init(FResampler.get()) < 0)
        {
            FResampler.reset();
            return false;
        }
        // Noted only after a successful start; after a failure FResampler is empty and the next
        // call tries again.
        FInRate = rate;
        FInChannels = channels;
        FInFormat = format;
    }
    // An upper bound that includes samples held back from earlier calls. The vector grows by this
    // much and is then cut to what came: room for 1100 and 1024 received leaves 2048 new values in
    // stereo.
    const int room = swr_get_out_samples(FResampler.get(), count);
    if (room <= 0)
        return false;
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(room) * FOutputChannels);
    std::uint8_t* target[1] = {reinterpret_cast<std::uint8_t*>(out.data() + start)};
    const int got = swr_convert(FResampler.get(), target, room, const_cast<const std::uint8_t**>(planes), count);
    out.resize(start + static_cast<std::size_t>(got > 0 ? got : 0) * FOutputChannels);
    return got >= 0;
}
} // namespace media
