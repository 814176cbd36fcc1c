#pragma once
// Bridges between the class library's bitmaps and the media core's objects: empty frames and
// silent audio buffers, time stamps, conversion of any frame to 32-bit BGRA, copying a frame's
// pixels to a bitmap or a byte array and back, filling a frame with one colour, and disc size
// and bit-rate estimates. Every function answers true on success and writes its out parameter
// only then; an out frame carries one reference that the caller releases. COM must be
// initialised on the calling thread.

#include "com/Unknown.h"
#include "vcl/GraphicsTypes.h"

#include <cstdint>
#include <memory>

class TBitmap;
struct IImageTransform3;

namespace VS3
{
// Colour spaces this unit makes: BGRA with rows top-down, and with rows bottom-up (the pixel
// block of a bottom-up 32-bit device-independent bitmap).
constexpr LONG ColorSpaceBGRA = 0x40;
constexpr LONG ColorSpaceBGRABottomUp = static_cast<LONG>(0x80000040u);

// A new bottom-up BGRA frame with default strides and its buffer allocated.
bool CreateVideoData(LONG width, LONG height, LONG aspectX, LONG aspectY, IUnknown** out);
// A new audio object: an 18-byte PCM header and samplesPerSecond * durationMs / 1000 samples of
// silence; its Duration is durationMs.
bool CreateAudioData(LONG samplesPerSecond, LONG bitsPerSample, LONG channels, double durationMs, IUnknown** out);
// Sets the time stamp, and the duration when it is 0 or more.
bool SetTimeData(IUnknown* media, double timeStamp, double duration);
// Converts the source with the transform into the format given.
bool TransformVideoData(LONG width, LONG height, LONG aspectX, LONG aspectY, LONG colorSpace, IUnknown* transform,
                        IUnknown* source, IUnknown** out);
// Hands the source to the image-transform component and takes the transformed frame back.
bool TransformVideoData(LONG parameter1, LONG parameter2, IImageTransform3* transform, IUnknown* source,
                        IUnknown** out);
// A bottom-up BGRA copy of the source at its size and aspect. *out is cleared first.
bool VideoDataToBGRAVideoData(IUnknown* source, IUnknown** out);
// The BGRA copy and a pointer to its pixel block (valid while the copy lives), accepted only
// without row padding.
bool VideoDataToByteArray(IUnknown* source, IUnknown** out, BYTE** pixels, LONG* width, LONG* height);
// A new BGRA frame (bottom-up or top-down by the flag) holding a copy of the pixels, or the
// buffer as allocated when pixels is null.
bool ByteArrayToVideoData(const BYTE* pixels, LONG width, LONG height, IUnknown** out, bool bottomUp);
// A new bitmap of the frame's size showing its pixels.
bool VideoDataToBitmap(IUnknown* source, std::unique_ptr<TBitmap>& out);
// A new frame holding the bitmap's pixels; the alpha bytes become 255 unless kept.
bool BitmapToVideoData(TBitmap* bitmap, IUnknown** out, bool bottomUp, bool keepAlpha);
// A BGRA copy of the source filled with the colour (as stored, alpha 0).
bool FillMediaDataByColor(TColor color, IUnknown* source, IUnknown** out);

// Disc estimates: sizes in bytes, bit rates in bits per second, durations in milliseconds.
// A duration or frame rate of 0 gives 0.
double EstimateDVDSize(LONG videoBitrate, LONG audioBitrate, double streams, double durationMs);
LONG EstimateDVDVideoBitrate(double size, double streams, double durationMs, LONG audioBitrate);
double EstimateBluRaySize(LONG videoBitrate, double frameRate, LONG audioBits, LONG audioChannels,
                          LONG audioSamplesPerSecond, double durationMs);
LONG EstimateBluRayVideoBitrate(double size, double durationMs, double frameRate, LONG audioBits, LONG audioChannels,
                                LONG audioSamplesPerSecond);
} // namespace VS3
