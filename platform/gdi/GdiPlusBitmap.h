#pragma once
// Bitmaps of the antialiased graphics: made at a size, from a GDI bitmap, or decoded from a file
// or from bytes in memory (PNG, JPEG, BMP); pixel access through LockBits. A JPEG file is read
// with its header only and decoded when first drawn or accessed, as GDI+ does; its thumbnail is
// decoded at a reduced scale without the whole picture.

#include "gdi/GdiPlusImage.h"

#include <string>
#include <vector>

namespace Gdiplus
{
class Bitmap : public Image
{
public:
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
    Bitmap(const std::string& filename, BOOL useIcm = FALSE);

    // The caller deletes what these return; check GetLastStatus().
    static Bitmap* FromFile(const std::string& filename, BOOL useIcm = FALSE);
    static Bitmap* FromMemory(const void* data, size_t size);
    static Bitmap* FromHBITMAP(HBITMAP hbm, void* hpal);

    Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* lockedBitmapData);
    Status UnlockBits(BitmapData* lockedBitmapData);
    Status GetPixel(INT x, INT y, Color* color) const;
    Status SetPixel(INT x, INT y, const Color& color);
    // A scaled copy; the caller deletes it.
    Image* GetThumbnailImage(UINT thumbWidth, UINT thumbHeight, void* callback = nullptr, void* callbackData = nullptr);
    // A GDI bitmap of the picture laid over an opaque background colour.
    Status GetHBITMAP(const Color& colorBackground, HBITMAP* hbmReturn) const;

private:
    Bitmap() = default;
    void Decode(const void* data, size_t size);
    void Realize() const override;

    // A JPEG file's bytes until its pixels are needed: a thumbnail decodes it at a reduced scale
    // instead, which costs a fraction of the whole picture.
    mutable std::vector<std::uint8_t> FDeferred;

    std::vector<std::uint8_t> FLockBuffer;
    Rect FLockRect;
    UINT FLockFlags = 0;
    bool FLocked = false;
};
} // namespace Gdiplus
