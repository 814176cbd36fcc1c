#include "skin/SkinControlDraw.h"

#include "skin/SkinImage.h"
#include "skin/TspDataSkinCustomControl.h"
#include "vcl/GraphicsDraw.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"

namespace skin_ctl
{
const TspSkinPicture* RecordPicture(const TspSkinData* SkinData, int PictureIndex)
{
    if (!SkinData || SkinData->Empty())
        return nullptr;
    const TspSkinPicture* Picture = SkinData->Picture(PictureIndex);
    return Picture && !Picture->Empty() ? Picture : nullptr;
}

void DrawPicture(TCanvas* Canvas, const TspSkinPicture& Picture, const TRect& Dest)
{
    if (Picture.Empty() || Dest.Width() <= 0 || Dest.Height() <= 0)
        return;
    vcl_graphics::OwnedBitmap Bitmap = vcl_graphics::PremultipliedBitmap(Picture.Image());
    vcl_graphics::AlphaDraw(Canvas->Handle(), Dest, Bitmap.get(), Picture.Width(), Picture.Height());
}

void DrawPart(TCanvas* Canvas, const TspSkinPicture& Picture, const RECT& SrcRect, const TRect& Dest, bool Stretch)
{
    if (IsNullRect(SrcRect) || Dest.Width() <= 0 || Dest.Height() <= 0)
        return;
    TspSkinPicture Part(Dest.Width(), Dest.Height());
    FitSkinPicturePart(Part, RECT{0, 0, Dest.Width(), Dest.Height()}, Picture, SrcRect, Stretch, Stretch);
    DrawPicture(Canvas, Part, Dest);
}

void DrawControlImage(TCanvas* Canvas, const TspDataSkinCustomControl& Record, const TspSkinPicture& Picture,
                      const TRect& Dest)
{
    DrawControlImageFrom(Canvas, Record, Picture, Record.SkinRect, Dest);
}

void DrawControlImageFrom(TCanvas* Canvas, const TspDataSkinCustomControl& Record, const TspSkinPicture& Picture,
                          const RECT& SkinRect, const TRect& Dest)
{
    if (IsNullRect(SkinRect) || Dest.Width() <= 0 || Dest.Height() <= 0)
        return;
    const bool NoLayout = Record.LTPoint.x == 0 && Record.LTPoint.y == 0 && Record.RTPoint.x == 0 &&
                          Record.RTPoint.y == 0 && Record.LBPoint.x == 0 && Record.LBPoint.y == 0 &&
                          Record.RBPoint.x == 0 && Record.RBPoint.y == 0;
    if (NoLayout)
    {
        // A record without corners describes a picture that simply fills the element.
        DrawPart(Canvas, Picture, SkinRect, Dest, true);
        return;
    }
    TspSkinPicture Image;
    if (SkinRect.left == Record.SkinRect.left && SkinRect.top == Record.SkinRect.top &&
        SkinRect.right == Record.SkinRect.right && SkinRect.bottom == Record.SkinRect.bottom)
    {
        CreateSkinControlImage(Record, Picture, Dest.Width(), Dest.Height(), Image);
    }
    else
    {
        // Another look of the same element: its picture lies elsewhere with the same layout.
        TspDataSkinCustomControl Shifted(Record.IDName);
        Shifted.PictureIndex = Record.PictureIndex;
        Shifted.LTPoint = Record.LTPoint;
        Shifted.RTPoint = Record.RTPoint;
        Shifted.LBPoint = Record.LBPoint;
        Shifted.RBPoint = Record.RBPoint;
        Shifted.ClRect = Record.ClRect;
        Shifted.LeftStretch = Record.LeftStretch;
        Shifted.TopStretch = Record.TopStretch;
        Shifted.RightStretch = Record.RightStretch;
        Shifted.BottomStretch = Record.BottomStretch;
        Shifted.StretchEffect = Record.StretchEffect;
        Shifted.StretchType = Record.StretchType;
        Shifted.SkinRect = SkinRect;
        CreateSkinControlImage(Shifted, Picture, Dest.Width(), Dest.Height(), Image);
    }
    DrawPicture(Canvas, Image, Dest);
}

void AssignRecordFont(TFont* Font, const String& Name, int Height, TspFontStyles Styles, int Color)
{
    if (!Name.empty())
        Font->SetName(Name);
    if (Height != 0)
        Font->SetHeight(Height);
    TFontStyles Style;
    if (Styles.Contains(TspFontStyle::Bold))
        Style << fsBold;
    if (Styles.Contains(TspFontStyle::Italic))
        Style << fsItalic;
    if (Styles.Contains(TspFontStyle::Underline))
        Style << fsUnderline;
    if (Styles.Contains(TspFontStyle::StrikeOut))
        Style << fsStrikeOut;
    Font->SetStyle(Style);
    Font->SetColor(static_cast<TColor>(Color));
}
} // namespace skin_ctl
