/*
 * Paints a two-colour gradient into an off-screen GDI+ bitmap and copies that to the canvas in one
 * step. The setters store a value and invalidate; the colours and the gradient line come together
 * in Paint. GDI+ is started in the constructor and must stay up for as long as the panel can
 * paint.
 */
#include "controls-extra/TKVDGradientPanel.h"

#include "gdi/GdiPlus.h"
#include "skin/TspSkinData.h"
#include "vcl/ComponentClasses.h"
#include "vcl/TCanvas.h"

#include <memory>

namespace
{
Gdiplus::Color Opaque(TColor Color, BYTE Alpha = 255)
{
    // ColorToRGB turns a system colour such as clWindow into real components, red in the lowest
    // byte: 0x0000FF is pure red.
    const int C = ColorToRGB(Color);
    return Gdiplus::Color(Alpha, static_cast<BYTE>(C & 0xFF), static_cast<BYTE>((C >> 8) & 0xFF),
                          static_cast<BYTE>((C >> 16) & 0xFF));
}
} // namespace

TKVDGradientPanel::TKVDGradientPanel(TComponent* AOwner)
    : TGraphicControl(AOwner), FSkinLink(this, nullptr, [this] { Invalidate(); })
{
    Gdiplus::GdiplusStartupInput Input;
    Gdiplus::GdiplusStartup(&FGdiplusToken, &Input, nullptr);
    SetGradientLine();
}

TKVDGradientPanel::~TKVDGradientPanel()
{
    // The GDI+ objects are locals of Paint, so none of them is left when the session closes.
    Gdiplus::GdiplusShutdown(FGdiplusToken);
}

void TKVDGradientPanel::SetStartColor(TColor Value)
{
    FStartColor = Value;
    Invalidate();
}

void TKVDGradientPanel::SetEndColor(TColor Value)
{
    FEndColor = Value;
    Invalidate();
}

void TKVDGradientPanel::SetVerticalGradient(bool Value)
{
    FVertical = Value;
    SetGradientLine();
    Invalidate();
}

void TKVDGradientPanel::SetTransporent(bool Value)
{
    FTransporent = Value;
    Invalidate();
}

void TKVDGradientPanel::SetSkinData(TspSkinData* Value)
{
    FSkinLink.SetSkinData(Value);
}

void TKVDGradientPanel::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    // A freed skin is forgotten.
    FSkinLink.Notification(AComponent, Operation);
}

void TKVDGradientPanel::SetGradientLine()
{
    if (FVertical)
    {
        FLineStart = TPoint(0, Height());
        // The line runs one past the top, so row 0 falls short of its end and the tiled brush does
        // not start over there: at height 100 that row lies at 100/101 of the way.
        FLineEnd = TPoint(0, -1);
    }
    else
    {
        FLineStart = TPoint(0, 0);
        FLineEnd = TPoint(Width(), 0);
    }
}

void TKVDGradientPanel::Paint()
{
    const int W = Width(), H = Height();
    if (W <= 0 || H <= 0)
        return;
    Gdiplus::Graphics Screen(Canvas()->Handle());
    Gdiplus::Bitmap Picture(W, H, Gdiplus::PixelFormat32bppARGB);
    if (Screen.GetLastStatus() != Gdiplus::Ok || Picture.GetLastStatus() != Gdiplus::Ok)
        return;
    Gdiplus::Graphics G(&Picture);
    if (G.GetLastStatus() != Gdiplus::Ok)
        return;
    // The line depends on the size, which may have changed since a setter last computed it.
    SetGradientLine();
    // The skin's colours overwrite the fields themselves. At design time they are left alone, so
    // the colours chosen there are kept.
    if (TspSkinData* Skin = SkinData(); Skin && !ComponentState().Contains(csDesigning))
    {
        FStartColor = static_cast<TColor>(Skin->SkinColors().cHighLight);
        FEndColor = static_cast<TColor>(Skin->SkinColors().cWindow);
    }
    Gdiplus::LinearGradientBrush Brush(
        Gdiplus::PointF(static_cast<Gdiplus::REAL>(FLineStart.x), static_cast<Gdiplus::REAL>(FLineStart.y)),
        Gdiplus::PointF(static_cast<Gdiplus::REAL>(FLineEnd.x), static_cast<Gdiplus::REAL>(FLineEnd.y)),
        Opaque(FStartColor), Opaque(FEndColor, FTransporent ? 0 : 255));
    Brush.SetWrapMode(Gdiplus::WrapModeTile);
    G.FillRectangle(&Brush, 0.0f, 0.0f, static_cast<Gdiplus::REAL>(W), static_cast<Gdiplus::REAL>(H));
    // The bitmap carries alpha, so where the end colour has alpha 0 the canvas content shows
    // through.
    Screen.DrawImage(&Picture, 0, 0);
}

namespace Kvdgradientpanel
{
void Register()
{
    RegisterComponents("KVDComponents", {ComponentClassOf<TKVDGradientPanel>("TKVDGradientPanel")});
}
} // namespace Kvdgradientpanel
