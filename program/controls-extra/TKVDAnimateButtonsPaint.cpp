// Drawing of the animate buttons: three passes over the buttons (normal, selected, fading or
// highlighted), a caption after each button in every pass, and the cross-fade of a fading button
// through a colour matrix on the pictures' alpha.

#include "controls-extra/TKVDAnimateButtons.h"

#include "gdi/GdiPlus.h"
#include "skin/TspSkinData.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TCustomImageList.h"
#include "vcl/TFont.h"

#include <cmath>
#include <memory>

namespace
{
// A picture of a plain image list as a graphics bitmap, made for one drawing.
std::unique_ptr<Gdiplus::Bitmap> PictureOf(TCustomImageList* List, int Index)
{
    // A null result is allowed here and below: DrawFaded and the zoom in DrawButtons both test for
    // it and then draw nothing.
    if (!List)
        return nullptr;
    TBitmap Picture;
    if (!List->GetBitmap(Index, &Picture))
        return nullptr;
    return std::unique_ptr<Gdiplus::Bitmap>(Gdiplus::Bitmap::FromHBITMAP(Picture.Handle(), nullptr));
}

// Draws a picture at its own size with its alpha scaled by Alpha.
void DrawFaded(Gdiplus::Graphics& G, Gdiplus::Bitmap* Picture, int X, int Y, double Alpha)
{
    if (!Picture)
        return;
    Gdiplus::ColorMatrix Matrix;
    for (int I = 0; I < 5; ++I)
        Matrix.m[I][I] = 1;
    Matrix.m[3][3] = static_cast<Gdiplus::REAL>(Alpha);
    Gdiplus::ImageAttributes Attributes;
    Attributes.SetColorMatrix(&Matrix);
    const auto W = static_cast<INT>(Picture->GetWidth()), H = static_cast<INT>(Picture->GetHeight());
    // The target rectangle has the picture's own pixel width and height, so nothing is scaled. The
    // source rectangle is spelled out because the overload that takes the attributes needs it.
    G.DrawImage(Picture, Gdiplus::Rect(X, Y, W, H), 0, 0, W, H, Gdiplus::UnitPixel, &Attributes);
}
} // namespace

// Everything is drawn into an off-screen bitmap and copied to the control once, so the passes of
// DrawButtons do not flicker. The background is filled first because DrawButtons may return
// without drawing, as it does right after a list change; the copy then shows the plain background.
void TKVDAnimateButtons::Paint()
{
    if (Width() <= 0 || Height() <= 0)
        return;
    TBitmap B(Width(), Height());
    const bool FromSkin = SkinData() && !SkinData()->Empty();
    B.Canvas()->Brush()->SetColor(FromSkin ? static_cast<TColor>(SkinData()->SkinColors().cBtnFace) : clBtnFace);
    B.Canvas()->FillRect(TRect(0, 0, Width(), Height()));
    DrawButtons(&B);
    Canvas()->Draw(0, 0, &B);
}

// The caption band spans the whole control width and starts at the centre line plus FTextOffset.
// With Centre 102 and an offset of 10 the text band begins at y = 112 and is TextHeight high.
void TKVDAnimateButtons::DrawCaption(Gdiplus::Graphics& G, TKVDAnimateButton& Button, double Centre, int W,
                                     int TextHeight)
{
    if (Button.Caption.empty())
        return;
    const bool FromSkin = SkinData() && !SkinData()->Empty();
    int Colour = 0;
    if (FromSkin)
        Colour = Button.Enabled ? SkinData()->SkinColors().cBtnText : SkinData()->SkinColors().cBtnShadow;
    else
        Colour = Button.Enabled ? 0x000000 : 0x808080;
    // The colour value keeps red in its low byte, while the GDI+ constructor takes alpha, red,
    // green, blue, so the bytes are picked out one by one.
    const Gdiplus::Color BrushColour(255, static_cast<BYTE>(Colour & 0xFF), static_cast<BYTE>((Colour >> 8) & 0xFF),
                                     static_cast<BYTE>((Colour >> 16) & 0xFF));
    Gdiplus::SolidBrush Brush(BrushColour);
    // The size is in points, which is the default unit of this font constructor.
    Gdiplus::Font CaptionFont(Font()->Name(), static_cast<Gdiplus::REAL>(Font()->Size()), Gdiplus::FontStyleRegular);
    Gdiplus::StringFormat Format;
    Format.SetAlignment(Gdiplus::StringAlignmentCenter);
    Format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    Format.SetTrimming(Gdiplus::StringTrimmingNone);
    const Gdiplus::RectF Layout(0, static_cast<Gdiplus::REAL>(std::trunc(FTextOffset + Centre)),
                                static_cast<Gdiplus::REAL>(W), static_cast<Gdiplus::REAL>(TextHeight));
    G.DrawString(Button.Caption, -1, &CaptionFont, Layout, &Format, &Brush);
}

