/*
 * Declares a drawing object that keeps a Cairo context together with the settings for later calls.
 * Setters only record values, so their order among themselves does not matter and a change shows
 * from the next call that uses it. A caller constructs the object, checks GetLastStatus, and then
 * takes errors from each call's return value. The clip is held in two layers, the device context's
 * and the user's, and drawing is limited by both.
 */
#pragma once
// Antialiased drawing on a device context or a bitmap: shapes and paths with pens and brushes,
// pictures (scaled, from a part of the source, through a colour matrix), text in a layout
// rectangle with a string format, text measuring and character-range regions, and a clip.
// Coordinates are pixels. Pen and fill geometry puts pixel centres on whole coordinates, as the
// platform's default pixel offset does; pictures and text are placed on the pixel grid.

#include "gdi/CairoHandles.h"
#include "gdi/GdiPlusBrush.h"
#include "gdi/GdiPlusFont.h"
#include "gdi/GdiPlusGraphicsPath.h"
#include "gdi/GdiPlusImage.h"
#include "gdi/GdiPlusImageAttributes.h"
#include "gdi/GdiPlusPen.h"
#include "gdi/GdiPlusRegion.h"
#include "gdi/GdiPlusStringFormat.h"

#include <string>

namespace Gdiplus
{
class Graphics
{
public:
    explicit Graphics(HDC hdc);
    explicit Graphics(Image* image);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // The caller owns the result and must delete it. It is not null on failure; GetLastStatus
    // tells whether construction worked.
    static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }
    static Graphics* FromImage(Image* image) { return new Graphics(image); }
    // Reports the outcome of construction only, since later calls return their errors without
    // storing them.
    Status GetLastStatus() const { return FStatus; }

    Status SetSmoothingMode(SmoothingMode mode);
    SmoothingMode GetSmoothingMode() const { return FSmoothing; }
    Status SetInterpolationMode(InterpolationMode mode);
    InterpolationMode GetInterpolationMode() const { return FInterpolation; }
    Status SetPixelOffsetMode(PixelOffsetMode mode);
    Status SetTextRenderingHint(TextRenderingHint hint);
    TextRenderingHint GetTextRenderingHint() const { return FTextHint; }
    Status SetPageUnit(Unit unit);
    // Constant, because SetPageUnit accepts only units that leave coordinates in pixels.
    Unit GetPageUnit() const { return UnitPixel; }
    Status Flush();

    Status Clear(const Color& color);
    Status FillRectangle(const Brush* brush, const RectF& rect);
    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status FillRectangle(const Brush* brush, const Rect& rect);
    Status DrawRectangle(const Pen* pen, const RectF& rect);
    Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLine(const Pen* pen, const PointF& a, const PointF& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
    Status DrawLines(const Pen* pen, const PointF* points, INT count);
    Status FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode fillMode = FillModeAlternate);
    Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
    Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status FillPath(const Brush* brush, const GraphicsPath* path);
    Status DrawPath(const Pen* pen, const GraphicsPath* path);

    Status DrawImage(Image* image, REAL x, REAL y);
    Status DrawImage(Image* image, INT x, INT y) { return DrawImage(image, REAL(x), REAL(y)); }
    Status DrawImage(Image* image, const RectF& dest);
    Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
    // srcUnit must be UnitPixel; other units return NotImplemented.
    Status DrawImage(Image* image, const RectF& dest, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight, Unit srcUnit,
                     const ImageAttributes* attributes = nullptr);
    Status DrawImage(Image* image, const Rect& dest, INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit srcUnit,
                     const ImageAttributes* attributes = nullptr);

    // Text is UTF-8; length counts characters, -1 for all of it.
    Status DrawString(const std::string& text, INT length, const Font* font, const RectF& layoutRect,
                      const StringFormat* format, const Brush* brush);
    // Here the origin is the left edge, the middle or the right edge of the text, depending on the
    // format's alignment. Nothing wraps.
    Status DrawString(const std::string& text, INT length, const Font* font, const PointF& origin,
                      const StringFormat* format, const Brush* brush);
    // boundingBox is required; the two counts may be null. They cover only the lines that fit the
    // rectangle's height.
    Status MeasureString(const std::string& text, INT length, const Font* font, const RectF& layoutRect,
                         const StringFormat* format, RectF* boundingBox, INT* codepointsFitted = nullptr,
                         INT* linesFilled = nullptr) const;
    Status MeasureString(const std::string& text, INT length, const Font* font, const PointF& origin,
                         const StringFormat* format, RectF* boundingBox) const;
    // Unlike the other text calls, this one needs a format, as the ranges come from it. regions
    // must have room for one entry per range.
    Status MeasureCharacterRanges(const std::string& text, INT length, const Font* font, const RectF& layoutRect,
                                  const StringFormat* format, INT regionCount, Region* regions) const;

    Status SetClip(const RectF& rect, CombineMode mode = CombineModeReplace);
    Status SetClip(const Rect& rect, CombineMode mode = CombineModeReplace);
    Status SetClip(const Region* region, CombineMode mode = CombineModeReplace);
    Status SetClip(const Graphics* g, CombineMode mode = CombineModeReplace);
    // Narrows the current user clip, so repeated calls add up until ResetClip or a replacing
    // SetClip.
    Status IntersectClip(const RectF& rect) { return SetClip(rect, CombineModeIntersect); }
    Status ExcludeClip(const RectF& rect) { return SetClip(rect, CombineModeExclude); }
    Status ResetClip();
    Status GetClip(Region* region) const;

private:
    class Scope;
    struct PlacedText;

    // fromPoint means that only the rectangle's position counts, not its size.
    PlacedText Place(const std::string& text, INT length, const Font* font, const RectF& layoutRect,
                     const StringFormat* format, bool fromPoint) const;
    // Shared end of the DrawImage overloads; source is in picture pixels, dest in world
    // coordinates.
    Status DrawImageMapped(Image* image, const RectF& dest, const RectF& source, const ImageAttributes* attributes);
    Status FillCurrentPath(const Brush* brush, FillMode fillMode, const GraphicsPath* path);
    // Other modes, the initial one included, draw shapes with hard edges. Text follows FTextHint
    // instead.
    bool Antialiased() const { return FSmoothing == SmoothingModeAntiAlias || FSmoothing == SmoothingModeHighQuality; }

    // Null together with FCr after a failed construction. Members are destroyed in reverse order,
    // so the context goes before its surface.
    gdi::SurfacePtr FSurface;
    gdi::ContextPtr FCr;
    // Applies to the drawing coordinates and to FClip.
    cairo_matrix_t FWorldToSurface;
    // Used only to place FDeviceClip, which is kept in device pixels and not in world coordinates.
    cairo_matrix_t FDeviceToSurface;
    gdi::RegionPtr FDeviceClip; // the context's clip, device pixels; null: none
    // While infinite, it adds no clip at all.
    Region FClip;               // world coordinates
    SmoothingMode FSmoothing = SmoothingModeNone;
    InterpolationMode FInterpolation = InterpolationModeBilinear;
    PixelOffsetMode FPixelOffset = PixelOffsetModeDefault;
    TextRenderingHint FTextHint = TextRenderingHintSystemDefault;
    // Set only by the constructors.
    Status FStatus = Ok;
};
} // namespace Gdiplus
