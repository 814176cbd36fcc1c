#pragma once
// Turns what a player reads into sound in the output format: audio packets of a stream (MPEG
// audio, PCM, whatever libavcodec decodes) or PCM blocks, resampled with libswresample to 16-bit
// interleaved samples at the output's rate and channel count.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mpeg/FfmpegHandles.h"

struct AVCodecParameters;

namespace media
{
class AudioDecoder
{
public:
    AudioDecoder(int outputRate, int outputChannels);
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // Opens the decoder of a stream's sound; false when there is none for it.
    bool Open(const AVCodecParameters* parameters);
    bool IsOpen() const { return FCodec != nullptr; }
    // Decodes one packet; appends the samples that came to out.
    bool Decode(const AVPacket* packet, std::vector<std::int16_t>& out);
    // Converts interleaved PCM (8, 16 or 32 bits a sample); appends to out.
    bool ConvertPcm(const std::uint8_t* data, std::size_t size, int rate, int channels, int bits,
                    std::vector<std::int16_t>& out);

private:
    // Resamples count samples a channel; the resampler is set up again when the input changes.
    bool Resample(const std::uint8_t* const* planes, int count, int rate, int channels, int format,
                  std::vector<std::int16_t>& out);

    int FOutputRate;
    int FOutputChannels;
    mpeg::CodecContextPtr FCodec;
    mpeg::FramePtr FFrame;
    mpeg::ResamplerPtr FResampler;
    int FInRate = 0, FInChannels = 0, FInFormat = -1;
};
} // namespace media
