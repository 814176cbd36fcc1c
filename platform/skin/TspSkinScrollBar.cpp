#include "skin/TspSkinScrollBar.h"

#include "skin/SkinControlDraw.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"

#include <algorithm>

using skin_draw::IsEmptyRect;
using skin_draw::RectHeight;
using skin_draw::RectWidth;

TspSkinScrollBar::TspSkinScrollBar(TComponent* AOwner) : TspSkinnedControl(AOwner)
{
    FSkinDataName = "hscrollbar";
}

int TspSkinScrollBar::ButtonSize() const
{
    const TspDataSkinScrollBarControl* Record = SkinRecord();
    if (!Record || IsEmptyRect(Record->UpButtonRect))
        return TScrollBar::ButtonSize();
    const int Size = Kind() == sbHorizontal ? RectWidth(Record->UpButtonRect) : RectHeight(Record->UpButtonRect);
    // Two buttons never take more than the whole bar.
    return std::min(Size, (Kind() == sbHorizontal ? Width() : Height()) / 2);
}

void TspSkinScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
    {
        const int P = Kind() == sbHorizontal ? X : Y;
        const int Extent = Kind() == sbHorizontal ? Width() : Height();
        FPressedButton = P < ButtonSize() ? -1 : P >= Extent - ButtonSize() ? 1 : 0;
    }
    TScrollBar::MouseDown(Button, Shift, X, Y);
    Invalidate();
}

void TspSkinScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
        FPressedButton = 0;
    TScrollBar::MouseUp(Button, Shift, X, Y);
    Invalidate();
}

void TspSkinScrollBar::Paint()
{
    const TspDataSkinScrollBarControl* Record = SkinRecord();
    const TspSkinPicture* Picture = Record ? skin_ctl::RecordPicture(SkinData(), Record->PictureIndex) : nullptr;
    if (!Picture || IsEmptyRect(Record->SkinRect) || Width() <= 0 || Height() <= 0)
    {
        TScrollBar::Paint();
        return;
    }
    // Drawn off screen, then copied in one go.
    TBitmap B(Width(), Height());
    PaintSkin(B.Canvas(), *Record, *Picture);
    Canvas()->Draw(0, 0, &B);
}

void TspSkinScrollBar::PaintSkin(TCanvas* C, const TspDataSkinScrollBarControl& Record, const TspSkinPicture& Picture)
{
    const bool H = Kind() == sbHorizontal;
    const int W = Width(), Ht = Height();
    C->Brush()->SetColor(static_cast<TColor>(SkinData()->SkinColors().cBtnFace));
    C->FillRect(TRect(0, 0, W, Ht));
    skin_ctl::DrawControlImageFrom(C, Record, Picture, Record.SkinRect, TRect(0, 0, W, Ht));

    const int Bs = ButtonSize();
    const TRect First = H ? TRect(0, 0, Bs, Ht) : TRect(0, 0, W, Bs);
    const TRect Last = H ? TRect(W - Bs, 0, W, Ht) : TRect(0, Ht - Bs, W, Ht);
    auto Look = [](const RECT& Normal, const RECT& Down, bool Pressed) -> const RECT& {
        return Pressed && !IsEmptyRect(Down) ? Down : Normal;
    };
    skin_ctl::DrawPart(C, Picture, Look(Record.UpButtonRect, Record.DownUpButtonRect, FPressedButton < 0), First);
    skin_ctl::DrawPart(C, Picture, Look(Record.DownButtonRect, Record.DownDownButtonRect, FPressedButton > 0), Last);

    if (!Enabled() || Max() <= Min())
        return;
    const TRect Thumb = ThumbRect();
    const RECT& Src = Look(Record.ThumbRect, Record.DownThumbRect, Dragging());
    if (IsEmptyRect(Src) || Thumb.Width() <= 0 || Thumb.Height() <= 0)
        return;
    // The thumb's two ends (the offsets along the bar) keep their size; the middle stretches.
    const int SrcLen = H ? RectWidth(Src) : RectHeight(Src);
    const int DstLen = H ? Thumb.Width() : Thumb.Height();
    int O1 = std::max(0, Record.ThumbOffset1), O2 = std::max(0, Record.ThumbOffset2);
    if (O1 + O2 >= SrcLen || O1 + O2 >= DstLen)
        O1 = O2 = 0;
    auto SrcPart = [&](int From, int To) {
        return H ? RECT{Src.left + From, Src.top, Src.left + To, Src.bottom}
                 : RECT{Src.left, Src.top + From, Src.right, Src.top + To};
    };
    auto DstPart = [&](int From, int To) {
        return H ? TRect(Thumb.left + From, Thumb.top, Thumb.left + To, Thumb.bottom)
                 : TRect(Thumb.left, Thumb.top + From, Thumb.right, Thumb.top + To);
    };
    skin_ctl::DrawPart(C, Picture, SrcPart(0, O1), DstPart(0, O1));
    skin_ctl::DrawPart(C, Picture, SrcPart(O1, SrcLen - O2), DstPart(O1, DstLen - O2));
    skin_ctl::DrawPart(C, Picture, SrcPart(SrcLen - O2, SrcLen), DstPart(DstLen - O2, DstLen));
}
