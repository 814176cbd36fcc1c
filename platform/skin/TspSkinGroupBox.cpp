/*
 * Draws a frame with the caption set into its top edge and keeps child controls clear of both.
 * Both image methods choose the font first, since the frame starts at half the measured text
 * height. The caption comes last, so that its background patch covers the frame line behind the
 * text.
 */
#include "skin/TspSkinGroupBox.h"

#include "skin/SkinDraw.h"
#include "skin/TspDataSkinPanelControl.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"

#include <algorithm>

TspSkinGroupBox::TspSkinGroupBox(TComponent* AOwner) : TspSkinCustomControl(AOwner)
{
    FSkinDataName = "groupbox";
    SetControlStyle(ControlStyle() << csAcceptsControls);
    SetBounds(0, 0, 185, 105);
}

bool TspSkinGroupBox::IsRecordOfKind(const TspDataSkinControl* Record) const
{
    return dynamic_cast<const TspDataSkinPanelControl*>(Record) != nullptr;
}

int TspSkinGroupBox::CaptionHeight() const
{
    // The small bitmap only lends a canvas for measuring, so layout can ask for the height outside
    // painting.
    TBitmap Probe(1, 1);
    if (const auto* Record = SkinRecordAs<TspDataSkinPanelControl>(); Record && UseSkinFont())
        skin_draw::AssignSkinFont(Probe.Canvas()->Font(), Record->FontName, Record->FontHeight, Record->FontStyle, 0);
    else
        Probe.Canvas()->SetFont(DefaultFont());
    return Probe.Canvas()->TextHeight("Wg");
}

TRect TspSkinGroupBox::ClientRect() const
{
    // Children are laid out below the caption and inside the frame.
    TRect R = TspSkinCustomControl::ClientRect();
    const int Top = CaptionHeight() + 2;
    // The limits stop a tiny box from giving a reversed rectangle: 6 wide from 0 gives left 4 and
    // right 4, not 2.
    return TRect(R.left + 4, R.top + Top, std::max(R.left + 4, R.right - 4), std::max(R.top + Top, R.bottom - 4));
}

void TspSkinGroupBox::DrawCaption(TCanvas* Canvas, int Left)
{
    if (Caption().empty())
        return;
    const TSize Size = Canvas->TextExtent(Caption());
    // The patch leaves 2 pixels on either side of the text and ends 4 before the right edge; a
    // longer caption is cut with an ellipsis.
    const TRect Patch(Left - 2, 0, std::min(Width() - 4, Left + Size.cx + 2), Size.cy);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(ParentBackground());
    Canvas->FillRect(Patch);
    Canvas->Brush()->SetStyle(bsClear);
    TRect R(Left, 0, Patch.right, Size.cy);
    Canvas->TextRect(R, Caption(), TTextFormat{tfSingleLine, tfEndEllipsis, tfNoPrefix});
}

void TspSkinGroupBox::CreateControlDefaultImage(TBitmap* B)
{
    FillBackground(B);
    TCanvas* C = B->Canvas();
    ApplyPlainCaptionFont(C);
    const int Half = C->TextHeight("Wg") / 2;
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(TRect(0, Half, B->Width(), B->Height()));
    DrawCaption(C, 8);
}

void TspSkinGroupBox::CreateControlSkinImage(TBitmap* B)
{
    const auto* Record = SkinRecordAs<TspDataSkinPanelControl>();
    FillBackground(B);
    TCanvas* C = B->Canvas();
    ApplyCaptionFont(C, Record->FontName, Record->FontHeight, Record->FontStyle, Record->FontColor);
    const int Half = C->TextHeight("Wg") / 2;
    // A text height of 16 starts the frame at 8 and takes 8 off its height, so it still ends at
    // the bottom edge.
    DrawSkinRectImage(B, *Record, Record->SkinRect, 0, Half, B->Width(), B->Height() - Half);
    DrawCaption(C, skin_draw::IsEmptyRect(Record->CaptionRect) ? 8 : Record->CaptionRect.left + 2);
}
