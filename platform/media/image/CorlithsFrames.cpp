/*
 * Copies pixels between the media core's video frames and the pictures the effects work on.
 * ReadFrame takes BGRA frames directly and sends other formats through the scaler, while NewFrame
 * allocates a BGRA frame and fills it in one copy.
 */
#include "media/image/CorlithsFrames.h"

#include "media/core/FrameScaler.h"
#include "media/core/MediaObjects.h"

#include <cstring>

namespace corliths
{
bool ReadFrame(IUnknown* Frame, Picture& Out, bool KeepAlpha)
{
    ComPtr<IQELUncompressedVideoFrame> Source;
    if (!Frame || FAILED(Frame->QueryInterface(IID_PPV_ARGS(&Source))))
        return false;
    media::PictureRef Ref;
    if (!media::FramePicture(Source, Ref) || Ref.Width <= 0 || Ref.Height <= 0)
        return false;
    Out = Picture(Ref.Width, Ref.Height);
    if (Ref.Format == AV_PIX_FMT_BGRA)
    {
        // Copied row by row because the frame's stride may differ from the picture's tightly
        // packed Width * 4.
        for (int y = 0; y < Ref.Height; ++y)
            std::memcpy(Out.At(0, y), Ref.Data[0] + static_cast<std::ptrdiff_t>(y) * Ref.Stride[0],
                        static_cast<std::size_t>(Ref.Width) * 4);
    }
    else
    {
        BYTE* Data[4] = {Out.Pixels.data(), nullptr, nullptr, nullptr};
        const int Stride[4] = {Ref.Width * 4, 0, 0, 0};
        media::FrameScaler Scaler;
        if (!Scaler.Convert(Ref, Data, Stride, Ref.Width, Ref.Height, AV_PIX_FMT_BGRA))
            return false;
    }
    if (!KeepAlpha)
        for (std::size_t i = 3; i < Out.Pixels.size(); i += 4)
            Out.Pixels[i] = 255;
    return true;
}

IUnknown* NewFrame(const Picture& In)
{
    ComPtr<IQELUncompressedVideoFrame> Frame = media::NewVideoFrame(In.Width, In.Height, QEL_CS_BGRA);
    if (!Frame)
        return nullptr;
    BYTE* Buffer = nullptr;
    LONG Size = 0;
    // The buffer may be larger than the picture but not smaller, since the whole picture is
    // copied.
    if (FAILED(Frame->get_Buffer(&Buffer)) || FAILED(Frame->get_BufferSize(&Size)) || !Buffer ||
        static_cast<std::size_t>(Size) < In.Pixels.size())
        return nullptr;
    std::memcpy(Buffer, In.Pixels.data(), In.Pixels.size());
    // Detach hands the reference to the caller; on the earlier returns the ComPtr releases the
    // frame.
    return Frame.Detach();
}
} // namespace corliths
