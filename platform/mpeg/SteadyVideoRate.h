#pragma once
// The rate settings of an MPEG-2 video encoder that keep a main-level decoder's buffer whatever
// the pictures are, as a capture card's encoder keeps it: the noise of an empty channel included,
// the hardest picture there is. The card's own encoder and the recording's encoder of uncompressed
// pictures both use them.

#include <cstdint>

struct AVCodecContext;

namespace mpeg
{
// Sets the rate, the peak, the buffer, the group of pictures and the quantiser of an MPEG-2 video
// encoder's context (made for libavcodec's MPEG-2 encoder, not opened yet) for bitRate bit/s,
// 1 Mbit/s up to the main level's highest. What else the encoder does (B pictures, delay, threads)
// stays the caller's. False when the weight tables could not be allocated.
bool SetSteadyVideoRate(AVCodecContext* video, int64_t bitRate);
} // namespace mpeg
