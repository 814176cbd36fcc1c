/*
 * Converts frames, bitmaps and raw pixel blocks into one another and builds audio buffers through
 * COM objects of the media core, and does the arithmetic for disc sizes. Reading a frame is a
 * chain: the source becomes a BGRA copy, the copy's layout is checked and its pixel block exposed,
 * and that block is drawn into a bitmap. Writing goes from a bitmap to a byte array to a new
 * frame. Intermediate objects sit in ComPtr holders, so an early return drops them. The size and
 * bit-rate estimates come in pairs, each rate formula solving its size formula backwards.
 */
#include "utils/VS3.h"

#include "com/ClassObjects.h"
#include "com/ComPtr.h"
#include "gdi/DibTransfer.h"
#include "media/core/QELDurnak3.h"
#include "media/core/QELOstrel3.h"
#include "media/image/IImageTransform3.h"
#include "utils/QELUTILSPictures.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace VS3
{
namespace
{
template <class Interface>
ComPtr<Interface> Create(REFCLSID clsid)
{
    ComPtr<Interface> object;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_Of<Interface>(),
                                reinterpret_cast<void**>(&object))))
        return nullptr;
    return object;
}

// Takes a reference of its own on success; a null object and an unsupported interface both give
// null, so callers need one test for both.
template <class Interface>
ComPtr<Interface> Query(IUnknown* object)
{
    ComPtr<Interface> result;
    if (!object || FAILED(object->QueryInterface(IID_Of<Interface>(), reinterpret_cast<void**>(&result))))
        return nullptr;
    return result;
}

// Bytes of a BGRA picture; 0 when empty or beyond a 32-bit size.
std::int64_t PictureBytes(LONG width, LONG height)
{
    return static_cast<std::int64_t>(QELUTILS::PictureBytes(width, height));
}

// Moves the holder's reference to the caller: the count does not change and the holder's
// destructor has nothing left to release. The caller must have tested out for null.
template <class Interface>
void HandOut(ComPtr<Interface>& object, IUnknown** out)
{
    *out = object.Detach();
}

// A new 32-bit BGRA frame of that size, aspect and row order, without a buffer; null when the
// media core cannot make one.
ComPtr<IQELUncompressedVideoFrame> NewBGRAFrame(LONG width, LONG height, LONG aspectX, LONG aspectY, bool bottomUp)
{
    auto frame = Create<IQELUncompressedVideoFrame>(CLSID_CQELUncompressedVideoFrame);
    if (!frame)
        return frame;
    frame->set_Width(width);
    frame->set_Height(height);
    frame->set_AspectRatioX(aspectX);
    frame->set_AspectRatioY(aspectY);
    frame->set_ColorSpace(bottomUp ? ColorSpaceBGRABottomUp : ColorSpaceBGRA);
    return frame;
}

// The audio bytes per second of a Blu-ray stream as the estimates count them.
double BluRayAudioBytesPerSecond(LONG bits, LONG channels, LONG samplesPerSecond)
{
    if (bits == 20)
        bits = 24;
    // Bytes of sound in 1/200 second, the time of 240 samples at 48000 per second: 16 bits, 2
    // channels and 48000 give 960. The product needs 64 bits, since 24 bits, 8 channels and 192000
    // reach 8,847,360,000 before the divisions.
    const std::int64_t frame = (std::int64_t(bits) * channels * samplesPerSecond * 240 / 8) / 48000;
    // The integer division drops the part packet before 1 is added: (960 + 20) / 184 is 5, so 6
    // packets of 192 bytes, 200 times a second, make 230,400 bytes.
    return double((frame + 20) / 184 + 1) * 192 * 200;
}
} // namespace

bool CreateVideoData(LONG width, LONG height, LONG aspectX, LONG aspectY, IUnknown** out)
{
    if (!out)
        return false;
    auto frame = NewBGRAFrame(width, height, aspectX, aspectY, true);
    // The strides and the buffer depend on the size and colour space, so those are set first. A
    // failure releases the frame and leaves *out as it was.
    if (!frame || FAILED(frame->SetDefaultStrides()) || FAILED(frame->AllocateBuffer(-1)))
        return false;
    HandOut(frame, out);
    return true;
}

