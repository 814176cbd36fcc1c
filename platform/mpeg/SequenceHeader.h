#pragma once
// Reads the sequence header of MPEG-1/2 video: picture size, display aspect, picture rate, bit
// rate and the decoder buffer (VBV) size.
// A sequence header starts every group of pictures a decoder can begin at.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace mpeg
{
struct SequenceHeader
{
    int Width = 0;
    int Height = 0;
    // The display aspect ratio (4:3, 16:9, 221:100); the picture's own size for square pixels;
    // 0:0 when the code is reserved.
    int AspectX = 0;
    int AspectY = 0;
    double FrameRate = 0.0; // pictures per second; 0 when the code is reserved
    // The stream's rate in bit/s (MPEG-2: its highest); 0 for an MPEG-1 stream of variable rate
    // and when the data ends before it. Rates from 104.8 Mbit/s up, whose high bits the sequence
    // extension holds, are not read.
    int BitRate = 0;
    int VbvBufferBits = 0; // the decoder buffer the stream needs, in bits; 0 when the data ends before it
};

// The first sequence header start code (00 00 01 B3) in data[0..size), or nullptr.
const std::uint8_t* FindSequenceHeader(const std::uint8_t* data, std::size_t size);

// The fields of the first sequence header in data[0..size); nothing when there is none, when it
// is cut short, or when its size is zero.
std::optional<SequenceHeader> ReadSequenceHeader(const std::uint8_t* data, std::size_t size);
} // namespace mpeg
