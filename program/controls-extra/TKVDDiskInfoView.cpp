/*
 * Shows a percentage as a picture prepared in advance. Changes of value, size or skin run
 * BuildPicture and ask for a repaint; painting then copies the stored bitmap, building it first if
 * there is none. BuildPicture takes one of two paths: a flat bar sized like the control, or a
 * gauge sized like the record's free picture. GDI+ is started in the constructor and stopped in
 * the destructor, so all drawing with it has to happen between the two.
 */
#include "controls-extra/TKVDDiskInfoView.h"

#include "controls/TKVDDiskInfoViewSkinData.h"
#include "gdi/GdiPlus.h"
#include "skin/SkinControlDraw.h"
#include "skin/SkinDraw.h"
#include "vcl/ComponentClasses.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/VclMessages.h"

#include <cmath>
#include <cstdint>
#include <cstring>

TKVDDiskInfoView::TKVDDiskInfoView(TComponent* AOwner) : TspSkinCustomControl(AOwner)
{
    Gdiplus::GdiplusStartupInput Input;
    Gdiplus::GdiplusStartup(&FGdiplusToken, &Input, nullptr);
    FSkinDataName = "KVDDiskInfoView";
    SetControlStyle(TControlStyle{csClickEvents, csDoubleClicks});
}

TKVDDiskInfoView::~TKVDDiskInfoView()
{
    // The GDI+ objects of BuildPicture are locals and the picture is released here, so none of
    // them is left at shutdown.
    FPicture.reset();
    Gdiplus::GdiplusShutdown(FGdiplusToken);
}

bool TKVDDiskInfoView::IsRecordOfKind(const TspDataSkinControl* Record) const
{
    return dynamic_cast<const TKVDDiskInfoViewSkinData*>(Record) != nullptr;
}

void TKVDDiskInfoView::SetValue(double Value)
{
    // NaN would pass both limit tests below and be stored. The comparison is with the limited
    // value, so a second 150 against a stored 100 rebuilds the same picture.
    if (std::isnan(Value) || Value == FValue)
        return;
    FValue = Value < 0 ? 0 : Value > 100 ? 100 : Value;
    BuildPicture();
    Invalidate();
}

void TKVDDiskInfoView::ChangeSkinData()
{
    TspSkinCustomControl::ChangeSkinData();
    if (ComponentState().Contains(csDestroying))
        return;
    BuildPicture();
    Invalidate();
}

void TKVDDiskInfoView::Resize()
{
    TspSkinCustomControl::Resize();
    BuildPicture();
    Invalidate();
}

void TKVDDiskInfoView::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_ERASEBKGND)
    {
        // A nonzero result tells Windows that the background is done, which avoids flicker before
        // the paint.
        Message.Result = 1;
        return;
    }
    TspSkinCustomControl::Dispatch(Message);
}