bool CreateAudioData(LONG samplesPerSecond, LONG bitsPerSample, LONG channels, double durationMs, IUnknown** out)
{
    // The duration test is negated so that NaN is refused along with negative values.
    if (!out || samplesPerSecond < 0 || bitsPerSample < 0 || channels < 0 || !(durationMs >= 0))
        return false;
    auto audio = Create<IQELAudioData>(CLSID_CQELAudioData);
    if (!audio)
        return false;
    // 16 bits and 2 channels give blocks of 4 bytes; 44100 samples per second for 500 ms give
    // 22050 samples, so the buffer takes 18 + 4 * 22050 = 88,218 bytes.
    const std::int64_t blockAlign = std::int64_t(bitsPerSample / 8) * channels;
    const double samples = double(samplesPerSecond) * durationMs / 1000;
    const std::int64_t headerSize = 18;
    // The block size must fit the header's 16-bit field. The sample count is bounded while still a
    // double, because converting a value too large for the integer type is undefined.
    if (blockAlign > 0xFFFF || samples > double(std::numeric_limits<LONG>::max()))
        return false;
    const std::int64_t size = headerSize + blockAlign * static_cast<std::int64_t>(samples);
    if (size > std::numeric_limits<LONG>::max() || FAILED(audio->AllocateBuffer(static_cast<LONG>(size))))
        return false;
    BYTE* buffer = nullptr;
    if (FAILED(audio->get_Buffer(&buffer)) || !buffer)
        return false;
    auto put16 = [&](std::size_t at, std::uint32_t value) {
        buffer[at] = BYTE(value);
        buffer[at + 1] = BYTE(value >> 8);
    };
    auto put32 = [&](std::size_t at, std::uint32_t value) {
        put16(at, value & 0xFFFF);
        put16(at + 2, value >> 16);
    };
    // WAVEFORMATEX: format tag, channels, samples per second, average bytes per second, block
    // alignment, bits per sample, extra size.
    put16(0, 1);
    put16(2, std::uint32_t(channels));
    put32(4, std::uint32_t(samplesPerSecond));
    put32(8, std::uint32_t(blockAlign * samplesPerSecond));
    put16(12, std::uint32_t(blockAlign));
    put16(14, std::uint32_t(bitsPerSample));
    put16(16, 0);
    std::memset(buffer + headerSize, 0, static_cast<std::size_t>(size - headerSize));
    audio->set_Duration(durationMs);
    HandOut(audio, out);
    return true;
}

bool SetTimeData(IUnknown* media, double timeStamp, double duration)
{
    auto data = Query<IQELMediaData>(media);
    if (!data)
        return false;
    data->set_TimeStamp(timeStamp);
    // A negative duration leaves the stored one alone; NaN fails the comparison too and has the
    // same effect.
    if (duration >= 0)
        data->set_Duration(duration);
    return true;
}

bool TransformVideoData(LONG width, LONG height, LONG aspectX, LONG aspectY, LONG colorSpace, IUnknown* transform,
                        IUnknown* source, IUnknown** out)
{
    if (!out)
        return false;
    auto frameTransform = Query<IQELVideoFrameTransform>(transform);
    auto format = Create<IQELVideoFormat>(CLSID_CQELVideoFormat);
    if (!frameTransform || !format)
        return false;
    format->SetDefaultProperties();
    format->set_Width(width);
    format->set_Height(height);
    format->set_AspectRatioX(aspectX);
    format->set_AspectRatioY(aspectY);
    format->set_ColorSpace(colorSpace);
    const HRESULT set = frameTransform->SetVideoFormat(format);
    format.Release();
    if (FAILED(set))
        return false;
    IUnknown* result = nullptr;
    if (FAILED(frameTransform->TransformFrame(source, &result)) || !result)
        return false;
    *out = result;
    return true;
}

bool TransformVideoData(LONG parameter1, LONG parameter2, IImageTransform3* transform, IUnknown* source, IUnknown** out)
{
    if (!transform || !out)
        return false;
    // SetSourceFrame hands back an object through its second parameter; it is not needed here, so
    // its reference is released at once.
    IUnknown* taken = nullptr;
    transform->SetSourceFrame(source, &taken);
    if (taken)
        taken->Release();
    IUnknown* result = nullptr;
    if (FAILED(transform->TransformImage(parameter1, parameter2, &result, 0, 257)))
    {
        // A failed call may still have filled in result; releasing it keeps that reference from
        // leaking.
        if (result)
            result->Release();
        return false;
    }
    *out = result;
    return true;
}

bool VideoDataToBGRAVideoData(IUnknown* source, IUnknown** out)
{
    if (!out)
        return false;
    *out = nullptr;
    auto frame = Query<IQELUncompressedVideoFrame>(source);
    if (!frame)
        return false;
    auto transform = Create<IUnknown>(CLSID_CQELVideoFrameTransform);
    if (!transform)
        return false;
    LONG aspectY = 0, aspectX = 0, height = 0, width = 0;
    frame->get_AspectRatioY(&aspectY);
    frame->get_AspectRatioX(&aspectX);
    frame->get_Height(&height);
    frame->get_Width(&width);
    return TransformVideoData(width, height, aspectX, aspectY, ColorSpaceBGRABottomUp, transform, frame, out) &&
           *out != nullptr;
}

