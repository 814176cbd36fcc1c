/*
 * Holds a picture in a 32-bit DIB section and moves pixels in and out of it, from other graphics,
 * BMP streams, foreign handles and a canvas. A bitmap is taken out of the canvas's device context
 * before it is deleted or given away. NewImage and ReplaceHandle swap the bitmap silently, and
 * their callers report through Changed once the content is complete. The copy loops work on memory
 * behind cairo's back, so they flush the surfaces first and mark the written one dirty afterwards.
 * Between calls, a null FHandle goes with a width and height of zero.
 */
#include "vcl/TBitmap.h"

#include "gdi/Bitmap.h"
#include "gdi/Blit.h"
#include "gdi/ImageCodecs.h"
#include "vcl/EInvalidGraphic.h"
#include "vcl/EInvalidGraphicOperation.h"
#include "vcl/EOutOfMemory.h"
#include "vcl/TBitmapCanvas.h"

#include <algorithm>
#include <cstring>

namespace
{
// Null for a null handle, which is how callers recognise an empty bitmap. The shared pointer keeps
// the object alive for as long as the caller holds it.
std::shared_ptr<HBITMAP__> BitmapObject(HBITMAP Handle)
{
    return Handle ? gdi::LookupObjectAs<HBITMAP__>(Handle) : nullptr;
}

// Pixel row y (from the top) of a bitmap, after pending drawing has reached memory.
std::uint32_t* Row(const HBITMAP__& Bitmap, int y)
{
    return gdi::PixelRow(Bitmap.Surface.get(), y, Bitmap.BottomUp);
}
} // namespace

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int AWidth, int AHeight)
{
    SetSize(AWidth, AHeight);
}

TBitmap::~TBitmap()
{
    // The canvas goes first: its device context still has the bitmap selected, and GDI does not
    // delete a selected bitmap.
    FCanvas.reset();
    if (FHandle)
        DeleteObject(FHandle);
}

TCanvas* TBitmap::Canvas()
{
    if (!FCanvas)
    {
        // Made on first use and kept for the bitmap's life; when the bitmap is replaced the canvas
        // loses just its device context, so its pen, brush and OnChange stay.
        FCanvas = std::make_unique<TBitmapCanvas>(this);
        FCanvas->OnChange = Bind(this, &TBitmap::CanvasChanged);
    }
    return FCanvas.get();
}

void TBitmap::CanvasChanged(TObject*)
{
    Changed(this);
}

// Takes ownership of Value and deletes the bitmap held before, so Value must not be the current
// handle; SetHandle returns early for that case.
void TBitmap::ReplaceHandle(HBITMAP Value, int AWidth, int AHeight)
{
    if (FCanvas)
        FCanvas->FreeContext();
    if (FHandle)
        DeleteObject(FHandle);
    FHandle = Value;
    FWidth = Value ? AWidth : 0;
    FHeight = Value ? AHeight : 0;
}

void TBitmap::NewImage(int AWidth, int AHeight)
{
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    // A DIB section cannot have a zero side, so a size such as 0 x 20 becomes the empty bitmap,
    // with both sides zero.
    if (AWidth == 0 || AHeight == 0)
    {
        ReplaceHandle(nullptr, 0, 0);
        return;
    }
    BITMAPINFO Info{};
    Info.bmiHeader.biWidth = AWidth;
    Info.bmiHeader.biHeight = AHeight; // bottom-up
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    HBITMAP Handle = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    // Thrown before ReplaceHandle runs, so the bitmap held until now is untouched.
    if (!Handle)
        throw EOutOfMemory("Not enough memory for a bitmap of " + std::to_string(AWidth) + " x " +
                           std::to_string(AHeight) + " pixels");
    ReplaceHandle(Handle, AWidth, AHeight);
}

void TBitmap::SetSize(int AWidth, int AHeight)
{
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (AWidth == FWidth && AHeight == FHeight)
        return;
    // Keep the old pixels alive while the new bitmap is filled.
    HBITMAP Old = FHandle;
    const int OldWidth = FWidth, OldHeight = FHeight;
    // With FHandle cleared, the ReplaceHandle inside NewImage finds nothing to delete: the old
    // bitmap is still needed for the copy below, or to be put back if NewImage throws.
    FHandle = nullptr;
    auto OldObject = BitmapObject(Old);
    if (FCanvas)
        FCanvas->FreeContext();
    FWidth = FHeight = 0;
    try
    {
        NewImage(AWidth, AHeight);
    }
    catch (...)
    {
        FHandle = Old;
        FWidth = OldWidth;
        FHeight = OldHeight;
        throw;
    }
    if (auto New = BitmapObject(FHandle))
    {
        const TColor Fill = ColorToRGB(FCanvas ? FCanvas->Brush()->Color() : clWhite);
        // A COLORREF has red in its low byte, the pixel has it in bits 16 to 23, so red and blue
        // change places: pure red, 0x0000FF, becomes 0xFFFF0000 with full alpha.
        const std::uint32_t Pixel = 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(Fill)) << 16) |
                                    (static_cast<std::uint32_t>(GetGValue(Fill)) << 8) | GetBValue(Fill);
        cairo_surface_flush(New->Surface.get());
        if (OldObject)
            cairo_surface_flush(OldObject->Surface.get());
        // Rows are matched from the top, so the picture stays at the upper left. Going from 10 x
        // 10 to 12 x 8 copies 10 pixels in each of 8 rows, leaves 2 at the right in the fill
        // colour and drops the lowest 2 rows.
        for (int y = 0; y < FHeight; ++y)
        {
            std::uint32_t* Out = Row(*New, y);
            std::fill(Out, Out + FWidth, Pixel);
            if (OldObject && y < OldHeight)
                std::memcpy(Out, Row(*OldObject, y), static_cast<size_t>(std::min(OldWidth, FWidth)) * 4);
        }
        cairo_surface_mark_dirty(New->Surface.get());
    }
    if (Old)
        DeleteObject(Old);
    Changed(this);
}

