#pragma once
// MPEG-2 video encoder (libavcodec): I and P pictures only, so pictures leave in display order.
#include <cstdint>
#include <memory>
#include <vector>

#include "broadcast/YuvPlanes.h"
#include "mpeg/FfmpegHandles.h"

namespace broadcast
{
struct CodedPicture
{
    std::vector<uint8_t> Data;
    bool Key = false;
};

class VideoEncoder
{
public:
    // frameRateNum/frameRateDen pictures per second (25/1, 30000/1001); bitRate in bit/s.
    VideoEncoder(int width, int height, int frameRateNum, int frameRateDen, int bitRate);
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // The picture to paint next.
    YuvPlanes Picture();
    // Encodes the painted picture; throws std::runtime_error when the codec fails.
    CodedPicture Encode();

private:
    mpeg::CodecContextPtr FContext;
    mpeg::FramePtr FFrame;
    mpeg::PacketPtr FPacket;
    int64_t FNext = 0;
};
} // namespace broadcast
