/*
 * Draws a panel's frame, and its caption if ShowCaption is on, into the bitmap it is given. The
 * skinned look stretches the record's picture over the background, while the plain look fills with
 * the panel's own colour and outlines it. Both take their text format from AlignedFormat, so
 * alignment works the same with and without a skin. Setters that affect the look invalidate the
 * control.
 */
#include "skin/TspSkinPanel.h"

#include "skin/SkinDraw.h"
#include "skin/TspDataSkinPanelControl.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"

TspSkinPanel::TspSkinPanel(TComponent* AOwner) : TspSkinCustomControl(AOwner)
{
    FSkinDataName = "panel";
    SetControlStyle(ControlStyle() << csAcceptsControls);
    SetBounds(0, 0, 185, 41);
}

bool TspSkinPanel::IsRecordOfKind(const TspDataSkinControl* Record) const
{
    return dynamic_cast<const TspDataSkinPanelControl*>(Record) != nullptr;
}

void TspSkinPanel::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Invalidate();
}

void TspSkinPanel::SetShowCaption(bool Value)
{
    FShowCaption = Value;
    Invalidate();
}

namespace
{
// Captions stay on one line, centred vertically, and end in an ellipsis when they are too long.
TTextFormat AlignedFormat(TAlignment A)
{
    TTextFormat F{tfSingleLine, tfVerticalCenter, tfEndEllipsis, tfNoPrefix};
    F << (A == taCenter ? tfCenter : A == taRightJustify ? tfRight : tfLeft);
    return F;
}
} // namespace

void TspSkinPanel::CreateControlDefaultImage(TBitmap* B)
{
    TCanvas* C = B->Canvas();
    C->Brush()->SetColor(Color());
    C->FillRect(TRect(0, 0, B->Width(), B->Height()));
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(TRect(0, 0, B->Width(), B->Height()));
    if (FShowCaption)
    {
        C->SetFont(DefaultFont());
        C->Brush()->SetStyle(bsClear);
        TRect R(4, 0, B->Width() - 4, B->Height());
        C->TextRect(R, Caption(), AlignedFormat(FAlignment));
    }
}

void TspSkinPanel::CreateControlSkinImage(TBitmap* B)
{
    const auto* Record = SkinRecordAs<TspDataSkinPanelControl>();
    FillBackground(B);
    DrawSkinRectImage(B, *Record, Record->SkinRect, 0, 0, B->Width(), B->Height());
    // Leaving here skips the font and brush changes as well, since only the caption needs them.
    if (!FShowCaption || Caption().empty())
        return;
    TCanvas* C = B->Canvas();
    ApplyCaptionFont(C, Record->FontName, Record->FontHeight, Record->FontStyle, Record->FontColor);
    C->Brush()->SetStyle(bsClear);
    // The caption area keeps its distance from the right edge as the panel grows.
    TRect R(4, 0, B->Width() - 4, B->Height());
    // Only the right edge follows the panel's size. With a picture 100 wide, CaptionRect.right at
    // 90 and a panel 185 wide, the caption ends at 175. Top and bottom are used as recorded, so
    // extra height falls below the caption area. Without a caption area the text gets the whole
    // panel less 4 pixels at each side.
    if (!skin_draw::IsEmptyRect(Record->CaptionRect))
        R = TRect(Record->CaptionRect.left, Record->CaptionRect.top,
                  B->Width() - (skin_draw::RectWidth(Record->SkinRect) - Record->CaptionRect.right),
                  Record->CaptionRect.bottom);
    C->TextRect(R, Caption(), AlignedFormat(FAlignment));
}