bool VideoDataToByteArray(IUnknown* source, IUnknown** out, BYTE** pixels, LONG* width, LONG* height)
{
    if (!out || !pixels || !width || !height)
        return false;
    ComPtr<IUnknown> converted;
    if (!VideoDataToBGRAVideoData(source, &converted))
        return false;
    auto copy = Query<IQELUncompressedVideoFrame>(converted);
    if (!copy)
        return false;
    LONG w = 0, h = 0, space = 0, stride = 0, size = 0;
    BYTE* buffer = nullptr;
    copy->get_Width(&w);
    copy->get_Height(&h);
    copy->get_ColorSpace(&space);
    copy->get_Stride(0, &stride);
    copy->get_BufferSize(&size);
    copy->get_Buffer(&buffer);
    const std::int64_t bytes = PictureBytes(w, h);
    // Callers walk the block as width * height * 4 contiguous bytes, so a 720 by 576 frame needs a
    // stride of 2880 and a buffer of exactly 1,658,880 bytes. The mask drops the top bit, so
    // 0x80000040 compares equal to 0x40 and either row order passes.
    if ((space & 0x7FFFFFFF) != ColorSpaceBGRA || std::int64_t(stride) != std::int64_t(w) * 4 || bytes == 0 ||
        size != bytes || !buffer)
        return false;
    *pixels = buffer;
    *width = w;
    *height = h;
    *out = converted.Detach();
    return true;
}

bool ByteArrayToVideoData(const BYTE* pixels, LONG width, LONG height, IUnknown** out, bool bottomUp)
{
    if (!out)
        return false;
    const std::int64_t bytes = PictureBytes(width, height);
    if (bytes == 0)
        return false;
    // The aspect is the size itself, which stands for square pixels. bottomUp only labels the
    // rows: the bytes are copied in the order given, without flipping.
    auto frame = NewBGRAFrame(width, height, width, height, bottomUp);
    if (!frame)
        return false;
    frame->set_Interlaced(VARIANT_FALSE);
    // The stride is set before the allocation and the plane after it, since the plane points into
    // the buffer. The allocation's own result is not tested; a null buffer or one of another size
    // is caught below.
    frame->set_Stride(0, width * 4);
    frame->AllocateBuffer(static_cast<LONG>(bytes));
    BYTE* buffer = nullptr;
    LONG size = 0;
    frame->get_Buffer(&buffer);
    frame->get_BufferSize(&size);
    frame->set_Plane(0, buffer);
    if (!buffer || size != bytes)
        return false;
    if (pixels)
        std::memcpy(buffer, pixels, static_cast<std::size_t>(size));
    HandOut(frame, out);
    return true;
}

bool VideoDataToBitmap(IUnknown* source, std::unique_ptr<TBitmap>& out)
{
    // Holds the converted frame until the function ends; pixels points into it and would dangle if
    // it were released before the drawing.
    ComPtr<IUnknown> copy;
    BYTE* pixels = nullptr;
    LONG width = 0, height = 0;
    if (!VideoDataToByteArray(source, &copy, &pixels, &width, &height))
        return false;
    auto bitmap = std::make_unique<TBitmap>(width, height);
    BITMAPINFO info = QELUTILS::BottomUpBitmapInfo(width, height);
    SetDIBitsToDevice(bitmap->Canvas()->Handle(), 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), pixels, &info, DIB_RGB_COLORS);
    out = std::move(bitmap);
    return true;
}

bool BitmapToVideoData(TBitmap* bitmap, IUnknown** out, bool bottomUp, bool keepAlpha)
{
    if (!bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0)
        return false;
    std::unique_ptr<BYTE[]> pixels = QELUTILS::BitmapToByteArray(bitmap);
    if (!pixels)
        return false;
    const std::int64_t bytes = PictureBytes(bitmap->Width(), bitmap->Height());
    if (!keepAlpha)
    {
        // Alpha is the last of a pixel's four bytes: in a 2 by 1 picture offsets 3 and 7 are set.
        for (std::int64_t i = 3; i < bytes; i += 4)
            pixels[static_cast<std::size_t>(i)] = 255;
    }
    return ByteArrayToVideoData(pixels.get(), bitmap->Width(), bitmap->Height(), out, bottomUp);
}

