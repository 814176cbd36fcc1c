#pragma once
// A player's picture painted into a device context and handed out as a frame.

#include "com/ComPtr.h"
#include "media/core/QELOstrel3.h"
#include "media/player/PictureDecoder.h"
#include "win/WinTypes.h"

namespace media
{
// Fills the area black and paints the picture in it, scaled with its display aspect kept and
// centred.
void PaintPicture(HDC dc, const RECT& area, const BgraPicture* picture);
// The picture as a new 32-bit BGRA uncompressed frame; null when out of memory.
ComPtr<IQELUncompressedVideoFrame> PictureFrame(const BgraPicture& picture);
} // namespace media
