#pragma once
// Pictures as the media libraries exchange them, and as JPEG and PNG files in memory.
//
// A picture array is a SAFEARRAY of bytes (VT_UI1) with three dimensions created as [4][width]
// [height], lower bounds 0: the byte of channel c (0 blue, 1 green, 2 red, 3 alpha) of pixel
// (x, y) lies at c + 4 * (x + width * y), and row 0 is the picture's bottom line. Its data is the
// pixel block of a 32-bit bottom-up device-independent bitmap; a pixel byte array is the same
// block in plain memory. Every array and bitmap made here belongs to the caller (picture arrays
// are freed with SafeArrayDestroy).

#include "com/SafeArray.h"
#include "gdi/GdiTypes.h"

#include <cstddef>
#include <memory>

class TBitmap;

namespace QELUTILS
{
// Bytes of a 32-bit picture of that size; 0 when it is empty or does not fit a 32-bit size.
std::size_t PictureBytes(LONG width, LONG height);
// The header of a 32-bit bottom-up picture of that size, as DIB transfers take it.
BITMAPINFO BottomUpBitmapInfo(LONG width, LONG height);

// A new picture array of that size (zero-filled); null for sizes below 1 or too large.
SAFEARRAY* CreateImageSafeArray(LONG width, LONG height);
// False for no array or when a bound of dimension 2 or 3 cannot be read. Each size is set only
// when its dimension has more than one element.
bool GetImageSize(SAFEARRAY* array, LONG& width, LONG& height);

// The bitmap's pixels as a pixel byte array (width * 4 * height bytes); null for an empty bitmap.
std::unique_ptr<BYTE[]> BitmapToByteArray(TBitmap* bitmap);
SAFEARRAY* BitmapToSafeArray(TBitmap* bitmap);
// A bitmap of the array's size showing its pixels; null when the array is not a picture array.
std::unique_ptr<TBitmap> SafeArrayToBitmap(SAFEARRAY* array);

// A JPEG file of the bitmap at quality 85, or null (size 0).
std::unique_ptr<BYTE[]> BitmapToJpeg(TBitmap* bitmap, std::size_t& size);
// The bitmap decoded from JPEG file bytes; null for damaged or other data.
std::unique_ptr<TBitmap> JpegToBitmap(const BYTE* bytes, std::size_t size);
// A PNG file of the bitmap, or null (size 0).
std::unique_ptr<BYTE[]> BitmapToPNG(TBitmap* bitmap, std::size_t& size);
// The bitmap decoded from PNG file bytes; null for damaged or other data.
std::unique_ptr<TBitmap> PNGToBitmap(const BYTE* bytes, std::size_t size);
} // namespace QELUTILS
