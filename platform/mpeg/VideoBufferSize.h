#pragma once
// The decoder buffer size of an output video stream, which libavformat's MPEG program-stream
// muxer writes into its system header. A stream copied from another file carries none of its own
// (FFmpeg then warns "VBV buffer size not set" once per file and assumes 230 KB).

struct AVStream;

namespace mpeg
{
// Attaches the buffer size in bits to the stream before its file's header is written; false when
// the side data could not be made.
bool SetVideoBufferSize(AVStream* stream, int bits);
} // namespace mpeg
