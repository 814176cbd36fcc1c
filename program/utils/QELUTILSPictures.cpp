/*
 * Moves pixels between a TBitmap, a plain byte block and a three-dimensional SAFEARRAY, and
 * converts bitmaps to and from JPEG and PNG in memory. PictureBytes and BottomUpBitmapInfo define
 * the one pixel layout that reading and drawing share, so a change to either affects both
 * directions. CreateImageSafeArray and GetImageSize must agree that dimension 2 is the width and
 * dimension 3 the height. The file formats go through the templates EncodeBitmap and
 * DecodeToBitmap, which use a memory stream between the picture class and the bytes and turn
 * standard exceptions into null.
 */
#include "utils/QELUTILSPictures.h"

#include "gdi/DibTransfer.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TJPEGImage.h"
#include "vcl/TMemoryStream.h"
#include "vcl/TPngImage.h"

#include <cstring>
#include <exception>
#include <limits>
#include <type_traits>

namespace QELUTILS
{
std::size_t PictureBytes(LONG width, LONG height)
{
    if (width <= 0 || height <= 0)
        return 0;
    // Widening the width first makes the product 64-bit. A picture of 30000 x 30000 needs
    // 3600000000 bytes, more than a 32-bit LONG holds, and so yields 0. Rows need no padding,
    // since four bytes a pixel already end on a DWORD boundary.
    const std::int64_t bytes = std::int64_t(width) * 4 * height;
    return bytes > std::numeric_limits<LONG>::max() ? 0 : static_cast<std::size_t>(bytes);
}

BITMAPINFO BottomUpBitmapInfo(LONG width, LONG height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = width;
    // A positive height tells GDI that the first row in memory is the bottom one; a negative
    // height would turn the picture upside down.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(PictureBytes(width, height));
    return info;
}

namespace
{

// Reads the bitmap's pixels into a block of PictureBytes.
bool ReadPixels(TBitmap* bitmap, BYTE* pixels)
{
    // GetDIBits converts to the format this header asks for, whatever the bitmap's own depth, so
    // the block must have room for four bytes a pixel.
    BITMAPINFO info = BottomUpBitmapInfo(bitmap->Width(), bitmap->Height());
    return GetDIBits(bitmap->Canvas()->Handle(), bitmap->Handle(), 0, static_cast<UINT>(bitmap->Height()), pixels,
                     &info, DIB_RGB_COLORS) != 0;
}

std::unique_ptr<BYTE[]> StreamBytes(TMemoryStream& stream, std::size_t& size)
{
    // The bytes are copied because the stream's memory goes away with the stream, a local of
    // EncodeBitmap.
    const std::size_t count = static_cast<std::size_t>(stream.Size());
    auto bytes = std::make_unique<BYTE[]>(count);
    std::memcpy(bytes.get(), stream.Memory(), count);
    size = count;
    return bytes;
}

template <class Picture>
std::unique_ptr<BYTE[]> EncodeBitmap(TBitmap* bitmap, std::size_t& size, int quality)
{
    // Cleared before the first return, so a null result comes with size 0.
    size = 0;
    if (!bitmap || bitmap->Empty())
        return nullptr;
    try
    {
        Picture picture;
        // This call is compiled for JPEG alone; with TPngImage the quality has no effect.
        if constexpr (std::is_same_v<Picture, TJPEGImage>)
            picture.SetCompressionQuality(quality);
        picture.Assign(bitmap);
        TMemoryStream stream;
        picture.SaveToStream(&stream);
        return StreamBytes(stream, size);
    }
    catch (const std::exception&)
    {
        size = 0;
        return nullptr;
    }
}

template <class Picture>
std::unique_ptr<TBitmap> DecodeToBitmap(const BYTE* bytes, std::size_t size)
{
    // The upper limit keeps the cast to int below from changing the size.
    if (!bytes || size == 0 || size > std::size_t(std::numeric_limits<int>::max()))
        return nullptr;
    try
    {
        TMemoryStream stream;
        stream.Write(bytes, static_cast<int>(size));
        // Writing leaves the position at the end, where the picture would find nothing to load.
        stream.SetPosition(0);
        Picture picture;
        picture.LoadFromStream(&stream);
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->Assign(&picture);
        return bitmap;
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}
} // namespace

SAFEARRAY* CreateImageSafeArray(LONG width, LONG height)
{
    if (PictureBytes(width, height) == 0)
        return nullptr;
    // Each bound is an element count and a lower bound. The first dimension varies fastest, so the
    // four channel bytes of a pixel lie together, then the pixels of a row, then the rows, just as
    // in the bitmap block. In a picture 2 wide and 3 high, pixel (1, 2) starts at byte 4 * (1 + 2
    // * 2) = 20.
    SAFEARRAYBOUND bounds[3] = {{4, 0}, {static_cast<ULONG>(width), 0}, {static_cast<ULONG>(height), 0}};
    return SafeArrayCreate(VT_UI1, 3, bounds);
}

bool GetImageSize(SAFEARRAY* array, LONG& width, LONG& height)
{
    if (!array)
        return false;
    LONG lower2 = 0, upper2 = 0, lower3 = 0, upper3 = 0;
    if (FAILED(SafeArrayGetLBound(array, 2, &lower2)) || FAILED(SafeArrayGetUBound(array, 2, &upper2)) ||
        FAILED(SafeArrayGetLBound(array, 3, &lower3)) || FAILED(SafeArrayGetUBound(array, 3, &upper3)))
        return false;
    // A dimension of one element leaves the caller's value untouched, so callers preset both
    // sizes, as SafeArrayToBitmap does with 1.
    if (upper2 - lower2 + 1 > 1)
        width = upper2 - lower2 + 1;
    if (upper3 - lower3 + 1 > 1)
        height = upper3 - lower3 + 1;
    return true;
}

std::unique_ptr<BYTE[]> BitmapToByteArray(TBitmap* bitmap)
{
    if (!bitmap)
        return nullptr;
    const std::size_t bytes = PictureBytes(bitmap->Width(), bitmap->Height());
    if (bytes == 0)
        return nullptr;
    auto pixels = std::make_unique<BYTE[]>(bytes);
    if (!ReadPixels(bitmap, pixels.get()))
        return nullptr;
    return pixels;
}

SAFEARRAY* BitmapToSafeArray(TBitmap* bitmap)
{
    if (!bitmap)
        return nullptr;
    SAFEARRAY* array = CreateImageSafeArray(bitmap->Width(), bitmap->Height());
    if (!array)
        return nullptr;
    void* data = nullptr;
    bool read = false;
    if (SUCCEEDED(SafeArrayAccessData(array, &data)))
    {
        read = ReadPixels(bitmap, static_cast<BYTE*>(data));
        // The access lock has to go before the failure path below, because SafeArrayDestroy
        // refuses a locked array.
        SafeArrayUnaccessData(array);
    }
    if (!read)
    {
        SafeArrayDestroy(array);
        return nullptr;
    }
    return array;
}

std::unique_ptr<TBitmap> SafeArrayToBitmap(SAFEARRAY* array)
{
    // A one-element dimension leaves its size as preset.
    LONG width = 1;
    LONG height = 1;
    if (!GetImageSize(array, width, height))
        return nullptr;
    // Only a byte array of four channels holds the pixels the header describes.
    LONG lower1 = 0, upper1 = -1;
    if (SafeArrayGetDim(array) != 3 || SafeArrayGetElemsize(array) != 1 ||
        FAILED(SafeArrayGetLBound(array, 1, &lower1)) || FAILED(SafeArrayGetUBound(array, 1, &upper1)) ||
        upper1 - lower1 + 1 != 4 || PictureBytes(width, height) == 0)
        return nullptr;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data)))
        return nullptr;
    auto bitmap = std::make_unique<TBitmap>(width, height);
    const BITMAPINFO info = BottomUpBitmapInfo(width, height);
    SetDIBitsToDevice(bitmap->Canvas()->Handle(), 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), data, &info, DIB_RGB_COLORS);
    SafeArrayUnaccessData(array);
    return bitmap;
}

std::unique_ptr<BYTE[]> BitmapToJpeg(TBitmap* bitmap, std::size_t& size)
{
    return EncodeBitmap<TJPEGImage>(bitmap, size, 85);
}

std::unique_ptr<TBitmap> JpegToBitmap(const BYTE* bytes, std::size_t size)
{
    return DecodeToBitmap<TJPEGImage>(bytes, size);
}

std::unique_ptr<BYTE[]> BitmapToPNG(TBitmap* bitmap, std::size_t& size)
{
    return EncodeBitmap<TPngImage>(bitmap, size, 0);
}

std::unique_ptr<TBitmap> PNGToBitmap(const BYTE* bytes, std::size_t size)
{
    return DecodeToBitmap<TPngImage>(bytes, size);
}
} // namespace QELUTILS
