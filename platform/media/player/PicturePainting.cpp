/*
 * Shows a decoded picture in two forms: stretched by GDI into a rectangle of a device context, or
 * copied into a newly created video frame. Both functions take the pixels as tightly packed rows
 * of width times 4 bytes, top row first. Neither keeps anything between calls, so the caller must
 * keep the picture alive and unchanged only while a call runs.
 */
#include "media/player/PicturePainting.h"

#include "gdi/Brush.h"
#include "gdi/DeviceContext.h"
#include "gdi/DibTransfer.h"
#include "gdi/GdiObject.h"
#include "gdi/Shapes.h"
#include "media/core/MediaObjects.h"

#include <cstring>

namespace media
{
void PaintPicture(HDC dc, const RECT& area, const BgraPicture* picture)
{
    // A stock object belongs to the system, so it is not deleted here.
    const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // With nothing to show the whole area turns black, which also wipes a picture painted there
    // earlier.
    if (!picture || picture->Width <= 0 || picture->Height <= 0)
    {
        FillRect(dc, &area, black);
        return;
    }
    const int areaWidth = area.right - area.left;
    const int areaHeight = area.bottom - area.top;
    // The largest rectangle of the picture's display aspect that fits, centred.
    int width = areaWidth;
    // The full width is tried first. A 4:3 picture in a 1920x1080 area would need height 1440,
    // which is too much, so height becomes 1080 and width 1440, leaving 240 pixels on each side.
    // AspectX divides here and AspectY below, so neither may be zero. The product is 64-bit to
    // keep it from overflowing.
    int height = static_cast<int>(static_cast<long long>(areaWidth) * picture->AspectY / picture->AspectX);
    if (height > areaHeight)
    {
        height = areaHeight;
        width = static_cast<int>(static_cast<long long>(areaHeight) * picture->AspectX / picture->AspectY);
    }
    // Black where the picture leaves the area free (the picture covers the rest: a full-screen
    // area is not filled under it at every frame).
    const int left = area.left + (areaWidth - width) / 2, top = area.top + (areaHeight - height) / 2;
    // Above, below, left and right of the picture. The side bands span only the picture's rows, so
    // no two bands overlap; those without an extent are skipped.
    const RECT bands[] = {{area.left, area.top, area.right, top},
                          {area.left, top + height, area.right, area.bottom},
                          {area.left, top, left, top + height},
                          {left + width, top, area.right, top + height}};
    for (const RECT& band : bands)
        if (band.right > band.left && band.bottom > band.top)
            FillRect(dc, &band, black);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture->Width;
    info.bmiHeader.biHeight = -picture->Height; // top row first
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a row always ends on the 4-byte boundary GDI expects, so the packed pixels can be
    // passed without row padding.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, left, top, width, height, 0, 0, picture->Width, picture->Height, picture->Pixels.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
}

ComPtr<IQELUncompressedVideoFrame> PictureFrame(const BgraPicture& picture)
{
    ComPtr<IQELUncompressedVideoFrame> frame = NewVideoFrame(picture.Width, picture.Height, QEL_CS_BGRA,
                                                             picture.AspectX, picture.AspectY);
    BYTE* buffer = nullptr;
    LONG stride = 0;
    // The order matters: the frame is tested before it is used. A stride shorter than a packed
    // row, or a negative one, is refused because the copy below would not fit its rows.
    if (!frame || FAILED(frame->get_Buffer(&buffer)) || FAILED(frame->get_Stride(0, &stride)) || !buffer ||
        stride < picture.Width * 4)
        return nullptr;
    // Copied row by row because the frame's stride may exceed the packed row: at width 720 each
    // row copies 2880 bytes, whatever the stride.
    for (int y = 0; y < picture.Height; ++y)
        std::memcpy(buffer + static_cast<std::ptrdiff_t>(y) * stride,
                    picture.Pixels.data() + static_cast<std::size_t>(y) * picture.Width * 4,
                    static_cast<std::size_t>(picture.Width) * 4);
    frame->set_TimeStamp(picture.TimeStamp);
    return frame;
}
} // namespace media
