/*
 * Builds ready-made media objects for C++ callers. Each function creates its COM object through
 * Make, gives it a buffer, sets its properties and returns null if creation or allocation fails.
 * An uncompressed frame works out its own buffer size, so its format is set first. The other three
 * kinds copy the caller's bytes in through Fill, and audio leaves room in front for a wave header
 * written afterwards.
 */
#include "media/core/MediaObjects.h"

#include "media/core/CQELAudioData.h"
#include "media/core/CQELCompressedVideoFrame.h"
#include "media/core/CQELMediaData.h"
#include "media/core/CQELUncompressedVideoFrame.h"

#include <cstring>

namespace media
{
namespace
{
template <class Class, class Interface>
ComPtr<Interface> Make()
{
    ComPtr<Interface> result;
    if (FAILED(ComObject<Class>::CreateInstance(IID_Of<Interface>(), reinterpret_cast<void**>(&result))))
        return nullptr;
    return result;
}

template <class Interface>
bool Fill(Interface* object, const BYTE* data, std::size_t size, std::size_t offset = 0)
{
    // 0x7FFFFFFF is the largest LONG, so the total of offset and data must fit in it before the
    // cast; audio, with its 18-byte offset, can hold at most 2147483629 bytes of samples.
    if (size + offset > 0x7FFFFFFF || FAILED(object->AllocateBuffer(static_cast<LONG>(size + offset))))
        return false;
    BYTE* buffer = nullptr;
    object->get_Buffer(&buffer);
    // With null data the buffer is still allocated and the call succeeds, but nothing is copied
    // into it.
    if (size && data && buffer)
        std::memcpy(buffer + offset, data, size);
    return true;
}
} // namespace

ComPtr<IQELUncompressedVideoFrame> NewVideoFrame(LONG width, LONG height, LONG colorSpace, LONG aspectX, LONG aspectY)
{
    auto frame = Make<CQELUncompressedVideoFrame, IQELUncompressedVideoFrame>();
    if (!frame)
        return nullptr;
    frame->set_Width(width);
    frame->set_Height(height);
    frame->set_ColorSpace(colorSpace);
    // Zero means "not given": a 720 x 576 frame then gets the ratio 720:576, which amounts to
    // square pixels.
    frame->set_AspectRatioX(aspectX ? aspectX : width);
    frame->set_AspectRatioY(aspectY ? aspectY : height);
    // The order matters: strides follow from the width and colour space set above, and -1 asks the
    // frame to size the buffer from its format.
    if (FAILED(frame->SetDefaultStrides()) || FAILED(frame->AllocateBuffer(-1)))
        return nullptr;
    return frame;
}

ComPtr<IQELMediaData> NewMediaData(const BYTE* data, std::size_t size, double timeStamp)
{
    auto object = Make<CQELMediaData, IQELMediaData>();
    if (!object || !Fill(object.Get(), data, size))
        return nullptr;
    object->set_TimeStamp(timeStamp);
    return object;
}

ComPtr<IQELCompressedVideoFrame> NewCompressedFrame(const BYTE* data, std::size_t size, LONG fourcc, bool keyFrame,
                                                    double timeStamp)
{
    auto frame = Make<CQELCompressedVideoFrame, IQELCompressedVideoFrame>();
    if (!frame || !Fill(frame.Get(), data, size))
        return nullptr;
    frame->set_fccHandler(fourcc);
    frame->set_FrameType(keyFrame ? 1 : 0);
    frame->set_TimeStamp(timeStamp);
    return frame;
}

ComPtr<IQELAudioData> NewAudioData(const BYTE* samples, std::size_t size, int sampleRate, int channels,
                                   int bitsPerSample, double timeStamp)
{
    auto audio = Make<CQELAudioData, IQELAudioData>();
    if (!audio || !Fill(audio.Get(), samples, size, sizeof(QELWaveFormat)))
        return nullptr;
    QELWaveFormat wave{};
    wave.wFormatTag = 1;
    wave.nChannels = static_cast<WORD>(channels);
    wave.nSamplesPerSec = static_cast<DWORD>(sampleRate);
    // 16-bit stereo gives 16 / 8 * 2 = 4 bytes per block, and at 48000 Hz the next line makes that
    // 192000 bytes per second.
    wave.nBlockAlign = static_cast<WORD>(bitsPerSample / 8 * channels);
    wave.nAvgBytesPerSec = wave.nBlockAlign * wave.nSamplesPerSec;
    wave.wBitsPerSample = static_cast<WORD>(bitsPerSample);
    BYTE* buffer = nullptr;
    audio->get_Buffer(&buffer);
    std::memcpy(buffer, &wave, sizeof wave);
    audio->set_ChannelsMask(channels == 2 ? 3 : 1);
    audio->set_TimeStamp(timeStamp);
    // The size excludes the header, so 19200 bytes at 192000 bytes per second last 100 ms. A zero
    // byte rate would divide by zero, so the duration is then left unset.
    if (wave.nAvgBytesPerSec)
        audio->set_Duration(static_cast<double>(size) * 1000.0 / wave.nAvgBytesPerSec);
    return audio;
}
} // namespace media
