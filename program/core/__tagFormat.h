#pragma once
// The video and audio format of the live stream, as the format reading found it.

#include "vcl/System.h"

#include <cstdint>

struct __tagFormat
{
    // Zeroes the numbers, empties the codec names, clears both flags; Text stays.
    void Clear();

    // Shown while no format is known.
    String Text;
    bool HasVideo = false;
    bool HasAudio = false;
    std::int32_t VideoBitrate = 0;
    std::int32_t AspectX = 0;
    std::int32_t AspectY = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t AudioBitrate = 0;
    std::int32_t SampleRate = 0;
    std::int32_t Channels = 0;
    double FrameRate = 0;
    String VideoCodec;
    String AudioCodec;
};