// The two alphas are tied to Level, which has to stay within 0 to 1. At 0 the normal picture is
// opaque on top; at 0.4 the highlighted one has alpha 0.7 and the normal one 0.6 above it; at 1
// only the highlighted one is left, opaque. DrawButtons has checked that the lists are set before
// it calls this.
void TKVDAnimateButtons::DrawButtonFade(Gdiplus::Graphics& G, int Index, TKVDAnimateButton& Button, int W)
{
    const double V = Button.Level;
    const int Height = Button.Rect.Height();
    // The highlighted picture half to fully opaque beneath, the normal one fading out above it.
    std::unique_ptr<Gdiplus::Bitmap> MadeSelect, MadeSmall;
    // A picture held by the button is used first; otherwise one is made from the list. MadeSelect
    // and MadeSmall own such temporary pictures and must live until both DrawFaded calls are done.
    Gdiplus::Bitmap* Select = Button.SelectPicture.get();
    if (!Select)
        Select = (MadeSelect = PictureOf(FSelectImage, Index)).get();
    Gdiplus::Bitmap* Small = Button.SmallPicture.get();
    if (!Small)
        Small = (MadeSmall = PictureOf(FSmallImage, Index)).get();
    const int Wsel = FSelectImage->Width(), Hsel = FSelectImage->Height();
    const int Ws = FSmallImage->Width(), Hs = FSmallImage->Height();
    // Both pictures are centred on the same point, so the smaller one sits in the middle of the
    // larger. In a control 100 wide, a 64 pixel picture starts at x = 18 and a 48 pixel one at x =
    // 26.
    DrawFaded(G, Select, (W - Wsel) / 2, Button.Rect.top + (Height - Hsel) / 2, 0.5 + 0.5 * V);
    DrawFaded(G, Small, (W - Ws) / 2, Button.Rect.top + (Height - Hs) / 2, 1 - V);
}

void TKVDAnimateButtons::DrawButtons(TBitmap* B)
{
    if (FImagesChanged)
    {
        // The lists changed: the buttons are rebuilt and the next paint draws them.
        FImagesChanged = false;
        UpdateButtonCount();
        UpdateButtons();
        return;
    }
    // The code below uses the three lists without further tests and relies on this check.
    if (FButtons.empty() || !FSmallImage || !FDownImage || !FSelectImage)
        return;
    B->Canvas()->SetFont(Font());
    const int TextHeight = B->Canvas()->TextHeight("Qhlgyj");
    const int W = B->Width();
    const double Hs = FSmallImage->Height();
    // Each button gets its picture in exactly one pass: selected wins over fading and hot, and a
    // button in none of these states is drawn in the first. The order of the passes puts a
    // highlighted or growing picture above its neighbours where they overlap.
    for (int Pass = 0; Pass < 3; ++Pass)
        for (size_t I = 0; I < FButtons.size(); ++I)
        {
            TKVDAnimateButton& Button = *FButtons[I];
            const int Index = static_cast<int>(I);
            // The centre comes from the list's picture height and the interval, not from
            // Button.Rect, so a caption stays put while its button's rectangle changes. With
            // height 32 and interval 20 the first two centres are 26 and 78.
            const double Centre = (Hs + FBtnInterval) * (static_cast<double>(I) + 0.5);
            const bool Animating = Button.IsAnimating();
            if (Pass == 0 && !Animating && !Button.Selected() && !Button.Hot())
                FSmallImage->Draw(B->Canvas(), Button.Rect.left, Button.Rect.top, Index, Button.Enabled);
            else if (Pass == 1 && Button.Selected())
                FDownImage->Draw(B->Canvas(), Button.Rect.left, Button.Rect.top, Index, Button.Enabled);
            else if (Pass == 2 && Animating && !Button.Selected())
            {
                Gdiplus::Graphics G(B->Canvas()->Handle());
                G.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
                if (FAnimationType == abTransparent)
                    DrawButtonFade(G, Index, Button, W);
                else
                {
                    // The zoom shows only the highlighted picture, stretched to Button.Rect, so
                    // the size seen at each moment is whatever that rectangle holds.
                    std::unique_ptr<Gdiplus::Bitmap> Made;
                    Gdiplus::Bitmap* Select = Button.SelectPicture.get();
                    if (!Select)
                        Select = (Made = PictureOf(FSelectImage, Index)).get();
                    if (Select)
                        G.DrawImage(Select, static_cast<Gdiplus::REAL>(Button.Rect.left),
                                    static_cast<Gdiplus::REAL>(Button.Rect.top),
                                    static_cast<Gdiplus::REAL>(Button.Rect.Width()),
                                    static_cast<Gdiplus::REAL>(Button.Rect.Height()));
                }
            }
            else if (Pass == 2 && Button.Hot() && !Animating && !Button.Selected())
                FSelectImage->Draw(B->Canvas(), Button.Rect.left, Button.Rect.top, Index, Button.Enabled);
            // The caption follows the button's picture so that it lies on top, and repeating it in
            // each pass puts it above what earlier passes drew.
            Gdiplus::Graphics G(B->Canvas()->Handle());
            DrawCaption(G, Button, Centre, W, TextHeight);
        }
}
