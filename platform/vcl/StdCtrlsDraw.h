#pragma once
// The plain look of the standard controls: 3-D frames, button faces, arrows, check marks and
// radio dots, drawn through a canvas. Skinned controls replace their Paint and do not use these.

#include "vcl/GraphicsTypes.h"
#include "vcl/System.h"
#include "vcl/Types.h"

class TCanvas;
class TControl;
class TFont;

// Draws a frame Width pixels wide inside Rect: top and left in TopColor, bottom and right in
// BottomColor; Rect shrinks by the frame.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);

namespace vcl_stdctrls
{
enum class ArrowDirection
{
    Up,
    Down,
    Left,
    Right
};

// The face of a push button (raised, or sunk when Down), filled with Face; Rect shrinks to the
// area inside the frame.
void DrawButtonFace(TCanvas* Canvas, TRect& Rect, TColor Face, bool Down, bool Flat = false);
// The sunken two-pixel frame of an edit, list or check box, the inside filled with Fill.
void DrawSunkenBox(TCanvas* Canvas, TRect& Rect, TColor Fill);
// A small solid triangle centred in Rect.
void DrawArrow(TCanvas* Canvas, const TRect& Rect, ArrowDirection Direction, TColor Color);
// The tick of a check box inside Rect.
void DrawCheckMark(TCanvas* Canvas, const TRect& Rect, TColor Color);
// Sets the canvas's font to the control's and its brush to a solid colour.
void PrepareCanvas(TCanvas* Canvas, const TControl* Control, TColor Brush);
// The text colour of a control: its font's, or grey when disabled.
TColor TextColor(const TControl* Control);
} // namespace vcl_stdctrls

namespace vcl_stdctrls
{
// The extent of Text in Font laid out with Format (word breaks within MaxWidth when given),
// measured on a memory canvas so that a control without a window can size itself.
TSize MeasureText(const TFont* Font, const String& Text, TTextFormat Format, int MaxWidth = 0);
} // namespace vcl_stdctrls
