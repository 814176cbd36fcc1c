// Painting of the list viewer: the background (skinned frame or the default look), then every
// visible cell through OnDrawItem, then the band outline. With a record the cells go to a layer
// the size of the item area, keyed on 0x008000, placed in one transparent copy.

#include "controls-extra/TKVDListViewer.h"

#include "controls/TKVDThumbnailBrowserData.h"
#include "gdi/GdiPlus.h"
#include "skin/TspSkinData.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"

#include <cstdlib>

namespace
{
// The layer's key colour, declared transparent.
constexpr TColor ListLayerKeyColor = static_cast<TColor>(0x008000);
} // namespace

void TKVDListViewer::CreateControlDefaultImage(TBitmap* B)
{
    RefreshItemArea();
    TspSkinCustomControl::CreateControlDefaultImage(B);
    DrawItems(B);
}

void TKVDListViewer::CreateControlSkinImage(TBitmap* B)
{
    RefreshItemArea();
    if (FOrientation == Horizontal && FBigScrollButton && B->Width() >= 2 * FButtonWidth + 1 && B->Height() >= 1)
    {
        // The big buttons cover the two ends: the frame is built between them.
        TspSkinCustomControl::CreateControlSkinImage(B);
        TBitmap Frame(B->Width() - 2 * FButtonWidth, B->Height());
        TspSkinCustomControl::CreateControlSkinImage(&Frame);
        B->Canvas()->Draw(FButtonWidth, 0, &Frame);
    }
    else
        TspSkinCustomControl::CreateControlSkinImage(B);
    DrawItems(B);
}

void TKVDListViewer::DrawItem(TBitmap* Bmp, TKVDListItem* Item, const TRect& Rect)
{
    bool DefaultDraw = true;
    if (OnDrawItem)
        OnDrawItem(this, Bmp, Item, Rect, DefaultDraw);
}

void TKVDListViewer::DrawItems(TBitmap* B)
{
    if (FItemArea.IsEmpty())
        return;
    const bool Skin = Record() != nullptr;
    std::unique_ptr<TBitmap> Layer;
    if (Skin)
    {
        Layer = std::make_unique<TBitmap>(FItemArea.Width(), FItemArea.Height());
        Layer->Canvas()->Brush()->SetColor(ListLayerKeyColor);
        Layer->Canvas()->FillRect(TRect(0, 0, Layer->Width(), Layer->Height()));
        Layer->SetTransparentColor(ListLayerKeyColor);
        Layer->SetTransparent(true);
        Layer->Canvas()->Brush()->SetColor(clWhite);
    }
    TBitmap* Target = Skin ? Layer.get() : B;
    const bool Vert = FOrientation == Vertical;
    TRect R;
    for (int I = 0; I < Count(); ++I)
    {
        R = I == 0 ? FirstItemRect() : NextItemRect(R);
        if (Vert ? R.top > Height() : R.left > Width())
            break;
        if (Vert ? R.bottom > 0 : R.right > 0)
            DrawItem(Target, GetItem(I), R);
    }
    DrawBand(Target);
    if (Skin)
        B->Canvas()->Draw(FItemArea.left, FItemArea.top, Layer.get());
}

TRect TKVDListViewer::BandRect() const
{
    TRect R(std::min(FBandAnchor.x, FBandPoint.x), std::min(FBandAnchor.y, FBandPoint.y),
            std::max(FBandAnchor.x, FBandPoint.x), std::max(FBandAnchor.y, FBandPoint.y));
    if (Record())
        R = TRect(R.left - FItemArea.left, R.top - FItemArea.top, R.right - FItemArea.left, R.bottom - FItemArea.top);
    return R;
}

void TKVDListViewer::DrawBand(TBitmap* Layer)
{
    if (FBandAnchor == FBandPoint || !FMultySelect)
        return;
    const TRect R = BandRect();
    // The colour's three low bytes as they stand: the skin's highlighted-text colour, or the
    // class library's constant for it.
    const std::uint32_t Value = SkinData() ? static_cast<std::uint32_t>(SkinData()->SkinColors().cHighLightText)
                                           : 0xFF00000Eu;
    const Gdiplus::Color Colour(255, static_cast<BYTE>(Value & 0xFF), static_cast<BYTE>((Value >> 8) & 0xFF),
                                static_cast<BYTE>((Value >> 16) & 0xFF));
    Gdiplus::Graphics G(Layer->Canvas()->Handle());
    Gdiplus::Pen Pen(Colour, 2.0f);
    G.DrawRectangle(&Pen, static_cast<Gdiplus::REAL>(R.left), static_cast<Gdiplus::REAL>(R.top),
                    static_cast<Gdiplus::REAL>(R.Width()), static_cast<Gdiplus::REAL>(R.Height()));
}
