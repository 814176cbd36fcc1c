/*
 * Copies pixels between callers' DIB buffers and the bitmaps and contexts of this layer. Reading
 * goes row by row from a bitmap's surface into the buffer. Drawing first builds a DibSource, a
 * temporary bitmap of the DIB's full size selected into a memory context, and then hands that to
 * BitBlt or StretchBlt. Two row numberings are in play: stored rows, in the buffer's order, and
 * image rows, counted from the top; ImageRow converts between them.
 */
#include "gdi/DibTransfer.h"

#include "gdi/Blit.h"
#include "gdi/CairoHandles.h"
#include "gdi/DeviceContext.h"
#include "win/LastError.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace
{
// Rounds a row up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, which take 4 words or
// 16 bytes. The cast makes the product a size_t rather than an int.
size_t RowBytes(int width, int bitCount)
{
    return ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
}

// A larger biSize is accepted, since later header versions begin with the same fields. INT_MIN is
// refused because std::abs cannot represent its positive value.
bool SupportedHeader(const BITMAPINFOHEADER& h)
{
    return h.biSize >= sizeof(BITMAPINFOHEADER) && (h.biBitCount == 32 || h.biBitCount == 24) &&
           h.biCompression == BI_RGB && h.biWidth > 0 && h.biHeight != 0 && h.biHeight != INT_MIN && h.biPlanes == 1;
}

// DIB storage row `dibRow` of a DIB with the given height sign, as a top-down image row.
int ImageRow(int dibRow, int height, bool bottomUp)
{
    // The mapping is its own inverse: with height 10, row 0 becomes 9 and row 9 becomes 0.
    return bottomUp ? height - 1 - dibRow : dibRow;
}

// A 32-bit DIB's stored rows [first, last) into an image surface of its size: they are cairo's
// RGB24 layout, so cairo copies them in (made opaque, their fourth byte left out), turning a
// bottom-up DIB over on the way. A video picture goes this way at every paint.
void CopyRows32(cairo_surface_t* surface, const BYTE* rows, size_t stride, int width, int height, int first, int last,
                bool bottomUp)
{
    // Wraps the caller's memory without copying, so the rows must stay valid until this function
    // returns. The cast is there because Cairo takes a non-const pointer; the surface serves
    // purely as a source.
    gdi::SurfacePtr in(cairo_image_surface_create_for_data(const_cast<BYTE*>(rows), CAIRO_FORMAT_RGB24, width,
                                                           last - first, static_cast<int>(stride)));
    gdi::ContextPtr cr(cairo_create(surface));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    // Stored row r lands on image row first + r, or height - 1 - (first + r) for a bottom-up DIB.
    if (bottomUp)
    {
        // With height 10 and first 2 the origin moves to 8 and y is flipped, so the first row
        // supplied fills image row 7.
        cairo_translate(cr.get(), 0, height - first);
        cairo_scale(cr.get(), 1, -1);
    }
    else
        cairo_translate(cr.get(), 0, first);
    cairo_set_source_surface(cr.get(), in.get(), 0, 0);
    // Set after the source, since the filter belongs to the pattern that call creates. Nearest
    // keeps the flipped copy pixel-exact.
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr.get(), 0, 0, width, last - first);
    cairo_fill(cr.get());
    cairo_surface_flush(surface);
}

// A memory context over a surface made from a DIB's rows [first, first + count) (storage order).
struct DibSource
{
    // Stays null when the surface could not be made; callers test it before drawing.
    HDC Dc = nullptr;
    HBITMAP Bitmap = nullptr;
    int FirstImageRow = 0; // the image rows present, top-down
    int EndImageRow = 0;

