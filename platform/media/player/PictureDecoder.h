#pragma once
// Turns what a player reads into BGRA pictures: video packets of a stream decoded with libavcodec,
// or uncompressed frames converted as they are.

#include "media/core/FrameScaler.h"
#include "mpeg/FfmpegHandles.h"

#include <cstdint>
#include <vector>

struct AVCodecParameters;
struct AVPacket;
struct IQELUncompressedVideoFrame;

namespace media
{
// One picture, top row first, 4 bytes per pixel (B, G, R, 255).
struct BgraPicture
{
    int Width = 0;
    int Height = 0;
    int AspectX = 4; // display aspect
    int AspectY = 3;
    double TimeStamp = 0.0; // ms
    std::vector<std::uint8_t> Pixels;
};

class PictureDecoder
{
public:
    PictureDecoder() = default;
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Opens the decoder of a stream's video; false when there is none for it.
    bool Open(const AVCodecParameters* parameters);
    void Close();
    bool IsOpen() const { return FCodec != nullptr; }
    // Decodes one packet (null flushes); true and the newest picture in picture when one came.
    // msPerTick turns the stream's time stamps into milliseconds.
    bool Decode(const AVPacket* packet, double msPerTick, BgraPicture& picture);
    // An uncompressed frame as a picture; false when it cannot be read.
    bool Convert(IQELUncompressedVideoFrame* frame, BgraPicture& picture);

private:
    bool ToBgra(const PictureRef& source, int aspectX, int aspectY, BgraPicture& picture);

    mpeg::CodecContextPtr FCodec;
    mpeg::FramePtr FFrame;
    FrameScaler FScaler;
};
} // namespace media
