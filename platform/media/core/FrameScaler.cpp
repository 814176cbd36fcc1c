/*
 * Bridges media-core frames and libswscale. FramePicture checks a frame's planes against its
 * buffer and describes them as pointers and strides, using PixelFormatOf to choose the FFmpeg
 * format; Convert takes such a description and writes the scaled picture into the caller's planes.
 * The description borrows the frame's memory and copies no pixels, so the frame must outlive it
 * and keep its buffer.
 */
#include "media/core/FrameScaler.h"

#include "media/core/QELOstrel3.h"

#include "com/ComPtr.h"

#include <cstdlib>

extern "C" {
#include <libswscale/swscale.h>
}

namespace media
{
AVPixelFormat PixelFormatOf(LONG colorSpace)
{
    switch (colorSpace & ~QEL_CS_BOTTOM_UP)
    {
    case QEL_CS_I420:
    case QEL_CS_YV12: // the planes are handed over in Y, U, V order
        return AV_PIX_FMT_YUV420P;
    case QEL_CS_YUY2:
        return AV_PIX_FMT_YUYV422;
    case QEL_CS_UYVY:
        return AV_PIX_FMT_UYVY422;
    case QEL_CS_YVYU:
        return AV_PIX_FMT_YVYU422;
    case QEL_CS_BGRA:
        return AV_PIX_FMT_BGRA;
    case QEL_CS_ARGB:
        return AV_PIX_FMT_BGRA; // stored B, G, R, A in memory like BGRA
    case QEL_CS_BGR:
        return AV_PIX_FMT_BGR24;
    case QEL_CS_RGB555:
        return AV_PIX_FMT_RGB555LE;
    case QEL_CS_RGB565:
        return AV_PIX_FMT_RGB565LE;
    default:
        return AV_PIX_FMT_NONE;
    }
}

// Use picture only after true: a failure part-way can leave some planes filled in.
bool FramePicture(IQELUncompressedVideoFrame* frame, PictureRef& picture)
{
    picture = PictureRef{};
    LONG width = 0, height = 0, space = 0, bufferSize = 0;
    BYTE* buffer = nullptr;
    if (!frame || FAILED(frame->get_Width(&width)) || FAILED(frame->get_Height(&height)) ||
        FAILED(frame->get_ColorSpace(&space)) || FAILED(frame->get_Buffer(&buffer)) ||
        FAILED(frame->get_BufferSize(&bufferSize)))
        return false;
    const AVPixelFormat format = PixelFormatOf(space);
    // Only the size of the height counts here; row direction comes from the bottom-up flag.
    const LONG rows = std::labs(height);
    if (format == AV_PIX_FMT_NONE || width <= 0 || rows <= 0 || !buffer)
        return false;
    const bool planar = format == AV_PIX_FMT_YUV420P;
    const int planes = planar ? 3 : 1;
    const BYTE* end = buffer + bufferSize;
    for (int i = 0; i < planes; ++i)
    {
        BYTE* data = nullptr;
        LONG stride = 0;
        if (FAILED(frame->get_Plane(i, &data)) || FAILED(frame->get_Stride(i, &stride)) || !data || stride <= 0)
            return false;
        // Chroma planes are half size, rounded up: 5 by 3 pixels need 3 by 2.
        const LONG planeRows = i == 0 ? rows : (rows + 1) / 2;
        const LONG planeWidthBytes = planar ? (i == 0 ? width : (width + 1) / 2) : 0;
        if (planar && stride < planeWidthBytes)
            return false;
        // The last row counts with its full stride, so its padding must lie in the buffer too.
        if (data < buffer || data + static_cast<std::ptrdiff_t>(stride) * planeRows > end)
            return false;
        picture.Data[i] = data;
        picture.Stride[i] = static_cast<int>(stride);
    }
    if (!planar)
    {
        // The remaining packed formats take 2 bytes a pixel; 720 BGRA pixels need a stride of at
        // least 2880.
        const int bytesPerPixel = format == AV_PIX_FMT_BGRA ? 4 : format == AV_PIX_FMT_BGR24 ? 3 : 2;
        if (picture.Stride[0] < width * bytesPerPixel)
            return false;
    }
    // Bottom-up RGB: start at the last row and walk upwards.
    if ((space & QEL_CS_BOTTOM_UP) && !planar)
    {
        // With 576 rows and a stride of 2160, row 0 starts at byte 1242000 and each next row lies
        // 2160 bytes earlier.
        picture.Data[0] += static_cast<std::ptrdiff_t>(picture.Stride[0]) * (rows - 1);
        picture.Stride[0] = -picture.Stride[0];
    }
    picture.Width = static_cast<int>(width);
    picture.Height = static_cast<int>(rows);
    picture.Format = format;
    return true;
}

// release() gives the old context up first, since sws_getCachedContext may free it and reset()
// would then free it again.
bool FrameScaler::Convert(const PictureRef& source, BYTE* const destData[4], const int destStride[4], int destWidth,
                          int destHeight, AVPixelFormat destFormat)
{
    // The cached context is reused when it fits and freed when it does not.
    FContext.reset(sws_getCachedContext(FContext.release(), source.Width, source.Height, source.Format, destWidth,
                                        destHeight, destFormat, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!FContext)
        return false;
    // Row 0 and the full height pass the whole picture as one slice.
    sws_scale(FContext.get(), source.Data, source.Stride, 0, source.Height, destData, destStride);
    return true;
}
} // namespace media
