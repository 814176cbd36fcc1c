/*
 * Defines the small value types and constants that the rest of the namespace passes around. Most
 * are plain aggregates or enums with fixed numbers; Color packs its four channels into one
 * integer, and rectangles are stored as origin plus size with their far edges computed on demand.
 * The start-up functions declared at the end only validate, count and hand out tokens.
 */
#pragma once
// Types of the antialiased graphics interface: status codes, colours, points, rectangles, modes
// and flags, colour matrices and locked bitmap data. Coordinates are in pixels.

#include "gdi/GdiTypes.h"

#include <algorithm>
#include <cstdint>

namespace Gdiplus
{
using REAL = float;
using ARGB = std::uint32_t;
using PixelFormat = INT;

// Success is zero, so a status used directly as a condition is true on failure; compare with Ok
// instead.
enum Status
{
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
};

enum Unit
{
    UnitWorld = 0,
    UnitDisplay = 1,
    UnitPixel = 2,
    UnitPoint = 3,
};

enum SmoothingMode
{
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
};

enum InterpolationMode
{
    InterpolationModeDefault = 0,
    InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};

enum PixelOffsetMode
{
    PixelOffsetModeDefault = 0,
    PixelOffsetModeHighSpeed = 1,
    PixelOffsetModeHighQuality = 2,
    PixelOffsetModeNone = 3,
    PixelOffsetModeHalf = 4,
};

enum TextRenderingHint
{
    TextRenderingHintSystemDefault = 0,
    TextRenderingHintSingleBitPerPixelGridFit = 1,
    TextRenderingHintSingleBitPerPixel = 2,
    TextRenderingHintAntiAliasGridFit = 3,
    TextRenderingHintAntiAlias = 4,
    TextRenderingHintClearTypeGridFit = 5,
};

enum CombineMode
{
    CombineModeReplace = 0,
    CombineModeIntersect = 1,
    CombineModeUnion = 2,
    CombineModeXor = 3,
    CombineModeExclude = 4,
    CombineModeComplement = 5,
};

// Alternate becomes Cairo's even-odd rule and winding its non-zero rule. Two nested ellipses from
// AddEllipse run the same way round, so alternate leaves the inner one as a hole and winding fills
// it.
enum FillMode
{
    FillModeAlternate = 0,
    FillModeWinding = 1,
};

enum LineJoin
{
    LineJoinMiter = 0,
    LineJoinBevel = 1,
    LineJoinRound = 2,
    // Pen::Stroke draws this as a plain miter.
    LineJoinMiterClipped = 3,
};

// The anchor values share bit 0x10, which Pen::Stroke tests; a new anchor value needs that bit and
// a case in Pen::Anchor.
enum LineCap
{
    LineCapFlat = 0,
    LineCapSquare = 1,
    LineCapRound = 2,
    LineCapTriangle = 3,
    LineCapNoAnchor = 0x10,
    LineCapSquareAnchor = 0x11,
    LineCapRoundAnchor = 0x12,
    LineCapDiamondAnchor = 0x13,
    LineCapArrowAnchor = 0x14,
    LineCapCustom = 0xFF,
};

enum WrapMode
{
    WrapModeTile = 0,
    WrapModeTileFlipX = 1,
    WrapModeTileFlipY = 2,
    WrapModeTileFlipXY = 3,
    WrapModeClamp = 4,
};

enum LinearGradientMode
{
    LinearGradientModeHorizontal = 0,
    LinearGradientModeVertical = 1,
};

// Bit flags: bold is 1 and italic 2, so both together are 3, and bold with underline is 5.
enum FontStyle
{
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};

enum StringAlignment
{
    StringAlignmentNear = 0,
    StringAlignmentCenter = 1,
    StringAlignmentFar = 2,
};

enum StringTrimming
{
    StringTrimmingNone = 0,
    StringTrimmingCharacter = 1,
    StringTrimmingWord = 2,
    StringTrimmingEllipsisCharacter = 3,
    StringTrimmingEllipsisWord = 4,
    StringTrimmingEllipsisPath = 5,
};

// Each value is a separate bit, and StringFormat holds them as an INT: NoWrap with NoClip is
// 0x5000.
enum StringFormatFlags
{
    StringFormatFlagsNoFitBlackBox = 0x00000004,
    StringFormatFlagsMeasureTrailingSpaces = 0x00000800,
    StringFormatFlagsNoWrap = 0x00001000,
    StringFormatFlagsLineLimit = 0x00002000,
    StringFormatFlagsNoClip = 0x00004000,
};

// Bits to be combined: reading and writing together is 3.
enum ImageLockMode
{
    ImageLockModeRead = 0x0001,
    ImageLockModeWrite = 0x0002,
    ImageLockModeUserInputBuf = 0x0004,
};

enum ColorMatrixFlags
{
    ColorMatrixFlagsDefault = 0,
};

enum ColorAdjustType
{
    ColorAdjustTypeDefault = 0,
    ColorAdjustTypeBitmap = 1,
};

constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

// One 0xAARRGGBB value with straight, not premultiplied, channels: Color(128, 255, 0, 0) is
// 0x80FF0000.
class Color
{
public:
    Color() = default;
    Color(BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(255, r, g, b)) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(a, r, g, b)) {}
    // Converts implicitly and takes the top byte as alpha, so 0x00FF0000 is a fully transparent
    // red. A COLORREF has its red and blue the other way round and must go through
    // SetFromCOLORREF.
    Color(ARGB argb) : Argb(argb) {}

