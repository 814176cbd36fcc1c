#pragma once
// The decoder buffer size and the peak rate of an output video stream, which libavformat's MPEG
// program-stream muxer writes into its system header and paces its packs by. A stream copied from
// another file carries none of its own (FFmpeg then warns "VBV buffer size not set" once per file
// and assumes 230 KB). Once the buffer size is given, the muxer takes the stream's rate from the
// same record and not from the stream's bit rate: without a peak rate there it assumes hundreds of
// Mbit/s, its clock hardly moves from pack to pack, and pictures reach the decoder's buffer after
// the time they are to be decoded ("buffer underflow").

#include <cstdint>

struct AVStream;

namespace mpeg
{
// Attaches the buffer size in bits and the peak rate in bit/s to the stream before its file's
// header is written; false when the side data could not be made.
bool SetVideoBufferSize(AVStream* stream, int bits, int64_t maxBitRate);
} // namespace mpeg
