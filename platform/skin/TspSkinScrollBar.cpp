/*
 * Draws a scroll bar from a skin record while the base scroll bar keeps the behaviour. ButtonSize
 * decides where the arrows end for hover tests, presses and painting alike, so what is drawn and
 * what reacts agree. A press is kept in FPressedButton until the left button is released, and
 * PaintSkin turns it, the hover code and the drag state into the parts handed to the shared
 * painter. Without a usable record or picture the base class paints.
 */
#include "skin/TspSkinScrollBar.h"

#include "skin/SkinControlDraw.h"
#include "skin/SkinScrollBarDraw.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"

#include <algorithm>

TspSkinScrollBar::TspSkinScrollBar(TComponent* AOwner) : TspSkinnedControl(AOwner)
{
    FSkinDataName = "hscrollbar";
}

int TspSkinScrollBar::ButtonSize() const
{
    const TspDataSkinScrollBarControl* Record = SkinRecord();
    if (!Record || skin_draw::IsEmptyRect(Record->UpButtonRect))
        return TScrollBar::ButtonSize();
    // The length is measured along the bar, so a vertical bar uses the picture's height. With
    // 17-pixel pictures a bar 20 long gets two arrows of 10, and one 100 long gets 17 each.
    const int Size = Kind() == sbHorizontal ? skin_draw::RectWidth(Record->UpButtonRect)
                                            : skin_draw::RectHeight(Record->UpButtonRect);
    // Two buttons never take more than the whole bar.
    return std::min(Size, (Kind() == sbHorizontal ? Width() : Height()) / 2);
}

void TspSkinScrollBar::CalcSize(int& W, int& H)
{
    const TspDataSkinScrollBarControl* Record = SkinRecord();
    if (!Record || skin_draw::IsEmptyRect(Record->SkinRect))
        return;
    if (Kind() == sbHorizontal)
        H = skin_draw::RectHeight(Record->SkinRect);
    else
        W = skin_draw::RectWidth(Record->SkinRect);
}

int TspSkinScrollBar::PartAt(int X, int Y) const
{
    const int P = Kind() == sbHorizontal ? X : Y;
    const int Extent = Kind() == sbHorizontal ? Width() : Height();
    // The arrows are tested before the thumb and win any overlap. On a bar 200 long with 16-pixel
    // arrows, 0 to 15 is the first arrow and 184 onwards the last.
    if (P < ButtonSize())
        return -1;
    if (P >= Extent - ButtonSize())
        return 1;
    if (Enabled() && Max() > Min() && ThumbRect().Contains(TPoint(X, Y)))
        return 2;
    return 0;
}

void TspSkinScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
    {
        const int P = Kind() == sbHorizontal ? X : Y;
        const int Extent = Kind() == sbHorizontal ? Width() : Height();
        // Set before the inherited handler runs, so a repaint it causes already finds the arrow
        // held. The thumb counts as 0 here; its pressed look comes from Dragging().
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
    // Picture can only be non-null when Record is, so testing it first covers the uses of Record
    // that follow.
    if (!Picture || skin_draw::IsEmptyRect(Record->SkinRect) || Width() <= 0 || Height() <= 0)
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
    const int Bs = ButtonSize();
    skin_ctl::TScrollBarParts Parts;
    Parts.Horizontal = H;
    Parts.Bar = TRect(0, 0, W, Ht);
    Parts.First = H ? TRect(0, 0, Bs, Ht) : TRect(0, 0, W, Bs);
    Parts.Last = H ? TRect(W - Bs, 0, W, Ht) : TRect(0, Ht - Bs, W, Ht);
    // A disabled bar or one without a range shows no thumb.
    if (Enabled() && Max() > Min())
        Parts.Thumb = ThumbRect();
    Parts.PressedButton = FPressedButton;
    Parts.ThumbPressed = Dragging();
    // Hover code 2 means the thumb and goes to ThumbActive; only -1 and 1 may reach ActiveButton.
    Parts.ActiveButton = Hot() == -1 || Hot() == 1 ? Hot() : 0;
    Parts.ThumbActive = Hot() == 2;
    skin_ctl::PaintSkinScrollBar(C, Record, Picture, Parts);
}