    DibSource(const BITMAPINFOHEADER& h, const void* bits, UINT first, UINT count)
    {
        const int width = h.biWidth;
        const int height = std::abs(h.biHeight);
        const bool bottomUp = h.biHeight > 0;
        // Sized for the whole DIB even when the caller supplies a few rows; the rows not supplied
        // stay zero and are kept out by the image row range below.
        auto surface = gdi::CreateArgbSurface(width, height);
        if (!surface)
            return;
        // Direct writes to pixel memory must sit between this flush and the mark_dirty call
        // further down.
        cairo_surface_flush(surface.get());
        const size_t stride = RowBytes(width, h.biBitCount);
        const auto* in = static_cast<const BYTE*>(bits);
        // Clamped to the image: height 10, first 8 and count 5 give last 10. A first row beyond
        // the end gives an empty range, so nothing is copied.
        const UINT last = std::min<UINT>(first + count, static_cast<UINT>(height));
        if (h.biBitCount == 32 && last > first)
            CopyRows32(surface.get(), in, stride, width, height, static_cast<int>(first), static_cast<int>(last),
                       bottomUp);
        // Cairo has no packed three-byte format, so 24-bit rows are widened by hand.
        for (UINT dibRow = first; h.biBitCount == 24 && dibRow < last; ++dibRow)
        {
            // The buffer starts at row first, not at row 0 of the DIB.
            const BYTE* row = in + static_cast<size_t>(dibRow - first) * stride;
            std::uint32_t* out = gdi::PixelRow(surface.get(), ImageRow(static_cast<int>(dibRow), height, bottomUp),
                                               false);
            const int step = h.biBitCount / 8;
            for (int x = 0; x < width; ++x)
            {
                const BYTE* p = row + static_cast<size_t>(x) * step;
                // Bytes are stored blue, green, red: 0x30, 0x20, 0x10 become 0xFF102030, with
                // alpha forced to opaque.
                out[x] = 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
            }
        }
        cairo_surface_mark_dirty(surface.get());
        if (bottomUp)
        {
            // Turning over swaps the ends: height 10 with stored rows 2 to 4 gives image rows 5 to
            // 7, so the range is 5 up to but not including 8.
            FirstImageRow = height - static_cast<int>(last);
            EndImageRow = height - static_cast<int>(first);
        }
        else
        {
            FirstImageRow = static_cast<int>(first);
            EndImageRow = static_cast<int>(last);
        }
        Bitmap = gdi::BitmapFromSurface(std::move(surface));
        Dc = CreateCompatibleDC(nullptr);
        SelectObject(Dc, Bitmap);
    }
    ~DibSource()
    {
        // The context goes first, so the bitmap is no longer selected anywhere when it is deleted.
        if (Dc)
            DeleteDC(Dc);
        if (Bitmap)
            DeleteObject(Bitmap);
    }
    // A copy would delete the same two handles a second time.
    DibSource(const DibSource&) = delete;
    DibSource& operator=(const DibSource&) = delete;
};
} // namespace

