/*
 * Sizes and paints a hint from the skin's hint record, and hands both jobs to the plain
 * THintWindow when there is no record. The record is looked up on each call instead of being kept,
 * so a change of skin needs no handling here. CalcHintRect and Paint both go through TextRect,
 * which keeps the margins reserved when measuring equal to those left when drawing.
 */
#include "skin/TspSkinHintWindow.h"

#include "skin/SkinControlDraw.h"
#include "skin/TspDataSkinHint.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinHint.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"

#include <algorithm>

TspSkinHintWindow::TspSkinHintWindow(TComponent* AOwner, TspSkinHint* AHint) : THintWindow(AOwner), FHint(AHint) {}

TspDataSkinHint* TspSkinHintWindow::HintRecord() const
{
    TspSkinData* SkinData = FHint ? FHint->SkinData() : nullptr;
    if (!SkinData || SkinData->Empty())
        return nullptr;
    return SkinData->Hint();
}

const TspSkinPicture* TspSkinHintWindow::RecordPicture() const
{
    TspDataSkinHint* Record = HintRecord();
    if (!Record || skin_draw::IsEmptyRect(Record->SkinRect))
        return nullptr;
    // FHint needs no check of its own here: HintRecord gives a record only when FHint and its skin
    // data exist.
    return skin_ctl::RecordPicture(FHint->SkinData(), Record->PictureIndex);
}

// The text area: inside the frame of the picture (its client rectangle's distance to the edges
// of "skinrect") plus a small margin.
TRect TspSkinHintWindow::TextRect(const TRect& Client) const
{
    TspDataSkinHint* Record = HintRecord();
    int L = 4, T = 2, R = 4, B = 2;
    if (Record && RecordPicture() && !skin_draw::IsEmptyRect(Record->ClRect))
    {
        const int W = Record->SkinRect.right - Record->SkinRect.left;
        const int H = Record->SkinRect.bottom - Record->SkinRect.top;
        L = Record->ClRect.left + 2;
        T = Record->ClRect.top + 1;
        // ClRect is measured from the corner of SkinRect, so the right margin is what remains of
        // the picture's width. A picture 100 wide with ClRect.right at 94 gives 6 + 2 = 8; the
        // clamp stops a client part reaching past the picture from giving a negative distance.
        R = std::max(0, W - Record->ClRect.right) + 2;
        B = std::max(0, H - Record->ClRect.bottom) + 1;
    }
    return TRect(Client.left + L, Client.top + T, Client.right - R, Client.bottom - B);
}

TRect TspSkinHintWindow::CalcHintRect(int MaxWidth, const String& AHint)
{
    TspDataSkinHint* Record = HintRecord();
    if (!Record)
        return THintWindow::CalcHintRect(MaxWidth, AHint);
    skin_draw::AssignSkinFont(Font(), Record->FontName, Record->FontHeight, Record->FontStyle, Record->FontColor);
    const TRect Plain = THintWindow::CalcHintRect(MaxWidth, AHint);
    // The plain rectangle holds the text with 4 x 2 of margin; the frame takes the rest.
    const TRect Margins = TextRect(TRect(0, 0, 0, 0));
    // For an empty rectangle TextRect returns left = L and right = -R, so left - right is L + R.
    // With the default margins that is 8 and the plain width is unchanged; with 8 on both sides
    // the hint grows by 8.
    return TRect(0, 0, Plain.Width() - 8 + Margins.left - Margins.right,
                 Plain.Height() - 4 + Margins.top - Margins.bottom);
}

void TspSkinHintWindow::Paint()
{
    TspDataSkinHint* Record = HintRecord();
    if (!Record)
    {
        THintWindow::Paint();
        return;
    }
    TCanvas* C = Canvas();
    const TRect R = ClientRect();
    C->Brush()->SetColor(static_cast<TColor>(Record->BGColor));
    C->FillRect(R);
    if (const TspSkinPicture* Picture = RecordPicture())
        skin_ctl::DrawControlImageFrom(C, *Record, *Picture, Record->SkinRect, R);
    else
    {
        C->Brush()->SetColor(clBlack);
        C->FrameRect(R);
    }
    C->Brush()->SetStyle(bsClear);
    skin_draw::AssignSkinFont(C->Font(), Record->FontName, Record->FontHeight, Record->FontStyle, Record->FontColor);
    TRect TextR = TextRect(R);
    C->TextRect(TextR, Caption(), TTextFormat{tfWordBreak});
    C->Brush()->SetStyle(bsSolid);
}
