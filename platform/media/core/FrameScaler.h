#pragma once
// Converts pictures between the colour spaces of the media core and FFmpeg's pixel formats, with
// scaling (libswscale). One scaler keeps its conversion context between pictures of one shape.

#include "mpeg/FfmpegHandles.h"
#include "win/WinTypes.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

struct IQELUncompressedVideoFrame;

namespace media
{
// The FFmpeg pixel format of a media-core colour space (bit 31 ignored); AV_PIX_FMT_NONE when none.
AVPixelFormat PixelFormatOf(LONG colorSpace);

// Planes of one picture as FFmpeg addresses them.
struct PictureRef
{
    const BYTE* Data[4] = {};
    int Stride[4] = {};
    int Width = 0;
    int Height = 0;
    AVPixelFormat Format = AV_PIX_FMT_NONE;
};

// The planes of an uncompressed frame; false when the frame cannot be read (unknown colour space,
// missing planes, a buffer smaller than its strides say). Bottom-up frames are given with a
// negative stride from their last row, so that row 0 is the top.
bool FramePicture(IQELUncompressedVideoFrame* frame, PictureRef& picture);

class FrameScaler
{
public:
    FrameScaler() = default;
    FrameScaler(const FrameScaler&) = delete;
    FrameScaler& operator=(const FrameScaler&) = delete;

    // Scales and converts source into the destination planes; false when the conversion cannot be set up.
    bool Convert(const PictureRef& source, BYTE* const destData[4], const int destStride[4], int destWidth,
                 int destHeight, AVPixelFormat destFormat);

private:
    mpeg::ScalerPtr FContext;
};
} // namespace media
