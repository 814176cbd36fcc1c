#pragma once
// What a program or transport stream carries, read from its first part with libavformat: the
// values the video and audio format objects report.

#include <cstdint>
#include <vector>

namespace media
{
struct ProbedFormat
{
    bool HasVideo = false;
    int Width = 0;
    int Height = 0;
    int AspectX = 0; // display aspect ratio, e.g. 4:3
    int AspectY = 0;
    double FrameRate = 0.0;
    int VideoBitrate = 0;
    int VideoFourCC = 0;
    int VideoCodecType = 0;
    bool HasAudio = false;
    int SampleRate = 0;
    int Channels = 0;
    int AudioBitrate = 0;
    int FormatTag = 0;
};

// False when the bytes do not yet show a video or audio stream with its parameters.
bool ProbeStream(const std::vector<std::uint8_t>& bytes, bool transport, ProbedFormat& format);
} // namespace media