    BYTE GetA() const { return static_cast<BYTE>(Argb >> 24); }
    // The cast keeps the low byte, which drops the channels above the one shifted down.
    BYTE GetR() const { return static_cast<BYTE>(Argb >> 16); }
    BYTE GetG() const { return static_cast<BYTE>(Argb >> 8); }
    BYTE GetB() const { return static_cast<BYTE>(Argb); }
    BYTE GetAlpha() const { return GetA(); }
    BYTE GetRed() const { return GetR(); }
    BYTE GetGreen() const { return GetG(); }
    BYTE GetBlue() const { return GetB(); }
    ARGB GetValue() const { return Argb; }
    void SetValue(ARGB argb) { Argb = argb; }
    // From a colour 0x00BBGGRR; opaque.
    void SetFromCOLORREF(COLORREF rgb) { Argb = MakeARGB(255, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)); }
    // Alpha is lost, so a trip through COLORREF and back gives an opaque colour.
    COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }

    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b)
    {
        // Each byte is widened to unsigned before the shift; as a plain int, 255 << 24 would not
        // fit.
        return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
    }

    static constexpr ARGB Black = 0xFF000000;
    static constexpr ARGB White = 0xFFFFFFFF;
    // White with zero alpha, so a colour of value 0 is just as invisible but does not compare
    // equal to it.
    static constexpr ARGB Transparent = 0x00FFFFFF;

private:
    ARGB Argb = Black;
};

struct PointF
{
    PointF() = default;
    PointF(REAL x, REAL y) : X(x), Y(y) {}
    REAL X = 0;
    REAL Y = 0;
};

struct Point
{
    Point() = default;
    Point(INT x, INT y) : X(x), Y(y) {}
    INT X = 0;
    INT Y = 0;
};

struct SizeF
{
    REAL Width = 0;
    REAL Height = 0;
};

struct RectF
{
    RectF() = default;
    RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
    REAL GetLeft() const { return X; }
    REAL GetTop() const { return Y; }
    REAL GetRight() const { return X + Width; }
    REAL GetBottom() const { return Y + Height; }
    bool IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    // The left and top edges belong to the rectangle, the right and bottom ones don't: (0,0,10,10)
    // holds (0,0) but not (10,5). A negative size holds nothing.
    bool Contains(REAL x, REAL y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
    REAL X = 0;
    REAL Y = 0;
    REAL Width = 0;
    REAL Height = 0;
};

struct Rect
{
    Rect() = default;
    Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
    INT GetLeft() const { return X; }
    INT GetTop() const { return Y; }
    // One past the last column: X = 2 and Width = 3 cover columns 2 to 4, and this gives 5.
    INT GetRight() const { return X + Width; }
    INT GetBottom() const { return Y + Height; }
    INT X = 0;
    INT Y = 0;
    INT Width = 0;
    INT Height = 0;
};

struct CharacterRange
{
    CharacterRange() = default;
    CharacterRange(INT first, INT length) : First(first), Length(length) {}
    INT First = 0; // in characters (Unicode code points) of the UTF-8 text
    INT Length = 0;
};

struct ColorMatrix
{
    // Starts as all zeros, which is not the identity; for unchanged colours the caller must set
    // the diagonal to 1.
    REAL m[5][5] = {};
};

struct BitmapData
{
    UINT Width = 0;
    UINT Height = 0;
    // Bytes from one row to the next, so row y starts at Scan0 + y * Stride.
    INT Stride = 0;
    // The member hides the type of the same name inside this struct, hence the plain INT.
    INT PixelFormat = 0; // a PixelFormat value
    void* Scan0 = nullptr;
    UINT_PTR Reserved = 0;
};

struct GdiplusStartupInput
{
    // GdiplusStartup accepts only 1, so a default-made input passes; it does not read the other
    // fields.
    UINT GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

struct GdiplusStartupOutput
{
    // GdiplusStartup resets both hooks to null, so callers must check before calling through them.
    void* NotificationHook = nullptr;
    void* NotificationUnhook = nullptr;
};

// Start-up and shut-down are counted; the library needs no set-up of its own.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);
} // namespace Gdiplus