void TKVDDiskInfoView::BuildPicture()
{
    GetSkinData();
    FPicture = std::make_unique<TBitmap>();
    const auto* Record = skin_ctl::RecordAt<TKVDDiskInfoViewSkinData>(SkinData(), FIndex);
    const TspSkinPicture* Skin = Record ? skin_ctl::RecordPicture(SkinData(), Record->PictureIndex) : nullptr;
    if (!Record)
    {
        const int W = Width(), H = Height();
        FPicture->SetSize(W, H);
        FPictureX = FPictureY = 0;
        if (W <= 0 || H <= 0)
            return;
        // The whole percentage first, then its share of the width rounded (half to even).
        const int X = static_cast<int>(std::nearbyint(W * std::trunc(FValue) / 100.0));
        // A width of 250 and a value of 33.7 give 33 percent, then 82.5, and so X = 82.
        TCanvas* C = FPicture->Canvas();
        C->Pen()->SetColor(clBlack);
        C->Pen()->SetWidth(1);
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(static_cast<TColor>(0x008000));
        C->Rectangle(0, 0, X, H);
        C->Brush()->SetColor(static_cast<TColor>(0x0000FF));
        C->Rectangle(X, 0, W, H);
        return;
    }
    const int W = skin_draw::RectWidth(Record->FreeRect), H = skin_draw::RectHeight(Record->FreeRect);
    FPicture->SetSize(W, H);
    if (W <= 0 || H <= 0 || !Skin)
        return;
    // The mask: an antialiased pie from nine o'clock, clockwise by the value's share of the circle.
    Gdiplus::Bitmap Mask(W, H, Gdiplus::PixelFormat32bppARGB);
    {
        // The inner block ends G before the mask's bits are locked, so its drawing is complete by
        // then.
        Gdiplus::Graphics G(&Mask);
        G.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::SolidBrush White(Gdiplus::Color(255, 255, 255, 255));
        // GDI+ counts angles clockwise from three o'clock, so 180 is nine o'clock; a value of 25
        // sweeps 90 degrees, up to twelve.
        G.FillPie(&White, 0, 0, static_cast<Gdiplus::REAL>(W), static_cast<Gdiplus::REAL>(H), 180.0f,
                  static_cast<float>(FValue * 3.6));
    }
    // The used picture in the mask's alpha.
    Gdiplus::Bitmap Used(W, H, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Rect All(0, 0, W, H);
    Gdiplus::BitmapData MaskBits, UsedBits;
    Mask.LockBits(&All, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &MaskBits);
    Used.LockBits(&All, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat32bppARGB, &UsedBits);
    for (int Y = 0; Y < H; ++Y)
    {
        const auto* M = static_cast<const std::uint8_t*>(MaskBits.Scan0) + Y * MaskBits.Stride;
        auto* R = static_cast<std::uint8_t*>(UsedBits.Scan0) + Y * UsedBits.Stride;
        for (int X = 0; X < W; ++X)
        {
            // UsedRect is read over the width and height of FreeRect, so it must be at least as
            // large.
            const std::uint32_t U = Skin->Pixel(Record->UsedRect.left + X, Record->UsedRect.top + Y);
            // Byte 3 of a mask pixel is its alpha. An edge alpha of 0x80 and a colour of 0x102030
            // give 0x80102030; outside the sector alpha 0 leaves the free picture visible.
            const std::uint32_t Merged = (static_cast<std::uint32_t>(M[X * 4 + 3]) << 24) | (U & 0x00FFFFFF);
            std::memcpy(R + X * 4, &Merged, 4);
        }
    }
    // Unlocking commits the merged pixels to Used, so it must come before DrawImage.
    Mask.UnlockBits(&MaskBits);
    Used.UnlockBits(&UsedBits);
    // The free picture over what lies behind the control, then the used sector over it.
    TCanvas* C = FPicture->Canvas();
    C->Brush()->SetColor(ParentBackground());
    C->FillRect(TRect(0, 0, W, H));
    skin_draw::DrawPicturePart(C, 0, 0, *Skin, Record->FreeRect);
    Gdiplus::Graphics G(C->Handle());
    G.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    G.DrawImage(&Used, 0, 0);
}

void TKVDDiskInfoView::DrawPictureOn(TBitmap* B)
{
    if (!FPicture)
        BuildPicture();
    // An empty picture, as after a build with zero size, is not drawn.
    if (FPicture && !FPicture->Empty())
        B->Canvas()->Draw(FPictureX, FPictureY, FPicture.get());
}

void TKVDDiskInfoView::CreateControlDefaultImage(TBitmap* B)
{
    TspSkinCustomControl::CreateControlDefaultImage(B);
    DrawPictureOn(B);
}

void TKVDDiskInfoView::CreateControlSkinImage(TBitmap* B)
{
    TspSkinCustomControl::CreateControlSkinImage(B);
    DrawPictureOn(B);
}

namespace Kvddiskinfoview
{
void Register()
{
    RegisterComponents("KVDComponents", {ComponentClassOf<TKVDDiskInfoView>("TKVDDiskInfoView")});
}
} // namespace Kvddiskinfoview