void TBitmap::SetHandle(HBITMAP Value)
{
    if (Value == FHandle)
        return;
    // An unknown handle is refused before anything changes; a null one passes and empties the
    // bitmap.
    auto Object = BitmapObject(Value);
    if (Value && !Object)
        throw EInvalidGraphic("Bitmap image is not valid");
    if (Object && !Object->BottomUp)
    {
        // Rows are kept bottom-up like every other bitmap of this class: copy, then let go.
        NewImage(Object->Width(), Object->Height());
        if (auto To = BitmapObject(FHandle))
        {
            cairo_surface_flush(Object->Surface.get());
            cairo_surface_flush(To->Surface.get());
            for (int y = 0; y < FHeight; ++y)
                std::memcpy(::Row(*To, y), ::Row(*Object, y), static_cast<size_t>(FWidth) * 4);
            cairo_surface_mark_dirty(To->Surface.get());
        }
        // Freed only after the copy: if NewImage throws, Value still exists and this bitmap keeps
        // its old picture.
        DeleteObject(Value);
    }
    else
        ReplaceHandle(Value, Object ? Object->Width() : 0, Object ? Object->Height() : 0);
    FPixelFormat = pf32bit;
    Changed(this);
}

HBITMAP TBitmap::ReleaseHandle()
{
    // Without this the canvas would go on drawing into a bitmap that now belongs to the caller.
    if (FCanvas)
        FCanvas->FreeContext();
    HBITMAP Result = FHandle;
    FHandle = nullptr;
    FWidth = FHeight = 0;
    Changed(this);
    return Result;
}

void TBitmap::SetPixelFormat(TPixelFormat Value)
{
    if (Value == pfDevice)
        Value = pf32bit;
    if (Value != pf24bit && Value != pf32bit)
        throw EInvalidGraphic("Unsupported pixel format: only 24- and 32-bit bitmaps are offered");
    if (Value == FPixelFormat)
        return;
    // Only the property changes; the pixels are not converted.
    FPixelFormat = Value;
    Changed(this);
}

void* TBitmap::ScanLine(int Row)
{
    // An empty bitmap has a height of 0, so every row is refused here and the lookup below has a
    // real handle to work with.
    if (Row < 0 || Row >= FHeight)
        throw EInvalidGraphicOperation("Scan line index out of range");
    if (FPixelFormat != pf32bit)
        throw EInvalidGraphicOperation("Scan lines are offered for 32-bit bitmaps only");
    auto Object = BitmapObject(FHandle);
    // Brings pending canvas drawing into memory before the caller reads it. The pointer is good
    // only until the bitmap is replaced, as by a change of size, a load or Assign.
    cairo_surface_flush(Object->Surface.get());
    return ::Row(*Object, Row);
}

TColor TBitmap::TransparentColor() const
{
    if (FTransparentColor != clDefault)
        return FTransparentColor;
    auto Object = BitmapObject(FHandle);
    if (!Object)
        return clDefault;
    cairo_surface_flush(Object->Surface.get());
    // Read afresh on each call, so in tmAuto the colour follows whatever is drawn into that
    // corner. Alpha is dropped: 0xFFFF0000 gives RGB(255, 0, 0).
    const std::uint32_t Pixel = ::Row(*Object, FHeight - 1)[0];
    return static_cast<TColor>(
        RGB(static_cast<BYTE>(Pixel >> 16), static_cast<BYTE>(Pixel >> 8), static_cast<BYTE>(Pixel)));
}

void TBitmap::SetTransparentColor(TColor Value)
{
    if (Value == FTransparentColor)
        return;
    FTransparentColor = Value;
    FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
    Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value)
{
    if (Value == FTransparentMode)
        return;
    // Switching to tmFixed freezes the corner colour of this moment. An empty bitmap has none:
    // TransparentColor returns clDefault, SetTransparentColor sees no change, and the mode stays
    // tmAuto.
    if (Value == tmAuto)
        SetTransparentColor(clDefault);
    else
        SetTransparentColor(TransparentColor());
}