// With a null buffer it fills in the header and returns the height; otherwise it copies the
// requested stored rows and returns how many were written.
int GetDIBits(HDC, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, BITMAPINFO* lpbmi, UINT usage)
{
    auto bitmap = gdi::LookupObjectAs<HBITMAP__>(hbm);
    if (!bitmap || !lpbmi || usage != DIB_RGB_COLORS)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    BITMAPINFOHEADER& h = lpbmi->bmiHeader;
    const int width = bitmap->Width();
    const int height = bitmap->Height();
    if (!lpvBits)
    {
        // Describe the bitmap.
        h.biWidth = width;
        h.biHeight = height;
        h.biPlanes = 1;
        // A depth already set by the caller is kept and decides biSizeImage: 5x10 pixels at 24
        // bits need 160 bytes.
        if (h.biBitCount == 0)
            h.biBitCount = 32;
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(RowBytes(width, h.biBitCount) * height);
        return height;
    }
    // Sizes must match exactly because rows are copied without scaling; the height may have either
    // sign.
    if (!SupportedHeader(h) || h.biWidth != width || std::abs(h.biHeight) != height)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const bool bottomUp = h.biHeight > 0;
    const UINT last = std::min<UINT>(start + cLines, static_cast<UINT>(height));
    if (start >= last)
        return 0;
    cairo_surface_t* surface = bitmap->Surface.get();
    cairo_surface_flush(surface);
    const size_t stride = RowBytes(width, h.biBitCount);
    auto* out = static_cast<BYTE*>(lpvBits);
    for (UINT dibRow = start; dibRow < last; ++dibRow)
    {
        // Two row orders meet here: ImageRow undoes the buffer's order, and PixelRow allows for
        // the bitmap's own.
        const std::uint32_t* in = gdi::PixelRow(surface, ImageRow(static_cast<int>(dibRow), height, bottomUp),
                                                bitmap->BottomUp);
        BYTE* row = out + static_cast<size_t>(dibRow - start) * stride;
        if (h.biBitCount == 32)
        {
            // On a little-endian machine the surface already holds blue, green, red and a fourth
            // byte, so the row goes over whole, fourth byte included.
            std::memcpy(row, in, static_cast<size_t>(width) * 4);
            continue;
        }
        for (int x = 0; x < width; ++x)
        {
            // Padding bytes at the end of the row are left as the caller had them.
            row[x * 3] = static_cast<BYTE>(in[x]);
            row[x * 3 + 1] = static_cast<BYTE>(in[x] >> 8);
            row[x * 3 + 2] = static_cast<BYTE>(in[x] >> 16);
        }
    }
    return static_cast<int>(last - start);
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT StartScan, UINT cLines,
                      const void* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse)
{
    if (!gdi::LookupDC(hdc))
        return 0;
    if (!lpvBits || !lpbmi || ColorUse != DIB_RGB_COLORS || !SupportedHeader(lpbmi->bmiHeader))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const BITMAPINFOHEADER& header = lpbmi->bmiHeader;
    const int height = std::abs(header.biHeight);
    DibSource source(header, lpvBits, StartScan, cLines);
    if (!source.Dc)
        return 0;
    // The source origin of a bottom-up DIB is its lower-left corner.
    int top = header.biHeight > 0 ? height - ySrc - static_cast<int>(h) : ySrc;
    int bottom = top + static_cast<int>(h);
    // Draws just the rows that are both wanted and present. For a bottom-up DIB of height 10 drawn
    // whole from stored rows 2 to 4, top is 0 and image rows 5 to 7 land at yDest + 5.
    const int firstRow = std::max(top, source.FirstImageRow);
    const int endRow = std::min(bottom, source.EndImageRow);
    if (endRow > firstRow)
        BitBlt(hdc, xDest, yDest + (firstRow - top), static_cast<int>(w), endRow - firstRow, source.Dc, xSrc, firstRow,
               SRCCOPY);
    // Counts the scan lines supplied within the DIB, not those visible. Height 10, StartScan 8 and
    // cLines 5 return 2; the inner minimum keeps the unsigned subtraction from wrapping when
    // StartScan exceeds the height.
    return static_cast<int>(std::min<UINT>(cLines, static_cast<UINT>(height) - std::min<UINT>(StartScan, height)));
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc, int SrcWidth,
                  int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop)
{
    if (!gdi::LookupDC(hdc))
        return 0;
    if (!lpBits || !lpbmi || iUsage != DIB_RGB_COLORS || !SupportedHeader(lpbmi->bmiHeader))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const BITMAPINFOHEADER& header = lpbmi->bmiHeader;
    const int height = std::abs(header.biHeight);
    // The buffer must hold all rows of the DIB, however small the source rectangle is.
    DibSource source(header, lpBits, 0, static_cast<UINT>(height));
    if (!source.Dc)
        return 0;
    // ySrc counts from the bottom for a bottom-up DIB: height 10, ySrc 2 and SrcHeight 3 start at
    // image row 5.
    const int top = header.biHeight > 0 ? height - ySrc - SrcHeight : ySrc;
    if (!StretchBlt(hdc, xDest, yDest, DestWidth, DestHeight, source.Dc, xSrc, top, SrcWidth, SrcHeight, rop))
        return 0;
    return height;
}
