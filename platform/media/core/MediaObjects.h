#pragma once
// Making media-core objects from C++ inside this layer (the objects are the same COM classes the
// class table hands out).

#include "com/ComPtr.h"
#include "media/core/QELOstrel3.h"

#include <cstddef>

namespace media
{
// A new uncompressed frame of the given format with default strides and its buffer allocated;
// null when the colour space cannot be sized.
ComPtr<IQELUncompressedVideoFrame> NewVideoFrame(LONG width, LONG height, LONG colorSpace, LONG aspectX = 0,
                                                 LONG aspectY = 0);
// A new media-data object holding a copy of the bytes.
ComPtr<IQELMediaData> NewMediaData(const BYTE* data, std::size_t size, double timeStamp = 0.0);
// A new compressed frame holding a copy of the bytes.
ComPtr<IQELCompressedVideoFrame> NewCompressedFrame(const BYTE* data, std::size_t size, LONG fourcc, bool keyFrame,
                                                    double timeStamp = 0.0);
// A new audio object: an 18-byte PCM WAVEFORMATEX and the samples, duration from their count.
ComPtr<IQELAudioData> NewAudioData(const BYTE* samples, std::size_t size, int sampleRate, int channels,
                                   int bitsPerSample, double timeStamp = 0.0);
} // namespace media