bool FillMediaDataByColor(TColor color, IUnknown* source, IUnknown** out)
{
    if (!out)
        return false;
    ComPtr<IUnknown> converted;
    if (!VideoDataToBGRAVideoData(source, &converted))
        return false;
    auto copy = Query<IQELUncompressedVideoFrame>(converted);
    BYTE* plane = nullptr;
    LONG width = 0, height = 0, size = 0;
    if (!copy || FAILED(copy->get_Plane(0, &plane)) || !plane)
        return false;
    copy->get_Width(&width);
    copy->get_Height(&height);
    copy->get_BufferSize(&size);
    const std::int64_t bytes = PictureBytes(width, height);
    // The plane lies in the buffer; never write past it.
    if (bytes == 0 || bytes > size)
        return false;
    // TColor keeps red in the lowest byte, while the frame stores blue first: 0xFF8000 splits into
    // red 0x00, green 0x80 and blue 0xFF, and each pixel becomes FF 80 00 00.
    const BYTE red = BYTE(color), green = BYTE(color >> 8), blue = BYTE(color >> 16);
    for (std::int64_t i = 0; i < bytes; i += 4)
    {
        plane[i] = blue;
        plane[i + 1] = green;
        plane[i + 2] = red;
        plane[i + 3] = 0;
    }
    *out = converted.Detach();
    return true;
}

double EstimateDVDSize(LONG videoBitrate, LONG audioBitrate, double streams, double durationMs)
{
    // Video and audio bits grow by 512/503, and each stream adds 2048/15 bytes a second. Rates of
    // 3,824,000 and 200,000 with 1.5 streams for 60,000 ms give 60 * (512,000 + 204.8) =
    // 30,732,288 bytes. The cast to double keeps the sum of the rates from overflowing a LONG.
    return durationMs / 1000 * ((double(videoBitrate) + audioBitrate) * 512 / 503 / 8 + streams * 2048 / 15);
}

LONG EstimateDVDVideoBitrate(double size, double streams, double durationMs, LONG audioBitrate)
{
    if (durationMs == 0)
        return 0;
    // Solves EstimateDVDSize for the video rate: 30,732,288 bytes with the same inputs lead back
    // to about 3,824,000. A size too small for the sound and streams gives a negative rate, which
    // is returned as it is.
    const double value = (size * 1000 / durationMs - streams * 2048 / 15) * 8 * 503 / 512 - audioBitrate;
    // The negated test also sends NaN to 0; converting an out-of-range double to LONG would be
    // undefined.
    if (!(value > double(std::numeric_limits<LONG>::min()) && value < double(std::numeric_limits<LONG>::max())))
        return 0;
    return static_cast<LONG>(value);
}

double EstimateBluRaySize(LONG videoBitrate, double frameRate, LONG audioBits, LONG audioChannels,
                          LONG audioSamplesPerSecond, double durationMs)
{
    if (frameRate == 0)
        return 0;
    const double audio = BluRayAudioBytesPerSecond(audioBits, audioChannels, audioSamplesPerSecond);
    // Whole packets per picture: 20,000,000 bits at 25 pictures a second are 100,000 bytes each,
    // (100,000 + 20) / 184 is cut to 543, and 1 more gives 544. At 192 bytes a packet that makes
    // 2,611,200 bytes a second.
    const double packets = std::trunc((videoBitrate / frameRate / 8 + 20) / 184) + 1;
    const double video = packets * 192 * frameRate;
    // The factor 1.002 covers video and sound alike; with 230,400 bytes of sound, one second comes
    // to 2,847,283.2.
    return (video + audio) * 1.002 * durationMs / 1000;
}

LONG EstimateBluRayVideoBitrate(double size, double durationMs, double frameRate, LONG audioBits, LONG audioChannels,
                                LONG audioSamplesPerSecond)
{
    if (durationMs == 0 || frameRate == 0)
        return 0;
    const double audio = BluRayAudioBytesPerSecond(audioBits, audioChannels, audioSamplesPerSecond);
    // Undoes EstimateBluRaySize from the outside in, but the cut to whole packets cannot be
    // undone, so the answer is the lowest rate of a packet step: 2,847,283.2 bytes for 1000 ms at
    // 25 pictures give about 19,978,400, not 20,000,000.
    const double value = (((size * 1000 / durationMs - 1.002 * audio) / 1.002 / 192 / frameRate - 1) * 184 - 20) *
                         frameRate * 8;
    if (!(value > double(std::numeric_limits<LONG>::min()) && value < double(std::numeric_limits<LONG>::max())))
        return 0;
    return static_cast<LONG>(value);
}
} // namespace VS3
