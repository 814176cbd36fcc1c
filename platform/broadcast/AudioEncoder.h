#pragma once
// MPEG-1 Layer II audio encoder (libavcodec), 48 kHz stereo, 16-bit samples in.
#include <cstdint>
#include <vector>

#include "mpeg/FfmpegHandles.h"

namespace broadcast
{
class AudioEncoder
{
public:
    static constexpr int SampleRate = 48000;
    static constexpr int Channels = 2;
    static constexpr int FrameSamples = 1152; // samples per channel in one Layer II frame

    explicit AudioEncoder(int bitRate = 192000);
    AudioEncoder(const AudioEncoder&) = delete;
    AudioEncoder& operator=(const AudioEncoder&) = delete;

    // One frame of FrameSamples interleaved stereo samples in, one coded frame out.
    std::vector<uint8_t> Encode(const int16_t* interleaved);

private:
    mpeg::CodecContextPtr FContext;
    mpeg::FramePtr FFrame;
    mpeg::PacketPtr FPacket;
    int64_t FNext = 0;
};
} // namespace broadcast
