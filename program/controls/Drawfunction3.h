#pragma once
// The drawing helpers the maker's controls share (the timeline family, the boundless slider, the
// thumbnail browser, the storyboard): opaque fills in the device context's background colour,
// one-pixel frames, the nine-part stretch of a skin element, dotted guide lines, text placed by
// a TKVDAlignStyle. They keep no state and leave nothing behind: the background colour a helper
// changes is restored before it returns. Degenerate input draws nothing.

#include "controls/TKVDAlignStyle.h"
#include "vcl/GraphicsTypes.h"
#include "vcl/System.h"
#include "vcl/Types.h"

class TBitmap;
class TCanvas;
class TFont;
class TspSkinPicture;

namespace Drawfunction3
{
// Fills [Left, Right) x [Top, Bottom) with the context's current background colour (an opaque
// text output without text). The caller sets that colour (SetBkColor) and restores it.
void FillSolidRect(TCanvas* Canvas, int Left, int Top, int Right, int Bottom);

// A one-pixel frame just inside Rect, as four fills: top, left, right, bottom. Flat: all in
// Color; raised (Flat false, Color ignored): top and left in button highlight, right and bottom in
// button shadow, so the top-right pixel is highlight and the bottom-left one shadow.
void DrawFrameRect(TCanvas* Canvas, TColor Color, bool Flat, TRect Rect);

// The nine-part stretch of a skin element: SkinRect of the skin picture, its client rectangle and
// four corner points in the element's own coordinates, fitted to DestRect (corners kept, edges
// and client stretched) and blended onto Dest at DestRect's top-left corner. Nothing is drawn for
// an empty destination, client or skin rectangle, or for points outside the element.
void DrawSkinRect(const TspSkinPicture* SkinBitmap, TBitmap* Dest, TRect DestRect, TRect SkinRect, TRect ClientRect,
                  TPoint LeftTop, TPoint RightTop, TPoint LeftBottom, TPoint RightBottom);
// The same from the client rectangle's two corners, which are also the corner points.
void DrawSkinRect(const TspSkinPicture* SkinBitmap, TBitmap* Dest, TRect DestRect, TRect SkinRect, TPoint ClientTopLeft,
                  TPoint ClientBottomRight);
// Whether the client rectangle and the four points lie inside the element: every x in 0..width,
// every y in 0..height of SkinRect (both ends included).
bool CheckCorrectSkinRectParam(TRect SkinRect, TRect ClientRect, TPoint LeftTop, TPoint RightTop, TPoint LeftBottom,
                               TPoint RightBottom);

// A vertical line one pixel wide at X from Y1 to Y2 in the background colour: solid for Step <= 0,
// else dashes of Step pixels with gaps of Step (the last dash is not cut at Y2).
void DrawDotVertLineRect(TCanvas* Canvas, int X, int Y1, int Y2, long Step);
// The horizontal counterpart, two pixels tall.
void DrawDotHorizontLineRect(TCanvas* Canvas, int Y, int X1, int X2, long Step);

// One line of text in Rect placed by Style: the vertical place from the font's |Height| (middle:
// top + half the height - half the font - 2; bottom: bottom - font - 2), the horizontal one by
// DrawText's alignment; transparent background, no clipping. Nothing without a canvas or font.
void DrawAlignText(TCanvas* Canvas, String Text, TRect Rect, TFont* Font, TKVDAlignStyle Style);

// Whether both rectangles have the same four edges.
bool CompareRect(const TRect* A, const TRect* B);
} // namespace Drawfunction3
