// Drawing of a clip: plain (button face, a flat frame) or from its skin record (cached), the
// caption, the fade lines, the envelopes anti-aliased, and the picture laid over other clips with
// its Transparency on a line whose clips overlap.

#include "timeline/TQELSelection3.h"

#include "controls/Drawfunction3.h"
#include "controls/TQELSelectionSkinData.h"
#include "gdi/DeviceContext.h"
#include "gdi/GdiPlus.h"
#include "skin/TspSkinData.h"
#include "timeline/TQELLine3.h"
#include "timeline/TimelineSkinDraw.h"
#include "utils/QELUTILSGraphics.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"

using timeline_draw::HasArea;
using timeline_draw::StretchSkin;

// Builds the clip's picture in its own bitmap: background first, then the caption, then the fade
// lines through DrawInternalArea. Caption and fades stay out of BackgroundCache, so they can
// change without the skin being stretched again.
void TQELSelection3::DrawItem(TBitmap* Bitmap, Gdiplus::Graphics* Graphics)
{
    if (!DrawAccepted || !Bitmap)
        return;
    const TRect rc(0, 0, Bitmap->Width(), Bitmap->Height());
    TQELSelectionSkinData* Record = SkinRecordAs<TQELSelectionSkinData>();
    if (!Record)
    {
        TColor Face = clBtnFace;
        // A disabled clip gets no highlight even when it is selected.
        if (Enabled && Selected)
            Face = QELUTILS::ColorChannelsChange(clBtnFace, 30);
        DrawItemRect(Bitmap, rc, Face);
        Drawfunction3::DrawFrameRect(Bitmap->Canvas(), clBtnShadow, true, rc);
    }
    else if (BackgroundCache)
    {
        const int CacheW = static_cast<int>(BackgroundCache->GetWidth());
        const int CacheH = static_cast<int>(BackgroundCache->GetHeight());
        // When the clip's start is cut off at the left, the right-hand part of the cache is taken.
        // With a cache 200 wide and a PaintRect 150 wide, the source begins at 50, which keeps the
        // clip's right border in place.
        if (DrawRect.left < PaintRect.left && CacheW > PaintRect.Width())
            Graphics->DrawImage(BackgroundCache.get(), Gdiplus::Rect(0, 0, rc.Width(), rc.Height()),
                                CacheW - PaintRect.Width(), 0, PaintRect.Width(), CacheH, Gdiplus::UnitPixel);
        else
            Graphics->DrawImage(BackgroundCache.get(), Gdiplus::Rect(0, 0, rc.Width(), rc.Height()), 0, 0, CacheW,
                                CacheH, Gdiplus::UnitPixel);
    }
    else
    {
        RECT Source{};
        // Each state falls back to the normal skin rectangle when its own has no area. Without a
        // usable rectangle the method leaves at once, so caption and fades are not drawn either.
        if (!Enabled && HasArea(Record->DisabledRect))
            Source = Record->DisabledRect;
        else if (Selected && HasArea(Record->ActivedRect))
            Source = Record->ActivedRect;
        else if (HasArea(Record->SkinRect))
            Source = Record->SkinRect;
        else
            return;
        const TspSkinData* Skin = ContainerSkin();
        StretchSkin(Skin ? Skin->Picture(Record->PictureIndex) : nullptr, Bitmap, rc, Source, Record->ClRect,
                    Record->LTPoint, Record->RTPoint, Record->LBPoint, Record->RBPoint);
        BackgroundCache.reset(Gdiplus::Bitmap::FromHBITMAP(Bitmap->Handle(), nullptr));
    }
    Drawfunction3::DrawAlignText(Bitmap->Canvas(), Caption, rc, GetFont(), TLTextAlign);
    DrawInternalArea(Bitmap, Graphics, rc);
}

void TQELSelection3::DrawInternalArea(TBitmap* Bitmap, Gdiplus::Graphics*, TRect rc)
{
    if (!FadeEnabled || !Bitmap)
        return;
    TColor Color = clBtnShadow;
    if (const TQELSelectionSkinData* Record = SkinRecordAs<TQELSelectionSkinData>())
        Color = static_cast<TColor>(!Enabled   ? Record->DisabledFadeColor
                                    : Selected ? Record->SelectFadeColor
                                               : Record->FadeColor);
    TCanvas* Canvas = Bitmap->Canvas();
    const COLORREF Old = SetBkColor(Canvas->Handle(), static_cast<COLORREF>(ColorToRGB(Color)));
    // Converts the fade's end from the clip's full extent to bitmap coordinates. With
    // DrawRect.left 100, PaintRect.left 130, FadeInPx 50 and rc.left 0 the line stands at 20; with
    // FadeInPx 20 it would be at -10, and the range check drops it.
    const int InX = FadeInPx + DrawRect.left - PaintRect.left + rc.left;
    if (FadeInPx > 0 && InX > rc.left && InX < rc.right)
        Drawfunction3::DrawDotVertLineRect(Canvas, InX, rc.top, PaintRect.bottom, 0);
    // The extra 1 is needed because DrawRect.right is just past the last pixel.
    const int OutX = DrawRect.right - PaintRect.left - FadeOutPx + rc.left - 1;
    if (FadeOutPx > 0 && OutX > rc.left && OutX < rc.right)
        Drawfunction3::DrawDotVertLineRect(Canvas, OutX, rc.top, PaintRect.bottom, 0);
    // Puts the canvas's background colour back so that the fade colour does not leak into later
    // drawing.
    SetBkColor(Canvas->Handle(), Old);
}

void TQELSelection3::DrawAfterEvent(TBitmap*, Gdiplus::Graphics* Graphics)
{
    if (Envelopes.empty() || !Graphics)
        return;
    Graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // The second argument is the number of pixels cut off at the clip's left, 30 for the
    // rectangles 100 and 130, so the curves stay tied to the full clip.
    for (const auto& Envelope : Envelopes)
        Envelope->Draw(Graphics, PaintRect.left - DrawRect.left);
}

void TQELSelection3::DrawBitmap(Gdiplus::Graphics* Graphics, TRect Rect)
{
    // The base class draws the picture unless the line is in spInsertIn mode and the clip is
    // really translucent.
    if (!Line || Line->Superposition != spInsertIn || Transparency == 1.0f)
    {
        TQELDrawItem3::DrawBitmap(Graphics, Rect);
        return;
    }
    if (!Graphics || !PictureCache || PictureCache->GetLastStatus() != Gdiplus::Ok)
        return;
    Gdiplus::ColorMatrix Matrix;
    for (int I = 0; I < 5; ++I)
        Matrix.m[I][I] = 1.0f;
    Matrix.m[3][3] = Transparency;
    Gdiplus::ImageAttributes Attributes;
    Attributes.SetColorMatrix(&Matrix);
    const INT W = static_cast<INT>(PictureCache->GetWidth()), H = static_cast<INT>(PictureCache->GetHeight());
    // Source and target have the same size, so the picture is placed at Rect's corner and not
    // stretched to Rect.
    Graphics->DrawImage(PictureCache.get(), Gdiplus::Rect(Rect.left, Rect.top, W, H), 0, 0, W, H, Gdiplus::UnitPixel,
                        &Attributes);
}
