/*
 * Draws a check box or radio button and keeps its checked state. Click and the space key both end
 * in SetChecked, which stores the state, clears the rest of a radio group, redraws and fires
 * OnChange. The two CreateControl methods paint into a bitmap, one from plain shapes and system
 * colours, the other from the skin record, and both finish with DrawCaption.
 */
#include "skin/TspSkinCheckRadioBox.h"

#include "skin/SkinDraw.h"
#include "skin/TspDataSkinCheckRadioControl.h"
#include "skin/TspSkinData.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "vcl/TWinControl.h"

namespace
{
constexpr int DefaultBoxSize = 13;
constexpr int CaptionGap = 5;
} // namespace

TspSkinCheckRadioBox::TspSkinCheckRadioBox(TComponent* AOwner) : TspSkinCustomControl(AOwner)
{
    SetRepaintOnMouseOver(true);
    FSkinDataName = "checkbox";
    SetUseSkinSize(false);
    SetTabStop(true);
    SetBounds(0, 0, 120, 20);
}

bool TspSkinCheckRadioBox::IsRecordOfKind(const TspDataSkinControl* Record) const
{
    // Accepting only this record class is what lets CreateControlSkinImage use the cast record
    // without a null check.
    return dynamic_cast<const TspDataSkinCheckRadioControl*>(Record) != nullptr;
}

void TspSkinCheckRadioBox::SetChecked(bool Value)
{
    // Setting the present value does nothing, so OnChange reports real changes only and clicking a
    // radio button that is already checked stays silent.
    if (Value == FChecked)
        return;
    FChecked = Value;
    // FChecked is already true here, so the OnChange handlers of the buttons being unchecked see
    // this one checked, and they run before this button's own.
    if (FChecked && FRadio)
        UncheckGroup();
    Invalidate();
    if (OnChange)
        OnChange(this);
}

void TspSkinCheckRadioBox::SetRadio(bool Value)
{
    FRadio = Value;
    // The record name is switched only between the two standard names; a name chosen by the caller
    // is kept.
    if (FRadio && FSkinDataName == "checkbox")
        SetSkinDataName("radiobox");
    else if (!FRadio && FSkinDataName == "radiobox")
        SetSkinDataName("checkbox");
    Invalidate();
}

void TspSkinCheckRadioBox::UncheckGroup()
{
    if (!Parent())
        return;
    for (int I = 0; I < Parent()->ControlCount(); ++I)
    {
        auto* Other = dynamic_cast<TspSkinCheckRadioBox*>(Parent()->Controls(I));
        // Passing false cannot start another round, because SetChecked calls UncheckGroup only
        // when it checks a button.
        if (Other && Other != this && Other->FRadio && Other->FGroupIndex == FGroupIndex)
            Other->SetChecked(false);
    }
}

void TspSkinCheckRadioBox::Click()
{
    if (FRadio)
        SetChecked(true);
    else
        SetChecked(!FChecked);
    TspSkinCustomControl::Click();
}

void TspSkinCheckRadioBox::KeyPress(char& Key)
{
    TspSkinCustomControl::KeyPress(Key);
    if (Key == ' ')
    {
        // Zeroing Key marks the space as used.
        Key = 0;
        Click();
    }
}

void TspSkinCheckRadioBox::DrawCaption(TCanvas* Canvas, int Left)
{
    Canvas->Brush()->SetStyle(bsClear);
    TRect R(Left, 0, Width(), Height());
    Canvas->TextRect(R, Caption(), TTextFormat{tfSingleLine, tfVerticalCenter, tfEndEllipsis, tfNoPrefix});
}

void TspSkinCheckRadioBox::CreateControlDefaultImage(TBitmap* B)
{
    FillBackground(B);
    TCanvas* C = B->Canvas();
    // At the starting height of 20 this gives (20 - 13) / 2 = 3, so the box covers rows 3 to 15.
    const int Top = (B->Height() - DefaultBoxSize) / 2;
    const TRect Box(0, Top, DefaultBoxSize, Top + DefaultBoxSize);
    C->Brush()->SetColor(Enabled() ? clWindow : clBtnFace);
    C->Pen()->SetColor(clBtnShadow);
    if (FRadio)
        C->Ellipse(Box);
    else
        C->Rectangle(Box);
    if (FChecked)
    {
        C->Brush()->SetColor(Enabled() ? clWindowText : clGrayText);
        C->Pen()->SetColor(Enabled() ? clWindowText : clGrayText);
        const TRect Mark(Box.left + 3, Box.top + 3, Box.right - 3, Box.bottom - 3);
        if (FRadio)
            C->Ellipse(Mark);
        else
            C->FillRect(Mark);
    }
    ApplyPlainCaptionFont(C);
    if (!Enabled())
        C->Font()->SetColor(clGrayText);
    DrawCaption(C, DefaultBoxSize + CaptionGap);
}

void TspSkinCheckRadioBox::CreateControlSkinImage(TBitmap* B)
{
    const auto* Record = SkinRecordAs<TspDataSkinCheckRadioControl>();
    FillBackground(B);
    RECT Pic = FChecked ? Record->CheckImageRect : Record->UnCheckImageRect;
    int FontColor = Record->FontColor;
    if (!Enabled())
    {
        const RECT& R = FChecked ? Record->UnEnabledCheckImageRect : Record->UnEnabledUnCheckImageRect;
        // A state without a picture of its own keeps the normal one, yet the font colour still
        // changes.
        if (!skin_draw::IsEmptyRect(R))
            Pic = R;
        FontColor = Record->UnEnabledFontColor;
    }
    else if (MouseIn())
    {
        const RECT& R = FChecked ? Record->ActiveCheckImageRect : Record->ActiveUnCheckImageRect;
        if (!skin_draw::IsEmptyRect(R))
            Pic = R;
        FontColor = Record->ActiveFontColor;
    }
    int Left = 0;
    if (const TspSkinPicture* Picture = SkinData()->Picture(Record->PictureIndex);
        Picture && !skin_draw::IsEmptyRect(Pic))
    {
        skin_draw::DrawPicturePart(B->Canvas(), 0, (B->Height() - skin_draw::RectHeight(Pic)) / 2, *Picture, Pic);
        // Without a picture Left stays 0 and the caption starts at 5; with one 13 wide it starts
        // at 18.
        Left = skin_draw::RectWidth(Pic);
    }
    ApplyCaptionFont(B->Canvas(), Record->FontName, Record->FontHeight, Record->FontStyle, FontColor);
    DrawCaption(B->Canvas(), Left + CaptionGap);
}
