/*
 * Blends skin pictures onto canvases and carries settings over from skin records. Pixels take one
 * path: DrawPicturePart cuts its rectangle out with PicturePart and gives the copy to DrawPicture,
 * which turns it into a bitmap and blends that. The rectangle helpers treat right and bottom as
 * exclusive edges.
 */
#include "skin/SkinDraw.h"

#include "skin/SkinImage.h"
#include "skin/TspDataSkinCustomControl.h"
#include "vcl/GraphicsDraw.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include <algorithm>

namespace skin_draw
{
// An inverted rectangle counts as empty too, so callers that test this first go on with a positive
// width and height.
bool IsEmptyRect(const RECT& R)
{
    return R.right <= R.left || R.bottom <= R.top;
}

int RectWidth(const RECT& R)
{
    return R.right - R.left;
}

int RectHeight(const RECT& R)
{
    return R.bottom - R.top;
}

void DrawPicture(TCanvas* Canvas, const TRect& Dest, const TspSkinPicture& Picture)
{
    if (Picture.Empty() || Dest.Width() <= 0 || Dest.Height() <= 0)
        return;
    // The alpha blend expects colours already multiplied by their alpha, hence the converted copy,
    // which lives until the drawing is done.
    const vcl_graphics::OwnedBitmap Bitmap = vcl_graphics::PremultipliedBitmap(Picture.Image());
    Canvas->Lock();
    vcl_graphics::AlphaDraw(Canvas->Handle(), Dest, Bitmap.get(), Picture.Width(), Picture.Height());
    Canvas->Unlock();
}

TspSkinPicture PicturePart(const TspSkinPicture& Picture, const RECT& SrcRect)
{
    TspSkinPicture Part(RectWidth(SrcRect), RectHeight(SrcRect));
    // Source and target have the same size here, so stretching maps each pixel onto itself.
    FitSkinPicturePart(Part, RECT{0, 0, Part.Width(), Part.Height()}, Picture, SrcRect, true, true);
    return Part;
}

void DrawPicturePart(TCanvas* Canvas, int X, int Y, const TspSkinPicture& Picture, const RECT& SrcRect)
{
    if (IsEmptyRect(SrcRect))
        return;
    DrawPicture(Canvas, TRect(X, Y, X + RectWidth(SrcRect), Y + RectHeight(SrcRect)), PicturePart(Picture, SrcRect));
}

void AssignSkinFont(TFont* Font, const String& Name, int Height, TspFontStyles Style, int Color)
{
    Font->SetName(Name);
    Font->SetHeight(Height);
    // The set starts empty, so styles the font had before are dropped unless the record names
    // them.
    TFontStyles S;
    if (Style.Contains(TspFontStyle::Bold))
        S << fsBold;
    if (Style.Contains(TspFontStyle::Italic))
        S << fsItalic;
    if (Style.Contains(TspFontStyle::Underline))
        S << fsUnderline;
    if (Style.Contains(TspFontStyle::StrikeOut))
        S << fsStrikeOut;
    Font->SetStyle(S);
    Font->SetColor(static_cast<TColor>(Color));
}
// Overwrites SkinRect as well: a caller that wants another look of the element must set its own
// rectangle after this call, as DrawControlImageFrom does.
void CopyNinePartGeometry(TspDataSkinCustomControl& Dst, const TspDataSkinCustomControl& Src)
{
    Dst.PictureIndex = Src.PictureIndex;
    Dst.MaskPictureIndex = Src.MaskPictureIndex;
    Dst.CursorIndex = Src.CursorIndex;
    Dst.SkinRect = Src.SkinRect;
    Dst.LTPoint = Src.LTPoint;
    Dst.RTPoint = Src.RTPoint;
    Dst.LBPoint = Src.LBPoint;
    Dst.RBPoint = Src.RBPoint;
    Dst.ClRect = Src.ClRect;
    Dst.LeftStretch = Src.LeftStretch;
    Dst.TopStretch = Src.TopStretch;
    Dst.RightStretch = Src.RightStretch;
    Dst.BottomStretch = Src.BottomStretch;
    Dst.StretchEffect = Src.StretchEffect;
    Dst.StretchType = Src.StretchType;
}
} // namespace skin_draw
