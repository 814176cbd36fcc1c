#pragma once
// Drawing helpers of the skinned controls: skin pictures onto a canvas (blended by their alpha),
// parts of skin pictures, and skin record fonts onto class-library fonts.

#include "skin/SkinTypes.h"
#include "skin/TspSkinPicture.h"
#include "vcl/System.h"
#include "vcl/Types.h"

class TCanvas;
class TspDataSkinCustomControl;
class TFont;

namespace skin_draw
{
// Blends the whole picture into Dest of the canvas, stretched to its size.
void DrawPicture(TCanvas* Canvas, const TRect& Dest, const TspSkinPicture& Picture);
// Blends SrcRect of the picture at (X, Y), at its own size; nothing for an empty rectangle.
void DrawPicturePart(TCanvas* Canvas, int X, int Y, const TspSkinPicture& Picture, const RECT& SrcRect);
// A copy of SrcRect of the picture (parts outside it read transparent).
TspSkinPicture PicturePart(const TspSkinPicture& Picture, const RECT& SrcRect);
bool IsEmptyRect(const RECT& R);
int RectWidth(const RECT& R);
int RectHeight(const RECT& R);
// A record's font: name, height (the platform's sign rule), styles and colour.
void AssignSkinFont(TFont* Font, const String& Name, int Height, TspFontStyles Style, int Color);
// Copies the picture geometry of a record (picture index, rectangles, corner points, stretch
// settings) so that a state picture can be built with the same rule.
void CopyNinePartGeometry(TspDataSkinCustomControl& Dst, const TspDataSkinCustomControl& Src);
} // namespace skin_draw
