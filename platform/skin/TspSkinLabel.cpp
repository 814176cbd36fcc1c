/*
 * Draws a caption over a stretched skin picture, or straight on the background when there is no
 * skin record. Both image methods fill the background first, then choose the font, and finish in
 * DrawCaption, which applies the alignment. They differ in the font and in the rectangle they pass
 * for the text.
 */
#include "skin/TspSkinLabel.h"

#include "skin/SkinDraw.h"
#include "skin/TspDataSkinLabelControl.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"

TspSkinLabel::TspSkinLabel(TComponent* AOwner) : TspSkinCustomControl(AOwner)
{
    FSkinDataName = "label";
    SetBounds(0, 0, 100, 21);
}

bool TspSkinLabel::IsRecordOfKind(const TspDataSkinControl* Record) const
{
    // The cast yields null for a null record or one of another kind, so both are refused.
    return dynamic_cast<const TspDataSkinLabelControl*>(Record) != nullptr;
}

void TspSkinLabel::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Invalidate();
}

void TspSkinLabel::DrawCaption(TCanvas* Canvas, const TRect& R)
{
    Canvas->Brush()->SetStyle(bsClear);
    TRect TextR = R;
    TTextFormat Format{tfSingleLine, tfVerticalCenter, tfEndEllipsis, tfNoPrefix};
    Format << (FAlignment == taCenter ? tfCenter : FAlignment == taRightJustify ? tfRight : tfLeft);
    Canvas->TextRect(TextR, Caption(), Format);
}

void TspSkinLabel::CreateControlDefaultImage(TBitmap* B)
{
    FillBackground(B);
    ApplyPlainCaptionFont(B->Canvas());
    DrawCaption(B->Canvas(), TRect(2, 0, B->Width() - 2, B->Height()));
}

void TspSkinLabel::CreateControlSkinImage(TBitmap* B)
{
    const auto* Record = SkinRecordAs<TspDataSkinLabelControl>();
    FillBackground(B);
    DrawSkinRectImage(B, *Record, Record->SkinRect, 0, 0, B->Width(), B->Height());
    ApplyCaptionFont(B->Canvas(), Record->FontName, Record->FontHeight, Record->FontStyle, Record->FontColor);
    TRect R(2, 0, B->Width() - 2, B->Height());
    if (!skin_draw::IsEmptyRect(Record->ClRect))
    {
        const int W = skin_draw::RectWidth(Record->SkinRect), H = skin_draw::RectHeight(Record->SkinRect);
        // The right and bottom margins of the picture are kept at any label size: with a picture
        // 60 wide, ClRect.right at 55 and a label 100 wide, the text ends at 95.
        R = TRect(Record->ClRect.left, Record->ClRect.top, B->Width() - (W - Record->ClRect.right),
                  B->Height() - (H - Record->ClRect.bottom));
    }
    DrawCaption(B->Canvas(), R);
}