void TBitmap::Assign(TPersistent* Source)
{
    if (!Source)
    {
        ReplaceHandle(nullptr, 0, 0);
        Changed(this);
        return;
    }
    // NewImage below would free the pixels before they were copied.
    if (Source == this)
        return;
    if (auto* Bitmap = dynamic_cast<TBitmap*>(Source))
    {
        NewImage(Bitmap->FWidth, Bitmap->FHeight);
        auto From = BitmapObject(Bitmap->FHandle);
        auto To = BitmapObject(FHandle);
        if (From && To)
        {
            cairo_surface_flush(From->Surface.get());
            cairo_surface_flush(To->Surface.get());
            for (int y = 0; y < FHeight; ++y)
                std::memcpy(::Row(*To, y), ::Row(*From, y), static_cast<size_t>(FWidth) * 4);
            cairo_surface_mark_dirty(To->Surface.get());
        }
        FPixelFormat = Bitmap->FPixelFormat;
        FTransparentColor = Bitmap->FTransparentColor;
        FTransparentMode = Bitmap->FTransparentMode;
        FTransparent = Bitmap->FTransparent;
        Changed(this);
        return;
    }
    if (auto* Graphic = dynamic_cast<TGraphic*>(Source))
    {
        FPixelFormat = pf32bit;
        NewImage(Graphic->Width(), Graphic->Height());
        // The picture draws itself through the canvas, whose context is created anew for the
        // bitmap NewImage just made.
        if (!Empty())
            DrawGraphic(Graphic, Canvas(), Rect(0, 0, FWidth, FHeight));
        FTransparent = Graphic->Transparent();
        Changed(this);
        return;
    }
    TGraphic::Assign(Source);
}

void TBitmap::LoadFromStream(TStream* Stream)
{
    const std::vector<std::uint8_t> Bytes = ReadAll(Stream);
    if (Bytes.empty())
    {
        ReplaceHandle(nullptr, 0, 0);
        Changed(this);
        return;
    }
    if (gdi::DetectImageFormat(Bytes.data(), Bytes.size()) != gdi::ImageFormat::Bmp)
        throw EInvalidGraphic("Bitmap image is not valid");
    // Format check and decoding both come before NewImage, so bad data raises EInvalidGraphic and
    // leaves the current picture as it was. Decoder errors are turned into that class for the
    // callers.
    gdi::RasterImage Image;
    try
    {
        Image = gdi::DecodeBmp(Bytes.data(), Bytes.size());
    }
    catch (const gdi::ImageCodecError& Error)
    {
        throw EInvalidGraphic(String("Bitmap image is not valid (") + Error.what() + ")");
    }
    NewImage(Image.Width(), Image.Height());
    if (auto To = BitmapObject(FHandle))
    {
        cairo_surface_flush(To->Surface.get());
        for (int y = 0; y < FHeight; ++y)
            std::memcpy(::Row(*To, y), Image.Row(y), static_cast<size_t>(FWidth) * 4);
        cairo_surface_mark_dirty(To->Surface.get());
    }
    // The bit count of the info header (offset 14 + 14) says which format the file had.
    FPixelFormat = Bytes.size() > 29 && Bytes[28] == 24 && Bytes[29] == 0 ? pf24bit : pf32bit;
    Changed(this);
}

void TBitmap::SaveToStream(TStream* Stream)
{
    auto Object = BitmapObject(FHandle);
    // An empty bitmap writes nothing, which LoadFromStream reads back from an empty stream as an
    // empty bitmap.
    if (!Object)
        return;
    gdi::RasterImage Image(FWidth, FHeight);
    Image.SetHasAlpha(FPixelFormat == pf32bit);
    cairo_surface_flush(Object->Surface.get());
    for (int y = 0; y < FHeight; ++y)
        std::memcpy(Image.Row(y), ::Row(*Object, y), static_cast<size_t>(FWidth) * 4);
    WriteAll(Stream, gdi::EncodeBmp(Image, FPixelFormat == pf24bit ? 24 : 32));
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect)
{
    if (Empty())
        return;
    HDC Dest = CanvasDC(ACanvas);
    // Canvas() creates the canvas if nobody has drawn yet, because the blits need a device context
    // with this bitmap selected as their source.
    HDC Source = CanvasDC(Canvas());
    // Both branches scale the whole bitmap to Rect, but TransparentBlt takes no raster operation,
    // so CopyMode counts only for opaque drawing.
    if (Transparent())
    {
        const COLORREF Key = static_cast<COLORREF>(ColorToRGB(TransparentColor())) & 0xFFFFFF;
        TransparentBlt(Dest, Rect.left, Rect.top, Rect.Width(), Rect.Height(), Source, 0, 0, FWidth, FHeight, Key);
    }
    else
        StretchBlt(Dest, Rect.left, Rect.top, Rect.Width(), Rect.Height(), Source, 0, 0, FWidth, FHeight,
                   ACanvas->CopyMode());
}
